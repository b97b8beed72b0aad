#pragma once

#include "calendar/model/MonthTables.h"
#include "common/TextMerge.h"

#include <QList>
#include <QString>

// Joins two versions of one month, field by field: each day's schedule, diary and day setting, each by the
// three-way merge of TextMerge, so nothing typed on either computer is dropped or repeated.
namespace MonthMerge {

struct Result
{
    MonthTables tables;  // holidays come from ours
    QList<int> bothDays; // the days where both sides changed the same words differently: the user is told
};

// base: the month as both sides last had it; trust: whether theirs surely descends from it (see TextMerge::Base).
Result merge(const MonthTables &base, const MonthTables &ours, const MonthTables &theirs,
             TextMerge::Base trust = TextMerge::Base::Common);

// Two day settings both changed: one setting holding both texts, in our colour.
QString joinDayMarks(const QString &ours, const QString &theirs);

} // namespace MonthMerge
