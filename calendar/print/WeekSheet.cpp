/*
 * Prints one week as seven rows, starting from the Sunday on or before the current date. drawFrame
 * lays out the framed page and returns its origin. Each row then gets the day number, the weekday
 * mark and, if asked for, the day head on one line, with the note wrapped under it. Only days in
 * the current month get a head or a note, because the tables hold that month alone.
 */
#include "calendar/print/WeekSheet.h"

#include "common/DateText.h"
#include "common/FullWidth.h"
#include "printing/PrintCanvas.h"

namespace {

constexpr int kDays = 7;
constexpr double kWeekTextIndent = 5;

} // namespace

namespace WeekSheet {

QDate firstDay(const QDate &date)
{
    // With Sunday counted as 1, a Wednesday (4) steps back three days; the Sunday found may lie in
    // the previous month.
    return date.addDays(-(DateText::weekday(date) - 1));
}

void print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry)
{
    const QDate first = firstDay(source.currentDate);
    const PageOrigin origin = PrintFrame::drawFrame(canvas, source, geometry.areaWidth, geometry.rowHeight, kDays);
    const double left = origin.left;
    const double bodyTop = origin.bodyTop();
    canvas.setFontSize(geometry.textSize);

    for (int row = 0; row < kDays; ++row) {
        const QDate date = first.addDays(row);
        // Rows can cross into the next or the previous month, so the day number alone does not
        // pick the tables' entry; loaded guards that.
        const int day = date.day();
        const double rowTop = bodyTop + row * geometry.rowHeight;
        // Only the loaded month's notes are in memory; a neighbouring month's days stay bare.
        const bool loaded = date.month() == source.currentDate.month();

        canvas.setTextColour(source.frameColour);
        PrintCursor cursor(canvas, QPointF(left, rowTop));
        cursor.printStaying(FullWidth::number(day));
        cursor.printStaying(SheetText::weekdayMark(date));
        if (loaded && source.withDayHeads) {
            const QString head = SheetText::dayHead(*source.tables, day);
            if (!head.isEmpty())
                cursor.printEnding(head);
        }
        cursor.printEnding(QString());

        if (!loaded)
            continue;
        const QString text = SheetText::noteText(*source.tables, day, source.noteKind, Sheet::Week);
        if (!text.isEmpty()) {
            // The note wraps in 6 less than the area's width, each line indented by
            // kWeekTextIndent and placed its line number of line heights below the row top.
            PrintFrame::wrapText(canvas, text, geometry.areaWidth - 6, false, geometry.lineLimit,
                                 [&](int line, double lineHeight) {
                                     return QPointF(left + kWeekTextIndent, rowTop + line * lineHeight);
                                 });
        }
    }
}

} // namespace WeekSheet
