#pragma once

#include "calendar/print/PrintFrame.h"

class PrintCanvas;

// Sunday to Saturday around the selected day, one row each: the day's heading line, then its note.
namespace WeekSheet {

void print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry);

// The Sunday on or before the date.
QDate firstDay(const QDate &date);

} // namespace WeekSheet
