#pragma once

#include <QString>
#include <QStringList>

// Notes that could not be saved where they belong when the program had to end (a signal, the end of the desktop
// session) go into a rescue file; the next start of the calendar says where it is. The configuration folder comes
// first, then the other places the program named (the data folder, the runtime folder). A reserve file kept in the
// configuration folder is given up to make room on a full disk.
namespace RescueFile {

// The reserve given up for a rescue on a full disk: room for a month of long notes.
constexpr qint64 kReserveBytes = qint64{128} * 1024;

// Set once at start: the data folder and the runtime folder are tried after the configuration folder, and the
// reserve in the configuration folder is made when it is missing.
void prepare(const QString &appDataFolder, const QString &dataFolder, const QString &runtimeFolder);

// Writes lines (CP932, CR LF, the format of the file that could not be saved) into <place>/rescue/<name>_<yyyyMMdd-
// HHmmss>.txt in the first place that takes it, marked as not yet told. Returns the path, or an empty text with
// *error set (the reason the configuration folder gave).
QString save(const QString &appDataFolder, const QString &name, const QStringList &lines, QString *error = nullptr);

// For the program's way out, when nobody is left to tell: save, and when no place takes the text, it goes to the
// standard error and the system log, and the next start says so. Returns the path, or an empty text.
QString saveOrLog(const QString &appDataFolder, const QString &name, const QStringList &lines);

// True once saveOrLog could put some text only into the log (or only into the runtime folder, which the end of the
// session empties): the program then ends with a failure status.
bool anyLost();

// The rescues not yet told to the user, oldest first; each is returned once.
QStringList takeUntold(const QString &appDataFolder);

// The message that tells the user where the rescued notes are, and which could only go to the log.
QString notice(const QStringList &paths);

// Forgets the places and the lost state: for tests that start the programs anew in one process.
void reset();

} // namespace RescueFile
