#pragma once

#include "calendar/model/MonthNews.h"
#include "calendar/model/MonthTables.h"
#include "common/FileIo.h"

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The loaded month with its file, its backup and the recovery from a damaged file. It says what happened; the
// calendar words it for the user.
class MonthStore
{
public:
    explicit MonthStore(const QString &dataFolder);

    // yyyymm of the loaded month; empty before the first step.
    const QString &monthKey() const { return m_monthKey; }
    const MonthTables &tables() const { return m_tables; }

    QString monthFile(const QString &key) const;
    QString monthBackup(const QString &key) const;

    // Brings the tables in line with a newly selected date. The panes still hold the notes of the shown day; they
    // go into the tables first, the month being left is written, a new month is loaded. Not kept when the month
    // being left could not be written: it stays loaded (and shownDate() with it), so its notes are not dropped.
    MonthOutcome selectDay(const QDate &date, const QString &schedulePane, const QString &diaryPane);
    // The day the panes show, in the loaded month; invalid before the first step.
    QDate shownDate() const;
    // The notes of the shown day as the panes show them.
    QString schedulePane() const;
    QString diaryPane() const;
    void storePanes(const QString &schedulePane, const QString &diaryPane);
    // The day setting of a day of the loaded month (DayMark's stored form).
    void setDayMark(int day, const QString &mark);
    // The loaded month's notes replaced: an import adds lines to them.
    void setTables(const MonthTables &tables);

    // False while the loaded month's file could not be read: nothing of it is shown, nothing may be typed for it,
    // and its file is never written. Visiting the month again reads it again.
    bool isEditable() const { return !m_unreadable; }

    // Writes the tables into the month file of monthKey(). A month that holds only what it had when it was loaded is
    // never held back by a failed write (kept): nothing typed is lost.
    MonthOutcome save();

    // The month file may change on disk while the month is shown: a sync engine brings another computer's notes,
    // or a second calendar on the same folder writes it. Every write first looks at the file: a change there is
    // taken as it is when nothing was typed here since, and merged with what was typed otherwise.

    // Takes the month file's new contents when it changed on disk and nothing was typed here since it was read or
    // written (taken). When something was typed, the next write merges.
    MonthOutcome takeChangesFromDisk();
    // Merges another version of this month (a sync engine's conflict copy) into the tables; nothing is written.
    // Returns the days where both held different notes.
    QList<int> mergeIn(const MonthTables &other);
    // True once after a look at the disk found a month file that may still be being written: look again soon.
    bool takeLookAgain();
    // True once after the tables took notes from disk or a merge, so the window shows them.
    bool takeNotesChanged() { return std::exchange(m_notesChanged, false); }

private:
    enum class Read { Loaded, Missing, Damaged, Unreadable };
    // Why a read or a move failed, as MonthNews carries it.
    struct Failure
    {
        QString reason;
        QString path;
        int errorNumber = 0;
    };

    void loadWithRecovery();
    void recover();
    // Reads the month file into the tables; on Damaged they keep what was read, on Unreadable they are empty.
    Read readMonth(QByteArray *bytes, QStringList *lines, Failure *failure);
    void refreshBackup(const QByteArray &bytes);
    // Moves a damaged month file into Bak before anything may overwrite it; false when that failed.
    bool keepDamagedAside(Failure *failure);
    // Fills the tables from the file; *bytes and *lines get what was read.
    bool loadFrom(const QString &path, QByteArray *bytes = nullptr, QStringList *lines = nullptr,
                  QString *error = nullptr, FileIo::ReadFailure *failure = nullptr);
    bool write();
    enum class DiskCheck { Same, Taken, Merged };
    // Compares the month file with what was last read or written before lines (the tables' lines) are written.
    // judgeNow: a save must go on, so a file that is no month is judged damaged even if it may still be written.
    DiskCheck meetDisk(QStringList *lines, bool judgeNow);
    void remember(const QByteArray &stamp);
    void rememberVersion(const QStringList &lines);
    // A sync engine kept the month as last read or written here as a conflict copy.
    bool baseKeptAsCopy() const;
    // Which file a path names and how it was last changed; empty when there is none.
    static QByteArray stampOf(const QString &path);
    MonthNews &note(MonthNews::Kind kind);
    MonthOutcome outcome(bool kept);

    QString m_dataFolder;
    QString m_monthKey;
    MonthTables m_tables;
    int m_shownDay = 1;
    // The file on disk failed to load: it is moved aside before anything overwrites it.
    bool m_damagedOnDisk = false;
    // Where the last damaged file was kept.
    QString m_asidePath;
    bool m_unreadable = false;
    // The month file's lines as last read or written; a month left unchanged is not written again.
    QStringList m_linesOnDisk;
    // The month's lines as they were when it was loaded: what the user has not changed is not lost by leaving.
    QStringList m_linesLoaded;
    // The tables' lines as last read, written or taken from disk: different lines mean something was typed.
    QStringList m_linesSynced;
    // Which file (inode, size, time) the month file was when last read or written: another is a change on disk.
    QByteArray m_stampOnDisk;
    bool m_notesChanged = false;
    bool m_lookAgain = false;
    // The versions of the month file read or written here, newest last: a conflict copy went apart from one.
    QList<QStringList> m_versionsSeen;
    // The last failed write, so a second attempt right after its box does not say the same failure again.
    QStringList m_failedLines;
    QString m_failedWhy;
    QElapsedTimer m_failureTold;
    bool m_backupFailureTold = false;
    // What the current step found for the user.
    QList<MonthNews> m_news;
};
