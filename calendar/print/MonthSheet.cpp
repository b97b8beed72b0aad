/*
 * Prints a month as 31 frame rows. Each real day gets its full-width number and weekday mark in
 * the frame colour, then its note, optionally led by the day's head, wrapped from a text column
 * whose offset depends on the font size.
 */
#include "calendar/print/MonthSheet.h"

#include "calendar/model/MonthTables.h"
#include "common/FullWidth.h"
#include "common/TextFields.h"
#include "printing/PrintCanvas.h"

namespace {

// The frame always gets 31 rows, so in shorter months the last rows stay empty.
constexpr int kRows = 31;
constexpr int kHeadLength = 17;

} // namespace

namespace MonthSheet {

int textColumn(double textSize)
{
    // For example, 9 pt gives 2·9 - 3 = 15 mm and 10.5 pt gives 18. Halves round to even, so 8.75
    // pt gives 14.5, which becomes 14.
    return TextFields::roundHalfEven(2 * textSize - 3);
}

void print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry)
{
    const QDate first(source.currentDate.year(), source.currentDate.month(), 1);
    const int daysInMonth = first.daysInMonth();
    const PageOrigin origin = PrintFrame::drawFrame(canvas, source, geometry.areaWidth, geometry.rowHeight, kRows);
    const double left = origin.left;
    const double bodyTop = origin.bodyTop();
    const int column = textColumn(geometry.textSize);
    canvas.setFontSize(geometry.textSize);

    for (int row = 0; row < daysInMonth; ++row) {
        const int day = row + 1;
        const double rowTop = bodyTop + row * geometry.rowHeight;
        canvas.setTextColour(source.frameColour);
        PrintCursor cursor(canvas, QPointF(left, rowTop));
        cursor.printStaying(FullWidth::number(day));
        cursor.printEnding(SheetText::weekdayMark(first.addDays(row)));

        QString text = SheetText::noteText(*source.tables, day, source.noteKind, Sheet::Month);
        if (source.withDayHeads)
            text = SheetText::dayHead(*source.tables, day).left(kHeadLength) + u' ' + text;
        if (!text.isEmpty()) {
            PrintFrame::wrapText(
                canvas, text, geometry.areaWidth - column - 1, false, geometry.lineLimit,
                [&](int line, double lineHeight) { return QPointF(left + column, rowTop + (line - 1) * lineHeight); });
        }
    }
}

} // namespace MonthSheet
