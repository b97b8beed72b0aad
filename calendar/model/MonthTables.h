#pragma once

#include "common/LineEnds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// One month in memory; slot d belongs to day d, slot 0 is never a day.
struct MonthTables
{
    static constexpr int kSlots = 32;
    std::array<QString, kSlots> scheduleText; // stored form
    std::array<QString, kSlots> diaryText;    // stored form
    std::array<QString, kSlots> dayMarkText;  // plain text with its colour suffix
    std::array<QString, kSlots> holidayText;  // never stored

    void clear();
};

// The month file's layout: which line holds which field, and where a line ends. The calendar and the search both
// read months through it, so they cannot disagree on which day a line belongs to.
namespace MonthFile {

// An empty first line, then each day's schedule and diary; line 64 (counted from 0: 63) holds the marker in the
// current layout.
constexpr int kMarkerIndex = 1 + 2 * 31;
inline constexpr char kMarker[] = "Ver.14";

enum class Field {
    Schedule,
    Diary,
    DayMark,
    Spare // the empty line after each day setting
};

// The line (counted from 0) that holds a field of day d (1 to 31).
constexpr int lineOf(int day, Field field)
{
    switch (field) {
    case Field::Schedule:
        return 1 + 2 * (day - 1);
    case Field::Diary:
        return 2 + 2 * (day - 1);
    case Field::DayMark:
        return kMarkerIndex + 1 + 2 * (day - 1);
    case Field::Spare:
        return kMarkerIndex + 2 + 2 * (day - 1);
    }
    return 0;
}

// The older layout ends before the marker; the current one ends with the line after day 31's setting.
constexpr int kOldLines = lineOf(31, Field::Diary) + 1;
constexpr int kLines = lineOf(31, Field::Spare) + 1;
static_assert(kOldLines == 63 && kLines == 126, "the month file's layout is fixed: files of both versions hold it");

using Span = LineEnds::Span;

// Where the lines of a month file lie in its bytes (LineEnds::Rule::Field: only CR LF ends a line). A final line
// without CR LF counts. At most maxLines are split off; the rest of the file is not looked at.
void splitLines(QByteArrayView bytes, std::vector<Span> &lines, qsizetype maxLines = kLines);
// The decoded lines of a month file's bytes, split as above.
QStringList linesOf(QByteArrayView bytes);

// Whether a file of lineCount lines can be a month: the older layout of 63 lines, or 126 lines or more with the
// marker in its place (markerInPlace: line 64 is exactly the marker). Anything else is damaged and is never read
// field by field.
bool hasMonthShape(qsizetype lineCount, bool markerInPlace);
// A month whose notes run to megabytes still loads; a file beyond this cannot have been written by us and is
// damaged.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

QStringList toLines(const MonthTables &tables);

// Fills notes and day settings from the lines of a month file. False when the lines are no month (see
// hasMonthShape): a file cut short keeps the fields read before the cut, one with its marker out of place nothing.
bool fromLines(const QStringList &lines, MonthTables &tables);

} // namespace MonthFile
