#pragma once

#include <QDate>
#include <QList>

// The seasonal days of the almanac besides the 24 solar terms.
enum class SeasonalDay {
    Setsubun,        // the day before the start of spring
    HiganStart,      // three days before an equinox
    HiganEnd,        // three days after it
    EightyEighth,    // the 88th night from the start of spring
    RainySeason,     // the sun at 80 degrees
    Hangesho,        // the sun at 100 degrees
    DoyoStart,       // the sun at 297, 27, 117 and 207 degrees
    TwoHundredTenth, // the 210th day from the start of spring
    TwoHundredTwentieth,
};

// What the old calendar says of one day.
struct KoyomiDay
{
    int lunarYear = 0;  // the western year in which this lunar year's first month began
    int lunarMonth = 0; // 1 to 12; 0 for a day outside the years the calendar shows
    bool leapMonth = false;
    int lunarDay = 0;   // 1 to 30
    int rokuyo = 0;     // 0 先勝, 1 友引, 2 先負, 3 仏滅, 4 大安, 5 赤口
    int solarTerm = -1; // the sun's longitude / 15 on the day it crosses a multiple of 15 degrees (0 the vernal
                        // equinox, 21 the start of spring), else -1
    QList<SeasonalDay> seasonalDays;

    bool isValid() const { return lunarMonth != 0; }
};

// The lunisolar calendar as Japan reckoned it last (the Tenpō rules, in Japan time): a month begins on the day of a
// new moon and takes the number of the major solar term it holds, a month holding none is the leap month. Where
// those rules find no answer (2033), the leap month follows the first month without a major term after the winter
// solstice's month. Computed once from the sun's and moon's motion for 2000 to 2100.
namespace Koyomi {

inline const QDate kFirstDate{2000, 1, 1};
inline const QDate kLastDate{2100, 12, 31};

KoyomiDay day(const QDate &date);

// The Japanese era of a date: 0 Meiji, 1 Taishō, 2 Shōwa, 3 Heisei, 4 Reiwa; -1 before Meiji.
struct EraYear
{
    int era = -1;
    int year = 0; // 1 is the first year, written 元年
};
EraYear eraYear(const QDate &date);

// The moments the table is built from, in UT Julian days, for checking against another ephemeris.
QList<double> newMoonMoments();
struct TermMoment
{
    int degrees;
    double jd;
};
QList<TermMoment> solarTermMoments();

} // namespace Koyomi
