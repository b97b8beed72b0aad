#pragma once

#include "calendar/model/KoyomiText.h"

#include <QObject>
#include <QString>

class CalendarController;
class Clock;
class DayPanes;
class DaySettingDialog;
class MonthView;
class Prompt;
class QDate;
class QWidget;

// The month's side of the calendar window: stepping the date and drawing the month, the grid's keys (see GridKey),
// the day's menu with what the mouse does on the month view, the week's first day and the old calendar shown.
class MonthArea : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QWidget &window; // the menus' and dialogs' parent
        MonthView &monthView;
        CalendarController &control;
        DayPanes &panes;
        Prompt &prompt;
        Clock &clock;
        QString title; // of the boxes
    };

    explicit MonthArea(const Setup &setup);
    ~MonthArea() override;

    // The date becomes the current one and is shown, the grid taking the focus.
    void showDay(const QDate &date);
    // As showDay, an invalid date showing the current one.
    void moveDate(const QDate &date);
    // The current day shown again as the store and the sub-page folder hold it now.
    void redraw();
    // Draws the month of the current date from the tables, without moving the focus.
    void paint();
    int weekStart() const { return m_weekStart; } // 1 Sunday to 7 Saturday
    void setWeekStart(int weekStart) { m_weekStart = weekStart; }
    const KoyomiShown &koyomi() const { return m_koyomi; }
    // Drawn by the next painting; showKoyomi draws at once once the calendar is started.
    void setKoyomi(const KoyomiShown &shown);
    void showKoyomi(const KoyomiShown &shown);

private:
    void selectByPointer(int x, int y, Qt::MouseButton button);
    void gridKey(int key, Qt::KeyboardModifiers modifiers);
    void showDayMenu();
    void askWeekStart(int index);
    void editDaySetting();

    Setup m_setup;
    int m_weekStart = 1;
    KoyomiShown m_koyomi;
    DaySettingDialog *m_daySettingDialog = nullptr;
};
