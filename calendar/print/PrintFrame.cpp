/*
 * Draws the frame shared by the day, week and month sheets, and wraps note text into lines on a
 * PrintCanvas. readOffsets turns the typed offsets into a PageOrigin. drawFrame uses that origin
 * for the Sunday bands, rule bar, grid and heading, then returns it so the sheet can place its own
 * contents. wrapText builds lines one character at a time and asks a caller-supplied LinePlace
 * where each line goes. PrintCursor keeps a running pen position for texts printed one after
 * another.
 */
#include "calendar/print/PrintFrame.h"

#include "calendar/model/PrintOffset.h"
#include "common/DateText.h"
#include "printing/PrintCanvas.h"

using namespace Qt::StringLiterals;

namespace {

// This is the Sunday band height in mm on the day sheet, which has no rows to take a height from.
constexpr double kDayHeadingHeight = 5;

bool isHalfWidthSpace(QChar c)
{
    // Only the ASCII space counts, so a full-width space at either end of a line is not trimmed.
    return c == u' ';
}

// Trims half-width spaces from both ends. "  ab " gives "ab", and a text made only of spaces gives
// an empty string.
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

PageOrigin readOffsets(QString &offsetVertical, QString &offsetHorizontal)
{
    // The normalised texts are written back through the references, so the caller's SheetSource
    // keeps the decimal points.
    offsetVertical = PrintOffset::normalised(offsetVertical);
    offsetHorizontal = PrintOffset::normalised(offsetHorizontal);
    PageOrigin origin;
    origin.left = PrintOffset::millimetres(offsetHorizontal);
    // The top starts 3 mm down plus the vertical offset. An offset that reads as 2 mm gives a top
    // of 5 and a bodyTop of 15.
    origin.top = 3 + PrintOffset::millimetres(offsetVertical);
    return origin;
}

PageOrigin drawFrame(PrintCanvas &canvas, SheetSource &source, int width, double rowHeight, int rows)
{
    canvas.setFontSize(kFrameFontSize);
    const PageOrigin origin = readOffsets(source.offsetVertical, source.offsetHorizontal);
    const double left = origin.left;
    const double bodyTop = origin.bodyTop();
    const double right = left + width;
    canvas.setPenWidth(1);

    const QDate &date = source.currentDate;
    // rows picks the sheet. With 0 (day), a 5 mm band is shaded only when the date is a Sunday
    // (weekday 1). With 7 (week), the first row is shaded. With 31 (month), each Sunday's row is
    // shaded.
    if (rows == 0) {
        if (DateText::weekday(date) == 1)
            canvas.fillBox(QRectF(QPointF(left, bodyTop), QPointF(right, bodyTop + kDayHeadingHeight)), kSundayGrey);
    } else if (rows == 7) {
        canvas.fillBox(QRectF(QPointF(left, bodyTop), QPointF(right, bodyTop + rowHeight)), kSundayGrey);
    } else if (rows == 31) {
        // Day numbers past the month's end, such as 30 in February, make an invalid QDate and are
        // skipped. With rowHeight 8, day 3 shades from 16 to 24 mm below bodyTop.
        for (int dayNumber = 1; dayNumber <= 31; ++dayNumber) {
            const QDate day(date.year(), date.month(), dayNumber);
            if (day.isValid() && DateText::weekday(day) == 1)
                canvas.fillBox(QRectF(QPointF(left, bodyTop + (dayNumber - 1) * rowHeight),
                                      QPointF(right, bodyTop + dayNumber * rowHeight)),
                               kSundayGrey);
        }
    }

    // The grey bands are filled before this point, so the rule bar and grid lines are drawn over
    // them.
    canvas.setPenWidth(4);
    canvas.fillBox(QRectF(QPointF(left, bodyTop - kRuleBarHeight), QPointF(right, bodyTop)), source.frameColour);
    // rows + 1 lines close the grid. For the day sheet (0 rows), this is only the line at bodyTop.
    for (int line = 0; line <= rows; ++line) {
        const double y = bodyTop + line * rowHeight;
        canvas.drawLine(QPointF(left, y), QPointF(right, y), source.frameColour);
    }

    canvas.setTransparentText();
    canvas.setTextColour(source.frameColour);
    // The heading goes at origin.top, 10 mm above the first grid line. The cursor is discarded
    // afterwards.
    PrintCursor cursor(canvas, QPointF(left, origin.top));
    cursor.printEnding(SheetText::heading(date));
    return origin;
}

void wrapText(PrintCanvas &canvas, const QString &text, double limit, bool breaks, int lineLimit,
              const LinePlace &place)
{
    canvas.setTextColour(Qt::black);
    QString line;
    double width = 0;
    int lineNumber = 1;
    // The line's position is asked of place before the limit check. Break marks are removed and
    // edge spaces trimmed. A line that ends up empty is not drawn but still uses up its line
    // number.
    const auto emitLine = [&] {
        const QPointF at = place(lineNumber, canvas.lineHeight());
        if (lineNumber >= lineLimit)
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
        // This skips the low surrogate; the loop's ++i then moves to the next character.
        i += length - 1;
        line += character;
        // Character by character: the line's width is the sum of its characters' widths, so a long note costs
        // one measure per character rather than one per character for every longer line.
        width += canvas.textWidth(character.toString());
        // A break mark ends its line and stays on it until emitLine removes it.
        const bool breakMark = breaks && character.size() == 1 && character[0] == SheetText::kBreakMark;
        // With a limit of 50 and characters 20 wide, the third character brings the width to 60,
        // so the line holds three characters.
        if (breakMark || width > limit) {
            emitLine();
            ++lineNumber;
            line.clear();
            width = 0;
            // Lines from the limit on are never printed: the rest of a long note need not be measured.
            if (lineNumber >= lineLimit)
                return;
        }
    }
    // Prints the unfinished last line. If the text ended on a break or overflow, the line is empty
    // and nothing is drawn.
    emitLine();
}

} // namespace PrintFrame

void PrintCursor::printStaying(const QString &text)
{
    if (!text.isEmpty())
        m_canvas.drawText(m_at, text);
    // The cursor advances by the measured width even when nothing was drawn.
    m_at.rx() += m_canvas.textWidth(text);
}

void PrintCursor::printEnding(const QString &text)
{
    if (!text.isEmpty())
        m_canvas.drawText(m_at, text);
    // x returns to 0, not to the x the cursor started at.
    m_at = QPointF(0, m_at.y() + m_canvas.lineHeight());
}
