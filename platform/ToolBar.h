#pragma once

#include <QLabel>
#include <QPointer>

// A picture that acts as a tool-bar button: clicked, or reached with Tab and started with Enter or Space. Screen
// readers see a button named by its tool tip.
class ToolImage : public QLabel
{
    Q_OBJECT
public:
    ToolImage(int index, const QString &toolTip, QWidget *parent);
    int index() const { return m_index; }

Q_SIGNALS:
    void hovered(int index);
    void clicked(int index);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
};

// The hover highlight: a pale yellow box ANDed onto the picture under it, which turns yellowish.
class HoverMask : public QWidget
{
    Q_OBJECT
public:
    HoverMask(int index, QWidget *parent);
    void cover(ToolImage *image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ToolImage> m_image;
};
