#include "calendar/print/MonthSheet.h"

#include "calendar/core/MonthTables.h"
#include "calendar/print/PrintCanvas.h"
#include "common/FullWidth.h"
#include "common/TextFields.h"

namespace {

constexpr int kRows = 31;
constexpr int kHeadLength = 17;

} // namespace

namespace MonthSheet {

int TextColumn(double S)
{
    return TextFields::roundHalfEven(2 * S - 3);
}

void PrintMonthSheet(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry)
{
    const auto [W, Q, R, S] = geometry;
    const QDate first(source.currentDate.year(), source.currentDate.month(), 1);
    const int L = first.daysInMonth();
    const PageOrigin origin = PrintFrame::DrawPrintFrame(canvas, source, W, Q, kRows);
    const double left = origin.OffsetLeft;
    const double y0 = origin.bodyTop();
    const int A = TextColumn(S);
    canvas.setFontSize(S);

    for (int k = 0; k < L; ++k) {
        const int d = k + 1;
        const double rowTop = y0 + k * Q;
        canvas.setTextColour(source.frameColour);
        PrintCursor cursor(canvas, QPointF(left, rowTop));
        cursor.printStaying(FullWidth::number(d));
        cursor.printEnding(SheetText::WeekdayMark(first.addDays(k)));

        QString text = SheetText::PreparePrintText(*source.tables, d, source.noteKind, Sheet::Month);
        if (source.withDayHeads)
            text = SheetText::DayHeadText(*source.tables, d).left(kHeadLength) + u' ' + text;
        if (!text.isEmpty()) {
            PrintFrame::WrapPrintText(canvas, text, W - A - 1, false, R,
                                      [&](int n, double H) { return QPointF(left + A, rowTop + (n - 1) * H); });
        }
    }
}

} // namespace MonthSheet
