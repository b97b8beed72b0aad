#pragma once

#include "calendar/model/MonthGrid.h"

#include <QPixmap>
#include <QWidget>

// The day grid: draws a MonthPicture as its lasting image, plus the selected day's
// note marks while the notes are typed.
class MonthGridWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MonthGridWidget(QWidget *parent = nullptr);

    void setPicture(const MonthPicture &picture);
    const MonthPicture &picture() const { return m_picture; }
    // Marks of the selected cell that follow the panes' text until the next drawing.
    void setTypingMarks(bool schedule, bool diary);

Q_SIGNALS:
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void released(int x, int y, Qt::MouseButton button);
    void gotFocus();
    // The menu key or Shift+F10: the date label's menu, for those who do not use the mouse.
    void menuAsked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void render();

    MonthPicture m_picture;
    QPixmap m_image;
    bool m_typing = false;
    bool m_typingSchedule = false;
    bool m_typingDiary = false;
};
