#pragma once

#include "calendar/print/PrintFrame.h"

class PrintCanvas;

// One day on a system-notebook page: the heading line of the day, then its note in lines 5 mm apart.
namespace DaySheet {

void print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry);

} // namespace DaySheet
