// The stereonet: projections and their inverse, the data formats, the mean
// and Bingham's test (S, S* and p computed by hand in numpy from
// numpy.linalg.eigvalsh of the orientation matrix and
// scipy.special.gammaincc), the Kamb grid and its contours.
#include "../table/tabletest.h"
#include "spatial/sphericalUnit.h"
#include "spatial/stereonet.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>

namespace stereonet_test {

namespace {

TarrayDD anglesof(std::initializer_list<std::pair<double, double>> trendplunge, TarrayDD *vectors = nullptr)
{
    const int n = int(trendplunge.size());
    TarrayDD a(n + 1, 4);
    if (vectors)
        *vectors = TarrayDD(n, 3);
    int i = 0;
    for (const auto &[t, p] : trendplunge) {
        const stereo::Stereodatum d = stereo::stereodatum(t, p, stereo::TrendPlunge);
        ++i;
        a[i][1] = d.colat;
        a[i][2] = d.lon;
        if (vectors) {
            (*vectors)[i - 1][0] = d.x;
            (*vectors)[i - 1][1] = d.y;
            (*vectors)[i - 1][2] = d.z;
        }
    }
    return a;
}

} // namespace

TEST(Stereonet, BackProjectionInvertsBothProjections)
{
    for (int proj : {stereo::EqualArea, stereo::EqualAngle})
        for (const auto &[x, y] : {std::pair{0.0, 0.0}, {0.3, -0.4}, {-0.7, 0.1}, {0.0, 0.999}, {0.6, 0.8}}) {
            double c0, c1, c2, px = 9, py = 9;
            stereo::spherebproject(x, y, proj, c0, c1, c2);
            EXPECT_NEAR(c0 * c0 + c1 * c1 + c2 * c2, 1, 1e-12);
            EXPECT_LE(c2, 1e-15); // pointing down
            ASSERT_TRUE(stereo::sphereproject(c0, c1, c2, proj, px, py));
            EXPECT_NEAR(px, x, 1e-12) << proj;
            EXPECT_NEAR(py, y, 1e-12) << proj;
        }
}

TEST(Stereonet, LinesPlotOnTheLowerHemisphere)
{
    const auto project = [](double t, double p, stereo::DataFormat f = stereo::TrendPlunge) {
        const stereo::Stereodatum d = stereo::stereodatum(t, p, f);
        double x = 9, y = 9;
        EXPECT_TRUE(stereo::sphereproject(d.x, d.y, d.z, stereo::EqualArea, x, y));
        return std::pair{x, y};
    };
    const auto [cx, cy] = project(123, 90);
    EXPECT_NEAR(std::hypot(cx, cy), 0, 1e-12); // vertical: the centre
    const auto [ex, ey] = project(90, 0);
    EXPECT_NEAR(ex, 1, 1e-12); // horizontal east: on the circle
    EXPECT_NEAR(ey, 0, 1e-12);
    const auto [ux, uy] = project(0, -30); // upward north: the downward south end
    const auto [dx, dy] = project(180, 30);
    EXPECT_NEAR(ux, dx, 1e-12);
    EXPECT_NEAR(uy, dy, 1e-12);
    EXPECT_NEAR(std::hypot(dx, dy), std::sqrt(1 - std::sin(30 * M_PI / 180)), 1e-12);
    // one plane in two formats: its pole on the circle at north
    const auto [ax, ay] = project(0, 90, stereo::DipAzimuthDip);
    const auto [sx, sy] = project(270, 90, stereo::StrikeDip);
    EXPECT_NEAR(ax, sx, 1e-12);
    EXPECT_NEAR(ay, sy, 1e-12);
    EXPECT_NEAR(ay, 1, 1e-12);
}

TEST(Stereonet, MeanInTheDataFormat)
{
    double first = 0, second = 0;
    // a mean dip azimuth of 30 is the strike -60, not wrapped
    const stereo::Stereodatum d = stereo::stereodatum(-60, 40, stereo::StrikeDip);
    stereo::meanangles(d.colat, d.lon, stereo::StrikeDip, first, second);
    EXPECT_NEAR(first, -60, 1e-12);
    EXPECT_NEAR(second, 40, 1e-12);
    stereo::meanangles(d.colat, d.lon, stereo::DipAzimuthDip, first, second);
    EXPECT_NEAR(first, 30, 1e-12);

    // two opposite directions: no mean, shown as trend 0 and plunge -90
    TarrayD p(13), t(7);
    int ifault = 0;
    stereo::sphstat(anglesof({{40, 20}, {220, -20}}), 2, false, p, t, ifault);
    EXPECT_EQ(ifault, 1);
    stereo::meanangles(p[2], p[3], stereo::TrendPlunge, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, -90);

    stereo::sphstat(anglesof({{40, 20}, {60, 30}, {50, 25}}), 3, false, p, t, ifault);
    EXPECT_EQ(ifault, 0);
    stereo::meanangles(p[2], p[3], stereo::TrendPlunge, first, second);
    EXPECT_NEAR(first, 50, 2); // the three straddle trend 50, plunge 25
    EXPECT_NEAR(second, 25, 1);
}

// The mean direction near the pole and of directions nearly opposite, by
// hand: four vertical lines and one at plunge 89.99 towards 45 have their
// mean towards 45 (by symmetry), plunging 90 - atan(cos 89.99 / (4 + sin
// 89.99)) = 89.998; a line 1e-6 degrees from opposite another (a resultant
// of 1.7E-8) turns it in their vertical plane: towards 220, plunge 70.
TEST(Stereonet, MeanNearThePoleAndOfDirectionsNearlyOpposite)
{
    const struct {
        std::initializer_list<std::pair<double, double>> data;
        double trend, plunge;
    } cases[] = {{{{0, 90}, {0, 90}, {0, 90}, {0, 90}, {45, 89.99}}, 45, 89.998},
                 {{{40, 20}, {220, -19.999999}}, 220, 70}};
    for (const auto &c : cases) {
        TarrayD p(13), t(7);
        int ifault = 0;
        stereo::sphstat(anglesof(c.data), int(c.data.size()), false, p, t, ifault);
        EXPECT_NE(ifault, 1); // a mean direction
        double first = 0, second = 0;
        stereo::meanangles(p[2], p[3], stereo::TrendPlunge, first, second);
        EXPECT_NEAR(first, c.trend, 1e-5);
        EXPECT_NEAR(second, c.plunge, 1e-5);
    }
}

TEST(Stereonet, BinghamTestMatchesNumpy)
{
    const struct {
        std::initializer_list<std::pair<double, double>> data;
        double s, sstar, p;
        bool shown;
    } cases[] = {{{{10, 20}, {40, 35}, {200, 50}, {300, 10}, {120, 70}, {80, 5}},
                  0.7472052353235012, 0.6680010838651895, 0.9846785866384844, true},
                 {{{10, 60}, {20, 55}, {15, 70}, {5, 65}, {25, 62}, {12, 58}, {18, 75}, {8, 68}},
                  38.33505810953514, 33.80191148189667, 3.2313563276159115e-07, false}};
    for (const auto &c : cases) {
        TarrayD p(13), t(7);
        int ifault = 0;
        const int n = int(c.data.size());
        stereo::sphstat(anglesof(c.data), n, false, p, t, ifault);
        const stereo::Binghamtest b = stereo::binghamtest(t, n);
        EXPECT_NEAR(b.s, c.s, 1e-9);
        EXPECT_NEAR(b.sstar, c.sstar, 1e-9);
        EXPECT_NEAR(b.p, c.p, 1e-8 * c.p);
        EXPECT_EQ(b.sstarshown, c.shown);
    }
}

// One datum, sigma 3, "Inverse area": f = 0.9, s = 0.3, cap cosine 0.1; the
// datum adds 2 in its own direction (either end of the axis) and nothing
// beyond the cap.
TEST(Stereonet, KambContributionOfOneDatum)
{
    TarrayDD vectors;
    anglesof({{0, 90}}, &vectors);
    const stereo::Kambgrid g = stereo::gridkamb(vectors, 1, 3, stereo::EqualArea, stereo::InverseArea, 3);
    EXPECT_NEAR(g.grid[1][1], (2 - 0.5) / 0.3, 1e-12);
    EXPECT_NEAR(g.grid[0][0], (2 - 0.5) / 0.3, 1e-12); // the upward end, at the corner
    EXPECT_NEAR(g.grid[0][1], -0.5 / 0.3, 1e-12);       // horizontal: outside the cap
    EXPECT_NEAR(g.zmax, 5, 1e-12);
    EXPECT_NEAR(g.zmin, -0.5 / 0.3, 1e-12);
    // "Exponential": every datum counts, exp(t (c - 1)) with t = 2 (1/9 + 1)
    const stereo::Kambgrid e = stereo::gridkamb(vectors, 1, 3, stereo::EqualArea, stereo::Exponential, 3);
    const double t = 2 * (1.0 / 9 + 1), s = std::sqrt((t / 2 - 1) / (t * t));
    EXPECT_NEAR(e.grid[0][1], (std::exp(-t) - 0.5) / s, 1e-12);
}

TEST(Stereonet, ContourCellsAndSaddles)
{
    const auto cell = [](double z00, double z10, double z11, double z01) {
        TarrayDD g(2, 2);
        g[0][0] = z00;
        g[1][0] = z10;
        g[1][1] = z11;
        g[0][1] = z01;
        return g;
    };
    // a level equal to a node value: crossed once, on the edges that start there
    const auto once = stereo::contourgrid(cell(1, 2, 3, 2), 2, 0, 0, 1, 1, 2, 100);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0], (stereo::Segment{1, 0, 0, 1}));
    // a saddle joins the crossings in the pairing of shorter total length
    const auto saddle = stereo::contourgrid(cell(3, 1, 3, 1), 2, 0, 0, 1, 1, 2.5, 100);
    ASSERT_EQ(saddle.size(), 2u);
    EXPECT_EQ(saddle[0], (stereo::Segment{1, 0.75, 0.75, 1}));
    EXPECT_EQ(saddle[1], (stereo::Segment{0.25, 0, 0, 0.25}));
    EXPECT_TRUE(stereo::contourgrid(cell(1, 1, 1, 1), 2, 0, 0, 1, 1, 2, 100).empty());
}

TEST(Stereonet, SegmentsAreCutAtThePrimitiveCircle)
{
    const struct {
        double x1, y1, x2, y2;
        bool kept;
        double cx1, cy1, cx2, cy2;
    } cases[] = {{-2, 0, 2, 0, true, -1, 0, 1, 0},         {0, 0, 2, 0, true, 0, 0, 1, 0},
                 {0.1, 0.2, 0.3, 0.4, true, 0.1, 0.2, 0.3, 0.4}, {2, 2, 3, 3, false, 0, 0, 0, 0},
                 {0.9, 0.9, 1.5, 0.9, false, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(stereo::cliplinecircle(x1, y1, x2, y2, 1), c.kept) << c.x1 << " " << c.y1;
        if (c.kept) {
            EXPECT_NEAR(x1, c.cx1, 1e-12);
            EXPECT_NEAR(y1, c.cy1, 1e-12);
            EXPECT_NEAR(x2, c.cx2, 1e-12);
            EXPECT_NEAR(y2, c.cy2, 1e-12);
        }
    }
}

TEST(Stereonet, GreatCircles)
{
    // a plane dipping 30 east: its dip point east at sqrt(1 - sin 30), its
    // strike ends north and south on the circle
    const stereo::Stereodatum d = stereo::stereodatum(90, 30, stereo::DipAzimuthDip);
    TarrayD xs, ys;
    ASSERT_TRUE(stereo::greatcircle(d.dip, d.rotation, stereo::EqualArea, 90, xs, ys));
    ASSERT_EQ(xs.size(), 62u);
    EXPECT_NEAR(xs[31], 90 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(ys[31], 0, 1e-9);
    EXPECT_NEAR(std::hypot(xs[1], ys[1]), 90, 1e-9);
    EXPECT_NEAR(std::fabs(ys[61]), 90, 1e-9);
    // a vertical plane striking north: the straight line through the centre
    const stereo::Stereodatum v = stereo::stereodatum(0, 0, stereo::TrendPlunge);
    ASSERT_TRUE(stereo::greatcircle(v.dip, v.rotation, stereo::EqualAngle, 90, xs, ys));
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(std::hypot(xs[1], ys[1]), 90, 1e-9);
    EXPECT_NEAR(xs[1] + xs[2], 0, 1e-9);
    EXPECT_NEAR(ys[1] + ys[2], 0, 1e-9);
}

// A plunge lies from 0 to 90 degrees: the window still plots -30, 95 and
// 200 as the directions they give, and names their rows.
TEST(SphericalWindow, PlungesOutsideTheirRangeAreNamed)
{
    TmainData d;
    tabletest::loadSelected(d, {{"10", "20"}, {"40", "-30"}, {"100", "95"}, {"200", "90"}, {"300", "200"},
                                {"350", "0"}});
    QPointer<TsphericalForm> form = new TsphericalForm;
    form->execute();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"3 rows with a plunge or dip outside 0 to 90 degrees, each plotted as the direction it gives: "
                          "2, "
                          "3, 5"});
    delete form;
}

} // namespace stereonet_test
