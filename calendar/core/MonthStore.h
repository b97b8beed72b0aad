#pragma once

#include "calendar/core/MonthTables.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Prompt;

// The loaded month with its file, its backup and the recovery from a damaged file.
class MonthStore
{
public:
    MonthStore(const QString &dataFolder, Prompt &prompt, const QString &messageTitle);

    QString MonthKey;   // yyyymm of the loaded month; empty before the first load
    MonthTables tables; // the month tables
    int ShownDay = 1;   // the day whose notes the panes show

    QString monthFile(const QString &key) const;
    QString monthBackup(const QString &key) const;

    // Brings the tables in line with a newly selected date. The panes still hold the notes of
    // ShownDay; they go into the tables first, the month being left is written, a new month is loaded.
    // False when the month being left could not be written: it stays loaded (and shownDate() with it), so its
    // notes are not dropped.
    bool selectDay(const QDate &date, const QString &schedulePane, const QString &diaryPane);
    // The day the panes show, in the loaded month.
    QDate shownDate() const;
    // The notes of ShownDay as the panes show them.
    QString schedulePane() const;
    QString diaryPane() const;
    void storePanes(const QString &schedulePane, const QString &diaryPane);

    bool LoadMonth();
    // Writes the tables into the month file of MonthKey; a failure is reported and returns false.
    bool WriteMonth();

private:
    void loadWithRecovery();
    // Copies a damaged month file into Bak before anything may overwrite it; false when that failed.
    bool keepDamagedAside(QString *error);
    // Fills the tables from the file; *bytes and *lines get what was read.
    bool loadFrom(const QString &path, QByteArray *bytes = nullptr, QStringList *lines = nullptr);

    QString m_dataFolder;
    Prompt &m_prompt;
    QString m_title;
    // The file on disk failed to load: it is copied aside before anything overwrites it.
    bool m_damagedOnDisk = false;
    // The month file's lines as last read or written; a month left unchanged is not written again.
    QStringList m_linesOnDisk;
};
