#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One day's notes as its month file holds them, read without loading the month into the calendar: for the same
// day of earlier years beside the panes, and for the day's notice. Nothing here ever writes a file.
namespace StoredDay {

struct Notes
{
    enum class Kind {
        Missing,    // no month file: the month was never written
        Read,       // the notes below are the file's
        Unreadable, // the file is there but could not be read (reason says why)
        Damaged,    // the file is no month file; its notes cannot be trusted to their days
    };
    QDate date;
    Kind kind = Kind::Missing;
    QString schedule; // as a pane shows it
    QString diary;    // as a pane shows it
    QString reason;   // the system's reason when Unreadable

    // Whether either note holds more than blanks.
    bool hasNote() const;
};

// How far back the earlier years reach.
constexpr int kYearsBack = 10;

// The month file of the date in the data folder, yyyymm.
QString monthFile(const QString &dataFolder, const QDate &date);

// Reads one day from its month file (at most one file is read).
Notes read(const QString &dataFolder, const QDate &date);

// The same month and day in each of the kYearsBack years before the date, newest first, from 2000 on. February 29
// looks only at the leap years among them: in other years the day does not exist, and their 28th and March 1st
// are shown on those dates.
QList<QDate> earlierDates(const QDate &date);

// The earlier dates that hold a note, or whose file could not be read, newest first: one file per year.
QList<Notes> earlierYears(const QString &dataFolder, const QDate &date);

} // namespace StoredDay
