// The viewport: plot-area scales, autoscaling to nice numbers, clipping.
#include "graphtest.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace viewport_test {

using namespace graphtest;

TEST(GraphViewport, SetScaleFromBitmapAndViewport)
{
    TestGraph g(800, 600, -2, 2, 10, 20);
    EXPECT_EQ(g.grc->width, 680);
    EXPECT_EQ(g.grc->height, 460);
    EXPECT_EQ(g.grc->scalex, 170);
    EXPECT_EQ(g.grc->scaley, 46);
    double x = -2, y = 20;
    topixel(*g.grc, x, y);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 70);
    // An empty range keeps the previous scale; a tiny bitmap gives size 1.
    g.setViewport(5, 5, 10, 20);
    EXPECT_EQ(g.grc->scalex, 170);
    QImage tiny(100, 100, QImage::Format_ARGB32);
    g.grc->bitmap = &tiny;
    grsetscale(g.grc);
    EXPECT_EQ(g.grc->width, 1);
    EXPECT_EQ(g.grc->height, 1);
    g.grc->bitmap = &g.bitmap;
}

struct AutoscaleCase {
    double lo, hi;
    double start, end;
};

TEST(GraphViewport, AutoscaleRoundsToNiceNumbers)
{
    // Worked by hand from the rounding rule: mantissas to the larger exponent,
    // or to the range's where that is smaller, low end truncated down, high
    // end up, unless that more than doubles the range (then 10 % of the range
    // is added on each side). Shifted far from 0 a range rounds as it does
    // near 0 (it rounded to [1e9, 2e9], far too wide, and drew 1e9 + 2.6 to
    // 1e9 + 7.4), on either side of 0 as positive ends round.
    const AutoscaleCase cases[] = {
        {0.12, 0.87, 0.1, 0.9},
        {1, 99, 0, 100},
        {0.5, 0.54, 0.5, 0.55},    // at the range's exponent -2: 50 and 54
        {3, 7, 3, 8},
        {-3, 7, -4, 8},
        {-7, -3, -8, -3},
        {-250, 1800, -1000, 2000}, // -0.25 at exponent 3 truncates to 0, less 1
        {0, 0.003, 0, 0.004},      // 0 has exponent 0: at the range's, -3
        {1000, 1001, 1000, 1002},
        {1e9 + 3, 1e9 + 7, 1e9 + 3, 1e9 + 8},
        {-1e9 + 3, -1e9 + 7, -1e9 + 3, -1e9 + 8}, // whole ends round as those of 3 to 7
        {-1e9 - 7.5, -1e9 - 3.5, -1e9 - 8, -1e9 - 3},
    };
    for (const AutoscaleCase &c : cases) {
        TestGraph g;
        adddot(g.grc, c.lo, 5, 2, colors::Black);
        adddot(g.grc, c.hi, 6, 2, colors::Black);
        grautoscale(g.grc, true, false);
        EXPECT_NEAR(g.grc->xscalestart, c.start, 1e-12) << c.lo << " " << c.hi;
        EXPECT_NEAR(g.grc->xscaleend, c.end, 1e-12) << c.lo << " " << c.hi;
        EXPECT_EQ(g.grc->yscalestart, 5); // y not rounded
        EXPECT_EQ(g.grc->yscaleend, 6);
        EXPECT_NEAR(g.grc->scalex, 240 / (c.end - c.start), 1e-9);
    }
}

// The same values in another power-of-ten unit round to the same nice ends
// in that unit: -3e-9 splits into -3 x 10^-9 as -3 does into -3 x 10^0 (by
// repeated multiplication it was -2.9999999999999996, whose end is -3, not
// -4: the picture drawn 1.25 times taller).
TEST(GraphViewport, AutoscaleRoundsAlikeInAnyUnit)
{
    const AutoscaleCase cases[] = {{-3, 7, -4, 8}, {-7, -3, -8, -3}, {0.12, 0.87, 0.1, 0.9}, {-2.6, 1.7, -3, 2}};
    for (const AutoscaleCase &c : cases)
        for (const double unit : {1.0, 1e-9, 1e-6, 1e-12, 1e5}) {
            TestGraph g;
            adddot(g.grc, c.lo * unit, 5, 2, colors::Black);
            adddot(g.grc, c.hi * unit, 6, 2, colors::Black);
            grautoscale(g.grc, true, false);
            EXPECT_NEAR(g.grc->xscalestart / unit, c.start, 1e-9) << c.lo << " " << c.hi << " x " << unit;
            EXPECT_NEAR(g.grc->xscaleend / unit, c.end, 1e-9) << c.lo << " " << c.hi << " x " << unit;
        }
}

TEST(GraphViewport, AutoscaleWidensASingleValueToReachZeroAndDraws)
{
    // One x value and one y value (a constant column): the range reaches 0
    // as the axis ticks do, then rounds as any other; by hand from the rule.
    const AutoscaleCase cases[] = {
        {2.5, 2.5, 0, 3}, // [0, 2.5] rounds to [0, 3]
        {3, 3, 0, 4},
        {-3, -3, -4, 1},  // [-3, 0]: -3 low rounds to -4, 0 high to 1
        {0, 0, 0, 2},     // [0, 1]
    };
    for (const AutoscaleCase &c : cases) {
        TestGraph g;
        adddot(g.grc, c.lo, 7, 2, colors::Black);
        grautoscale(g.grc, true, false);
        EXPECT_NEAR(g.grc->xscalestart, c.start, 1e-12) << c.lo;
        EXPECT_NEAR(g.grc->xscaleend, c.end, 1e-12) << c.lo;
        EXPECT_EQ(g.grc->yscalestart, 0) << "y, not rounded, reaches 0 all the same";
        EXPECT_EQ(g.grc->yscaleend, 7);
        g.draw();
        EXPECT_FALSE(g.grc->thumbnail.isNull()) << c.lo << ": the graph was drawn";
        EXPECT_FALSE(g.svg().empty()) << c.lo << ": and it exports";
    }
}

// Values apart by their rounding alone are one value: correlations of 1
// computed in millionths (1 - 2^-53 beside 1) take the range of exact 1s,
// [0, 2] by the rule above, not one of a few units in the last place, whose
// axis showed the single label "1".
TEST(GraphViewport, AutoscaleTakesValuesApartByRoundingAsOne)
{
    for (const double v : {1.0, 2455000.1234, -7.3e9}) {
        TestGraph exact, rounded;
        adddot(exact.grc, 1, v, 2, colors::Black);
        adddot(rounded.grc, 1, v, 2, colors::Black);
        adddot(rounded.grc, 2, std::nextafter(v, 0.0), 2, colors::Black);
        grautoscale(exact.grc, false, true);
        grautoscale(rounded.grc, false, true);
        EXPECT_EQ(rounded.grc->yscalestart, exact.grc->yscalestart) << v;
        EXPECT_EQ(rounded.grc->yscaleend, exact.grc->yscaleend) << v;
    }
}

TEST(GraphViewport, EndsTooFarApartToSubtractLeaveTheBitmapWhite)
{
    // -1e308 to 1e308: each end is finite, their distance is not; a label in
    // view would otherwise be placed at a NaN pixel.
    TestGraph g;
    adddot(g.grc, -1e308, 1, 2, colors::Black);
    adddot(g.grc, 1e308, 3, 2, colors::Black);
    addtext(g.grc, 1e308, 2, 2, colors::Black, QStringLiteral("label"), true);
    grautoscale(g.grc, false, false);
    g.draw();
    for (int y = 0; y < 360; y += 7)
        for (int x = 0; x < 360; x += 7)
            ASSERT_EQ(g.pixel(x, y), QColor(Qt::white)) << x << "," << y;
    EXPECT_TRUE(g.grc->thumbnail.isNull());
}

TEST(GraphViewport, AutoscaleTakesEveryKindsExtent)
{
    TestGraph g;
    EXPECT_NO_FATAL_FAILURE(grautoscale(g.grc, true, true)); // empty list: unchanged
    EXPECT_EQ(g.grc->xscaleend, 240);

    grobject &poly = g.grc->grobjects.emplace_back();
    poly.otyp = otype::Polyline;
    poly.pointlistx = TpointList({1, 2, 3});
    poly.pointlisty = TpointList({-1, 4, 2});
    grobject &e = g.grc->grobjects.emplace_back();
    e.otyp = otype::Ellipse; // plain ellipse: semi-axes 2 and 1 turned by 90 degrees
    e.x1 = 10, e.y1 = 0, e.x2 = 2, e.y2 = 1, e.r = std::numbers::pi / 2;
    grobject &d3 = g.grc->grobjects.emplace_back();
    d3.otyp = otype::Dot3D;
    d3.x1r = 8, d3.y1r = 30, d3.z1r = 2; // projected (4, 15)
    d3.x2r = 8, d3.y2r = 30, d3.z2r = 2;
    grobject &flat = g.grc->grobjects.emplace_back();
    flat.otyp = otype::Dot3D; // a projective divisor of 0 counts nowhere
    grautoscale(g.grc, false, false);
    EXPECT_EQ(g.grc->xscalestart, 1);
    EXPECT_DOUBLE_EQ(g.grc->xscaleend, 11);
    EXPECT_EQ(g.grc->yscalestart, -2);
    EXPECT_EQ(g.grc->yscaleend, 15);
}

TEST(GraphViewport, AutoscaleOnLogAxes)
{
    TestGraph g;
    g.grc->logx = true;
    adddot(g.grc, 0, 1, 2, colors::Black);
    adddot(g.grc, 1000, 2, 2, colors::Black);
    grautoscale(g.grc, false, false);
    EXPECT_EQ(g.grc->xscalestart, -10); // x <= 0 lands at -10
    EXPECT_EQ(g.grc->xscaleend, 3);
    EXPECT_EQ(safelog10(0.001), -3);
    EXPECT_EQ(safelog10(-5), -10);
}

TEST(GraphViewport, OutOfViewTests)
{
    TestGraph g(360, 360, 0, 1, 0, 1);
    EXPECT_FALSE(outofview(*g.grc, 0, 1)); // the edges are in view
    EXPECT_TRUE(outofview(*g.grc, 1.0000001, 0.5));
    EXPECT_TRUE(outofview(*g.grc, std::nan(""), 0.5));
    EXPECT_TRUE(segmentoutofview(*g.grc, -2, 0, -1, 1));
    EXPECT_TRUE(segmentoutofview(*g.grc, 0, 2, 1, 3));
    EXPECT_FALSE(segmentoutofview(*g.grc, -1, 0.5, 2, 0.5));
    EXPECT_FALSE(segmentoutofview(*g.grc, -1, -1, 2, 2)); // beyond two different sides
    EXPECT_TRUE(segmentoutofview(*g.grc, 0, 0, std::numeric_limits<double>::infinity(), 1));
}

TEST(GraphViewport, ClipLine)
{
    double x1 = -1, y1 = 0.5, x2 = 2, y2 = 0.5;
    EXPECT_TRUE(clipline(x1, y1, x2, y2, 0, 1, 0, 1));
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0.5, 1, 0.5}));

    x1 = -1, y1 = -1, x2 = 3, y2 = 3;
    EXPECT_TRUE(clipline(x1, y1, x2, y2, 0, 2, 0, 1));
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0, 1, 1}));

    x1 = 0.2, y1 = 1.5, x2 = 0.8, y2 = 2; // wholly above
    EXPECT_FALSE(clipline(x1, y1, x2, y2, 0, 1, 0, 1));
    x1 = -0.5, y1 = 0.6, x2 = 0.6, y2 = 1.5; // passes beside the top left corner
    EXPECT_FALSE(clipline(x1, y1, x2, y2, 0, 1, 0, 1));
    x1 = 0.3, y1 = 0.3, x2 = 0.6, y2 = 0.7; // inside: unchanged
    EXPECT_TRUE(clipline(x1, y1, x2, y2, 0, 1, 0, 1));
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0.3, 0.3, 0.6, 0.7}));
}

TEST(GraphViewport, ConfidenceEllipseSizeFollowsTheLevel)
{
    TestGraph g;
    grobject &e = g.grc->grobjects.emplace_back();
    e.otyp = otype::Ellipse;
    e.a1 = 3; // three points: F(2, 1) at 95 % is 199.5 (R: qf(0.95, 2, 1)), k = 4 * 199.5
    e.x1r = 1;
    e.y1r = 0.25;
    double u, v;
    ellipsesemiaxes(*g.grc, e, u, v);
    EXPECT_NEAR(u, std::sqrt(798.0), 1e-6);
    EXPECT_NEAR(v, std::sqrt(798.0) / 2, 1e-6);
    grautoscale(g.grc, false, false);
    EXPECT_NEAR(g.grc->xscaleend, std::sqrt(798.0), 1e-6);
    EXPECT_NEAR(g.grc->yscalestart, -std::sqrt(798.0) / 2, 1e-6);

    g.grc->ellipselevel = 50; // qf(0.5, 2, 1) = 1.5 (R)
    ellipsesemiaxes(*g.grc, e, u, v);
    EXPECT_NEAR(u, std::sqrt(4 * 1.5), 1e-6);

    e.a1 = 2; // no caller makes one; it has no size
    ellipsesemiaxes(*g.grc, e, u, v);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 0);
}

// A fitted region is shown whole at one scale for x and y, centred, at every
// size of the bitmap, until a viewport is set.
TEST(GraphViewport, FittedRegionKeepsOneScaleAtEverySize)
{
    TestGraph g(360, 360);
    grfitviewport(g.grc, 0, 4, 0, 1); // a plot area of 240 x 220: wider than the region's shape allows
    EXPECT_DOUBLE_EQ(g.grc->scalex, 60);
    EXPECT_DOUBLE_EQ(g.grc->scaley, 60);
    EXPECT_DOUBLE_EQ(g.grc->xscalestart, 0);
    EXPECT_DOUBLE_EQ(g.grc->yscalestart + g.grc->yscaleend, 1) << "centred";

    g.bitmap = QImage(600, 300, QImage::Format_ARGB32_Premultiplied); // 480 x 160
    grsetscale(g.grc);
    EXPECT_DOUBLE_EQ(g.grc->scalex, 120);
    EXPECT_DOUBLE_EQ(g.grc->scaley, 120);
    EXPECT_DOUBLE_EQ(g.grc->yscaleend - g.grc->yscalestart, 4.0 / 3);

    g.bitmap = QImage(200, 600, QImage::Format_ARGB32_Premultiplied); // 80 x 460: the x range rules
    grsetscale(g.grc);
    EXPECT_DOUBLE_EQ(g.grc->scalex, 20);
    EXPECT_DOUBLE_EQ(g.grc->scaley, 20);
    EXPECT_DOUBLE_EQ(g.grc->xscaleend - g.grc->xscalestart, 4);

    grsetviewport(g.grc, 0, 4, 0, 1);
    EXPECT_DOUBLE_EQ(g.grc->scaley, 460);
    grsetscale(g.grc);
    EXPECT_DOUBLE_EQ(g.grc->yscaleend, 1) << "a set viewport is kept as it is";
}

} // namespace viewport_test
