/*
 * Prints a whole year, three month columns to a page, and loads each month in turn through the
 * caller's loader. print walks from January to December. It draws a fresh frame with drawPageFrame
 * when a page's first column comes up and calls newPage after every third month. Each day's note,
 * with an optional head, is wrapped into its row. After the last month it loads the starting date
 * again; it returns false as soon as a month fails to load.
 */
#include "calendar/print/YearSheet.h"

#include "common/DateText.h"
#include "common/FullWidth.h"
#include "printing/PrintCanvas.h"

using namespace Qt::StringLiterals;

namespace {

// Every column has 31 rows; rows for days a month lacks stay empty but are still ruled.
constexpr int kYearRows = 31;
constexpr int kYearHeadLength = 14;
constexpr double kMonthCaptionIndent = 2;
constexpr double kMonthCaptionDrop = 5;

// The frame of the page whose first column is that month: grey Sundays per column, lines, year, months and day
// numbers.
PageOrigin drawPageFrame(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry, int year,
                         int firstMonth)
{
    // The day-number column is as many mm wide as the text is points high.
    const double numbersWidth = geometry.textSize;
    const double rowHeight = geometry.rowHeight;
    const double columnWidth = YearSheet::monthColumn(geometry);
    canvas.setFontSize(PrintFrame::kFrameFontSize);
    const PageOrigin origin = PrintFrame::readOffsets(source.offsetVertical, source.offsetHorizontal);
    const double left = origin.left;
    const double bodyTop = origin.bodyTop();
    const QColor &colour = source.frameColour;
    canvas.setPenWidth(1);

    for (int column = 0; column < YearSheet::kMonthsPerPage; ++column) {
        const double columnLeft = left + numbersWidth + column * columnWidth;
        for (int dayNumber = 1; dayNumber <= kYearRows; ++dayNumber) {
            const QDate day(year, firstMonth + column, dayNumber);
            // QDate rejects days past the month's end, such as 30 February, so those rows are
            // never shaded.
            if (day.isValid() && DateText::weekday(day) == 1) {
                canvas.fillBox(
                    QRectF(QPointF(columnLeft, bodyTop + (dayNumber - 1) * rowHeight),
                           QPointF(left + numbersWidth + (column + 1) * columnWidth, bodyTop + dayNumber * rowHeight)),
                    PrintFrame::kSundayGrey);
            }
        }
    }

    canvas.setPenWidth(4);
    // The rule bar above the rows spans the whole area width, day-number column included.
    canvas.fillBox(
        QRectF(QPointF(left, bodyTop - PrintFrame::kRuleBarHeight), QPointF(left + geometry.areaWidth, bodyTop)),
        colour);
    // kYearRows + 1 lines close both the top and the bottom of the 31 rows.
    for (int line = 0; line <= kYearRows; ++line) {
        const double y = bodyTop + line * rowHeight;
        canvas.drawLine(QPointF(left, y), QPointF(left + geometry.areaWidth, y), colour);
    }
    // kMonthsPerPage + 1 upright lines: one at the day-number column's right edge and one after
    // each month column.
    for (int column = 0; column <= YearSheet::kMonthsPerPage; ++column) {
        const double x = left + numbersWidth + column * columnWidth;
        canvas.drawLine(QPointF(x, bodyTop - PrintFrame::kRuleBarHeight), QPointF(x, bodyTop + kYearRows * rowHeight),
                        colour);
    }
    canvas.setTransparentText();

    canvas.setTextColour(colour);
    // The year and month captions use the frame font size; each caption sits kMonthCaptionIndent
    // right and kMonthCaptionDrop lower within its column.
    PrintCursor(canvas, QPointF(left, origin.top)).printEnding(FullWidth::number(year));
    for (int column = 0; column < YearSheet::kMonthsPerPage; ++column) {
        PrintCursor(canvas, QPointF(left + numbersWidth + column * columnWidth + kMonthCaptionIndent,
                                    origin.top + kMonthCaptionDrop))
            .printEnding(FullWidth::number(firstMonth + column) + u"月"_s);
    }
    // The day numbers use the sheet's text size, set once before the 31 row labels.
    canvas.setFontSize(geometry.textSize);
    for (int dayNumber = 1; dayNumber <= kYearRows; ++dayNumber) {
        canvas.setTextColour(colour);
        PrintCursor(canvas, QPointF(left, bodyTop + (dayNumber - 1) * rowHeight))
            .printEnding(FullWidth::number(dayNumber));
    }
    return origin;
}

} // namespace

namespace YearSheet {

bool print(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry, const MonthLoader &load)
{
    const double rowHeight = geometry.rowHeight;
    const double numbersWidth = geometry.textSize;
    const double columnWidth = monthColumn(geometry);
    const QDate userDate = source.currentDate;
    // From 31 May, for example, January becomes 31 January, February turns it into 28 or 29
    // February, and that day stays for March onward.
    QDate date = userDate;
    PageOrigin origin;
    int column = 0;
    for (int month = 1; month <= 12; ++month) {
        // A day the month lacks becomes its last day, and the smaller day stays for the months after it.
        date = date.addMonths(month - date.month());
        const MonthTables *loaded = load(date);
        // Returning here skips the final load, so the calendar stays on the last month that did
        // load.
        if (!loaded)
            return false;
        const MonthTables &tables = *loaded;
        const int daysInMonth = date.daysInMonth();
        // Frames come up for January, April, July and October, giving four pages; the page origin
        // is reused by the two months after each.
        if (column == 0)
            origin = drawPageFrame(canvas, source, geometry, date.year(), month);
        canvas.setFontSize(geometry.textSize);
        const double x = origin.left + numbersWidth + column * columnWidth;
        const double bodyTop = origin.bodyTop();
        for (int row = 0; row < daysInMonth; ++row) {
            const int day = row + 1;
            QString text = SheetText::noteText(tables, day, source.noteKind, Sheet::Year);
            if (source.withDayHeads)
                text = SheetText::dayHead(tables, day).left(kYearHeadLength) + u' ' + text;
            if (!text.isEmpty()) {
                // Text wraps in 1 less than the column width, each line placed (line - 1) line
                // heights below its row top.
                PrintFrame::wrapText(canvas, text, columnWidth - 1, false, geometry.lineLimit,
                                     [&](int line, double lineHeight) {
                                         return QPointF(x, bodyTop + row * rowHeight + (line - 1) * lineHeight);
                                     });
            }
        }
        // Every third month ends its page with newPage, December included.
        if (++column == kMonthsPerPage) {
            canvas.newPage();
            column = 0;
        }
    }
    // The user goes on where the job was started, not in December.
    load(userDate);
    return true;
}

} // namespace YearSheet
