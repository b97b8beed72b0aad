/*
 * Builds once, on first use, a table of solar term moments and new moons for 1998 to 2101, then
 * numbers the lunar months from them. computeTerms must run before computeMonths, which reads
 * termDays to find the solstices and the major terms. day() answers by binary searches over the
 * sorted months, termDays and seasonalDays, and eraYear needs no table.
 */
#include "calendar/model/Koyomi.h"

#include "calendar/model/SunMoon.h"

#include <algorithm>
#include <vector>

namespace {

// The months of the first shown year began in 1999, and the year 2101 closes the last lunar year shown.
constexpr int kFirstYearComputed = 1998;
constexpr int kLastYearComputed = 2101;

struct Month
{
    long long firstDay = 0; // Julian day number in Japan time
    // 0 until computeMonths numbers it; months outside any solstice-to-solstice span keep 0.
    int number = 0;
    bool leap = false;
    int lunarYear = 0;
};

// Ordered by day alone, so lower_bound with {day, 0} finds a day's first event.
struct DayEvent
{
    long long day;
    int value;
    bool operator<(const DayEvent &other) const { return day < other.day; }
};

struct Table
{
    std::vector<double> moonMoments;
    std::vector<Month> months; // the last one only closes the one before
    std::vector<Koyomi::TermMoment> terms;
    std::vector<DayEvent> termDays;     // value: longitude / 15
    std::vector<DayEvent> seasonalDays; // value: a SeasonalDay
};

// Qt's Julian day number names the day beginning at noon; minus 0.5 is that date's midnight.
double julianDayOf(int year, int month, int day)
{
    return double(QDate(year, month, day).toJulianDay()) - 0.5;
}

// Finds the first term at these degrees whose Japan day falls in the given year, or 0.
long long dayOfLongitude(const Table &table, int year, int degrees)
{
    for (const Koyomi::TermMoment &term : table.terms) {
        if (term.degrees == degrees && QDate::fromJulianDay(SunMoon::japanDay(term.jd)).year() == year)
            return SunMoon::japanDay(term.jd);
    }
    return 0;
}

void computeTerms(Table &table)
{
    // Every 15 degrees for the solar terms, and the degrees that mark the start of the rainy season, of Hangeshō
    // and of each Doyō.
    std::vector<int> degrees;
    for (int d = 0; d < 360; d += 15)
        degrees.push_back(d);
    for (int d : {80, 100, 297, 27, 117, 207})
        degrees.push_back(d);
    for (int year = kFirstYearComputed; year <= kLastYearComputed; ++year) {
        const double equinox = julianDayOf(year, 3, 20);
        for (int d : degrees) {
            // A guess from 20 March by the fraction of a tropical year: 297 degrees lands about
            // 301 days on, in the next January.
            const double guess = equinox + d / 360.0 * 365.2422;
            const double jd = SunMoon::terrestrialToUniversal(SunMoon::solarLongitudeMoment(d, guess));
            table.terms.push_back({d, jd});
        }
    }
    // Each year's loop reaches into the next calendar year, so the moments are put in time order
    // here.
    std::sort(table.terms.begin(), table.terms.end(), [](const auto &a, const auto &b) { return a.jd < b.jd; });
    for (const Koyomi::TermMoment &term : table.terms) {
        const long long day = SunMoon::japanDay(term.jd);
        // Multiples of 15 are solar terms; 80 and 100 are named; the four Doyō degrees take the
        // last branch.
        if (term.degrees % 15 == 0)
            table.termDays.push_back({day, term.degrees / 15});
        else if (term.degrees == 80)
            table.seasonalDays.push_back({day, int(SeasonalDay::RainySeason)});
        else if (term.degrees == 100)
            table.seasonalDays.push_back({day, int(SeasonalDay::Hangesho)});
        else
            table.seasonalDays.push_back({day, int(SeasonalDay::DoyoStart)});
    }
    // The days counted from the start of spring and around the equinoxes.
    for (int year = kFirstYearComputed; year <= kLastYearComputed; ++year) {
        const long long spring = dayOfLongitude(table, year, 315);
        const auto add = [&](long long day, SeasonalDay what) { table.seasonalDays.push_back({day, int(what)}); };
        // The start of spring counts as day 1: the 88th night is 87 days after it, the 210th day
        // 209 after.
        add(spring - 1, SeasonalDay::Setsubun);
        add(spring + 87, SeasonalDay::EightyEighth);
        add(spring + 209, SeasonalDay::TwoHundredTenth);
        add(spring + 219, SeasonalDay::TwoHundredTwentieth);
        for (int equinox : {0, 180}) {
            const long long day = dayOfLongitude(table, year, equinox);
            add(day - 3, SeasonalDay::HiganStart);
            add(day + 3, SeasonalDay::HiganEnd);
        }
    }
    // Stable, so events on one day keep the order they were added in.
    std::stable_sort(table.seasonalDays.begin(), table.seasonalDays.end());
}

// Needs month + 1 to exist. The first major term on or after the month's first day must fall
// before the next month begins.
bool holdsMajorTerm(const Table &table, const std::vector<long long> &majorTermDays, size_t month)
{
    const long long first = table.months[month].firstDay;
    const long long next = table.months[month + 1].firstDay;
    const auto found = std::lower_bound(majorTermDays.begin(), majorTermDays.end(), first);
    return found != majorTermDays.end() && *found < next;
}

// The month whose days hold the given day.
size_t monthHolding(const Table &table, long long day)
{
    // The first month beginning after the day, stepped back one.
    const auto after = std::upper_bound(table.months.begin(), table.months.end(), day,
                                        [](long long d, const Month &month) { return d < month.firstDay; });
    return size_t(after - table.months.begin()) - 1;
}

void computeMonths(Table &table)
{
    const int firstK = SunMoon::newMoonNumberNear(kFirstYearComputed + 0.75);
    const int lastK = SunMoon::newMoonNumberNear(kLastYearComputed + 1.2);
    for (int k = firstK; k <= lastK; ++k) {
        const double jd = SunMoon::terrestrialToUniversal(SunMoon::newMoon(k));
        table.moonMoments.push_back(jd);
        table.months.push_back({SunMoon::japanDay(jd), 0, false, 0});
    }

    std::vector<long long> majorTermDays;
    std::vector<long long> solstices;
    for (const DayEvent &term : table.termDays) {
        // Even values are multiples of 30 degrees, the major terms; 18 is 270 degrees, the winter
        // solstice.
        if (term.value % 2 == 0)
            majorTermDays.push_back(term.day);
        if (term.value == 18)
            solstices.push_back(term.day);
    }

    // From the month of one winter solstice to the next: twelve months, or thirteen with one leap month.
    for (size_t s = 0; s + 1 < solstices.size(); ++s) {
        const size_t from = monthHolding(table, solstices[s]);
        const size_t to = monthHolding(table, solstices[s + 1]);
        // The last month only closes the one before it, so a span reaching it is left unnumbered.
        if (from == 0 || to + 1 >= table.months.size())
            continue;
        size_t leap = 0;
        if (to - from == 13) {
            // The first month after the solstice's month that holds no major term is the leap
            // month.
            for (size_t i = from + 1; i < to && leap == 0; ++i) {
                if (!holdsMajorTerm(table, majorTermDays, i))
                    leap = i;
            }
        }
        // The solstice's month is the 11th; numbers wrap from 12 to 1, and a leap month repeats
        // the number before it.
        int number = 11;
        table.months[from].number = number;
        for (size_t i = from + 1; i < to; ++i) {
            table.months[i].leap = i == leap;
            if (i != leap)
                number = number % 12 + 1;
            table.months[i].number = number;
        }
    }

    // Each non-leap first month starts a lunar year named by the western year of its first day;
    // earlier months take kFirstYearComputed.
    int lunarYear = 0;
    for (Month &month : table.months) {
        if (month.number == 1 && !month.leap)
            lunarYear = QDate::fromJulianDay(month.firstDay).year();
        month.lunarYear = lunarYear != 0 ? lunarYear : kFirstYearComputed;
    }
}

const Table &table()
{
    // A function-local static: built on the first call only.
    static const Table built = [] {
        Table t;
        computeTerms(t);
        computeMonths(t);
        return t;
    }();
    return built;
}

} // namespace

namespace Koyomi {

KoyomiDay day(const QDate &date)
{
    KoyomiDay result;
    // Outside 2000 to 2100 lunarMonth stays 0, so isValid() is false.
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        return result;
    const Table &t = table();
    const long long jdn = date.toJulianDay();
    const Month &month = t.months[monthHolding(t, jdn)];
    result.lunarYear = month.lunarYear;
    result.lunarMonth = month.number;
    result.leapMonth = month.leap;
    // With lunarDay counted from 1, the first day of the first month gives (1+1+4)%6 = 0, 先勝; that
    // of the second month gives 1, 友引.
    result.lunarDay = int(jdn - month.firstDay) + 1;
    // The first day of the first month is 先勝, and the six follow each other through the month; each month starts
    // one further along.
    result.rokuyo = (result.lunarMonth + result.lunarDay + 4) % 6;
    const auto term = std::lower_bound(t.termDays.begin(), t.termDays.end(), DayEvent{jdn, 0});
    if (term != t.termDays.end() && term->day == jdn)
        result.solarTerm = term->value;
    // A day may hold several seasonal days; all are collected.
    for (auto it = std::lower_bound(t.seasonalDays.begin(), t.seasonalDays.end(), DayEvent{jdn, 0});
         it != t.seasonalDays.end() && it->day == jdn; ++it)
        result.seasonalDays.append(SeasonalDay(it->value));
    return result;
}

EraYear eraYear(const QDate &date)
{
    static const QDate starts[] = {{1868, 10, 23}, {1912, 7, 30}, {1926, 12, 25}, {1989, 1, 8}, {2019, 5, 1}};
    EraYear result;
    // The last era whose start is not after the date wins: 2019-04-30 gives Heisei, year
    // 2019-1989+1 = 31.
    for (int era = 0; era < 5; ++era) {
        if (date >= starts[era]) {
            result.era = era;
            result.year = date.year() - starts[era].year() + 1;
        }
    }
    return result;
}

QList<double> newMoonMoments()
{
    const Table &t = table();
    return QList<double>(t.moonMoments.begin(), t.moonMoments.end());
}

QList<TermMoment> solarTermMoments()
{
    const Table &t = table();
    return QList<TermMoment>(t.terms.begin(), t.terms.end());
}

} // namespace Koyomi
