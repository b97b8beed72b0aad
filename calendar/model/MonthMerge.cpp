/*
 * Merges three versions of a month day by day, running TextMerge separately on each day's
 * schedule, diary and day setting. The merge works on the stored text, whose fields break lines at
 * FieldEscape::kStoredLineBreak. When the day setting conflicts, its merged text is replaced by a
 * single line that joins both sides. Days with any conflict are collected for the user.
 */
#include "calendar/model/MonthMerge.h"

#include "calendar/model/DayMark.h"
#include "calendar/model/FieldEscape.h"

using namespace Qt::StringLiterals;

namespace MonthMerge {

QString joinDayMarks(const QString &ours, const QString &theirs)
{
    const DayMark mine = DayMark::parse(ours);
    const DayMark other = DayMark::parse(theirs);
    // Equal texts keep ours exactly, colour included. Otherwise our colour carries over: ours "A"
    // and theirs "B" give "A／B". An ours that does not parse is kept raw, with their text appended
    // after ／.
    if (mine.text == other.text)
        return ours;
    if (!mine.wellFormed)
        return ours + u'／' + other.text;
    return DayMark::compose(mine.text + u'／' + other.text, mine.colourNumber);
}

Result merge(const MonthTables &base, const MonthTables &ours, const MonthTables &theirs, TextMerge::Base trust)
{
    // The result starts as a copy of ours, so slot 0 and holidayText carry over unchanged; the
    // loop from 1 replaces only the day fields.
    Result result{ours, {}};
    for (int d = 1; d < MonthTables::kSlots; ++d) {
        // The stored form keeps a field on its line: lines are broken by the stored line break.
        const TextMerge::Result schedule = TextMerge::merge(
            base.scheduleText[d], ours.scheduleText[d], theirs.scheduleText[d], FieldEscape::kStoredLineBreak, trust);
        const TextMerge::Result diary = TextMerge::merge(base.diaryText[d], ours.diaryText[d], theirs.diaryText[d],
                                                         FieldEscape::kStoredLineBreak, trust);
        TextMerge::Result mark = TextMerge::merge(base.dayMarkText[d], ours.dayMarkText[d], theirs.dayMarkText[d],
                                                  FieldEscape::kStoredLineBreak, trust);
        // A day setting is one short line: both texts share it rather than marker lines.
        if (mark.conflicted)
            mark.text = joinDayMarks(ours.dayMarkText[d], theirs.dayMarkText[d]);
        result.tables.scheduleText[d] = schedule.text;
        result.tables.diaryText[d] = diary.text;
        result.tables.dayMarkText[d] = mark.text;
        // A day is listed once, in ascending order, however many of its fields conflicted.
        if (schedule.conflicted || diary.conflicted || mark.conflicted)
            result.bothDays.append(d);
    }
    return result;
}

} // namespace MonthMerge
