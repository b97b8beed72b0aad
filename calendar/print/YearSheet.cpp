#include "calendar/print/YearSheet.h"

#include "calendar/print/PrintCanvas.h"
#include "common/DateText.h"
#include "common/FullWidth.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 31;
constexpr int kHeadLength = 14;
constexpr double kFrameFontSize = 9;
constexpr double kRuleBarHeight = 0.5;
constexpr double kMonthCaptionIndent = 2;
constexpr double kMonthCaptionDrop = 5;

// The frame of the page whose first column is month m: grey Sundays per column, lines, year, months and day numbers.
PageOrigin drawPageFrame(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry, int year, int m)
{
    const auto [W, Q, R, S] = geometry;
    const double B = YearSheet::MonthColumn(geometry);
    canvas.setFontSize(kFrameFontSize);
    const PageOrigin origin = PrintFrame::ReadOffsets(source.offsetVertical, source.offsetHorizontal);
    const double left = origin.OffsetLeft;
    const double y0 = origin.bodyTop();
    const QColor &C = source.frameColour;
    canvas.setPenWidth(1);

    for (int c = 0; c < YearSheet::kMonthsPerPage; ++c) {
        for (int l = 1; l <= kRows; ++l) {
            const QDate day(year, m + c, l);
            if (day.isValid() && DateText::weekday(day) == 1) {
                canvas.fillBox(
                    QRectF(QPointF(left + S + c * B, y0 + (l - 1) * Q), QPointF(left + S + (c + 1) * B, y0 + l * Q)),
                    PrintFrame::kSundayGrey);
            }
        }
    }

    canvas.setPenWidth(4);
    canvas.fillBox(QRectF(QPointF(left, y0 - kRuleBarHeight), QPointF(left + W, y0)), C);
    for (int k = 0; k <= kRows; ++k)
        canvas.drawLine(QPointF(left, y0 + k * Q), QPointF(left + W, y0 + k * Q), C);
    for (int c = 0; c <= YearSheet::kMonthsPerPage; ++c) {
        const double x = left + S + c * B;
        canvas.drawLine(QPointF(x, y0 - kRuleBarHeight), QPointF(x, y0 + kRows * Q), C);
    }
    canvas.setTransparentText();

    canvas.setTextColour(C);
    PrintCursor(canvas, QPointF(left, origin.OffsetTop)).printEnding(FullWidth::number(year));
    for (int c = 0; c < YearSheet::kMonthsPerPage; ++c) {
        PrintCursor(canvas, QPointF(left + S + c * B + kMonthCaptionIndent, origin.OffsetTop + kMonthCaptionDrop))
            .printEnding(FullWidth::number(m + c) + u"月"_s);
    }
    canvas.setFontSize(S);
    for (int l = 1; l <= kRows; ++l) {
        canvas.setTextColour(C);
        PrintCursor(canvas, QPointF(left, y0 + (l - 1) * Q)).printEnding(FullWidth::number(l));
    }
    return origin;
}

} // namespace

namespace YearSheet {

bool PrintYearSheet(PrintCanvas &canvas, SheetSource &source, const SheetGeometry &geometry, const MonthLoader &load)
{
    const double Q = geometry.Q;
    const double S = geometry.S;
    const double B = MonthColumn(geometry);
    const QDate userDate = source.currentDate;
    QDate date = userDate;
    PageOrigin origin;
    int i = 0;
    for (int j = 1; j <= 12; ++j) {
        // A day the month lacks becomes its last day, and the smaller day stays for the months after it.
        date = date.addMonths(j - date.month());
        const MonthTables *loaded = load(date);
        if (!loaded)
            return false;
        const MonthTables &tables = *loaded;
        const int L = date.daysInMonth();
        if (i == 0)
            origin = drawPageFrame(canvas, source, geometry, date.year(), j);
        canvas.setFontSize(S);
        const double x = origin.OffsetLeft + S + i * B;
        const double y0 = origin.bodyTop();
        for (int k = 0; k < L; ++k) {
            const int d = k + 1;
            QString text = SheetText::PreparePrintText(tables, d, source.noteKind, Sheet::Year);
            if (source.withDayHeads)
                text = SheetText::DayHeadText(tables, d).left(kHeadLength) + u' ' + text;
            if (!text.isEmpty()) {
                PrintFrame::WrapPrintText(canvas, text, B - 1, false, geometry.R,
                                          [&](int n, double H) { return QPointF(x, y0 + k * Q + (n - 1) * H); });
            }
        }
        if (++i == kMonthsPerPage) {
            canvas.newPage();
            i = 0;
        }
    }
    // The user goes on where the job was started, not in December.
    load(userDate);
    return true;
}

} // namespace YearSheet
