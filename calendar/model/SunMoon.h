#pragma once

// Where the sun stands and when the moon is new, to the minute or better for the years the calendar shows.
// Times are Julian days: JDE in Terrestrial Time for the motion, JD in Universal Time for the clock.
namespace SunMoon {

// TT − UT in seconds at a decimal year (2026.5 is mid-2026): measured values, then the usual extrapolation.
double deltaTSeconds(double decimalYear);
double universalToTerrestrial(double jd);
double terrestrialToUniversal(double jde);

// The sun's apparent geocentric ecliptic longitude of date, in degrees from 0 to 360.
double apparentSolarLongitude(double jde);
// The moment (JDE) near jdeGuess, within about ten days, when that longitude reaches the given degrees.
double solarLongitudeMoment(double degrees, double jdeGuess);

// The k-th new moon (JDE) counted from the one of 6 January 2000; negative k count back.
double newMoon(int k);
// The number of the new moon near a decimal year.
int newMoonNumberNear(double decimalYear);

// The calendar day (a Julian day number, as QDate::toJulianDay gives) in Japan time of a JD in UT.
long long japanDay(double jd);

} // namespace SunMoon
