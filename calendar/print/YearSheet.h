#pragma once

#include "calendar/print/PrintFrame.h"

#include <functional>

class PrintCanvas;
struct MonthTables;

// The twelve months of a year on four pages, three month columns beside a day-number column.
namespace YearSheet {

// Makes the date the selected one and loads its month as a move in the calendar does; gives the loaded month, or
// null when the calendar could not go there (the month it would leave could not be written) and stayed where it was.
using MonthLoader = std::function<const MonthTables *(const QDate &date)>;

// Walks the selected date through the year, month by month, and back to where it was once the pages are drawn.
// False when a month could not be loaded: the walk stops there, and the job must not be printed, since its
// columns would show another month's notes.
bool print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry, const MonthLoader &load);

inline constexpr int kMonthsPerPage = 3;

// Width of a month column: what the day-number column (as many mm wide as the text size) leaves of the area, in
// three.
inline double monthColumn(const SheetGeometry &geometry)
{
    // Reckoned in single precision, as the columns always were: the rounding shows in where the texts go.
    return static_cast<float>(geometry.areaWidth - geometry.textSize) / kMonthsPerPage;
}

} // namespace YearSheet
