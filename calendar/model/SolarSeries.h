#pragma once

// The earth's heliocentric longitude and distance from the truncated VSOP87 series, in the form Meeus prints it
// (about one arcsecond in longitude over these centuries).
namespace SolarSeries {

// tau: Julian millennia of TT from J2000.0. Longitude in radians on the mean ecliptic and equinox of date,
// distance in astronomical units.
double earthLongitude(double tau);
double earthDistance(double tau);

} // namespace SolarSeries
