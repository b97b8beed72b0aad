#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

// What every sheet draws on: millimetres from the printer's drawing origin (the top-left corner of its
// printable area), x to the right, y downward. Text sizes are points, pen widths device pixels.
class PrintCanvas
{
public:
    virtual ~PrintCanvas() = default;

    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    // Width of the pen for lines and box edges.
    virtual void setPenWidth(int devicePixels) = 0;
    virtual void setTextColour(const QColor &colour) = 0;
    // From now on texts leave the bands and lines under them visible.
    virtual void setTransparentText() = 0;

    // The text's line box has its top-left corner at the point.
    virtual void drawText(const QPointF &topLeft, const QString &text) = 0;
    virtual void drawLine(const QPointF &from, const QPointF &to, const QColor &colour) = 0;
    virtual void fillBox(const QRectF &box, const QColor &colour) = 0;
    virtual void drawBox(const QRectF &box, const QColor &colour) = 0;

    // Measured on the device, in the face and size the text is printed with.
    virtual double textWidth(const QString &text) const = 0;
    virtual double lineHeight() const = 0;

    // The next drawing goes to a new page; ending the job right after it adds no empty page.
    virtual void newPage() = 0;
    // Ends the job and hands it over. False, with the reason, when it did not get through.
    virtual bool endJob(QString *error) = 0;
    // Ends the job without handing anything over: nothing is printed and no file is left behind.
    virtual void abandonJob() = 0;
};
