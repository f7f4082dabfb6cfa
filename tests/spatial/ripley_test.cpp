// Ripley's K with the isotropic edge correction. The expected K values were
// computed in numpy with each pair's weight from the exact arc of its circle
// inside the rectangle (the crossing angles of the four sides sorted and
// each arc's midpoint tested), at distances at least 0.1 from every pair
// distance.
#include "../numlib/numlibtesthelpers.h"
#include "fortypoints.h"
#include "numlib/random.h"
#include "spatial/ripley.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ripley_test {

namespace {

using namespace fortypoints;

} // namespace

TEST(RipleyK, MatchesExactArcWeights)
{
    const PatternRectangle r = patternrectangle(X40, Y40, 40);
    EXPECT_NEAR(r.A, 8778.330360799999, 1e-8);
    const RipleyResult k = observedripley(X40, Y40, 40, r.A, r, 100);
    EXPECT_NEAR(k.dist[100], 46.6466, 1e-12);
    const std::pair<int, double> expected[] = {
        {10, 95.90814711631829}, {37, 806.6391335146449}, {64, 2757.4326370342774}, {100, 6086.149374943513}};
    for (const auto &[at, K] : expected)
        EXPECT_NEAR(k.kd[at], K, 1e-9 * K) << at;
    // A typed area twice as large doubles K.
    const RipleyResult twice = observedripley(X40, Y40, 40, 2 * r.A, r, 100);
    EXPECT_NEAR(twice.kd[64], 2 * 2757.4326370342774, 1e-8);
}

TEST(RipleyK, RectangleDistancesAndWeights)
{
    // x and y from 0 to 10: the rectangle is 10.01 wide, the last distance 5.005.
    const PatternRectangle r = patternrectangle(numtest::vec({0, 10, 3}), numtest::vec({10, 0, 4}), 3);
    EXPECT_NEAR(r.A, 100.2001, 1e-9);
    EXPECT_NEAR(ripleydistances(r, 100)[100], 5.005, 1e-12);
    const double cx = (r.minx + r.maxx) / 2;
    // A circle wholly inside weighs 1; one crossing a side 2 arccos(s / d) of
    // its angle outside; one reaching a corner, the exact arc weight.
    EXPECT_EQ(ripleyweight(cx, 5, 2, r), 1);
    EXPECT_NEAR(ripleyweight(r.minx + 1, 5, 2, r), 2 * std::numbers::pi / (2 * std::numbers::pi - 2 * std::acos(0.5)),
                1e-12);
    EXPECT_NEAR(ripleyweight(r.minx + 1, r.miny + 2, 3, r), 2.37966912973308, 1e-12);
}

// Circles of a narrow rectangle that pass both its left and right sides:
// each side cuts 2 arccos(s / d) from the circle (closed form).
TEST(RipleyK, CirclesPastBothOppositeSides)
{
    const PatternRectangle narrow{0, 2, 0, 100, 2, 100, 200};
    const double bothsides = 2 * std::numbers::pi / (2 * std::numbers::pi - 4 * std::acos(1 / 1.5));
    EXPECT_NEAR(ripleyweight(1, 50, 1.5, narrow), bothsides, 1e-12);
    // Two points 1.5 apart on the middle line, the last distance 2 beyond half the width.
    const double pair[] = {1, 50, 1, 51.5};
    TarrayD kd(3);
    ripleyk(pair, 2, 4, narrow, numtest::vec({1, 2}), kd.data());
    EXPECT_EQ(kd[1], 0);
    EXPECT_NEAR(kd[2], 2 * bothsides, 1e-12); // scale 2 * 2 / 4 = 1
}

// Coincident points count at every distance; a pair exactly at a distance
// counts from the next one on.
TEST(RipleyK, CoincidentPointsAndTheStrictRule)
{
    const PatternRectangle r{0, 10, 0, 10, 10, 10, 100};
    const TarrayD dist = numtest::vec({1, 2, 3});
    const double twoatone[] = {5, 5, 5, 5, 6, 5};
    TarrayD kd(4);
    ripleyk(twoatone, 3, 9, r, dist, kd.data());
    // Scale 3 * 3 / 9 = 1: the coincident pair twice, the pairs at 1 from 2 on.
    EXPECT_EQ(kd, numtest::vec({2, 6, 6}));
}

TEST(RipleyK, SimulationEqualsASequentialRun)
{
    const PatternRectangle r = patternrectangle(X40, Y40, 40);
    RipleyResult parallel = observedripley(X40, Y40, 40, r.A, r, 20);
    setrandomseed(-2);
    ASSERT_TRUE(simulateripley(parallel, 40, r));
    setrandomseed(-2);
    std::vector<std::vector<double>> byclass(21);
    for (int s = 0; s < RipleyPatterns; ++s) {
        std::vector<double> xy(80);
        for (int j = 0; j < 40; ++j) {
            xy[2 * j] = r.minx + randomuniform() * (r.maxx - r.minx);
            xy[2 * j + 1] = r.miny + randomuniform() * (r.maxy - r.miny);
        }
        TarrayD kd(21);
        ripleyk(xy.data(), 40, r.A, r, parallel.dist, kd.data());
        for (int k = 1; k <= 20; ++k)
            byclass[k].push_back(kd[k]);
    }
    for (int k = 1; k <= 20; ++k) {
        std::sort(byclass[k].begin(), byclass[k].end());
        EXPECT_EQ(parallel.kdlo[k], byclass[k][9]) << k;
        EXPECT_EQ(parallel.kdhi[k], byclass[k][389]) << k;
    }
    EXPECT_LT(parallel.kdlo[20], parallel.kd[20]);
    EXPECT_GT(parallel.kdhi[20], parallel.kd[20]);
}

} // namespace ripley_test
