#pragma once

#include "calendar/model/Koyomi.h"

#include <QString>

// Which parts of the old calendar the month view shows; all off keeps the view as it always was.
struct KoyomiShown
{
    bool rokuyo = false;  // in each day cell and in the date label
    bool lunar = false;   // the lunar date in the date label
    bool seasons = false; // the solar terms and seasonal days in the date label
    bool era = false;     // the Japanese era's year beside the western date

    bool any() const { return rokuyo || lunar || seasons || era; }
    bool operator==(const KoyomiShown &) const = default;
};

// The almanac's words, as calendars print them.
namespace KoyomiText {

// 先勝 友引 先負 仏滅 大安 赤口, by the index KoyomiDay holds.
QString rokuyo(int index);
QString solarTerm(int index);
QString seasonalDay(SeasonalDay day);
// 旧3月17日, 旧閏3月1日.
QString lunarDate(const KoyomiDay &day);
// 令和8年, 令和元年, 平成31年; empty before Meiji.
QString eraYear(const QDate &date);
// The solar term and the seasonal days of a day, joined by "・".
QString seasons(const KoyomiDay &day);

// The date label's line of the old calendar ("旧3月17日 大安 立夏"), as far as shown; empty when nothing is.
QString labelLine(const KoyomiDay &day, const KoyomiShown &shown);

// One line for scripts, its fields parted by tabs, an empty field where the day has nothing: the date (2026-05-03),
// the era's year, the weekday, the lunar date, the rokuyō, the solar term or seasonal days, the holiday's name.
// Empty for a date outside 2000 to 2100.
QString consoleLine(const QDate &date);

} // namespace KoyomiText
