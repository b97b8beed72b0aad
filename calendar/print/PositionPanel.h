#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class ToolImage;

// The position correction per paper type, in mm: vertical and horizontal.
class PositionPanel : public QFrame
{
    Q_OBJECT
public:
    explicit PositionPanel(QWidget *parent = nullptr);

    // The correction for a paper as typed, in mm.
    QString verticalOffset(int paper) const;
    QString horizontalOffset(int paper) const;
    void setOffsets(int paper, const QString &vertical, const QString &horizontal);

    // Shows the panel with its help text, the first box focused.
    void open();
    ToolImage *closeImage() const { return m_close; }

Q_SIGNALS:
    void pointerMoved();
    void closedByKey();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QLineEdit *m_verticalBoxes[4] = {};
    QLineEdit *m_horizontalBoxes[4] = {};
    QLabel *m_band = nullptr;
    QLabel *m_help = nullptr;
    ToolImage *m_close = nullptr;
};
