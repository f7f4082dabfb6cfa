// The length classes of correlation length and the minimal spanning tree
// with their random-pattern envelopes. The 40-point pattern's tree edges
// come from scipy.sparse.csgraph.minimum_spanning_tree and its pair
// distances from scipy.spatial.distance.pdist, binned in numpy by
// floor(bins * e / width + 1).
#include "../numlib/numlibtesthelpers.h"
#include "fortypoints.h"
#include "graph/graphmst.h"
#include "numlib/random.h"
#include "spatial/csrcurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace csrcurves_test {

namespace {

using namespace fortypoints;

TarrayD counts(std::initializer_list<double> c)
{
    TarrayD v{0};
    v.insert(v.end(), c);
    return v;
}

} // namespace

TEST(CsrCurves, RectangleIsTheBoxEnlargedByOnePerMille)
{
    // Coordinates beyond 2147483647 would defeat a search started there.
    const PatternRectangle r = patternrectangle(numtest::vec({3e9, 3e9 + 10, 3e9 + 4}), numtest::vec({1, 5, 3}), 3);
    EXPECT_DOUBLE_EQ(r.rangex, 10);
    EXPECT_DOUBLE_EQ(r.rangey, 4);
    EXPECT_NEAR(r.maxx - r.minx, 10.01, 1e-6); // 3e9 holds about 7 decimals
    EXPECT_NEAR(r.miny, 3 - 2.002, 1e-12);
    EXPECT_NEAR(r.A, 10.01 * 4.004, 1e-6);
}

TEST(CsrCurves, SpanningTreeClassesMatchScipy)
{
    const CsrCurves c = observedcurves(CsrCurveKind::SpanningTree, X40, Y40, 40, patternrectangle(X40, Y40, 40), 10);
    EXPECT_NEAR(c.observedmean, 10.072871102949719, 1e-12);
    EXPECT_EQ(c.observed, counts({0, 7, 2, 5, 3, 3, 4, 1, 3, 4}));
    EXPECT_NEAR(c.dist[1], 0.8273224885133971, 1e-12);
    EXPECT_NEAR(c.dist[10], 15.719127281754544, 1e-12);
}

TEST(CsrCurves, PairDistanceClassesMatchPdist)
{
    const CsrCurves c = observedcurves(CsrCurveKind::PairDistances, X40, Y40, 40, patternrectangle(X40, Y40, 40), 20);
    EXPECT_NEAR(c.observedmean, 50.35526158763661, 1e-11);
    EXPECT_EQ(c.observed, counts({7, 10, 12, 17, 16, 18, 34, 31, 36, 24, 33, 32, 35, 27, 43, 40, 48, 41, 40, 23}));
}

// A shuffled 6 x 6 grid: every tree edge has length 1 however the many
// equal distances are ordered, as scipy's tree has.
TEST(CsrCurves, SpanningTreeOfShuffledGridHasUnitEdges)
{
    std::vector<int> order(36);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(57));
    std::vector<double> xy;
    for (int k : order) {
        xy.push_back(k % 6);
        xy.push_back(k / 6);
    }
    std::vector<double> c(11);
    // Width 8 of the tree's base: an edge of 1 falls in class trunc(10/8 + 1) = 2.
    EXPECT_DOUBLE_EQ(csrclasses(CsrCurveKind::SpanningTree, xy.data(), 36, 64 / std::sqrt(2.0), 64 / std::sqrt(2.0),
                                10, c.data()),
                     1);
    EXPECT_EQ(c[2], 35);
}

// The class rule trunc(bins * e / width + 1), lengths of width or more in no
// class; two points give one length, the full diagonal.
TEST(CsrCurves, ClassRuleAndTwoPoints)
{
    struct Case {
        CsrCurveKind kind;
        int bins;
        double fraction; // the length as a fraction of the class base
        int expected;    // its class, 0 for none
    };
    const Case cases[] = {{CsrCurveKind::SpanningTree, 10, 0.55, 6},  {CsrCurveKind::PairDistances, 100, 0.505, 51},
                          {CsrCurveKind::PairDistances, 100, 0, 1},    {CsrCurveKind::PairDistances, 100, 1, 0},
                          {CsrCurveKind::SpanningTree, 10, 8, 0}};
    for (const Case &k : cases) {
        const double base = csrclassbase(k.kind, 30, 40);
        const double xy[] = {0, 0, k.fraction * base, 0};
        std::vector<double> c(k.bins + 1, 7.0);
        EXPECT_DOUBLE_EQ(csrclasses(k.kind, xy, 2, 30, 40, k.bins, c.data()), k.fraction * base);
        for (int j = 1; j <= k.bins; ++j)
            EXPECT_EQ(c[j], j == k.expected ? 1 : 0) << k.fraction << " class " << j;
    }
    EXPECT_DOUBLE_EQ(csrclassbase(CsrCurveKind::PairDistances, 30, 40), 25);
    EXPECT_DOUBLE_EQ(csrclassbase(CsrCurveKind::SpanningTree, 30, 40), 6.25);
}

TEST(CsrCurves, PointsOnASlopingLineGiveEqualEdges)
{
    std::vector<double> xy;
    for (int k = 0; k < 12; ++k) {
        xy.push_back(1 + 3 * k);
        xy.push_back(2 + 4 * k);
    }
    std::vector<double> c(11);
    EXPECT_NEAR(csrclasses(CsrCurveKind::SpanningTree, xy.data(), 12, 33, 44, 10, c.data()), 5, 1e-12);
    // 55 / 8 per base, so 5 falls in class trunc(10 * 5 / 6.875 + 1) = 8.
    EXPECT_EQ(c[8], 11);
}

// The block-parallel simulation equals drawing and evaluating the patterns
// one by one from the same seed.
TEST(CsrCurves, SimulationEqualsASequentialRun)
{
    for (CsrCurveKind kind : {CsrCurveKind::SpanningTree, CsrCurveKind::PairDistances}) {
        const PatternRectangle r = patternrectangle(X40, Y40, 40);
        CsrCurves parallel = observedcurves(kind, X40, Y40, 40, r, 10);
        setrandomseed(-2);
        int reported = 0;
        ASSERT_TRUE(simulatecurves(kind, parallel, 40, r, [&](int done) {
            reported = done;
            return true;
        }));
        EXPECT_EQ(reported, CsrPatterns);

        setrandomseed(-2);
        std::vector<double> means;
        std::vector<TarrayD> classes(11);
        for (int s = 0; s < CsrPatterns; ++s) {
            std::vector<double> xy(80);
            for (int j = 0; j < 40; ++j) {
                xy[2 * j] = r.minx + randomuniform() * (r.maxx - r.minx);
                xy[2 * j + 1] = r.miny + randomuniform() * (r.maxy - r.miny);
            }
            std::vector<double> c(11);
            means.push_back(csrclasses(kind, xy.data(), 40, r.rangex, r.rangey, 10, c.data()));
            for (int k = 1; k <= 10; ++k)
                classes[k].push_back(c[k]);
        }
        const double csr = std::accumulate(means.begin(), means.end(), 0.0) / CsrPatterns;
        EXPECT_NEAR(parallel.csrmean, csr, 1e-12 * csr);
        int far = 0;
        for (double m : means)
            far += std::abs(m - csr) >= std::abs(parallel.observedmean - csr) ? 1 : 0;
        EXPECT_DOUBLE_EQ(parallel.p, (far + 1) / 1000.0);
        EXPECT_GE(parallel.p, 0.001);
        EXPECT_LE(parallel.p, 1);
        for (int k = 1; k <= 10; ++k) {
            std::sort(classes[k].begin(), classes[k].end());
            EXPECT_EQ(parallel.lo[k], classes[k][24]);
            EXPECT_EQ(parallel.hi[k], classes[k][973]);
            EXPECT_NEAR(parallel.mean[k], std::accumulate(classes[k].begin(), classes[k].end(), 0.0) / CsrPatterns,
                        1e-9);
        }
    }
}

TEST(CsrCurves, StoppedSimulationLeavesCurves)
{
    const PatternRectangle r = patternrectangle(X40, Y40, 40);
    CsrCurves c = observedcurves(CsrCurveKind::SpanningTree, X40, Y40, 40, r, 10);
    EXPECT_FALSE(simulatecurves(CsrCurveKind::SpanningTree, c, 40, r, [](int) { return false; }));
    EXPECT_EQ(c.csrmean, 0);
    EXPECT_EQ(c.hi, TarrayD(11, 0.0));
}

} // namespace csrcurves_test
