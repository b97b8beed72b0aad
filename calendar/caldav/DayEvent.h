#pragma once

#include "calendar/feed/NoteFeed.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// One day's note as the calendar object a CalDAV server keeps, and the way back from what a phone made of it.
namespace DayEvent {

// What an event of ours says: its name and its description as we sent them or as the phone left them.
struct Content
{
    QString summary;
    QString description;
    QString categories; // the day setting
    bool operator==(const Content &) const = default;
};

// One day and kind as we publish it.
struct Published
{
    QString stored; // the field as the month file stores it: the base of the next merge
    Content content;
    QByteArray object; // the whole calendar object
};

// Empty object when the day has no note of this kind.
Published publish(NoteFeed::Kind kind, const QDate &day, const MonthTables &tables);

struct Read
{
    bool readable = false;
    QString uid;
    QDate day;
    Content content;
};
// The first event of a calendar object.
Read read(const QByteArray &object);

// The note that the phone's version of our event stands for, in the stored form. The title is the note's first
// line: a title changed on the phone replaces that line; a description emptied leaves the title as the note.
QString phoneStored(const Content &phone, const Published &last);

// The UID's day and kind when it is one of ours.
bool isOurs(const QString &uid, NoteFeed::Kind *kind = nullptr, QDate *day = nullptr);

} // namespace DayEvent
