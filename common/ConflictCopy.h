#pragma once

#include <QString>
#include <QStringList>

// The copies that file-sync engines leave beside a file both computers changed: Syncthing's
// "202612.sync-conflict-20261213-101010-ABCDEFG", Nextcloud's "202612 (conflicted copy 2026-12-13 101010)" and
// Dropbox's "202612 (host's conflicted copy 2026-12-13)". Each holds the other computer's version of the file.
namespace ConflictCopy {

// The name of the file a conflict copy stands beside, or an empty string when the name is no conflict copy.
QString originalName(const QString &fileName);
inline bool isCopy(const QString &fileName)
{
    return !originalName(fileName).isEmpty();
}

// The paths of the conflict copies of fileName in folder, in name order.
QStringList copiesOf(const QString &folder, const QString &fileName);

// Moves a conflict copy into the backup folder (made when missing) under a free name: a name already there gets
// "-2", "-3" and so on. A copy is never deleted before it is whole in its new place. On failure *error says why.
bool putAside(const QString &copy, const QString &bakFolder, qint64 maxBytes, QString *error = nullptr);

} // namespace ConflictCopy
