#pragma once
// Map projections: geographic coordinates to and from Universal Transverse
// Mercator on four ellipsoids (Krueger's series to the fourth order, summed
// by Clenshaw's recurrence) and the Swedish RT90 grid (Gauss's conformal
// series on Bessel 1841). Angles in degrees, grid coordinates in metres. The
// routines work in place on the caller's two variables, as the coordinate
// dialog keeps its pair of columns.

#include <array>

using Geocoeffs = std::array<double, 4>;

// arctan(y/x), plus pi when x < 0.
double geoatan2(double y, double x);
// sinh and cosh, exactly 0 and 1 for |x| <= 1e-12.
double geosinh(double x);
double geocosh(double x);
// Sum of c[k] sin(k x), k = 1..4, by Clenshaw's recurrence.
double clenshawsin(Geocoeffs c, double x);
// The same sum at x + iy: re = sum c[k] sin(kx) cosh(ky), im = sum c[k] cos(kx) sinh(ky).
void clenshawcomplex(Geocoeffs c, double x, double y, double &re, double &im);

// The UTM grid: zones 1 to 60, six degrees wide from -180, between 80 S and
// 84 N.
constexpr int utmZones = 60;
constexpr double utmSouthmost = -80, utmNorthmost = 84;
double utmcentralmeridian(int zone);

// Forward UTM: in latitude and longitude (-180 to 180), out easting (in
// lat), northing (in lon) and the zone. A southern latitude adds the false
// northing 10000000.
void latlon2utm_ed50(double &lat, double &lon, int &zone);
void latlon2utm_nad27(double &lat, double &lon, int &zone);
void latlon2utm_wgs84(double &lat, double &lon, int &zone);
void latlon2utm_nad83(double &lat, double &lon, int &zone);
// Inverse UTM: in easting, northing, zone and hemisphere, out latitude (in
// easting) and longitude (in northing).
void utm2latlon_ed50(double &easting, double &northing, int zone, bool south);
void utm2latlon_nad27(double &easting, double &northing, int zone, bool south);
void utm2latlon_wgs84(double &easting, double &northing, int zone, bool south);
void utm2latlon_nad83(double &easting, double &northing, int zone, bool south);

// Meridian arc of Bessel 1841 in metres at latitude phi (radians).
double rt90meridian(double phi);
// RT90: in latitude and longitude, out easting Y (in lat) and northing X (in
// lon). Outside its area, 55..70 N, 10..25 E, false and both 0.
bool latlon2rt90(double &lat, double &lon);
// RT90 inverse: in easting Y and northing X, out latitude (in y) and longitude (in x).
void rt902latlon(double &y, double &x);
