#pragma once

#include "calendar/caldav/Incoming.h"
#include "calendar/model/MonthNews.h"

#include <QList>
#include <QString>

#include <optional>

class MonthStore;

// What the server brought, into the month files through a month store, as typing would reach them: the store's
// look at the disk first (another computer's words), its backup, its checked write. The shown month goes through
// the window's store, whose tables already hold the panes, so nothing typed there is lost.
namespace IncomingNotes {

struct Outcome
{
    QList<Incoming::Applied> done; // per item
    QList<QDate> changed;          // days whose notes changed
    QList<QDate> both;             // days where both sides changed the same words: both stand, marked
    // What reading another month found for the user (a damaged file, its backup), in order; the caller words it.
    QList<MonthNews> news;
    // The first month that could not be written; the caller says it in its own words.
    std::optional<MonthNews> failure;
};

Outcome apply(const QList<Incoming> &items, const QString &dataFolder, MonthStore &shown);

} // namespace IncomingNotes
