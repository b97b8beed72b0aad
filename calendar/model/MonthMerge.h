#pragma once

#include "calendar/model/MonthTables.h"

#include <QList>
#include <QString>

// Joins two versions of one month, field by field: each day's schedule, diary and day setting. What changed on one
// side only comes from that side; what both changed differently keeps both (see TextMerge), so nothing typed on
// either computer is dropped.
namespace MonthMerge {

struct Result
{
    MonthTables tables;  // holidays come from ours
    QList<int> bothDays; // the days where both sides changed a field: the user is told
};

// base: the month as both sides last had it (empty tables for a conflict copy, which has no common version).
Result merge(const MonthTables &base, const MonthTables &ours, const MonthTables &theirs);

// The days as the user is told them: "12日、15日".
QString dayNames(const QList<int> &days);

// Two day settings both changed: one setting holding both texts, in our colour.
QString joinDayMarks(const QString &ours, const QString &theirs);

} // namespace MonthMerge
