#pragma once

#include "calendar/caldav/Incoming.h"

#include <QList>
#include <QString>

class MonthStore;
class Prompt;

// What the server brought, into the month files through a month store, as typing would reach them: the store's
// look at the disk first (another computer's words), its backup, its checked write. The shown month goes through
// the window's store, whose tables already hold the panes, so nothing typed there is lost.
namespace IncomingNotes {

struct Outcome
{
    QList<Incoming::Applied> done; // per item
    QList<QDate> changed;          // days whose notes changed
    QList<QDate> both;             // days where both sides changed the same words: both stand, marked
    QString failure;               // the system's reason for the first month that could not be written
};

Outcome apply(const QList<Incoming> &items, const QString &dataFolder, MonthStore &shown, Prompt &prompt,
              const QString &messageTitle);

} // namespace IncomingNotes
