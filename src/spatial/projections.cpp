/*
 * Converts positions between degrees and metres, for UTM on four ellipsoids and for RT90. The
 * public UTM functions pick a constant table and pass it to one shared forward or inverse routine.
 * Both go through the conformal latitude with clenshawsin() and correct the sphere's transverse
 * Mercator coordinates with clenshawcomplex(). RT90 has its own power series in the distance from
 * its single meridian. Results overwrite the arguments, so each routine must finish reading a
 * variable before storing into it.
 */
#include "spatial/projections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double projDegToRad = 0.017453292519943295;
constexpr double projRadToDeg = 57.29577951308232;
constexpr double projOneSixth = 0.16666666666666666;

constexpr double utmFalseEasting = 500000.0;
// Keeps northings south of the equator positive.
constexpr double utmFalseNorthingSouth = 10000000.0;

// Which zone exceptions an ellipsoid's users apply.
enum class Zonerules { ordinary, norway, norwaySvalbard };

// Forward and inverse factors k0 A and 1/(k0 A), A the rectifying radius, and
// the series of Krueger's projection from n = f / (2 - f).
struct Utmellipsoid {
    // The scale k0 is already included in both factors and must not be applied again.
    double k0A;
    double invk0A;
    // Three series are stored with the sign for adding, so gamma starts negative. beta is the
    // exception: utm2latlon() subtracts it.
    Geocoeffs gamma; // geodetic to conformal latitude
    Geocoeffs alpha; // forward
    Geocoeffs beta;  // inverse
    Geocoeffs delta; // conformal to geodetic latitude
    Zonerules rules;
};

// International 1924: a = 6378388, 1/f = 297.
constexpr Utmellipsoid utmED50{
    6365107.438257557,
    1.5710653900191654e-07,
    {-0.0033707790724872826, 4.734447689841729e-06, -8.299145698955354e-09, 1.587853302771659e-11},
    {0.0008412759910095733, 7.673066862841019e-07, 1.212912295773713e-09, 2.485082278782658e-12},
    {0.0008412763388186023, 5.956192977992212e-08, 1.6948520876295087e-10, 2.2047389640659688e-13},
    {0.0033707758815824693, 6.627690803032562e-06, 1.7871860139121646e-08, 5.4926631225221743e-11},
    Zonerules::norwaySvalbard};

// Clarke 1866: a = 6378206.4, 1/f = 294.9786982.
constexpr Utmellipsoid utmNAD27{
    6364852.7292936025,
    1.5711282609848917e-07,
    {-0.00339390290954628, 4.799629491670459e-06, -8.4711256885654e-09, 1.6319003263764767e-11},
    {0.0008470374279826724, 7.778564455693885e-07, 1.2380187304346836e-09, 2.5540184189175095e-12},
    {0.0008470377829899949, 6.03845925763567e-08, 1.7299676294431477e-10, 2.2658983854200458e-13},
    {0.003393899652525118, 6.718934041882773e-06, 1.8242189174957917e-08, 5.6450295040945374e-11},
    Zonerules::ordinary};

// WGS84: a = 6378137, 1/f = 298.257223563.
constexpr Utmellipsoid utmWGS84{
    6364902.166165091,
    1.5711160578647335e-07,
    {-0.00335655461980694, 4.694572988881277e-06, -8.194518809700594e-09, 1.561205032730758e-11},
    {0.000837731820630353, 7.608527714248998e-07, 1.1976380015605232e-09, 2.4433761945220637e-12},
    {0.000837732164060057, 5.905869567933988e-08, 1.6734888803548486e-10, 2.1677377630220362e-13},
    {0.00335655146912521, 6.571873083960133e-06, 1.76465640047585e-08, 5.4004820816935436e-11},
    Zonerules::norwaySvalbard};

// GRS80: a = 6378137, 1/f = 298.257222101.
constexpr Utmellipsoid utmNAD83{
    6364902.166112741,
    1.5711160578776553e-07,
    {-0.003356554636278471, 4.694573034957452e-06, -8.194518930343644e-09, 1.5612050633930777e-11},
    {0.0008377318247344344, 7.608527788826164e-07, 1.1976380191731537e-09, 2.443376242510368e-12},
    {0.000837732168164144, 5.905869626082731e-08, 1.6734889049883464e-10, 2.1677378055967573e-13},
    {0.0033565514855966932, 6.571873148458866e-06, 1.7646564264542834e-08, 5.400482187759887e-11},
    Zonerules::norway};

// The zone of a position: southern Norway's 32V and Svalbard's widened zones
// where the ellipsoid's users apply them (all bounds strict), else six-degree
// strips from -180; longitude 180, the eastern edge of zone 60, stays in it.
int utmzone(double lat, double lon, Zonerules rules)
{
    // Latitude 60, longitude 5 gives 32 here, where the plain strips would give 31.
    if (rules != Zonerules::ordinary && lat > 56 && lat < 64 && lon > 3 && lon < 12)
        return 32;
    // Latitude 78, longitude 8 gives 31 instead of the strip's 32.
    if (rules == Zonerules::norwaySvalbard && lat > 72 && lat < 84) {
        if (lon > 0 && lon < 9)
            return 31;
        if (lon > 9 && lon < 21)
            return 33;
        if (lon > 21 && lon < 33)
            return 35;
        if (lon > 33 && lon < 42)
            return 37;
    }
    // Longitude 15 gives 201 / 6 = 33.5, so zone 33; -180 gives 1, and 180 gives 61, cut to 60.
    // Longitudes below -180 are not brought back into range.
    return std::min(int((lon + 186) * projOneSixth), utmZones);
}

void latlon2utm(const Utmellipsoid &e, double &lat, double &lon, int &zone)
{
    // Chosen first, while lat and lon still hold degrees.
    zone = utmzone(lat, lon, e.rules);
    const double phi = lat * projDegToRad;
    const double dlambda = (lon - utmcentralmeridian(zone)) * projDegToRad;
    const double chi = phi + clenshawsin(e.gamma, 2 * phi);
    // Transverse Mercator on the sphere: xiprime runs along the central meridian, etaprime across
    // it. On the meridian itself s is 0, so etaprime is 0 and the easting comes out as exactly
    // 500000.
    const double xiprime = geoatan2(std::tan(chi), std::cos(dlambda));
    const double s = std::cos(chi) * std::sin(dlambda);
    // The inverse hyperbolic tangent of s; it grows without bound as s nears 1 or -1, on the
    // equator 90 degrees from the central meridian.
    const double etaprime = 0.5 * std::log((1 + s) / (1 - s));
    double sxi = 0, seta = 0;
    clenshawcomplex(e.alpha, 2 * xiprime, 2 * etaprime, sxi, seta);
    double northing = (xiprime + sxi) * e.k0A;
    // This test needs the latitude, which the easting replaces just below.
    if (lat < 0)
        northing += utmFalseNorthingSouth;
    lat = (etaprime + seta) * e.k0A + utmFalseEasting;
    lon = northing;
}

void utm2latlon(const Utmellipsoid &e, double &easting, double &northing, int zone, bool south)
{
    // The hemisphere cannot be told from the northing alone: 9000000 means -1000000 when south is
    // set, hence a negative latitude.
    if (south)
        northing -= utmFalseNorthingSouth;
    const double xi = northing * e.invk0A;
    const double eta = (easting - utmFalseEasting) * e.invk0A;
    double sxi = 0, seta = 0;
    clenshawcomplex(e.beta, 2 * xi, 2 * eta, sxi, seta);
    // The inverse series is taken off, where the forward one is added.
    const double xiprime = xi - sxi;
    const double etaprime = eta - seta;
    const double lon = projRadToDeg * geoatan2(geosinh(etaprime), std::cos(xiprime)) + utmcentralmeridian(zone);
    // cosh is at least 1, so the quotient stays within the domain of asin.
    const double chi = std::asin(std::sin(xiprime) / geocosh(etaprime));
    easting = projRadToDeg * (chi + clenshawsin(e.delta, 2 * chi));
    northing = lon;
}

// Bessel 1841 and the RT90 grid.
constexpr double rt90C = 6398786.84789116; // a^2 / b
constexpr double rt90E2 = 0.00671921874158154; // second eccentricity squared
constexpr double rt90Meridian = 15.808277777777779; // 15 deg 48' 29.8"
constexpr double rt90FalseEasting = 1500000.0;

} // namespace

// Zone 31 gives 3 and zone 33 gives 15. Widened zones keep the meridian of their number.
double utmcentralmeridian(int zone) { return 6.0 * zone - 183.0; }

// The result lies between -pi/2 and 3 pi/2, unlike std::atan2: for y = -1, x = -1 it is 5 pi/4,
// not -3 pi/4.
double geoatan2(double y, double x)
{
    const double a = std::atan(y / x);
    return x < 0 ? a + std::numbers::pi : a;
}

double geosinh(double x) { return std::abs(x) <= 1e-12 ? 0.0 : (std::exp(x) - std::exp(-x)) / 2; }

double geocosh(double x) { return std::abs(x) <= 1e-12 ? 1.0 : (std::exp(x) + std::exp(-x)) / 2; }

// c[k] belongs to sin((k + 1) x). Running from the highest term down needs just one sine and one
// cosine. If only c[1] = q is set, b1 ends as 2 q cos(x), and the final factor sin(x) makes it q
// sin(2x).
double clenshawsin(Geocoeffs c, double x)
{
    const double twocos = 2 * std::cos(x);
    double b1 = 0, b2 = 0;
    for (int k = 3; k >= 0; --k) {
        const double b = c[k] + twocos * b1 - b2;
        b2 = b1;
        b1 = b;
    }
    return b1 * std::sin(x);
}

void clenshawcomplex(Geocoeffs c, double x, double y, double &re, double &im)
{
    // 2 cos(z) and sin(z) for z = x + iy, and the recurrence in complex arithmetic.
    const double sx = std::sin(x), cx = std::cos(x);
    const double shy = geosinh(y), chy = geocosh(y);
    // cos(x + iy) = cos x cosh y - i sin x sinh y, hence the minus in ai.
    const double ar = 2 * cx * chy, ai = -2 * sx * shy;
    double b1r = 0, b1i = 0, b2r = 0, b2i = 0;
    for (int k = 3; k >= 0; --k) {
        // Both new parts are computed before the shift below, since each needs the old b1r and
        // b1i.
        const double br = c[k] + ar * b1r - ai * b1i - b2r;
        const double bi = ar * b1i + ai * b1r - b2i;
        b2r = b1r;
        b2i = b1i;
        b1r = br;
        b1i = bi;
    }
    // sin(x + iy) in its two parts. With y = 0, si is 0, im vanishes and re equals clenshawsin().
    const double sr = sx * chy, si = cx * shy;
    re = b1r * sr - b1i * si;
    im = b1r * si + b1i * sr;
}

// The ellipsoid tables are private to this file, so callers choose one by function name. Latitude
// is not compared with utmSouthmost and utmNorthmost here.
void latlon2utm_ed50(double &lat, double &lon, int &zone) { latlon2utm(utmED50, lat, lon, zone); }
void latlon2utm_nad27(double &lat, double &lon, int &zone) { latlon2utm(utmNAD27, lat, lon, zone); }
void latlon2utm_wgs84(double &lat, double &lon, int &zone) { latlon2utm(utmWGS84, lat, lon, zone); }
void latlon2utm_nad83(double &lat, double &lon, int &zone) { latlon2utm(utmNAD83, lat, lon, zone); }

// zone must be the one the easting was computed in, since it alone fixes the central meridian.
void utm2latlon_ed50(double &easting, double &northing, int zone, bool south)
{
    utm2latlon(utmED50, easting, northing, zone, south);
}
void utm2latlon_nad27(double &easting, double &northing, int zone, bool south)
{
    utm2latlon(utmNAD27, easting, northing, zone, south);
}
void utm2latlon_wgs84(double &easting, double &northing, int zone, bool south)
{
    utm2latlon(utmWGS84, easting, northing, zone, south);
}
void utm2latlon_nad83(double &easting, double &northing, int zone, bool south)
{
    utm2latlon(utmNAD83, easting, northing, zone, south);
}

// The linear term counts metres per degree, the rest works on radians. Powers of cos(2 phi) stand
// in for the sines of higher multiples, so one sine and one cosine suffice.
double rt90meridian(double phi)
{
    const double c2 = std::cos(2 * phi);
    return 111120.619607403 * (phi * projRadToDeg) -
           std::sin(2 * phi) *
               (15988.6165685108 - c2 * (33.4598159509944 - c2 * (0.0871254230857056 - 0.000237760430025504 * c2)));
}

bool latlon2rt90(double &lat, double &lon)
{
    // The limits themselves are accepted: latitude 55 or 70 and longitude 10 or 25 pass.
    if (lat > 70 || lat < 55 || lon > 25 || lon < 10) {
        lat = 0;
        lon = 0;
        return false;
    }
    const double phi = lat * projDegToRad;
    const double eta2 = rt90E2 * std::cos(phi) * std::cos(phi);
    const double n = rt90C / std::sqrt(1 + eta2);
    const double t = std::tan(phi);
    // Distance from the meridian in radians, shortened by the latitude. At l = 0 the northing is
    // the plain meridian arc and the easting 1500000.
    const double l = std::cos(phi) * (lon - rt90Meridian) * projDegToRad;
    const double l2 = l * l;
    const double x = rt90meridian(phi) + n * t * l2 * (0.5 + (5 - t * t + 9 * eta2) * l2 / 24);
    const double y =
        rt90FalseEasting + n * l * (1 + l2 * ((1 - t * t + eta2) / 6 + (5 - 18 * t * t + t * t * t * t) * l2 / 120));
    lat = y;
    lon = x;
    return true;
}

// Finds the latitude whose meridian arc equals the northing, then corrects it for the distance
// from the meridian. Unlike latlon2rt90(), it tests no area.
void rt902latlon(double &y, double &x)
{
    // The factor is the reciprocal of the metres per degree in rt90meridian().
    const double mu = x * 8.999229877704703e-06 * projDegToRad;
    const double c2 = std::cos(2 * mu);
    const double phif =
        mu + std::sin(2 * mu) * (0.00251126583988562 + c2 * (7.3575728939209e-06 + 2.95217897705328e-08 * c2));
    const double eta2 = rt90E2 * std::cos(phif) * std::cos(phif);
    const double n = rt90C / std::sqrt(1 + eta2);
    const double t = std::tan(phif);
    const double t2 = t * t;
    // An easting of 1500000 gives u = 0, so the result is phif on the RT90 meridian itself.
    const double u = (y - rt90FalseEasting) / n;
    const double u2 = u * u;
    const double phi =
        phif - t * u2 * ((1 + eta2) / 2 - (5 + 3 * t2 + 6 * eta2 - 6 * eta2 * t2) * u2 / 24);
    const double lon = rt90Meridian + projRadToDeg / std::cos(phif) * u *
                                          (1 - u2 * ((1 + 2 * t2 + eta2) / 6 - (5 + 28 * t2 + 24 * t2 * t2) * u2 / 120));
    y = phi * projRadToDeg;
    x = lon;
}
