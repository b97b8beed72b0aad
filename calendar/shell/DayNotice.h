#pragma once

#include "calendar/model/DayExtras.h"
#include "calendar/model/StoredDay.h"

#include <QDate>
#include <QObject>
#include <QTime>

#include <functional>

class Clock;
class Notifier;
class QTimer;

// Today's schedule as a desktop notice when the calendar starts with the session and when the day changes while it
// runs; tomorrow's as well, and a reminder in the evening while today's diary is empty, when the user chose them.
// A click on a notice shows its day.
class DayNotice : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckMs = 60 * 1000;
    static const QTime kEvening;

    struct Setup
    {
        Notifier &notifier;
        const Clock &clock;
        std::function<StoredDay::Notes(const QDate &)> notesOf; // what the calendar holds for a day now
        std::function<DayExtras()> extras;
        std::function<void(const QDate &)> showDay;
    };

    DayNotice(const Setup &setup, QObject *parent = nullptr);

    // Watches the clock from now on; the day it starts on is not told unless atLogin() is called.
    void start();
    // The calendar started with the session: today's notices now.
    void atLogin();
    // What the minute's timer does: tells a new day, and the evening once.
    void check();

private:
    void tellSchedules();
    void tellSchedule(const QDate &date, bool today);
    void tellEmptyDiary();

    Setup m_setup;
    QTimer *m_timer = nullptr;
    QDate m_day;         // the day last looked at
    QDate m_eveningDone; // the day whose evening was looked at
};
