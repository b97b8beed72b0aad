#include "calendar/print/WeekSheet.h"

#include "calendar/print/PrintCanvas.h"
#include "common/DateText.h"
#include "common/FullWidth.h"

namespace {

constexpr int kDays = 7;
constexpr double kTextIndent = 5;

} // namespace

namespace WeekSheet {

QDate FirstDay(const QDate &date)
{
    return date.addDays(-(DateText::weekday(date) - 1));
}

void PrintWeekSheet(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry)
{
    const auto [W, Q, R, S] = geometry;
    const QDate first = FirstDay(source.currentDate);
    const PageOrigin origin = PrintFrame::DrawPrintFrame(canvas, source, W, Q, kDays);
    const double left = origin.OffsetLeft;
    const double y0 = origin.bodyTop();
    canvas.setFontSize(S);

    for (int k = 0; k < kDays; ++k) {
        const QDate day = first.addDays(k);
        const int d = day.day();
        const double rowTop = y0 + k * Q;
        // Only the loaded month's notes are in memory; a neighbouring month's days stay bare.
        const bool loaded = day.month() == source.currentDate.month();

        canvas.setTextColour(source.frameColour);
        PrintCursor cursor(canvas, QPointF(left, rowTop));
        cursor.printStaying(FullWidth::number(d));
        cursor.printStaying(SheetText::WeekdayMark(day));
        if (loaded && source.withDayHeads) {
            const QString head = SheetText::DayHeadText(*source.tables, d);
            if (!head.isEmpty())
                cursor.printEnding(head);
        }
        cursor.printEnding(QString());

        if (!loaded)
            continue;
        const QString text = SheetText::PreparePrintText(*source.tables, d, source.noteKind, Sheet::Week);
        if (!text.isEmpty()) {
            PrintFrame::WrapPrintText(canvas, text, W - 6, false, R,
                                      [&](int n, double H) { return QPointF(left + kTextIndent, rowTop + n * H); });
        }
    }
}

} // namespace WeekSheet
