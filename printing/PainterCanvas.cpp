/*
 * Implements PrintCanvas with a QPainter on a shared paged device, converting millimetres to
 * device pixels with the dots per mm that begin reads from the device. Every text is drawn and
 * measured in one font of kReferencePixels pixels, scaled per call by a world transform, and
 * widths are converted back to millimetres. begin must run before any drawing or measuring, since
 * it fixes the scale. newPage only marks a page that the next drawing starts, and m_ended lets
 * endJob or abandonJob act only once.
 */
#include "printing/PainterCanvas.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// Large enough that the font's hinting and rounding are lost in the scaling (texts land within 0.002 pt of where
// a size of 1000 put them), small enough that the glyphs stay under the 256 pixels up to which Qt's FreeType
// engine caches them: at 1000 every text loaded its glyphs again.
constexpr int kReferencePixels = 200;

} // namespace

PainterCanvas::PainterCanvas(std::shared_ptr<QPagedPaintDevice> device, Finish finish)
    : m_device(std::move(device)), m_finish(std::move(finish)), m_font(faceName())
{
    // A pixel size, not a point size, so the reference font does not depend on the device's
    // resolution; setFontSize scales from it.
    m_font.setPixelSize(kReferencePixels);
}

PainterCanvas::~PainterCanvas()
{
    // A canvas dropped without endJob or abandonJob ends its painter here, and the finish step
    // does not run.
    if (m_painter.isActive())
        m_painter.end();
}

QString PainterCanvas::faceName()
{
    return QString::fromLatin1(Fonts::kPGothic);
}

bool PainterCanvas::begin(QString *error)
{
    if (!m_painter.begin(m_device.get())) {
        if (error)
            *error = u"印刷を始められませんでした。"_s;
        return false;
    }
    // Fixed for the whole job: every coordinate and the text scale derive from it. A 600 dpi
    // device gives about 23.62 dots per mm.
    m_dotsPerMm = m_device->logicalDpiX() / kMillimetresPerInch;
    m_painter.setFont(m_font);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Recomputes the scale with the real dots per mm, since a size set before begin was scaled
    // with the default of 1.
    setFontSize(m_points);
    return true;
}

void PainterCanvas::setFontSize(double points)
{
    m_points = points;
    // Device pixels per reference pixel. For example, 9 pt is 3.175 mm, which at 600 dpi is about
    // 75 device pixels, and 75 / 200 gives 0.375.
    m_textScale = points / kPointsPerInch * kMillimetresPerInch * m_dotsPerMm / kReferencePixels;
}

const QFontMetricsF &PainterCanvas::metrics() const
{
    // Built on first use against the device, so measurements follow its resolution; m_font is not
    // changed after the constructor, so the cache stays valid.
    if (!m_metrics)
        m_metrics.emplace(m_font, m_device.get());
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
    // The device breaks the page only when something is drawn after newPage.
    if (m_pagePending) {
        m_pagePending = false;
        m_device->newPage();
    }
}

void PainterCanvas::drawText(const QPointF &topLeft, const QString &text)
{
    startPendingPage();
    m_painter.setPen(m_textColour);
    const QPointF at = device(topLeft);
    // Moves the origin to the text's top-left in device pixels and scales the reference font to
    // the asked size.
    m_painter.setWorldTransform(QTransform(m_textScale, 0, 0, m_textScale, at.x(), at.y()));
    // Drawing at the ascent puts the baseline there, so the top of the line box lands on the
    // point.
    m_painter.drawText(QPointF(0, metrics().ascent()), text);
    // Lines and boxes that follow are drawn unscaled.
    m_painter.resetTransform();
}

void PainterCanvas::drawLine(const QPointF &from, const QPointF &to, const QColor &colour)
{
    startPendingPage();
    // Flat caps end the line at its end points, not half a pen width beyond them.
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
        // Widths are cached unscaled, so the entries stay right after a later setFontSize.
        auto known = m_characterWidths.constFind(text);
        if (known == m_characterWidths.cend())
            known = m_characterWidths.insert(text, metrics().horizontalAdvance(text));
        return *known * textScale();
    }
    return metrics().horizontalAdvance(text) * textScale();
}

double PainterCanvas::lineHeight() const
{
    return metrics().height() * textScale();
}

bool PainterCanvas::endJob(QString *error)
{
    // A second end, or one after abandonJob, reports failure without a reason.
    if (m_ended)
        return false;
    m_ended = true;
    // A page still pending at the end is simply not started.
    m_pagePending = false;
    bool painted = m_painter.end();
    // A printer can fail while the painter still ends normally, so its error state also counts as
    // a failure.
    if (const auto *printer = dynamic_cast<const QPrinter *>(m_device.get()))
        painted = painted && printer->printerState() != QPrinter::Error;
    if (!painted && error)
        *error = u"印刷データを送れませんでした。"_s;
    // The finish step also runs after a failed painting, so it can clear up, and the job succeeds
    // only when both parts did.
    if (m_finish)
        return m_finish(painted, error) && painted;
    return painted;
}

void PainterCanvas::abandonJob()
{
    if (m_ended)
        return;
    m_ended = true;
    // The printer aborts first, so the job is dropped rather than sent, and the finish step never
    // runs.
    if (auto *printer = dynamic_cast<QPrinter *>(m_device.get()))
        printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}
