#!/usr/bin/python3
"""Holds the calendar's old-calendar days 2000-2100 against PyEphem.

The program given as the argument prints its new moons, its solar longitudes and, for every day, the lunar month,
leap flag, lunar day, rokuyo, solar term and seasonal days (koyomi_days.cpp). This script computes the same from
PyEphem's sun and moon in Japan time and numbers the months its own way: for the months from one winter solstice's
month to the next it tries every place the leap month could take and keeps the numberings that hold the Tenpo
rules (the solstices and equinoxes in months 11, 2, 5 and 8, a month holding one major term numbered by it, the leap
month holding none). Where not exactly one numbering holds them, it takes the calendar trade's 2015 choice for 2033:
the first month without a major term after the solstice's month is the leap month, and twelve months have none.

It fails when a day differs other than through an event that lies within the tolerance of a midnight, when the
moments differ by more than the tolerance, or when the rules fail to decide in other winters than the known ones.
"""
import datetime
import math
import subprocess
import sys
import time

import ephem

JST = 9 / 24.0
# Two ephemerides part by some tens of seconds; the guess of ΔT for the late century is most of it.
TOLERANCE_SECONDS = 120
# Around 2033 the rules fail twice: no numbering of 2032-33 keeps the autumn equinox in month 8, and two numberings
# of 2033-34 keep them. In 2052-53 大寒 comes at 23:58 JST on 19 January, the last day of month 11, so month 11 holds
# two major terms, the month from 20 January holds only 雨水 and the month from 19 February none: read literally,
# month 12 would be skipped. Twelve months lie between those solstices, so there is no leap month and they run in
# order (旧1月1日 on 19 February 2053).
EXPECTED_BREAKDOWNS = ["2032-2033", "2033-2034", "2052-2053"]
SEASONAL = {"setsubun": 0, "higan start": 1, "higan end": 2, "88th": 3, "rainy": 4, "hangesho": 5, "doyo": 6,
            "210th": 7, "220th": 8}


def ephem_jd(d):
    return float(d) + 2415020.0  # PyEphem counts days from 1899-12-31 12:00 UT


def jst_day(jd):
    return math.floor(jd + 0.5 + JST)


def minutes_from_midnight(jd):
    minutes = ((jd + 0.5 + JST) % 1) * 1440
    return min(minutes, 1440 - minutes)


def solar_longitude(d):
    sun = ephem.Sun(d)
    return math.degrees(ephem.Ecliptic(ephem.Equatorial(sun.ra, sun.dec, epoch=d), epoch=d).lon)


def longitude_moment(degrees, guess):
    d = ephem.Date(guess)
    for _ in range(30):
        off = (solar_longitude(d) - degrees + 180) % 360 - 180
        step = -off / 0.985647
        d = ephem.Date(d + step)
        if abs(step) < 1e-8:
            break
    return ephem_jd(d)


def read_program(path):
    moons, terms, days = [], [], {}
    out = subprocess.run([path], check=True, capture_output=True, text=True, timeout=60).stdout
    for line in out.splitlines():
        f = line.split()
        if f[0] == "moon":
            moons.append(float(f[1]))
        elif f[0] == "term":
            terms.append((int(f[1]), float(f[2])))
        elif f[0] == "day":
            days[f[1]] = tuple(int(x) for x in f[2:7]) + (tuple(sorted(int(s[1:]) for s in f[7:])),)
    return moons, terms, days


def largest_difference(ours, theirs):
    """Seconds between each of our moments and the nearest of theirs: the mean and the largest."""
    diffs = [min(abs(t - jd) for t in theirs if abs(t - jd) < 5) * 86400 for jd in ours]
    return sum(diffs) / len(diffs), max(diffs)


def year_of(day):
    return datetime.date.fromordinal(day - 1721425).year


def leap_choices(months, a, b):
    """The months that may be the leap month between two solstice months: none in a year of twelve."""
    if b - a == 12:
        return [None]
    return [i for i in range(a + 1, b) if not months[i][3]]


def numbering(a, b, leap):
    result, number = [], 11
    for i in range(a, b):
        if i != a and i != leap:
            number = number % 12 + 1
        result.append((number, i == leap))
    return result


def keeps_rules(months, a, numbers):
    for i, (number, _) in enumerate(numbers):
        held = months[a + i][3]
        if any(h in (2, 5, 8, 11) and h != number for h in held):
            return False
        if len(held) == 1 and held[0] != number:
            return False
    return True


def main():
    started = time.time()
    moons_ours, terms_ours, days_ours = read_program(sys.argv[1])
    failures = []

    moons = []
    d = ephem.Date("1998/10/1")
    while d < ephem.Date("2103/3/1"):
        d = ephem.next_new_moon(d)
        moons.append(ephem_jd(d))
        d = ephem.Date(d + 1)
    extra = [80, 100, 297, 27, 117, 207]
    terms = []
    for year in range(1998, 2103):
        equinox = ephem.Date(datetime.datetime(year, 3, 20))
        for degrees in list(range(0, 360, 15)) + extra:
            terms.append((degrees, longitude_moment(degrees, equinox + degrees / 360 * 365.2422)))

    mean, largest = largest_difference(moons_ours, moons)
    print(f"new moons: {len(moons_ours)}, mean difference {mean:.1f} s, largest {largest:.1f} s")
    if largest > TOLERANCE_SECONDS:
        failures.append("new moons differ by more than the tolerance")
    worst = 0.0
    for degrees in set(d for d, _ in terms):
        theirs = [jd for deg, jd in terms if deg == degrees]
        worst = max(worst, largest_difference([jd for deg, jd in terms_ours if deg == degrees], theirs)[1])
    print(f"solar longitudes: {len(terms_ours)}, largest difference {worst:.1f} s")
    if worst > TOLERANCE_SECONDS:
        failures.append("solar longitudes differ by more than the tolerance")

    major = {}  # day -> number of the month its major term names
    term_days = {}  # day -> longitude / 15
    seasonal = {}  # day -> seasonal days
    for degrees, jd in terms:
        day = jst_day(jd)
        if degrees % 15 == 0:
            term_days[day] = degrees // 15
            if degrees % 30 == 0:
                major[day] = (degrees // 30 + 1) % 12 + 1
        else:
            what = {80: "rainy", 100: "hangesho"}.get(degrees, "doyo")
            seasonal.setdefault(day, []).append(SEASONAL[what])
        if degrees == 315:
            for offset, what in ((-1, "setsubun"), (87, "88th"), (209, "210th"), (219, "220th")):
                seasonal.setdefault(day + offset, []).append(SEASONAL[what])
        if degrees in (0, 180):
            seasonal.setdefault(day - 3, []).append(SEASONAL["higan start"])
            seasonal.setdefault(day + 3, []).append(SEASONAL["higan end"])

    month_days = [jst_day(jd) for jd in moons]
    months = []  # first day, number, leap, the major terms held
    for i in range(len(month_days) - 1):
        held = [major[d] for d in range(month_days[i], month_days[i + 1]) if d in major]
        months.append([month_days[i], None, False, held])
    solstice_months = [i for i in range(len(months)) if 11 in months[i][3]]
    breakdowns = []
    for a, b in zip(solstice_months, solstice_months[1:]):
        valid = [n for n in (numbering(a, b, leap) for leap in leap_choices(months, a, b)) if keeps_rules(months, a, n)]
        if len(valid) != 1:
            breakdowns.append(f"{year_of(months[a][0])}-{year_of(months[b][0])}")
            print(f"winter {breakdowns[-1]}: {len(valid)} numberings hold the rules; numbered in order from the"
                  " solstice's month, the leap month (in thirteen months) the first without a major term")
            valid = [numbering(a, b, leap_choices(months, a, b)[0])]
        for i, (number, leap) in enumerate(valid[0]):
            months[a + i][1], months[a + i][2] = number, leap
    if breakdowns != EXPECTED_BREAKDOWNS:
        failures.append(f"the rules fail to decide in the winters {breakdowns}, expected {EXPECTED_BREAKDOWNS}")

    boundary = [(str(datetime.date.fromordinal(jst_day(jd) - 1721425)), round(minutes_from_midnight(jd), 1)) for jd in moons + [jd for _, jd in terms]
                if minutes_from_midnight(jd) * 60 < TOLERANCE_SECONDS]
    differences = []
    first = datetime.date(2000, 1, 1)
    count = (datetime.date(2100, 12, 31) - first).days + 1
    m = 0
    for offset in range(count):
        date = first + datetime.timedelta(days=offset)
        day = date.toordinal() + 1721425
        while months[m + 1][0] <= day:
            m += 1
        number, leap = months[m][1], months[m][2]
        lunar_day = day - months[m][0] + 1
        rokuyo = (number + lunar_day + 4) % 6
        theirs = (number, int(leap), lunar_day, rokuyo, term_days.get(day, -1), tuple(sorted(seasonal.get(day, []))))
        ours = days_ours.get(date.isoformat())
        if ours != theirs:
            # A day may differ where the two ephemerides put an event of its month, or of the day, on either side
            # of a midnight.
            reasons = [b for b in boundary if abs(datetime.date.fromisoformat(b[0]) - date).days <= 31]
            differences.append(date)
            print(f"  {date}: ours {ours}, PyEphem {theirs}; events within the tolerance of midnight: {reasons}")
            if not reasons:
                failures.append(f"{date} differs, and no event lies at a midnight near it")
    print(f"days compared: {count}, differing: {len(differences)}; events within {TOLERANCE_SECONDS} s of a JST"
          f" midnight (day, minutes): {boundary}")
    print(f"took {time.time() - started:.1f} s")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
