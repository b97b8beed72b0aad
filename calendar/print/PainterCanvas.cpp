/*
 * Draws print jobs, given in millimetres, onto a QPrinter through one QPainter. begin opens the
 * painter and fixes the dots-per-mm scale. Each drawing call first starts any pending page, then
 * converts millimetres to device pixels. endJob closes the painter once and passes the outcome to
 * the optional finish callback. Font metrics and single-character widths are cached for the
 * current size and dropped whenever setFontSize changes it.
 */
#include "calendar/print/PainterCanvas.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

constexpr double kMillimetresPerInch = 25.4;

} // namespace

PainterCanvas::PainterCanvas(std::shared_ptr<QPrinter> printer, Finish finish)
    : m_printer(std::move(printer)), m_finish(std::move(finish)), m_font(faceName())
{
    // The font starts at 9 pt. setFontSize ignores an equal size, so a first call with 9 keeps
    // this font.
    m_font.setPointSizeF(9);
}

PainterCanvas::~PainterCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

QString PainterCanvas::faceName()
{
    return QString::fromLatin1(Fonts::kPGothic);
}

bool PainterCanvas::begin(QString *error)
{
    if (!m_painter.begin(m_printer.get())) {
        if (error)
            *error = u"印刷を始められませんでした。"_s;
        return false;
    }
    // For example, 600 dpi gives 600/25.4 ≈ 23.6 dots per mm. textWidth and lineHeight divide by
    // this, so begin must run before them.
    m_dotsPerMm = m_printer->resolution() / kMillimetresPerInch;
    m_painter.setFont(m_font);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

void PainterCanvas::setFontSize(double points)
{
    if (points == m_font.pointSizeF())
        return;
    m_font.setPointSizeF(points);
    m_painter.setFont(m_font);
    // The cached metrics belong to the old size; metrics() rebuilds them on the next use.
    m_metrics.reset();
    m_characterWidths.clear();
}

const QFontMetricsF &PainterCanvas::metrics() const
{
    // Metrics are taken against the printer, so widths follow the device resolution rather than
    // the screen.
    if (!m_metrics)
        m_metrics.emplace(m_font, m_printer.get());
    return *m_metrics;
}

void PainterCanvas::setTransparentText()
{
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

QRectF PainterCanvas::device(const QRectF &mm) const
{
    return QRectF(device(mm.topLeft()), device(mm.bottomRight())).normalized();
}

void PainterCanvas::startPendingPage()
{
    // A page is begun only when something is drawn on it, so a pending page that is never drawn on
    // never reaches the printer.
    if (m_pagePending) {
        m_pagePending = false;
        m_printer->newPage();
    }
}

void PainterCanvas::drawText(const QPointF &topLeft, const QString &text)
{
    startPendingPage();
    m_painter.setPen(m_textColour);
    // Callers pass the top-left corner, but QPainter draws text at its baseline, so the ascent is
    // added.
    m_painter.drawText(device(topLeft) + QPointF(0, metrics().ascent()), text);
}

void PainterCanvas::drawLine(const QPointF &from, const QPointF &to, const QColor &colour)
{
    startPendingPage();
    m_painter.setPen(QPen(colour, m_penWidth, Qt::SolidLine, Qt::FlatCap));
    m_painter.drawLine(device(from), device(to));
}

void PainterCanvas::fillBox(const QRectF &box, const QColor &colour)
{
    startPendingPage();
    m_painter.fillRect(device(box), colour);
}

void PainterCanvas::drawBox(const QRectF &box, const QColor &colour)
{
    startPendingPage();
    m_painter.setPen(QPen(colour, m_penWidth));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(device(box));
}

double PainterCanvas::textWidth(const QString &text) const
{
    // A single character, surrogate pair included.
    if (text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate())) {
        // A single character is measured once per font size and then looked up. Longer strings are
        // measured on every call.
        auto known = m_characterWidths.constFind(text);
        if (known == m_characterWidths.cend())
            known = m_characterWidths.insert(text, metrics().horizontalAdvance(text));
        return *known / m_dotsPerMm;
    }
    return metrics().horizontalAdvance(text) / m_dotsPerMm;
}

double PainterCanvas::lineHeight() const
{
    return metrics().height() / m_dotsPerMm;
}

bool PainterCanvas::endJob(QString *error)
{
    // A second endJob returns false without touching the painter or calling finish.
    if (m_ended)
        return false;
    m_ended = true;
    // A page still pending at the end is simply not started.
    m_pagePending = false;
    const bool painted = m_painter.end() && m_printer->printerState() != QPrinter::Error;
    if (!painted && error)
        *error = u"印刷データを送れませんでした。"_s;
    if (m_finish)
        return m_finish(painted, error) && painted;
    return painted;
}
