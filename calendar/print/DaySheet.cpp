#include "calendar/print/DaySheet.h"

#include "calendar/print/PrintCanvas.h"
#include "common/FullWidth.h"

namespace {

constexpr double kLinePitch = 5;
constexpr double kTextIndent = 5;

} // namespace

namespace DaySheet {

void PrintDaySheet(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry)
{
    const auto [W, Q, R, S] = geometry;
    const QDate date = source.currentDate;
    const int d = date.day();
    const PageOrigin origin = PrintFrame::DrawPrintFrame(canvas, source, W, Q, 0);
    const double left = origin.OffsetLeft;
    const double y0 = origin.bodyTop();
    canvas.setFontSize(S);

    canvas.setTextColour(source.frameColour);
    PrintCursor cursor(canvas, QPointF(left, y0));
    cursor.printStaying(FullWidth::number(d));
    cursor.printStaying(SheetText::WeekdayMark(date));
    if (source.withDayHeads) {
        // Three characters' room is kept for the day number and its mark.
        cursor.printStaying(SheetText::DayHeadText(*source.tables, d).left(qMax(0, R - 3)));
    }
    cursor.printEnding(QString());

    const QString text = SheetText::PreparePrintText(*source.tables, d, source.noteKind, Sheet::Day);
    if (!text.isEmpty()) {
        PrintFrame::WrapPrintText(canvas, text, W - 11, true, R,
                                  [&](int n, double) { return QPointF(left + kTextIndent, y0 + kLinePitch * n); });
    }
}

} // namespace DaySheet
