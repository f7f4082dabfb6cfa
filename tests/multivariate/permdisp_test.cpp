// The test for equal dispersions: distances to centroid and F against
// vegan's betadisper(d, g, type = "centroid") with anova(); both eigen
// routes; a non-Euclidean measure; the pairs without an F.
#include "../numlib/tiedtenths.h"
#include "alikerows.h"
#include "farlevels.h"
#include "grouptable.h"
#include "multivariate/permdisp.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace permdisp_test {

namespace permdisptest {

PermdispInput dispinput(const std::vector<std::vector<double>> &rows, std::vector<int> groups, int permutations = 0,
                        simindex index = simindex::euclidean)
{
    PermdispInput in;
    in.d = distancerows(rows, index);
    in.ng = *std::max_element(groups.begin(), groups.end());
    in.groups = std::move(groups);
    in.permutations = permutations;
    return in;
}

const std::vector<std::vector<double>> twelvepoints = {{1.2, 2.0}, {2.3, 3.1}, {0.8, 1.9}, {1.9, 2.7},
                                                       {4.0, 4.4}, {6.1, 5.0}, {5.2, 6.9}, {3.7, 5.5},
                                                       {2.2, 5.1}, {5.3, 6.2}, {8.1, 1.4}, {4.4, 9.0}};
const std::vector<int> twelvegroups = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};

} // namespace permdisptest

using namespace permdisptest;

// betadisper(dist(x), g, type = "centroid")$distances and anova(): SS 12.0518
// and 9.77309 on 2 and 9 df, F 5.54924; each pair's F from betadisper on the
// pair's rows. With P = 0 every p is 1.
TEST(Permdisp, AgreesWithBetadisper)
{
    const Permdisp r = permdisp(dispinput(twelvepoints, twelvegroups));
    ASSERT_EQ(r.outcome, PermdispOutcome::done);
    const double z[12] = {0.550567888638631, 1.009021803530527, 0.915491671180027, 0.445112345369122,
                          1.290348790056394, 1.423024947075769, 1.518222645068897, 1.051189802081431,
                          2.818798502908641, 0.831038506929733, 5.080415829437579, 3.624999999999995};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(r.z[i], z[i], 1e-8) << i;
    EXPECT_NEAR(r.anova.ssb, 12.05183071572549, 1e-7);
    EXPECT_NEAR(r.anova.ssw, 9.77309152806979, 1e-7);
    EXPECT_EQ(r.anova.dfb, 2);
    EXPECT_EQ(r.anova.dfw, 9);
    EXPECT_NEAR(r.F, 5.54924079703937, 1e-7);
    EXPECT_EQ(r.p, 1.0);
    EXPECT_NEAR(r.pairs.tests.stat[2][1], 12.0070725122088, 1e-7);
    EXPECT_NEAR(r.pairs.tests.stat[3][1], 6.91864420900726, 1e-7);
    EXPECT_NEAR(r.pairs.tests.stat[3][2], 3.92929449775717, 1e-7);
    EXPECT_EQ(r.pairs.tests.bonfp[3][2], 1.0);

    // The same points in other units or with an offset: the distances to
    // centroid times the unit and the same F, a ratio of sums of squares
    // (vegan 2.6-4's betadisper(dist(x * u), g) gives them at u = 1e9 and
    // 1e21; below 1e-8 it stops with an error of its own).
    const struct {
        double unit, offset, tolerance;
    } units[] = {{1e-9, 0, 1e-8}, {1e-12, 0, 1e-8}, {1e-16, 0, 1e-8}, {1e9, 0, 1e-8}, {1e21, 0, 1e-8}, {1, 1e9, 1e-5}};
    for (const auto &u : units) {
        SCOPED_TRACE(testing::Message() << "unit " << u.unit << " offset " << u.offset);
        std::vector<std::vector<double>> rows = twelvepoints;
        for (auto &row : rows)
            for (double &v : row)
                v = v * u.unit + u.offset;
        const Permdisp s = permdisp(dispinput(rows, twelvegroups));
        ASSERT_EQ(s.outcome, PermdispOutcome::done);
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(s.z[i] / u.unit, z[i], u.tolerance) << i;
        EXPECT_NEAR(s.F, 5.54924079703937, 10 * u.tolerance);
    }
}

// Above 500 rows the decomposition is Householder and QL: with Euclidean
// distance and all axes the distances to centroid are the plain distances
// of the rows to their group means, on either route.
// One variable in tenths, two groups of four, as they are, beside 1e9 and 3e9 and
// in a unit of 1e-9: the distances to the centroids are 0.15, 0.05, 0.05,
// 0.15 and 0.3, 0.1, 0.1, 0.3, and the exact p is that of an enumeration of
// the 70 labellings of them over exact fractions (Python itertools), 20/70,
// 10 of them ties with the observed F; the p of 9999 permutations lies
// within four standard errors of it, for the test and for its one pair.
// Beside 1e9 and 3e9 the ties came out apart and fell out of the count.
TEST(Permdisp, TiesCountAtAnOffsetAndInAnyUnit)
{
    const double x[] = {0.1, 0.2, 0.3, 0.4, 0.1, 0.3, 0.5, 0.7};
    const double exact = 20.0 / 70, band = tiedtenths::montecarloband(exact, 9999);
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        std::vector<std::vector<double>> rows;
        for (double v : x)
            rows.push_back({c(v)});
        setrandomseed(-2);
        const Permdisp r = permdisp(dispinput(rows, {1, 1, 1, 1, 2, 2, 2, 2}, 9999));
        ASSERT_EQ(r.outcome, PermdispOutcome::done);
        EXPECT_NEAR(r.p, exact, band);
        EXPECT_NEAR(r.pairs.tests.p[2][1], exact, band);
    }
}

TEST(Permdisp, BothEigenRoutesGiveTheEuclideanDistances)
{
    for (int n : {60, 522}) {
        std::mt19937 gen(n);
        std::normal_distribution<double> noise(0, 1);
        std::vector<std::vector<double>> rows(n, std::vector<double>(3));
        std::vector<int> groups(n);
        for (int i = 0; i < n; ++i) {
            groups[i] = i % 3 + 1;
            for (double &v : rows[i])
                v = noise(gen) * groups[i];
        }
        const Permdisp r = permdisp(dispinput(rows, groups));
        ASSERT_EQ(r.outcome, PermdispOutcome::done);
        std::vector<double> mean(12, 0.0);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                mean[groups[i] * 3 + k] += rows[i][k] / (n / 3);
        for (int i = 0; i < n; i += 7) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += std::pow(rows[i][k] - mean[groups[i] * 3 + k], 2);
            EXPECT_NEAR(r.z[i], std::sqrt(s), 1e-7) << n << " row " << i;
        }
    }
}

// Bray-Curtis is not Euclidean: negative eigenvalues add nothing and the
// test runs to the end with finite values. Identical rows end at "Zero
// within-group variance, test failed".
TEST(Permdisp, NonEuclideanAndIdenticalRows)
{
    setrandomseed(-2);
    std::vector<std::vector<double>> counts;
    for (const auto &p : twelvepoints)
        counts.push_back({p[0], p[1], p[0] * p[1], 10 - p[1]});
    const Permdisp b = permdisp(dispinput(counts, twelvegroups, 99, simindex::braycurtis));
    ASSERT_EQ(b.outcome, PermdispOutcome::done);
    for (double v : b.z)
        EXPECT_TRUE(std::isfinite(v) && v > 0);
    EXPECT_TRUE(std::isfinite(b.F));
    EXPECT_GT(b.p, 0.0);
    EXPECT_LE(b.p, 1.0);

    const std::vector<std::vector<double>> same(8, {1.0, 2.0});
    EXPECT_EQ(permdisp(dispinput(same, {1, 1, 1, 1, 2, 2, 2, 2})).outcome, PermdispOutcome::zerovariance);
}

// A pair of two one-row groups (s - 2 = 0): F "NA" and no p. A pair whose
// distances to centroid are all equal: 0 / 0, F and p "NA", outside the
// Bonferroni family.
TEST(Permdisp, PairsWithoutAnF)
{
    setrandomseed(-2);
    const std::vector<std::vector<double>> rows = {{0, 0}, {2, 0}, {0, 1}, {0, 3}, {5, 5}, {9, 1}, {7, 7}, {3, 8}};
    const Permdisp r = permdisp(dispinput(rows, {1, 1, 2, 2, 3, 3, 3, 4}, 49));
    ASSERT_EQ(r.outcome, PermdispOutcome::done);
    // groups 1 and 2: every z is 1
    EXPECT_TRUE(std::isnan(r.pairs.tests.stat[2][1]));
    EXPECT_TRUE(std::isnan(r.pairs.tests.p[2][1]));
    ASSERT_EQ(r.pairs.undefinedp.size(), 1u);
    EXPECT_EQ(r.pairs.undefinedp[0], (std::pair{2, 1}));
    EXPECT_EQ(r.pairs.tests.bonfp[3][1], std::min(1.0, r.pairs.tests.p[3][1] * 5)) << "five pairs with a p";

    const Permdisp lone = permdisp(dispinput({{0, 0}, {2, 0}, {1, 1}, {4, 4}, {5, 9}, {9, 1}}, {1, 1, 1, 1, 2, 3}, 19));
    ASSERT_EQ(lone.outcome, PermdispOutcome::done);
    EXPECT_TRUE(std::isnan(lone.pairs.tests.stat[3][2]));
    EXPECT_TRUE(std::isnan(lone.pairs.tests.p[3][2]));
}

// Tied tenths in two variables, three groups of four, beside 3.3e9 (each
// value off by up to 2.4e-7): with the same seed the p is that of the
// tenths themselves. Judged within moved values' F, 0.296 came out for
// 0.295.
TEST(Permdisp, TiedTenthsBesideAnOffsetGiveTheirOwnP)
{
    const std::vector<std::vector<double>> rows = {{0.3, 0},   {0.1, 0},   {0.4, 0},   {0, 0.2},
                                                   {0.1, 0},   {0.4, 0},   {0.1, 0.5}, {0.3, 0.3},
                                                   {0.3, 0.5}, {0.5, 0.3}, {0.1, 0.1}, {0, 0.4}};
    const std::vector<int> groups = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    setrandomseed(-2);
    const Permdisp base = permdisp(dispinput(rows, groups, 999));
    setrandomseed(-2);
    const Permdisp far = permdisp(dispinput(tiedtenths::shifted(rows, 3.3e9), groups, 999));
    ASSERT_EQ(far.outcome, PermdispOutcome::done);
    EXPECT_EQ(far.p, base.p);
}

// Eight points per group on circles of radius 1e6 about centres 1e7 apart,
// the radii spread by hundredths, written to 3 decimals (farlevels.py):
// the distances to centroid, near 1e6, differ by what the decimals hold,
// and F is scipy's f_oneway of the distances to the group means (exact
// fractions), overall and for each pair, within what the doubles'
// rounding of the decimals (up to 1.2E-9 beside 1.5E7) leaves in
// differences of hundredths; p within the band of 999 rounds of the share
// of 200000 random relabellings that reach F (numpy). As a share of the sum
// of squared distances the spread within the groups was "Zero within-group
// variance".
TEST(Permdisp, DistancesFarAboveTheirSpread)
{
    for (const farlevels::Circles &e : farlevels::circles) {
        std::vector<std::vector<double>> rows;
        for (const auto &row : e.rows)
            rows.push_back({std::strtod(row[0], nullptr), std::strtod(row[1], nullptr)});
        setrandomseed(-2);
        const Permdisp r = permdisp(dispinput(rows, e.groups, 999));
        ASSERT_EQ(r.outcome, PermdispOutcome::done);
        for (size_t i = 0; i < e.z.size(); ++i)
            EXPECT_NEAR(r.z[i], e.z[i], 1e-6) << i;
        EXPECT_NEAR(r.F, e.F, 1e-5 * e.F);
        EXPECT_NEAR(r.p, e.p, tiedtenths::montecarloband(e.p, 999) + 1.0 / 1000);
        const std::pair<int, int> at[3] = {{2, 1}, {3, 1}, {3, 2}};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r.pairs.tests.stat[at[k].first][at[k].second], e.pairs[size_t(k)], 1e-5 * e.pairs[size_t(k)]);
    }
}

// Rows alike under Cosine (alikerows.h): the distances to centroid are 0
// but for the rounding of 1 - r, alike in every group ("Zero within-group
// variance", where rounding gave F 2.953).
TEST(Permdisp, RowsAlikeUnderCosineHaveNoVariance)
{
    std::vector<int> groups;
    for (int i = 0; i < 24; ++i)
        groups.push_back(1 + i / 8);
    EXPECT_EQ(permdisp(dispinput(alikerows::rows(), groups, 99, simindex::cosine)).outcome,
              PermdispOutcome::zerovariance);
}

} // namespace permdisp_test
