#pragma once

#include "calendar/model/MonthTables.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// The notes as iCalendar text that any calendar program reads: one file for the schedule, one for the diary.
// Everything here follows from the notes alone (no clock, no host name), so two computers with the same month
// files make the same bytes and a sync engine between them sees nothing to choose between.
namespace NoteFeed {

enum class Kind { Schedule, Diary };
constexpr int kKinds = 2;

// The file's opening lines (calendar properties) and its closing line.
QByteArray header(Kind kind);
QByteArray footer();

// The components of one month: an all-day event for each day whose note of this kind holds text, and for the
// diary also a journal entry. A day setting goes into the schedule event as its category; a day with a setting
// and no schedule note gets an event named after the setting. monthKey is yyyymm.
QByteArray monthPiece(Kind kind, const QString &monthKey, const MonthTables &tables);

// The one all-day event of a day and kind (as monthPiece holds it); empty when the day has none.
QByteArray dayEvent(Kind kind, const QDate &day, const MonthTables &tables);

// Stable per day and kind, so a calendar that reads the file again updates the day instead of adding it twice.
QString uid(Kind kind, const QDate &day);
QString journalUid(const QDate &day);

// A note as it is shown: the stored form with LF line breaks. The first line that holds text is its title
// (LineEnds::firstLineWithText).
QString noteText(const QString &stored);

} // namespace NoteFeed
