#pragma once

#include "printing/PrintCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;

// Draws a job with QPainter on a printer or a PDF writer. The painter's origin is the top-left corner of the
// printable area.
class PainterCanvas : public PrintCanvas
{
public:
    // Runs when the painter has ended, told whether it ended without error: it hands the finished job on (a PDF is
    // moved into place) or clears up after a failed one. Its result is the job's.
    using Finish = std::function<bool(bool painted, QString *error)>;

    // The device may outlive the job: a printer the user has set up serves every job of the run.
    PainterCanvas(std::shared_ptr<QPagedPaintDevice> device, Finish finish = {});
    ~PainterCanvas() override;

    // Opens the job on the device; false with the reason when the device refuses.
    bool begin(QString *error);

    void setFontSize(double points) override;
    double fontSize() const override { return m_points; }
    void setPenWidth(int devicePixels) override { m_penWidth = devicePixels; }
    void setTextColour(const QColor &colour) override { m_textColour = colour; }
    void setTransparentText() override;
    void drawText(const QPointF &topLeft, const QString &text) override;
    void drawLine(const QPointF &from, const QPointF &to, const QColor &colour) override;
    void fillBox(const QRectF &box, const QColor &colour) override;
    void drawBox(const QRectF &box, const QColor &colour) override;
    double textWidth(const QString &text) const override;
    double lineHeight() const override;
    void newPage() override { m_pagePending = true; }
    bool endJob(QString *error) override;
    void abandonJob() override;

    // The face every sheet prints and measures in.
    static QString faceName();

private:
    QPointF device(const QPointF &mm) const { return mm * m_dotsPerMm; }
    QRectF device(const QRectF &mm) const;
    void startPendingPage();
    // Millimetres per unit of the reference font at the current size.
    double textScale() const { return m_textScale / m_dotsPerMm; }
    const QFontMetricsF &metrics() const;

    std::shared_ptr<QPagedPaintDevice> m_device;
    Finish m_finish;
    QPainter m_painter;
    // Texts are drawn and measured in one font of a large whole pixel size, scaled to the size asked for: a font
    // of the size itself would be rounded to whole device pixels (6.5 pt printing as 6.48 pt).
    QFont m_font;
    double m_points = 9;
    double m_textScale = 1; // device pixels per pixel of m_font
    mutable std::optional<QFontMetricsF> m_metrics;
    // Widths of single characters in the reference font: the sheets measure one at a time.
    mutable QHash<QString, qreal> m_characterWidths;
    double m_dotsPerMm = 1;
    int m_penWidth = 1;
    QColor m_textColour = Qt::black;
    bool m_pagePending = false;
    bool m_ended = false;
};
