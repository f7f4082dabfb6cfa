// The chart's axis scaling and coordinate functions.
#include "strat/stratchartmodel.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace stratscale_test {

namespace {

struct ScaleCase {
    double fmn, fmx;
    int n;
    double valmin, step, valmax;
};

} // namespace

TEST(StratScale, ChoosesNiceStepsAndLimits)
{
    // Worked by hand from the algorithm's steps: the raw step scaled into
    // [1, 10) takes the first unit at least as large.
    const ScaleCase cases[] = {
        {0, 1, 11, 0, 0.1, 1},
        {0, 97, 11, 0, 10, 100},   // S = 9.7 takes the unit 10
        {-3, -3, 5, -3, 0.75, 0},  // all equal and negative: the range ends at 0
        {5, 5, 5, 0, 1.5, 6},      // all equal and positive: raw step 1.25 takes 1.5
        {0, 120.5, 11, 0, 15, 150},
        {0, 0.37, 5, 0, 0.1, 0.4},
        {0, 0, 3, 0, 0.5, 1},      // 0 alone gives 0 to 1
        // A narrow range far from zero keeps its own ticks: raw step 2.5e-8.
        {2, 2.0000001, 5, 2, 2.5e-8, 2.0000001},
        // Levels 100 units wide near -1e8: raw step 25, not one tick at -1e8.
        {-100000100, -100000000, 5, -100000100, 25, -100000000},
    };
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fmn << " .. " << c.fmx << " N " << c.n);
        double valmin = -1, step = -1, valmax = -1;
        int fault = -1;
        SCALE(c.fmn, c.fmx, c.n, valmin, step, valmax, fault);
        EXPECT_EQ(fault, 0);
        EXPECT_NEAR(valmin, c.valmin, 1e-12 * std::max(1.0, std::fabs(c.valmin)));
        EXPECT_NEAR(step, c.step, 1e-12 * c.step);
        EXPECT_NEAR(valmax, c.valmax, 1e-12 * std::max(1.0, std::fabs(c.valmax)));
    }
}

TEST(StratScale, FaultsLeaveTheOutputsAsTheyWere)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double fmn, fmx;
        int n;
    } faults[] = {{1, 0, 5}, {0, 1, 1}, {0, 1, 0}, {-1e308, 1e308, 5}, {0, inf, 5}, {std::nan(""), 1, 5}};
    for (const auto &f : faults) {
        SCOPED_TRACE(testing::Message() << f.fmn << " .. " << f.fmx << " N " << f.n);
        double valmin = 7, step = 8, valmax = 9;
        int fault = 0;
        SCALE(f.fmn, f.fmx, f.n, valmin, step, valmax, fault);
        EXPECT_EQ(fault, 1);
        EXPECT_EQ(valmin, 7);
        EXPECT_EQ(step, 8);
        EXPECT_EQ(valmax, 9);
    }
}

TEST(StratScale, LevelsMapToTheHeightOfThePlotArea)
{
    // The plot area of a 375 pixel chart runs from y = 40 to y = 335.
    LevelFrame depth{375, 40, 40, 100, 0, true}; // bottom 100, top 0
    EXPECT_DOUBLE_EQ(dconvert(depth, 0), 40);
    EXPECT_DOUBLE_EQ(dconvert(depth, 100), 335);
    EXPECT_DOUBLE_EQ(dconvert(depth, 50), 187.5);
    EXPECT_TRUE(levelinside(depth, 0) && levelinside(depth, 100));
    EXPECT_FALSE(levelinside(depth, 100.5) || levelinside(depth, -0.5));

    LevelFrame height{375, 40, 40, 0, 100, false}; // bottom 0, top 100
    EXPECT_DOUBLE_EQ(dconvert(height, 0), 335);
    EXPECT_DOUBLE_EQ(dconvert(height, 100), 40);
    EXPECT_DOUBLE_EQ(dconvert(height, 25), 261.25);
    EXPECT_TRUE(levelinside(height, 0) && levelinside(height, 100));
    EXPECT_FALSE(levelinside(height, 101));

    // Far outside the range a level stays a number within reach of the canvas.
    EXPECT_EQ(dconvert(height, 1e300), -1e6);
    EXPECT_EQ(dconvert(height, -1e300), 1e6);
}

TEST(StratScale, ValuesMapAcrossThePanel)
{
    const LevelFrame f{375, 40, 40, 0, 100, false};
    StratPanel g;
    g.graphwidth = 120; // plot width 100
    g.xstart = -10;
    g.xend = 10;
    double d = 25, x = 5;
    transpoint(f, g, 50, d, x);
    EXPECT_DOUBLE_EQ(d, 261.25);
    EXPECT_DOUBLE_EQ(x, 125);
    EXPECT_TRUE(inside(f, g, 0, -10) && inside(f, g, 100, 10));
    EXPECT_FALSE(inside(f, g, 50, 10.5));
    EXPECT_FALSE(inside(f, g, -1, 0));
}

TEST(StratScale, EqualEndsAreWidenedForDrawing)
{
    const struct {
        double lo, hi, widelo, widehi;
    } cases[] = {{-3, -3, -3, 0}, {0, 0, 0, 1}, {5, 5, 0, 5}, {2, 7, 2, 7}, {7, 2, 7, 2}};
    for (const auto &c : cases) {
        double lo = c.lo, hi = c.hi;
        widenrange(lo, hi);
        EXPECT_EQ(lo, c.widelo);
        EXPECT_EQ(hi, c.widehi);
    }
    // The level range is widened in the direction of the level mode.
    StratChart chart;
    chart.bottomlevel = chart.toplevel = 5;
    chart.depth = true;
    LevelFrame f = levelframe(chart);
    EXPECT_EQ(f.toplevel, 0);
    EXPECT_EQ(f.bottomlevel, 5);
    EXPECT_DOUBLE_EQ(dconvert(f, 5), 335);
    chart.depth = false;
    f = levelframe(chart);
    EXPECT_EQ(f.bottomlevel, 0);
    EXPECT_EQ(f.toplevel, 5);
    EXPECT_DOUBLE_EQ(dconvert(f, 5), 40);
}

} // namespace stratscale_test
