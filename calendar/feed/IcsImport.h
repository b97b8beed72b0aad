#pragma once

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

// Another calendar's events (a Google Calendar or phone export) as lines of the schedule: each event on its day in
// Japan time, a time before the title when it has one.
namespace IcsImport {

struct Parsed
{
    bool readable = false;
    int events = 0;                 // events that gave at least one line in the range
    QMap<QDate, QStringList> lines; // in the order the day shows them: all-day first, then by time
};

// Repeating events are unrolled from first to last. A file that is no iCalendar gives readable false.
Parsed parse(const QByteArray &bytes, const QDate &first, const QDate &last);

// A day's stored schedule with the lines it does not hold yet added at its end, each once, so importing the same
// events again adds nothing. *added counts the lines added.
QString addLines(const QString &stored, const QStringList &lines, int *added = nullptr);

} // namespace IcsImport
