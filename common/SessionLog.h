#pragma once

#include <QString>
#include <QStringList>

// The last place text can go when no file can be written: the standard error and the system log (which the desktop
// session's journal collects), one entry per line so that none is cut.
namespace SessionLog {

void write(const QString &heading, const QStringList &lines);

} // namespace SessionLog
