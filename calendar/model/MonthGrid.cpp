/*
 * Holds the month grid's geometry and date arithmetic, and composes a MonthPicture, which
 * describes one drawing of the month without any window. gridStart fixes the date of the top-left
 * cell. compose walks all 42 cells in row-major order from that date. For days of the shown month
 * it sets the holiday colour, the marks and tables.holidayText, and it builds the date label from
 * the selected cell. Cells outside the month get only their date, their flags and the other-month
 * colour.
 */
#include "calendar/model/MonthGrid.h"

#include "calendar/model/DayMark.h"
#include "calendar/model/Holidays.h"
#include "calendar/model/MonthTables.h"
#include "common/DateText.h"

using namespace Qt::StringLiterals;

namespace {

// Rounds toward negative infinity, where / would truncate toward zero: floorDiv(-1, 32) is -1 and
// floorDiv(-33, 32) is -2, so a point left of or above the grid maps to an earlier column or row
// instead of to column 0.
int floorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

// Clamps to kFirstDate..kLastDate; an invalid date gives kFirstDate.
QDate MonthGrid::bounded(const QDate &date)
{
    if (!date.isValid() || date < kFirstDate)
        return kFirstDate;
    if (date > kLastDate)
        return kLastDate;
    return date;
}

QDate MonthGrid::gridStart(const QDate &current, int weekStart)
{
    const QDate first(current.year(), current.month(), 1);
    // w runs from 1 (Sunday) to 7 (Saturday). When the month starts on weekStart, the grid goes
    // back a whole week, so the month begins in row 1.
    const int w = DateText::weekday(first);
    if (w == weekStart)
        return first.addDays(-7);
    if (w > weekStart)
        return first.addDays(-(w - weekStart));
    // The first day comes before weekStart in the numbering, so the grid wraps back into the
    // previous week: with weekStart 2 (Monday) and a Sunday first day (w 1), it goes back 1 - 2 +
    // 7 = 6 days, to a Monday.
    return first.addDays(-(w - weekStart + 7));
}

int MonthGrid::columnOf(int weekday, int weekStart)
{
    const int column = weekday - weekStart;
    // Wraps weekdays that come before weekStart to the end of the row: Sunday (1) with weekStart 2
    // gives -1 + 7 = 6, the last column.
    return column < 0 ? column + 7 : column;
}

QDate MonthGrid::dateAt(const QDate &gridStart, int x, int y)
{
    const int column = floorDiv(x, kCellWidth);
    const int row = floorDiv(y, kCellHeight);
    // With 32 by 24 pixel cells, the point (70, 30) falls in column 2, row 1, which is gridStart
    // plus 9 days.
    return gridStart.addDays(7 * row + column);
}

MonthPicture MonthPicture::compose(const QDate &current, const QDate &today, int weekStart, MonthTables &tables,
                                   const std::function<bool(const QDate &)> &hasSubPage, const KoyomiShown &koyomi)
{
    MonthPicture picture;
    picture.gridStart = MonthGrid::gridStart(current, weekStart);
    // The label begins as the short date with its weekday in parentheses. Only the selected cell
    // appends to it, in this order: the era's year, the holiday name, the old-calendar line, then
    // the day setting.
    picture.dateLabel = DateText::shortDate(current) + u'(' + DateText::weekdayChar(current) + u')';
    picture.dateLabelColour = QColor(0, 0, 0);

    for (int r = 0; r < MonthGrid::kRows; ++r) {
        for (int c = 0; c < MonthGrid::kColumns; ++c) {
            Cell &cell = picture.cells[r * MonthGrid::kColumns + c];
            cell.date = picture.gridStart.addDays(7 * r + c);
            cell.selected = cell.date == current;
            cell.today = cell.date == today;
            if (cell.selected) {
                picture.selectedColumn = c;
                picture.selectedRow = r;
            }
            cell.inMonth = cell.date.month() == current.month() && cell.date.year() == current.year();
            if (!cell.inMonth) {
                cell.numberColour = kOtherMonthColour;
                // Cells outside the month skip everything below, so they get no holiday name,
                // marks, rokuyō or label text.
                continue;
            }
            const int n = cell.date.day();
            QString name;
            cell.numberColour = Holidays::dayColour(cell.date, name);
            // Indexed by day of the month, so only slots 1..31 are written, and only for days
            // inside the month.
            tables.holidayText[n] = name;
            cell.holidayName = name;
            if (koyomi.rokuyo)
                cell.rokuyo = KoyomiText::rokuyo(Koyomi::day(cell.date).rokuyo);
            if (cell.selected) {
                // The era's year stands beside the western date, the old calendar on a line of its own.
                if (koyomi.era)
                    picture.dateLabel += u' ' + KoyomiText::eraYear(cell.date);
                picture.dateLabel += u' ' + name;
                // The old calendar's table takes longer to compute than the window to start: only when shown.
                if (koyomi.rokuyo || koyomi.lunar || koyomi.seasons) {
                    if (const QString line = KoyomiText::labelLine(Koyomi::day(cell.date), koyomi); !line.isEmpty())
                        picture.dateLabel += u'\n' + line;
                }
                // A holiday or Saturday colours the label; any other day leaves it black unless a
                // day setting follows.
                if (cell.numberColour == kHolidayColour || cell.numberColour == kSaturdayColour)
                    picture.dateLabelColour = cell.numberColour;
            }
            cell.scheduleMark = !tables.scheduleText[n].isEmpty();
            cell.diaryMark = !tables.diaryText[n].isEmpty();
            // An empty hasSubPage function means no day has a sub page.
            cell.subPageMark = hasSubPage && hasSubPage(cell.date);
            if (!tables.dayMarkText[n].isEmpty()) {
                // A day setting overrides the holiday colour of the number. For the selected day
                // it also adds its text on a new label line and its colour wins.
                const DayMark mark = DayMark::parse(tables.dayMarkText[n]);
                cell.numberColour = mark.colour();
                cell.dayMark = mark.text;
                if (cell.selected) {
                    picture.dateLabel += u'\n' + mark.text;
                    picture.dateLabelColour = mark.colour();
                }
            }
        }
    }
    return picture;
}
