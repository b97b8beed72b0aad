#pragma once

#include <QString>
#include <QStringList>

// Notes that could not be saved where they belong when the program had to end (a signal, the end of the desktop
// session) go into a rescue file in the configuration folder; the next start of the calendar says where it is.
namespace RescueFile {

// Writes lines (CP932, CR LF, the format of the file that could not be saved) into
// <appDataFolder>/rescue/<name>_<yyyyMMdd-HHmmss>.txt, marked as not yet told. Returns the path, or an empty
// text with *error set.
QString save(const QString &appDataFolder, const QString &name, const QStringList &lines, QString *error = nullptr);

// The rescue files not yet told to the user, oldest first; each is returned once.
QStringList takeUntold(const QString &appDataFolder);

// The message that tells the user where the rescued notes are.
QString notice(const QStringList &paths);

} // namespace RescueFile
