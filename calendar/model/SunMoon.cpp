/*
 * Computes the sun's apparent longitude and new-moon times as Julian days. apparentSolarLongitude
 * turns the earth's heliocentric position from SolarSeries into the geocentric longitude of date.
 * solarLongitudeMoment repeatedly corrects a guess against that longitude until the sun reaches a
 * given degree. newMoon sums a periodic series for the k-th lunation, and newMoonNumberNear
 * supplies a k to start from. The ΔT functions convert between TT, in which the motion is
 * computed, and UT, and japanDay maps a UT moment to its calendar day in Japan time.
 */
#include "calendar/model/SunMoon.h"

#include "calendar/model/SolarSeries.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kArcsecond = 1.0 / 3600;

// fmod keeps the sign of its argument, so -30 comes back as -30 and is lifted to 330. Results lie
// in [0, 360).
double normalized(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

double sinDeg(double degrees)
{
    return std::sin(degrees * kDegree);
}

// This uses Julian years of 365.25 days counted from JD 2451545.0 as 2000.0. For example, JD
// 2451545 + 365.25 gives 2001.0.
double decimalYear(double jd)
{
    return 2000 + (jd - kJ2000) / 365.25;
}

} // namespace

namespace SunMoon {

double deltaTSeconds(double y)
{
    // Espenak and Meeus's fits: observed until 2005, then the trend; past 2050 the long-term parabola, joined.
    const double t = y - 2000;
    // The branches nearly meet at their joins. At 2005 this one gives about 64.76 s and the next
    // gives about 64.67 s.
    if (y < 2005)
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    if (y < 2050)
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    // At 2050, u is 2.3, which gives -20 + 32·5.29 - 56.28 ≈ 93.0 s. That matches the previous
    // branch's 62.92 + 16.11 + 13.97 ≈ 93.0 s.
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

double universalToTerrestrial(double jd)
{
    // Each direction evaluates ΔT at the moment it is given. A round trip therefore differs only
    // by the change in ΔT over about a minute.
    return jd + deltaTSeconds(decimalYear(jd)) / 86400;
}

double terrestrialToUniversal(double jde)
{
    return jde - deltaTSeconds(decimalYear(jde)) / 86400;
}

double apparentSolarLongitude(double jde)
{
    // tau is in Julian millennia, as SolarSeries expects. t is in Julian centuries, for the
    // nutation angles.
    const double tau = (jde - kJ2000) / 365250;
    const double t = tau * 10;
    // The sun seen from the earth is opposite the earth seen from the sun.
    double longitude = SolarSeries::earthLongitude(tau) / kDegree + 180;
    // From the series' dynamical frame to FK5.
    longitude -= 0.09033 * kArcsecond;
    // Nutation in longitude (the four largest terms, half an arcsecond) and aberration.
    const double moonNode = 125.04452 - 1934.136261 * t;
    const double sunMean = 280.4665 + 36000.7698 * t;
    const double moonMean = 218.3165 + 481267.8813 * t;
    const double nutation = -17.20 * sinDeg(moonNode) - 1.32 * sinDeg(2 * sunMean) - 0.23 * sinDeg(2 * moonMean) +
                            0.21 * sinDeg(2 * moonNode);
    longitude += nutation * kArcsecond;
    // Aberration is 20.4898″ divided by the distance in AU, about 20.5″ near 1 AU. It is always
    // subtracted.
    longitude -= 20.4898 * kArcsecond / SolarSeries::earthDistance(tau);
    return normalized(longitude);
}

double solarLongitudeMoment(double degrees, double jdeGuess)
{
    double jde = jdeGuess;
    for (int i = 0; i < 30; ++i) {
        // off is the signed gap folded into [-180, 180). With a target of 0° and the sun at
        // 359.5°, off is -0.5 rather than 359.5, so the step moves about 0.51 days forward.
        const double off = normalized(apparentSolarLongitude(jde) - degrees + 180) - 180;
        // The sun moves between 0.95 and 1.02 degrees a day; the mean rate converges in a few steps.
        const double step = -off / 0.985647;
        jde += step;
        // 1e-7 day is under 10 ms. After 30 steps the latest estimate is returned whatever the
        // remaining step.
        if (std::abs(step) < 1e-7)
            break;
    }
    return jde;
}

double newMoon(int k)
{
    // Meeus, "Astronomical Algorithms", chapter 49: a few seconds against the full lunar theory.
    const double kk = k;
    // t is in Julian centuries, since a century holds 1236.85 lunations.
    const double t = kk / 1236.85;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    double jde = 2451550.09766 + 29.530588861 * kk + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    // e scales the terms that contain the sun's mean anomaly m. Terms with 2m take e².
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = 2.5534 + 29.10535670 * kk - 0.0000014 * t2 - 0.00000011 * t3;
    const double mm = 201.5643 + 385.81693528 * kk + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
    const double f = 160.7108 + 390.67050284 * kk - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
    const double omega = 124.7746 - 1.56375588 * kk + 0.0020672 * t2 + 0.00000215 * t3;

    jde += -0.40720 * sinDeg(mm) + 0.17241 * e * sinDeg(m) + 0.01608 * sinDeg(2 * mm) + 0.01039 * sinDeg(2 * f) +
           0.00739 * e * sinDeg(mm - m) - 0.00514 * e * sinDeg(mm + m) + 0.00208 * e * e * sinDeg(2 * m) -
           0.00111 * sinDeg(mm - 2 * f) - 0.00057 * sinDeg(mm + 2 * f) + 0.00056 * e * sinDeg(2 * mm + m) -
           0.00042 * sinDeg(3 * mm) + 0.00042 * e * sinDeg(m + 2 * f) + 0.00038 * e * sinDeg(m - 2 * f) -
           0.00024 * e * sinDeg(2 * mm - m) - 0.00017 * sinDeg(omega) - 0.00007 * sinDeg(mm + 2 * m) +
           0.00004 * sinDeg(2 * mm - 2 * f) + 0.00004 * sinDeg(3 * m) + 0.00003 * sinDeg(mm + m - 2 * f) +
           0.00003 * sinDeg(2 * mm + 2 * f) - 0.00003 * sinDeg(mm + m + 2 * f) + 0.00003 * sinDeg(mm - m + 2 * f) -
           0.00002 * sinDeg(mm - m - 2 * f) - 0.00002 * sinDeg(3 * mm + m) + 0.00002 * sinDeg(4 * mm);

    // The planets' pull.
    const double planetary[14][3] = {
        {299.77 + 0.107408 * kk - 0.009173 * t2, 0, 0.000325},
        {251.88, 0.016321, 0.000165},
        {251.83, 26.651886, 0.000164},
        {349.42, 36.412478, 0.000126},
        {84.66, 18.206239, 0.000110},
        {141.74, 53.303771, 0.000062},
        {207.14, 2.453732, 0.000060},
        {154.84, 7.306860, 0.000056},
        {34.52, 27.261239, 0.000047},
        {207.19, 0.121824, 0.000042},
        {291.34, 1.844379, 0.000040},
        {161.72, 24.198154, 0.000037},
        {239.56, 25.513099, 0.000035},
        {331.55, 3.592518, 0.000023},
    };
    // In each row the angle is term[0] + term[1]·k degrees and the amplitude is term[2] days. The
    // first row carries its own k and t² dependence in term[0], so its rate is zero.
    for (const auto &term : planetary)
        jde += term[2] * sinDeg(term[0] + term[1] * kk);
    return jde;
}

int newMoonNumberNear(double y)
{
    // A year holds about 12.3685 lunations. For example, 2026.5 gives 26.5·12.3685 ≈ 327.77, which
    // rounds to 328.
    return int(std::lround((y - 2000) * 12.3685));
}

long long japanDay(double jd)
{
    // The +0.5 moves the day boundary from noon to midnight UT, and the 9/24 moves it to midnight
    // in Japan. For example, JD 2451545.0 (noon UT) gives floor(2451545.875) = 2451545.
    return static_cast<long long>(std::floor(jd + 0.5 + 9.0 / 24));
}

} // namespace SunMoon
