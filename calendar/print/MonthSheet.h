#pragma once

#include "calendar/print/PrintFrame.h"

class PrintCanvas;

// The month as 31 rows, one per day: day number and weekday mark, then the start of the day's note.
namespace MonthSheet {

void print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry);

// Distance in mm from the left offset to the text column, for a text size in points.
int textColumn(double textSize);

} // namespace MonthSheet
