#include "calendar/print/PrintFrame.h"

#include "calendar/core/PrintOffset.h"
#include "calendar/print/PrintCanvas.h"
#include "common/DateText.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double kFrameFontSize = 9;
constexpr double kRuleBarHeight = 0.5;
constexpr double kDayHeadingHeight = 5;

bool isHalfWidthSpace(QChar c)
{
    return c == u' ';
}

QString trimmedHalfWidth(QString text)
{
    qsizetype start = 0;
    while (start < text.size() && isHalfWidthSpace(text[start]))
        ++start;
    qsizetype end = text.size();
    while (end > start && isHalfWidthSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

namespace PrintFrame {

PageOrigin ReadOffsets(QString &offsetVertical, QString &offsetHorizontal)
{
    offsetVertical = PrintOffset::normalised(offsetVertical);
    offsetHorizontal = PrintOffset::normalised(offsetHorizontal);
    PageOrigin origin;
    origin.OffsetLeft = PrintOffset::millimetres(offsetHorizontal);
    origin.OffsetTop = 3 + PrintOffset::millimetres(offsetVertical);
    return origin;
}

PageOrigin DrawPrintFrame(PrintCanvas &canvas, SheetSource &source, int W, double Q, int N)
{
    canvas.setFontSize(kFrameFontSize);
    const PageOrigin origin = ReadOffsets(source.offsetVertical, source.offsetHorizontal);
    const double left = origin.OffsetLeft;
    const double y0 = origin.bodyTop();
    canvas.setPenWidth(1);

    const QDate &date = source.currentDate;
    if (N == 0) {
        if (DateText::weekday(date) == 1)
            canvas.fillBox(QRectF(QPointF(left, y0), QPointF(left + W, y0 + kDayHeadingHeight)), kSundayGrey);
    } else if (N == 7) {
        canvas.fillBox(QRectF(QPointF(left, y0), QPointF(left + W, y0 + Q)), kSundayGrey);
    } else if (N == 31) {
        for (int i = 1; i <= 31; ++i) {
            const QDate day(date.year(), date.month(), i);
            if (day.isValid() && DateText::weekday(day) == 1)
                canvas.fillBox(QRectF(QPointF(left, y0 + (i - 1) * Q), QPointF(left + W, y0 + i * Q)), kSundayGrey);
        }
    }

    canvas.setPenWidth(4);
    canvas.fillBox(QRectF(QPointF(left, y0 - kRuleBarHeight), QPointF(left + W, y0)), source.frameColour);
    for (int k = 0; k <= N; ++k)
        canvas.drawLine(QPointF(left, y0 + k * Q), QPointF(left + W, y0 + k * Q), source.frameColour);

    canvas.setTransparentText();
    canvas.setTextColour(source.frameColour);
    PrintCursor cursor(canvas, QPointF(left, origin.OffsetTop));
    cursor.printEnding(SheetText::Heading(date));
    return origin;
}

void WrapPrintText(PrintCanvas &canvas, const QString &text, double limit, bool breaks, int R, const LinePlace &place)
{
    canvas.setTextColour(Qt::black);
    QString line;
    double width = 0;
    int n = 1;
    const auto emitLine = [&] {
        const QPointF at = place(n, canvas.lineHeight());
        if (n >= R)
            return;
        QString printed = line;
        if (breaks)
            printed.remove(SheetText::kBreakMark);
        printed = trimmedHalfWidth(printed);
        if (!printed.isEmpty())
            canvas.drawText(at, printed);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is measured and kept whole.
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        const QStringView character = QStringView(text).sliced(i, length);
        i += length - 1;
        line += character;
        // Character by character: the line's width is the sum of its characters' widths, so a long note costs
        // one measure per character rather than one per character for every longer line.
        width += canvas.textWidth(character.toString());
        const bool breakMark = breaks && character.size() == 1 && character[0] == SheetText::kBreakMark;
        if (breakMark || width > limit) {
            emitLine();
            ++n;
            line.clear();
            width = 0;
            // Line R and later are never printed: the rest of a long note need not be measured.
            if (n >= R)
                return;
        }
    }
    emitLine();
}

} // namespace PrintFrame

void PrintCursor::printStaying(const QString &text)
{
    if (!text.isEmpty())
        m_canvas.drawText(m_at, text);
    m_at.rx() += m_canvas.textWidth(text);
}

void PrintCursor::printEnding(const QString &text)
{
    if (!text.isEmpty())
        m_canvas.drawText(m_at, text);
    m_at = QPointF(0, m_at.y() + m_canvas.lineHeight());
}
