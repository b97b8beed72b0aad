#pragma once

#include "printing/PrintCanvas.h"

#include <QList>

#include <functional>

// Keeps every drawing call instead of printing, so tests can read where things went.
class RecordingCanvas : public PrintCanvas
{
public:
    struct Op
    {
        enum Kind { Text, Line, FilledBox, Box, NewPage, EndJob, AbandonJob };
        Kind kind = Text;
        QPointF from; // text: top-left corner; line and boxes: first corner
        QPointF to;   // line and boxes: second corner
        QString text;
        QColor colour;
        double fontSize = 0;
        int penWidth = 0;
        bool transparent = false;
        int page = 0;
    };

    // Width of one character at a size in points. By default a character outside ASCII is one em wide and an
    // ASCII character half an em, which is close to the real face and easy to reckon with.
    std::function<double(QChar, double points)> charWidth;
    // Height of one text line at a size in points; one em by default.
    std::function<double(double points)> lineHeightOf;
    // Makes endJob fail with this reason when set.
    QString failure;

    QList<Op> ops;

    QList<Op> texts() const { return ofKind(Op::Text); }
    QList<Op> lines() const { return ofKind(Op::Line); }
    QList<Op> filledBoxes() const { return ofKind(Op::FilledBox); }
    QList<Op> ofKind(Op::Kind kind) const;

    void setFontSize(double points) override { m_fontSize = points; }
    double fontSize() const override { return m_fontSize; }
    void setPenWidth(int devicePixels) override { m_penWidth = devicePixels; }
    void setTextColour(const QColor &colour) override { m_textColour = colour; }
    void setTransparentText() override { m_transparent = true; }
    void drawText(const QPointF &topLeft, const QString &text) override;
    void drawLine(const QPointF &from, const QPointF &to, const QColor &colour) override;
    void fillBox(const QRectF &box, const QColor &colour) override;
    void drawBox(const QRectF &box, const QColor &colour) override;
    double textWidth(const QString &text) const override;
    double lineHeight() const override;
    void newPage() override;
    bool endJob(QString *error) override;
    void abandonJob() override { ops.append(op(Op::AbandonJob)); }

private:
    Op op(Op::Kind kind) const;

    double m_fontSize = 9;
    int m_penWidth = 1;
    QColor m_textColour = Qt::black;
    bool m_transparent = false;
    int m_page = 0;
};
