#pragma once

#include <QDate>
#include <QTime>

// "Today" comes from here so that tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The local time of day, for what the calendar says in the evening.
    virtual QTime timeOfDay() const = 0;
};

class SystemClock : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
    QTime timeOfDay() const override { return QTime::currentTime(); }
};
