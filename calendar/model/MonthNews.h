#pragma once

#include <QList>
#include <QString>

// Something the user should learn about a month, as the store found it. The store says what happened; the
// calendar decides how the user reads it.
struct MonthNews
{
    enum class Kind {
        Unreadable,     // the file could not be read: nothing of the month is shown or saved until it is visited again
        NotRecovered,   // missing or damaged, and no backup could stand in for it
        FromBackup,     // missing or damaged: the backup stands in for it
        AsideFailed,    // a damaged file could not go into Bak, so the month is not saved over it
        RestoreFailed,  // the backup's notes are shown but could not be put back into the month file
        BackupFailed,   // the backup could not be brought up to date (said once a run)
        ArrivedDamaged, // what replaced the month file is no month: it went to keptAt
        Merged,         // another computer changed the month as well; both changed the same place on days
        WriteFailed,    // the month was not written
    };
    // Why a write did not happen: it failed, or the store refused it.
    enum class Refusal { None, UnreadableMonth, DamagedNotAside };

    Kind kind = Kind::WriteFailed;
    QString monthKey;
    // Why it failed: the system's words, or, when errorNumber is set, the file (path) and the error of a call
    // that the store made itself (opening for Unreadable, moving for AsideFailed and DamagedNotAside).
    QString reason;
    QString path;
    int errorNumber = 0;
    bool missing = false;      // NotRecovered, FromBackup: there was no file rather than a damaged one
    bool backupExists = false; // NotRecovered: a backup was there but could not be read (backupReason)
    QString backupReason;
    bool movedAside = false; // FromBackup: the damaged file went to keptAt
    QString keptAt;
    QList<int> days; // Merged
    Refusal refusal = Refusal::None;
    bool repeated = false; // WriteFailed: the same failure as a moment ago, already said
};

// What a step of the store did, with what the user should learn, in the order it happened.
struct MonthOutcome
{
    // selectDay: the day was reached (false: the month being left could not be written and is still loaded).
    // save: nothing typed here exists only in memory.
    bool kept = true;
    // takeChangesFromDisk: the tables took another computer's notes.
    bool taken = false;
    QList<MonthNews> news;

    // The write failure, when the store's last write failed.
    const MonthNews *failure() const
    {
        for (const MonthNews &one : news) {
            if (one.kind == MonthNews::Kind::WriteFailed)
                return &one;
        }
        return nullptr;
    }
};
