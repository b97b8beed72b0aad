#pragma once

#include "calendar/feed/NoteFeed.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the server brings for one day's note: the phone's version of our event, to be merged, or lines of an event
// the phone added.
struct Incoming
{
    enum class What { Edit, Add };
    What what = What::Edit;
    NoteFeed::Kind kind = NoteFeed::Kind::Schedule;
    QDate day;
    // Edit: the note as we last published it (the merge base) and as the phone has it, both in the stored form.
    // baseKnown false: this computer never published the day (another one did): nothing of ours is taken away.
    QString base;
    QString theirs;
    bool baseKnown = true;
    // Add: the event's lines for this day.
    QStringList lines;

    // What became of it: not in the month file (it comes again), there already, or taken in.
    enum class Applied { Failed, Same, Changed };
};
