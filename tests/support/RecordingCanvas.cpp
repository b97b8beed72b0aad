/*
 * Records each drawing call as an Op stamped with the canvas state at the moment of the call, so
 * tests can read the list back by kind. op() copies the current font size, pen width, transparency
 * and page into every record, and the drawing methods add coordinates, text and colour. Text is
 * measured with the caller's functions when set, otherwise with a fixed estimate in millimetres.
 * newPage records before it advances the page counter, and endJob fails with the reason in failure
 * when that is set.
 */
#include "support/RecordingCanvas.h"

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so the default 9 pt comes to 3.175 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

} // namespace

QList<RecordingCanvas::Op> RecordingCanvas::ofKind(Op::Kind kind) const
{
    QList<Op> found;
    for (const Op &each : ops) {
        if (each.kind == kind)
            found.append(each);
    }
    return found;
}

// A snapshot of the state: later setter calls leave records already made unchanged.
RecordingCanvas::Op RecordingCanvas::op(Op::Kind kind) const
{
    Op made;
    made.kind = kind;
    made.fontSize = m_fontSize;
    made.penWidth = m_penWidth;
    made.transparent = m_transparent;
    made.page = m_page;
    return made;
}

void RecordingCanvas::drawText(const QPointF &topLeft, const QString &text)
{
    Op made = op(Op::Text);
    made.from = topLeft;
    made.text = text;
    // Text takes the colour last set by setTextColour, while lines and boxes take theirs per call.
    made.colour = m_textColour;
    ops.append(made);
}

void RecordingCanvas::drawLine(const QPointF &from, const QPointF &to, const QColor &colour)
{
    Op made = op(Op::Line);
    made.from = from;
    made.to = to;
    made.colour = colour;
    ops.append(made);
}

void RecordingCanvas::fillBox(const QRectF &box, const QColor &colour)
{
    Op made = op(Op::FilledBox);
    // A box is kept as two corners: QRectF(0, 0, 10, 5) gives from (0, 0) and to (10, 5).
    made.from = box.topLeft();
    made.to = box.bottomRight();
    made.colour = colour;
    ops.append(made);
}

void RecordingCanvas::drawBox(const QRectF &box, const QColor &colour)
{
    Op made = op(Op::Box);
    made.from = box.topLeft();
    made.to = box.bottomRight();
    made.colour = colour;
    ops.append(made);
}

double RecordingCanvas::textWidth(const QString &text) const
{
    double width = 0;
    // Walks UTF-16 units, so charWidth sees both halves of a surrogate pair. The default skips the
    // low half so a pair counts once, as one em. At 9 pt, "A" is 1.5875 mm wide.
    for (QChar c : text) {
        if (charWidth)
            width += charWidth(c, m_fontSize);
        else if (!c.isLowSurrogate())
            width += m_fontSize * kMillimetresPerPoint * (c.unicode() < 0x80 ? 0.5 : 1.0);
    }
    return width;
}

double RecordingCanvas::lineHeight() const
{
    return lineHeightOf ? lineHeightOf(m_fontSize) : m_fontSize * kMillimetresPerPoint;
}

void RecordingCanvas::newPage()
{
    // Recorded before the increment, so the NewPage op carries the page it ends.
    ops.append(op(Op::NewPage));
    ++m_page;
}

bool RecordingCanvas::endJob(QString *error)
{
    // EndJob is recorded whether or not the job fails.
    ops.append(op(Op::EndJob));
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}
