// Prints what the calendar computes of every day from 2000 to 2100, and the moments it computed them from, for
// koyomi_check.py to hold against an ephemeris of its own.
#include "calendar/model/Koyomi.h"

#include <cstdio>

int main()
{
    for (double jd : Koyomi::newMoonMoments())
        std::printf("moon %.6f\n", jd);
    for (const Koyomi::TermMoment &term : Koyomi::solarTermMoments())
        std::printf("term %d %.6f\n", term.degrees, term.jd);
    for (QDate date = Koyomi::kFirstDate; date <= Koyomi::kLastDate; date = date.addDays(1)) {
        const KoyomiDay day = Koyomi::day(date);
        std::printf("day %04d-%02d-%02d %d %d %d %d %d", date.year(), date.month(), date.day(), day.lunarMonth,
                    day.leapMonth ? 1 : 0, day.lunarDay, day.rokuyo, day.solarTerm);
        for (SeasonalDay seasonal : day.seasonalDays)
            std::printf(" s%d", int(seasonal));
        std::printf("\n");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
