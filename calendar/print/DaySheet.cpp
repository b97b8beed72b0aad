/*
 * Prints one day's page. drawFrame is called with zero rows to get the page origin. A heading line
 * follows, with the full-width day number, the weekday mark and optionally the day's head, all in
 * the frame colour. The day's note is then wrapped beneath it.
 */
#include "calendar/print/DaySheet.h"

#include "common/FullWidth.h"
#include "printing/PrintCanvas.h"

namespace {

constexpr double kLinePitch = 5;
constexpr double kTextIndent = 5;

} // namespace

namespace DaySheet {

void print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry)
{
    const QDate date = source.currentDate;
    const int day = date.day();
    const PageOrigin origin = PrintFrame::drawFrame(canvas, source, geometry.areaWidth, geometry.rowHeight, 0);
    const double left = origin.left;
    const double bodyTop = origin.bodyTop();
    canvas.setFontSize(geometry.textSize);

    canvas.setTextColour(source.frameColour);
    PrintCursor cursor(canvas, QPointF(left, bodyTop));
    cursor.printStaying(FullWidth::number(day));
    cursor.printStaying(SheetText::weekdayMark(date));
    if (source.withDayHeads) {
        // Three characters' room is kept for the day number and its mark.
        cursor.printStaying(SheetText::dayHead(*source.tables, day).left(qMax(0, geometry.lineLimit - 3)));
    }
    cursor.printEnding(QString());

    const QString text = SheetText::noteText(*source.tables, day, source.noteKind, Sheet::Day);
    if (!text.isEmpty()) {
        // The wrap width is 11 mm less than the area. Line n goes n·5 mm below the body top,
        // indented 5 mm.
        PrintFrame::wrapText(canvas, text, geometry.areaWidth - 11, true, geometry.lineLimit, [&](int line, double) {
            return QPointF(left + kTextIndent, bodyTop + kLinePitch * line);
        });
    }
}

} // namespace DaySheet
