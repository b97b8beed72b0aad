#pragma once

#include "calendar/model/DayExtras.h"
#include "calendar/model/KoyomiText.h"
#include "calendar/model/MonthGrid.h"

#include <QFrame>

class QLabel;
class QPushButton;
class MonthGridWidget;

// The month view frame: year and month with their step buttons, weekday captions,
// the day grid, the selected date and today's date.
class MonthView : public QFrame
{
    Q_OBJECT
public:
    explicit MonthView(QWidget *parent = nullptr);

    MonthGridWidget *grid() const { return m_grid; }
    void showMonth(const MonthPicture &picture, const QDate &current, const QDate &today, int weekStart);
    void setLit(bool lit);
    // What the menu of the date label (and of the frame) ticks; the window draws it.
    void setKoyomi(const KoyomiShown &shown) { m_koyomi = shown; }
    void setExtras(const DayExtras &extras) { m_extras = extras; }
    void showKoyomiMenu(const QPoint &globalPosition);
    // The same menu by key (the menu key or Shift+F10 on the grid), below the date label.
    void showKoyomiMenu();

Q_SIGNALS:
    void yearStep(int years);
    void monthStep(int months);
    void todayClicked();
    void weekStartAsked(int index); // right-button press on a weekday caption
    void koyomiChanged(const KoyomiShown &shown);
    void extrasChanged(const DayExtras &extras);
    void feedAsked(); // the menu's entry for phones and other calendars

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPushButton *makeStep(const QString &name, const QString &caption, const QRect &geometry);
    QLabel *makeLabel(const QString &name, const QRect &geometry);

    MonthGridWidget *m_grid = nullptr;
    QLabel *m_year = nullptr;
    QLabel *m_month = nullptr;
    QLabel *m_week[7] = {};
    QLabel *m_date = nullptr;
    QLabel *m_today = nullptr;
    QLabel *m_todaySign = nullptr;
    KoyomiShown m_koyomi;
    DayExtras m_extras;
};
