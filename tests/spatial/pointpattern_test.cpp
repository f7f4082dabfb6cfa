// Nearest neighbours and quadrat counts. Clark and Evans' statistics were
// computed in numpy from scipy.spatial.cKDTree distances and
// scipy.spatial.ConvexHull areas (the torus by brute force in Python), Donnelly's correction by
// hand; the quadrat tests from scipy.stats.f (two-sided, each tail half a
// step of F beyond the observed: F - n / (S1 (n - 1)) for the upper tail,
// F + n / (S1 (n - 1)) for the lower) and scipy.stats.chi2.ppf.
#include "../numlib/numlibtesthelpers.h"
#include "fortypoints.h"
#include "numlib/random.h"
#include "spatial/neighbours.h"
#include "spatial/quadratcount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>

namespace pointpattern_test {

namespace {

using namespace fortypoints;

NeighbourResult analyse(const TarrayD &x, const TarrayD &y, NeighbourArea area, NeighbourEdge edge)
{
    NeighbourResult r;
    EXPECT_TRUE(neighbouranalysis(x, y, int(x.size()) - 1, area, edge, r));
    return r;
}

Tmyarray onecolumn(std::initializer_list<double> values)
{
    Tmyarray a;
    a.numrows = int(values.size());
    a.numcolumns = 1;
    a.arr = TarrayDD(a.numrows + 1, 2);
    int i = 0;
    for (double v : values)
        a.arr[++i][1] = v;
    return a;
}

} // namespace

TEST(NearestNeighbours, UnitSquareCorners)
{
    const NeighbourResult r = analyse(numtest::vec({0, 1, 0, 1}), numtest::vec({0, 0, 1, 1}), NeighbourArea::Rectangle,
                                      NeighbourEdge::None);
    EXPECT_DOUBLE_EQ(r.A, 1);
    EXPECT_DOUBLE_EQ(r.dmean, 1);
    EXPECT_DOUBLE_EQ(r.delta, 0.25);
    EXPECT_NEAR(r.SE, 0.0653410, 1e-6);
    EXPECT_DOUBLE_EQ(r.R, 4);
    EXPECT_NEAR(r.Z, 11.478, 1e-3);
    EXPECT_TRUE(neighbourtext(r).contains("There is statistically significant overdispersion<br>"));
}

// With the default wrap-around a regular pattern is regular everywhere: a
// 5 x 5 lattice of spacing 1 lies on a 5 x 5 torus, every point 1 from its
// neighbours (A = 25, expected 0.5, R = 2); the four corners of a unit
// square likewise (A = 4, expected 0.5, SE = sqrt(4 (4 - pi) / (16 4 pi)),
// Z = 3.8260): both significant overdispersion, by hand.
TEST(NearestNeighbours, WrapAroundKeepsARegularPatternRegular)
{
    TarrayD x(1), y(1);
    for (int k = 0; k < 25; ++k) {
        x.push_back(k % 5);
        y.push_back(k / 5);
    }
    const NeighbourResult lattice = analyse(x, y, NeighbourArea::ConvexHull, NeighbourEdge::WrapAround);
    EXPECT_DOUBLE_EQ(lattice.A, 25);
    for (int i = 1; i <= 25; ++i)
        EXPECT_DOUBLE_EQ(lattice.nearest.distance[i], 1) << i;
    EXPECT_DOUBLE_EQ(lattice.R, 2);
    EXPECT_TRUE(neighbourtext(lattice).contains("significant overdispersion"));

    const NeighbourResult corners = analyse(numtest::vec({0, 1, 0, 1}), numtest::vec({0, 0, 1, 1}),
                                            NeighbourArea::ConvexHull, NeighbourEdge::WrapAround);
    EXPECT_DOUBLE_EQ(corners.A, 4);
    EXPECT_DOUBLE_EQ(corners.dmean, 1);
    EXPECT_DOUBLE_EQ(corners.R, 2);
    EXPECT_NEAR(corners.Z, 0.5 / std::sqrt(4 * (4 - std::numbers::pi) / (16 * 4 * std::numbers::pi)), 1e-12);
    EXPECT_TRUE(neighbourtext(corners).contains("significant overdispersion"));
}

// Null simulation: 2000 patterns of 50 uniform points in the unit square
// under the defaults (convex hull, wrap-around): complete spatial randomness
// is rejected at p < 0.05 in 3.5 % .. 6.5 % of them (1500 patterns in
// Python with the same torus: 5.1 %).
TEST(NearestNeighbours, DefaultsHoldTheirErrorRate)
{
    setrandomseed(-2);
    constexpr int patterns = 2000, n = 50;
    int rejected = 0;
    TarrayD x(n + 1), y(n + 1);
    for (int k = 0; k < patterns; ++k) {
        for (int i = 1; i <= n; ++i) {
            x[i] = randomuniform();
            y[i] = randomuniform();
        }
        rejected += analyse(x, y, NeighbourArea::ConvexHull, NeighbourEdge::WrapAround).p < 0.05;
    }
    EXPECT_GE(rejected, 0.035 * patterns);
    EXPECT_LE(rejected, 0.065 * patterns);
}

// Donnelly's expectation on the points' bare range or hull rejected random
// patterns far too often (numpy, 2000 patterns of 30 points in the unit
// square: 39.7 % with the hull, 10.7 % with the bare range, 6.0 % with the
// range widened by one spacing, 4.5 % with the true square). 1000 seeded
// patterns here must
// reject within the binomial interval of 5 % (4 standard deviations: 23 to
// 77).
TEST(NearestNeighbours, DonnellyHoldsItsErrorRate)
{
    setrandomseed(104);
    constexpr int patterns = 1000, n = 30;
    TarrayD x(n + 1), y(n + 1);
    for (NeighbourArea area : {NeighbourArea::ConvexHull, NeighbourArea::Rectangle}) {
        int rejected = 0;
        for (int k = 0; k < patterns; ++k) {
            for (int i = 1; i <= n; ++i) {
                x[i] = randomuniform();
                y[i] = randomuniform();
            }
            rejected += analyse(x, y, area, NeighbourEdge::Donnelly).p < 0.05;
        }
        EXPECT_GE(rejected, 23);
        EXPECT_LE(rejected, 77);
    }
}

TEST(NearestNeighbours, AreasOfAGridAndALine)
{
    TarrayD x(1), y(1);
    for (int k = 0; k < 9; ++k) {
        x.push_back(k % 3);
        y.push_back(k / 3);
    }
    EXPECT_DOUBLE_EQ(convexarea(x, y), 4);
    EXPECT_DOUBLE_EQ(analyse(x, y, NeighbourArea::Rectangle, NeighbourEdge::None).A, 4);
    const TarrayD line = numtest::vec({1, 2, 3});
    EXPECT_EQ(convexarea(line, line), 0);
    NeighbourResult r;
    EXPECT_FALSE(neighbouranalysis(line, line, 3, NeighbourArea::ConvexHull, NeighbourEdge::None, r));
}

// The 40-point pattern against cKDTree's distances and the Clark and Evans
// formulas, for each area and edge correction.
struct ClarkEvansCase {
    NeighbourArea area;
    NeighbourEdge edge;
    double A, dmean, R, Z;
};
const ClarkEvansCase clarkevans40[] = {
    {NeighbourArea::Rectangle, NeighbourEdge::None, 8760.8, 7.231851256927998, 0.9773218163181802,
     -0.274388867798046},
    {NeighbourArea::ConvexHull, NeighbourEdge::None, 6924.7, 7.231851256927998, 1.0992816914585846,
     1.2012333657141399},
    // Donnelly's rectangle is the study area (the torus's sides below),
    // whatever the estimate; numpy from his formulas.
    {NeighbourArea::Rectangle, NeighbourEdge::Donnelly, 9221.894736842107, 7.231851256927998, 0.8875556308403124,
     -1.2487213105546235},
    {NeighbourArea::ConvexHull, NeighbourEdge::Donnelly, 9221.894736842107, 7.231851256927998, 0.8875556308403124,
     -1.2487213105546235},
    // The torus of the study area: each side the range plus the spacing
    // range / (distinct values - 1), 40 and 39 distinct values; its area
    // whatever the estimate (brute force over the torus in Python).
    {NeighbourArea::Rectangle, NeighbourEdge::WrapAround, 9221.894736842105, 7.175312708652389, 0.9451282487116056,
     -0.6639066832406172},
    {NeighbourArea::ConvexHull, NeighbourEdge::WrapAround, 9221.894736842105, 7.175312708652389, 0.9451282487116056,
     -0.6639066832406172},
};

TEST(NearestNeighbours, ClarkEvansMatchesScipy)
{
    for (const ClarkEvansCase &c : clarkevans40) {
        const NeighbourResult r = analyse(X40, Y40, c.area, c.edge);
        EXPECT_NEAR(r.A, c.A, 1e-9);
        EXPECT_NEAR(r.dmean, c.dmean, 1e-9);
        EXPECT_NEAR(r.R, c.R, 1e-12);
        EXPECT_NEAR(r.Z, c.Z, 1e-11);
        EXPECT_NEAR(r.p, std::erfc(std::abs(c.Z) / std::sqrt(2.0)), 1e-6);
    }
    EXPECT_TRUE(neighbourtext(analyse(X40, Y40, NeighbourArea::Rectangle, NeighbourEdge::Donnelly))
                    .contains(QString::fromUtf8("with Donnelly's edge correction")));
}

// The 40 points far from 0 or in large and small units: distances and areas
// times the unit (squared), R, Z and the directions as scipy's above, for
// each area and edge correction. An offset of 1e9 keeps 7 digits of the
// points' spread of about 100.
TEST(NearestNeighbours, AnyOffsetAndUnitGiveTheSameStatistics)
{
    struct Case {
        double offset, unit, tolerance;
    };
    const Case cases[] = {{0, 1e9, 1e-12}, {0, 1e-9, 1e-12}, {0, 1e150, 1e-12}, {1e6, 1, 1e-9}, {1e9, 1, 1e-6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.unit << " x");
        TarrayD x(X40), y(Y40);
        for (size_t i = 1; i < x.size(); ++i) {
            x[i] = c.offset + c.unit * x[i];
            y[i] = c.offset + c.unit * y[i];
        }
        for (const ClarkEvansCase &e : clarkevans40) {
            const NeighbourResult r = analyse(x, y, e.area, e.edge);
            EXPECT_NEAR(r.A / (c.unit * c.unit), e.A, c.tolerance * e.A);
            EXPECT_NEAR(r.dmean / c.unit, e.dmean, c.tolerance * e.dmean);
            EXPECT_NEAR(r.R, e.R, c.tolerance);
            EXPECT_NEAR(r.Z, e.Z, 10 * c.tolerance);
            // Each point's neighbour as in the pattern itself (cKDTree's
            // distances above).
            const NeighbourResult plain = analyse(X40, Y40, e.area, e.edge);
            for (int i = 1; i <= 40; ++i) {
                EXPECT_NEAR(r.nearest.distance[i] / c.unit, plain.nearest.distance[i], c.tolerance * 100) << i;
                EXPECT_NEAR(r.nearest.direction[i], plain.nearest.direction[i], 1e-4) << i;
            }
        }
    }
    // Points on one line in decimals leave a hull of rounding: no area, also
    // beside 5e5 and 5e6 (metres to the decimetre) and for thirds beside 1e6
    // that the doubles hold to 1E-10.
    const TarrayD line = numtest::vec({0.1, 0.2, 0.3, 0.7}), doubled = numtest::vec({0.3, 0.6, 0.9, 2.1});
    const TarrayD east = numtest::vec({500000.1, 500000.2, 500000.3, 500000.7}),
                  north = numtest::vec({5000000.3, 5000000.6, 5000000.9, 5000002.1}),
                  thirds = numtest::vec({1e6 + 1.0 / 3, 1e6 + 2.0 / 3, 1e6 + 1, 1e6 + 7.0 / 3});
    for (const auto &[px, py] : {std::pair{line, doubled}, {east, north}, {thirds, north}}) {
        EXPECT_EQ(convexarea(px, py), 0) << px[1];
        NeighbourResult r;
        EXPECT_FALSE(neighbouranalysis(px, py, 4, NeighbourArea::ConvexHull, NeighbourEdge::None, r));
    }
}

// Directions from the neighbour to the point, folded into 0 .. 180; on the
// torus x = 0 and x = 10 (three distinct x, spacing 5) lie one spacing
// apart; among equal distances the first row wins.
TEST(NearestNeighbours, DirectionsWrapAndTies)
{
    // Point 1 with its neighbour above (2), the neighbour of 3 to its left...
    NearestNeighbours nn = nearestneighbours(numtest::vec({0, 0, 10, 11, 30}), numtest::vec({0, 1, 50, 50, 20}), 5,
                                             false);
    EXPECT_DOUBLE_EQ(nn.direction[1], 90);
    EXPECT_DOUBLE_EQ(nn.direction[3], 180); // neighbour 4 to the right
    EXPECT_DOUBLE_EQ(nn.direction[4], 0);   // neighbour 3 to the left
    nn = nearestneighbours(numtest::vec({0, 10, 5, 5}), numtest::vec({3, 3, 0, 10}), 4, true);
    EXPECT_DOUBLE_EQ(nn.distance[1], 5);
    EXPECT_DOUBLE_EQ(nn.distance[2], 5);
    EXPECT_DOUBLE_EQ(nn.direction[1], 180); // the raw difference, never wrapped
    // Point 5 lies 1 from points 2 and 4 (and 3 further): row 2 counts.
    nn = nearestneighbours(numtest::vec({9, 4, 7, 6, 5}), numtest::vec({9, 1, 9, 1, 1}), 5, false);
    EXPECT_DOUBLE_EQ(nn.distance[5], 1);
    EXPECT_DOUBLE_EQ(nn.direction[5], 0);
}

// The bucket grid against every pair, on a clumped pattern with repeated
// points and equal distances, on the plane and on the torus.
TEST(NearestNeighbours, BucketGridFindsWhatEveryPairFinds)
{
    std::mt19937 engine(57);
    std::uniform_real_distribution<double> uniform(0, 1);
    const int n = 1500;
    TarrayD x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) {
        const bool clump = i % 3 == 0;
        x[i] = std::round((clump ? 10 + uniform(engine) : 100 * uniform(engine)) * 4) / 4;
        y[i] = std::round((clump ? 80 + 2 * uniform(engine) : 100 * uniform(engine)) * 4) / 4;
    }
    x[1] = y[1] = 0;
    x[2] = y[2] = 100;
    // The torus: the range and one spacing, range / (distinct values - 1).
    const auto side = [&](const TarrayD &v) {
        return 100 + 100 / double(std::set<double>(v.begin() + 1, v.end()).size() - 1);
    };
    const double W = side(x), H = side(y);
    for (bool wrap : {false, true}) {
        const NearestNeighbours nn = nearestneighbours(x, y, n, wrap);
        for (int i = 1; i <= n; ++i) {
            double best = 1e10;
            int first = 0;
            for (int j = 1; j <= n; ++j) {
                if (j == i)
                    continue;
                double dx = std::abs(x[i] - x[j]), dy = std::abs(y[i] - y[j]);
                if (wrap) {
                    dx = std::min(dx, W - dx);
                    dy = std::min(dy, H - dy);
                }
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < best) {
                    best = d;
                    first = j;
                }
            }
            double direction = std::atan2(y[i] - y[first], x[i] - x[first]) * 180 / std::numbers::pi;
            if (direction < 0)
                direction += 180;
            ASSERT_EQ(nn.distance[i], best) << i << (wrap ? " wrap" : "");
            ASSERT_EQ(nn.direction[i], direction) << i << (wrap ? " wrap" : "");
        }
    }
}

TEST(QuadratCounts, IndicesAndTestsMatchScipy)
{
    struct Case {
        std::initializer_list<double> counts;
        double Id, F, p, Mu, Mc, Ip;
    };
    // Ip by hand from the case that holds; equal counts give F = 0, whose p
    // is the lower tail up to half a step (it was 0).
    const Case cases[] = {
        {{5, 5, 5, 5}, 0.8421052631578947, 0, 0.04482166277385475, 0.8534629096117841, 1.3341265054997973,
         -0.5 + 0.5 * (0.8421052631578947 - 0.8534629096117841) / 0.8534629096117841},
        {{20, 0, 0}, 3, 20, 4.461040608573555e-09, 0.8974018745246621, 1.283039942538309, 1},
        {{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4}, 1.0996563573883162, 1.5035268583830714,
         0.15351050759956464, 0.8948595466873748, 1.144295071476351,
         0.5 * (1.0996563573883162 - 1) / (1.144295071476351 - 1)},
        {{2, 3, 1, 2, 4, 2, 3, 1, 2, 3}, 0.7509881422924901, 0.3913043478260868, 0.17150627214375422,
         0.7136540681809254, 1.4555803544837105, -0.5 * (0.7509881422924901 - 1) / (0.7136540681809254 - 1)},
    };
    for (const Case &c : cases) {
        const TarrayD counts = numtest::vec(c.counts);
        RuntimeRandom generator;
        generator.seed(57);
        const QuadratCounts q = quadratcounts(counts, int(c.counts.size()), generator);
        EXPECT_NEAR(q.Id, c.Id, 1e-12);
        EXPECT_NEAR(q.F, c.F, 1e-12);
        EXPECT_NEAR(q.p, c.p, 1e-6 * c.p + 1e-12);
        EXPECT_NEAR(q.Mu, c.Mu, 1e-9);
        EXPECT_NEAR(q.Mc, c.Mc, 1e-9);
        EXPECT_NEAR(q.Ip, c.Ip, 1e-9);
        EXPECT_GE(q.ppermut, 1e-4);
        EXPECT_LE(q.ppermut, 1);
        generator.seed(57);
        EXPECT_EQ(quadratcounts(counts, int(c.counts.size()), generator).ppermut, q.ppermut);
    }
}

// Exact enumeration: every way of dropping S1 individuals into n quadrats
// with its multinomial probability. The F test's p of the counts keeps its
// level (taken at F itself, the tail left out the observed counts: 12 in 3
// were rejected at 1 % in 6.7 % of drops and at 5 % in 8.2 %, 8 in 4 in 4.0
// and 5.5 %, 20 in 4 at 1 % in 1.6 %; counts as even as can be had p = 0).
TEST(QuadratCounts, RandomPHoldsItsLevelOverEveryDrop)
{
    for (const std::pair<int, int> &drops : {std::pair{12, 3}, std::pair{8, 4}, std::pair{20, 4}}) {
        const int S1 = drops.first, n = drops.second;
        double size1 = 0, size5 = 0;
        std::vector<int> c(size_t(n), 0);
        const std::function<void(int, int)> drop = [&](int quadrat, int left) {
            if (quadrat == n - 1) {
                c[size_t(quadrat)] = left;
                double S2 = 0, lnp = std::lgamma(S1 + 1.0) - S1 * std::log(double(n));
                for (int x : c) {
                    S2 += double(x) * x;
                    lnp -= std::lgamma(x + 1.0);
                }
                const double F = (n * S2 / S1 - S1) / (n - 1);
                const double p = quadratrandomp(n, S1, F);
                size1 += p <= 0.01 ? std::exp(lnp) : 0;
                size5 += p <= 0.05 ? std::exp(lnp) : 0;
                return;
            }
            for (int k = 0; k <= left; ++k) {
                c[size_t(quadrat)] = k;
                drop(quadrat + 1, left - k);
            }
        };
        drop(0, S1);
        EXPECT_LE(size1, 0.01) << S1 << " in " << n;
        EXPECT_LE(size5, 0.05) << S1 << " in " << n;
    }
}

// Individuals all in one quadrat are as far from random as rounds can be;
// counts near Poisson are not.
TEST(QuadratCounts, PermutationPFollowsTheDispersion)
{
    RuntimeRandom generator;
    generator.seed(3);
    EXPECT_LT(quadratcounts(numtest::vec({40, 0, 0, 0, 0}), 5, generator).ppermut, 0.001);
    EXPECT_GT(quadratcounts(numtest::vec({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4}), 20, generator)
                  .ppermut,
              0.05);
}

// Regression check against the program's own earlier output (not an
// independent figure): the permutation rounds draw the run-time generator's
// values in the same order however they are computed, so a fixed seed gives
// the same p and leaves the generator in the same state (0.1055 since rounds
// that give the observed index count, 0.0987 before).
TEST(QuadratCounts, RoundsDrawTheGeneratorInOrder)
{
    const TarrayD counts = numtest::vec({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4});
    RuntimeRandom generator;
    generator.seed(2024);
    const QuadratCounts q = quadratcounts(counts, 20, generator);
    EXPECT_EQ(q.ppermut, 1055.0 / 10000) << q.ppermut;
    EXPECT_EQ(generator.state(), 60149003u) << generator.state();
}

// Counts near a million in 10 quadrats: the rounds drop 10^7 individuals
// each (the sweep's counts near 1e6 ran for minutes). Id - 1 = (X^2 - 9) /
// (S1 - 1) with Pearson's X^2 of the counts against their mean, and with a
// million expected a quadrat X^2 of the rounds is chi-squared with 9 df, so
// p (permut) is P(|chi2_9 - 9| > |X^2 - 9|) (scipy.stats.chi2), to within
// 4.5 binomial standard errors of 9999 rounds: spread counts (both tails of
// X^2 beyond the observed) and counts more even than chance (X^2 0.6).
TEST(QuadratCounts, MillionsOfIndividualsGiveTheChiSquaredP)
{
    const struct {
        std::initializer_list<double> offsets;
        double p;
    } cases[] = {
        {{2000, -2000, 2000, -2000, 1000, -1000, 1300, -1300, 0, 0}, 0.01106594706251439},  // X^2 21.38
        {{1000, -1000, 1500, -1500, 800, -800, 600, -600, 2000, -2000}, 0.05999969946743657}, // X^2 16.5
        {{300, -300, 200, -200, 100, -100, 400, -400, 0, 0}, 0.04287466282923261},           // X^2 0.6
    };
    RuntimeRandom generator;
    generator.seed(11);
    for (const auto &c : cases) {
        TarrayD counts = numtest::vec(c.offsets);
        for (size_t i = 1; i < counts.size(); ++i)
            counts[i] += 1e6;
        const QuadratCounts q = quadratcounts(counts, 10, generator);
        EXPECT_NEAR(q.ppermut, c.p, 4.5 * std::sqrt(c.p * (1 - c.p) / 9999) + 1e-4) << c.p;
    }
}

// Two individuals in ten quadrats: by hand they share a quadrat (Id = 10,
// as observed) with probability 1/10, else Id = 0, so one round in ten
// reaches the observed index exactly; counting only rounds strictly beyond
// it gave p 0.0001. Within 4.5 binomial standard errors of 9999 rounds.
TEST(QuadratCounts, RoundsThatTieTheObservedIndexCount)
{
    RuntimeRandom generator;
    generator.seed(5);
    const QuadratCounts q = quadratcounts(numtest::vec({2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 10, generator);
    EXPECT_EQ(q.Id, 10);
    EXPECT_NEAR(q.ppermut, 0.1, 4.5 * std::sqrt(0.1 * 0.9 / 9999));
}

// Null simulation: 200 series of ten Poisson(1) counts (std::mt19937; sums
// below 2 are refused and drawn again). With the rounds counted at or
// beyond the observed index, the exact test (every count pattern given the
// sum, enumerated in Python) rejects at 5, 10 and 20 % in 3.44, 7.37 and
// 13.10 % of such series, so the rounds' p in 1 .. 14, 6 .. 25 and 15 .. 39
// of 200 (R: qbinom(c(0.005, 0.995), 200, p)). Counting only rounds strictly
// beyond rejected 7.41, 18.66 and 31.24 % (enumeration; 7.0 % at 5 % in R's
// simulation): 24 .. 52 and 46 .. 80 of 200 at 10 and 20 %.
TEST(QuadratCounts, PoissonCountsHoldTheLevel)
{
    RuntimeRandom generator;
    generator.seed(17);
    std::mt19937 engine(23);
    std::poisson_distribution<int> poisson(1.0);
    const struct {
        double level;
        int low, high;
    } levels[] = {{0.05, 1, 14}, {0.1, 6, 25}, {0.2, 15, 39}};
    int rejected[3] = {0, 0, 0};
    for (int series = 0; series < 200; ++series) {
        TarrayD counts(11, 0.0);
        double sum = 0;
        while (sum < 2) {
            sum = 0;
            for (int i = 1; i <= 10; ++i)
                sum += counts[size_t(i)] = poisson(engine);
        }
        const double p = quadratcounts(counts, 10, generator).ppermut;
        for (int l = 0; l < 3; ++l)
            rejected[l] += p <= levels[l].level;
    }
    for (int l = 0; l < 3; ++l) {
        EXPECT_GE(rejected[l], levels[l].low) << levels[l].level;
        EXPECT_LE(rejected[l], levels[l].high) << levels[l].level;
    }
}

TEST(QuadratCounts, RefusalsAndMissingCells)
{
    EXPECT_EQ(quadratcounttext(onecolumn({1, 2})).error, "At least 3 values required");
    EXPECT_EQ(quadratcounttext(onecolumn({1, missingcode, 0})).error, "At least 3 values required");
    EXPECT_EQ(quadratcounttext(onecolumn({1, 0, 0})).error, "At least 2 individuals required");
    EXPECT_EQ(quadratcounttext(onecolumn({4, -1, 3})).error, "Negative counts are not allowed (-1 in row 2, column 1)");
    // The tester's fractions gave Morisita -1.19 with p (permut) 0.013 from rounds that dropped none of them.
    EXPECT_EQ(quadratcounttext(onecolumn({0.3, 0.7, 0.2, 0.5, 0.4, 0.9, 0.1, 0.6})).error, "Counts must be whole numbers");
    EXPECT_EQ(quadratcounttext(onecolumn({4, 2.5, 3})).error, "Counts must be whole numbers");
    EXPECT_EQ(quadratcounttext(onecolumn({1.7e308, 5, 3})).error,
              "Counts too large: the quadrats may hold at most 9007199254740992 individuals");
    Tmyarray two = onecolumn({1, 2, 3});
    two.numcolumns = 2;
    EXPECT_EQ(quadratcounttext(two).error, "One column must be selected");
    const TableText t = quadratcounttext(onecolumn({20, missingcode, 0, 0}));
    EXPECT_TRUE(t.error.isEmpty());
    EXPECT_TRUE(t.markup.startsWith("<b>Morisita index:</b><ind x=\"150\">3<br><b><i>F</i>:</b><ind x=\"150\">20<br>"))
        << t.markup.toStdString();
}

} // namespace pointpattern_test
