// UTM and RT90. Expected grid coordinates come from an independent numpy
// transverse Mercator: Krueger's series to sixth order (Karney 2011) with the
// exact conformal latitude, checked on the central meridian against the
// meridian arc integrated with scipy.integrate.quad (60 N on WGS84:
// 0.9996 x 6653072.5 m = 6651411.190 m, the same to 1e-9 m).
#include "spatial/projections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace projections_test {

namespace {

using Forward = void (*)(double &, double &, int &);
using Inverse = void (*)(double &, double &, int, bool);

struct Datum {
    std::string name;
    Forward forward;
    Inverse inverse;
};

const Datum datums[] = {{"ed50", latlon2utm_ed50, utm2latlon_ed50},
                        {"nad27", latlon2utm_nad27, utm2latlon_nad27},
                        {"wgs84", latlon2utm_wgs84, utm2latlon_wgs84},
                        {"nad83", latlon2utm_nad83, utm2latlon_nad83}};

const Datum &datum(const std::string &name)
{
    for (const Datum &d : datums)
        if (d.name == name)
            return d;
    throw std::invalid_argument(name);
}

} // namespace

TEST(Projections, UtmForwardMatchesIndependentSeriesAndZoneRules)
{
    struct Case {
        const char *datum;
        double lat, lon;
        int zone;
        double easting, northing;
    };
    const Case cases[] = {
        {"wgs84", 60, 5, 32, 276979.9264, 6658157.2024},   // 32V
        {"nad27", 60, 5, 31, 611548.3786, 6652890.9367},   // NAD27 keeps the plain rule
        {"nad83", 60, 5, 32, 276979.9264, 6658157.2023},   // 32V, but ...
        {"wgs84", -33.9, 18.4, 34, 259583.2217, 6245888.0454},
        {"ed50", 78, 8, 31, 615920.6654, 8663571.9444},    // Svalbard
        {"ed50", 78, 10, 33, 384079.3346, 8663571.9444},
        {"ed50", 78, 9, 32, 500000.0, 8658621.0666},       // on a border: ordinary rule
        {"wgs84", 78, 9, 32, 500000.0, 8658369.5858},
        {"wgs84", 72.5, 35, 37, 365835.8748, 8049173.3427},
        {"nad83", 45.5, -75.7, 18, 445311.2612, 5038734.7890},
        // 180 is the eastern edge of zone 60 (there is no zone 61), 3 degrees
        // east of its central meridian 177: by symmetry about the meridian the
        // easting is 1000000 - 171071.2639, that of the independent series 3
        // degrees west at 10 N (zone 61 put it there, east of 180)
        {"wgs84", 10, 180, 60, 828928.7361, 1106908.8542},
        {"nad27", -10, -180, 1, 171067.3058, 8893160.5186},
        {"ed50", 40.4, -3.7, 30, 440595.3872, 4472467.2099},
    };
    for (const Case &c : cases) {
        double e = c.lat, n = c.lon;
        int zone = 0;
        datum(c.datum).forward(e, n, zone);
        SCOPED_TRACE(std::string(c.datum) + " " + std::to_string(c.lat) + " " + std::to_string(c.lon));
        EXPECT_EQ(zone, c.zone);
        EXPECT_NEAR(e, c.easting, 1e-3);
        EXPECT_NEAR(n, c.northing, 1e-3);
    }
    // Svalbard does not apply to NAD83.
    double e = 78, n = 8;
    int zone = 0;
    latlon2utm_nad83(e, n, zone);
    EXPECT_EQ(zone, 32);
}

TEST(Projections, UtmInverseReturnsTheInputAcrossEachZone)
{
    for (const Datum &d : datums)
        for (double lat = -79.5; lat < 84; lat += 7.25)
            for (double dlon = -2.99; dlon < 3; dlon += 0.75) {
                const double lon = 27 + dlon; // zone 35, central meridian 27
                double a = lat, b = lon;
                int zone = 0;
                d.forward(a, b, zone);
                if (zone != 35)
                    continue; // Svalbard's wider zones 33 and 35 are covered by the cases above
                d.inverse(a, b, zone, lat < 0);
                SCOPED_TRACE(d.name + " " + std::to_string(lat) + " " + std::to_string(lon));
                // 1e-9 degrees is about 0.1 mm
                EXPECT_NEAR(a, lat, 1e-9);
                EXPECT_NEAR(b, lon, 1e-9);
            }
}

TEST(Projections, SouthernFalseNorthingNeedsTheSouthFlag)
{
    double e = -33.9, n = 18.4;
    int zone = 0;
    latlon2utm_wgs84(e, n, zone);
    double e2 = e, n2 = n;
    utm2latlon_wgs84(e, n, zone, true);
    EXPECT_NEAR(e, -33.9, 1e-10);
    EXPECT_NEAR(n, 18.4, 1e-10);
    utm2latlon_wgs84(e2, n2, zone, false);
    EXPECT_GT(e2, 0); // read as a northern position 10000 km north
}

TEST(Projections, CentralMeridianGivesTheFalseEasting)
{
    double e = 0, n = 3;
    int zone = 0;
    latlon2utm_wgs84(e, n, zone);
    EXPECT_EQ(zone, 31);
    EXPECT_DOUBLE_EQ(e, 500000.0);
    EXPECT_DOUBLE_EQ(n, 0.0);
    double y = 62, x = 15.808277777777779;
    latlon2rt90(y, x);
    EXPECT_DOUBLE_EQ(y, 1500000.0);
}

TEST(Projections, Rt90MatchesTransverseMercatorOnBessel)
{
    // +proj=tmerc +lon_0=15.808277777777779 +k=1 +x_0=1500000 +ellps=bessel.
    // The grid's series stops at the fourth power of the longitude
    // difference: a few centimetres across Sweden up to about 5 degrees
    // from the central meridian, and round trips to a few centimetres.
    struct Case {
        double lat, lon, easting, northing;
        bool roundtrip;
    };
    const Case cases[] = {{59.3293, 18.0686, 1628638.2247, 6580847.4569, true},
                          {69.06, 20.55, 1689015.7358, 7670609.7895, true},
                          {67.85, 20.22, 1685544.2420, 7534970.9806, true},
                          {57.7, 11.97, 1271238.1779, 6403684.2785, true},
                          {55.37, 13.15, 1331496.9097, 6141002.4649, true},
                          {55, 10, 1128568.1766, 6112042.8392, false}}; // a corner of the area is inside
    for (const Case &c : cases) {
        double y = c.lat, x = c.lon;
        latlon2rt90(y, x);
        EXPECT_NEAR(y, c.easting, 0.05) << c.lat << " " << c.lon;
        EXPECT_NEAR(x, c.northing, 0.05) << c.lat << " " << c.lon;
        rt902latlon(y, x);
        if (c.roundtrip) {
            EXPECT_NEAR(y, c.lat, 5e-7) << c.lat; // 5e-7 degrees is about 5 cm
            EXPECT_NEAR(x, c.lon, 5e-7) << c.lon;
        }
    }
    for (auto [lat, lon] : {std::pair{54.9, 15.0}, {70.1, 15.0}, {60.0, 25.1}, {60.0, 9.9}}) {
        double y = lat, x = lon;
        latlon2rt90(y, x);
        EXPECT_EQ(y, 0.0);
        EXPECT_EQ(x, 0.0);
    }
}

TEST(Projections, ClenshawSumsMatchTheirSeries)
{
    const Geocoeffs c{0.3, -0.2, 0.1, 0.05};
    const double x = 0.7, y = 0.4;
    double sum = 0, re = 0, im = 0, sre = 0, sim = 0;
    for (int k = 1; k <= 4; ++k) {
        sum += c[k - 1] * std::sin(k * x);
        sre += c[k - 1] * std::sin(k * x) * std::cosh(k * y);
        sim += c[k - 1] * std::cos(k * x) * std::sinh(k * y);
    }
    EXPECT_NEAR(clenshawsin(c, x), sum, 1e-15);
    clenshawcomplex(c, x, y, re, im);
    EXPECT_NEAR(re, sre, 1e-15);
    EXPECT_NEAR(im, sim, 1e-15);
    EXPECT_EQ(geosinh(1e-13), 0.0);
    EXPECT_EQ(geocosh(-1e-13), 1.0);
    EXPECT_NEAR(geoatan2(1, -1), 0.75 * std::numbers::pi, 1e-15);
}

} // namespace projections_test
