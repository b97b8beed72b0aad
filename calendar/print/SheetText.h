#pragma once

#include <QDate>
#include <QString>

struct MonthTables;

enum class Sheet { Month = 0, Week = 1, Day = 2, Year = 3 };
enum class NoteKind { Schedule = 0, Diary = 1 };

// The texts the sheets print for a day, taken from the loaded month.
namespace SheetText {

// Where a diary's line ends on the day sheet; wrapText ends the line there.
inline constexpr QChar kBreakMark = u'\n';

// （日） to （土）
QString weekdayMark(const QDate &date);
// Year and month of the sheet's heading.
QString heading(const QDate &date);

// The note of the day as printed: commas restored; a schedule flows as one text with □ before every item (an empty
// one is a single □); a diary's line ends become break marks on the day sheet and ideographic spaces elsewhere.
QString noteText(const MonthTables &tables, int day, NoteKind kind, Sheet sheet);
// The holiday name followed by a space, then the day setting without its colour suffix; either may be missing.
QString dayHead(const MonthTables &tables, int day);

} // namespace SheetText
