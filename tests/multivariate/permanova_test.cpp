// One-way PERMANOVA: sums and F against vegan's adonis2, scipy's f_oneway
// and R's repeated-measures aov; the zero-denominator rules; the shuffles;
// the block-parallel count against a serial loop.
#include "../numlib/tiedtenths.h"
#include "alikerows.h"
#include "farlevels.h"
#include "grouptable.h"
#include "mixedsteps.h"
#include "multivariate/permanova.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace permanova_test {

namespace permanovatest {

// Ten rows of three columns in three interleaved groups.
const std::vector<std::vector<double>> tenrows = {{1, 2, 3}, {2, 3, 1}, {4, 4, 5}, {6, 5, 7}, {1, 1, 2},
                                                  {7, 8, 6}, {3, 2, 2}, {9, 7, 8}, {2, 5, 1}, {5, 6, 6}};
const std::vector<int> tengroups = {1, 1, 2, 2, 1, 3, 1, 3, 2, 3};

PermanovaInput teninput(simindex index, int permutations)
{
    PermanovaInput in;
    in.d = distancerows(tenrows, index);
    in.groups = tengroups;
    in.ng = 3;
    in.permutations = permutations;
    return in;
}

// One variable, three treatments of four subjects in consecutive blocks.
PermanovaInput repeatedinput(int permutations)
{
    PermanovaInput in;
    in.d = distancerows({{5.1}, {6.3}, {4.8}, {7.2}, {6.0}, {7.9}, {5.5}, {8.8}, {5.4}, {6.1}, {6.9}, {8.0}});
    in.groups = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    in.ng = 3;
    in.permutations = permutations;
    in.repeated = true;
    return in;
}

// The rows as written, read as the table reads them.
std::vector<std::vector<double>> readrows(const std::vector<std::vector<const char *>> &texts)
{
    std::vector<std::vector<double>> rows;
    for (const auto &row : texts) {
        rows.emplace_back();
        for (const char *t : row)
            rows.back().push_back(std::strtod(t, nullptr));
    }
    return rows;
}

} // namespace permanovatest

using namespace permanovatest;

// One variable in tenths, two groups of four, as they are, beside 1e9 and 3e9 and
// in a unit of 1e-9: the exact p is that of an enumeration of the 70
// labellings over exact fractions (Python itertools), 32/70, 20 of them ties
// with the observed F; the Monte Carlo p of 9999 rounds lies within four
// standard errors of it, for the test and for its one pair. Beside 1e9 and 3e9 the
// squared distances that tie came out apart and the ties fell out of the
// count.
TEST(Permanova, TiesCountAtAnOffsetAndInAnyUnit)
{
    const double x[] = {0.1, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4, 0.5};
    const double exact = 32.0 / 70, band = tiedtenths::montecarloband(exact, 9999);
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        std::vector<std::vector<double>> rows;
        for (double v : x)
            rows.push_back({c(v)});
        PermanovaInput in;
        in.d = distancerows(rows);
        in.groups = {1, 1, 2, 1, 2, 1, 2, 2};
        in.ng = 2;
        in.permutations = 9999;
        setrandomseed(-2);
        const OnewayPermanova r = onewaypermanova(in);
        ASSERT_EQ(r.outcome, PermanovaOutcome::done);
        EXPECT_NEAR(r.p, exact, band);
        PermanovaOutcome outcome;
        setrandomseed(-2);
        const FPairs pairs = permanovapairs(in, outcome);
        ASSERT_EQ(outcome, PermanovaOutcome::done);
        EXPECT_NEAR(pairs.tests.p[2][1], exact, band);
    }
}

// Sevenths in one column beside -7.3e8 and steps of pi in the other beside
// 3.3e9 (mixedsteps.h): every set's F is that of the whole numbers (beside
// the offsets within what the values' rounding, up to 2.4e-7, leaves in
// it), and the p of a seed that of the set as it is, within four standard
// errors of the exact p of its 70 labellings: Fs equal in the data tie
// within what that rounding moves them by.
TEST(Permanova, ColumnsOnDifferentStepsKeepTheirTies)
{
    for (int s = 0; s < mixedsteps::sets; ++s) {
        const mixedsteps::Oracle &e = mixedsteps::oracle[s];
        double p[2];
        for (const bool far : {false, true}) {
            PermanovaInput in;
            in.d = distancerows(mixedsteps::rows(s, far));
            in.groups = mixedsteps::groups;
            in.ng = 2;
            in.permutations = 1999;
            setrandomseed(-2);
            const OnewayPermanova r = onewaypermanova(in);
            ASSERT_EQ(r.outcome, PermanovaOutcome::done);
            EXPECT_NEAR(r.F, e.F, (far ? 1e-5 : 1e-12) * (1 + e.F)) << "set " << s << " far " << far;
            p[far] = r.p;
        }
        EXPECT_EQ(p[1], p[0]) << "set " << s;
        EXPECT_NEAR(p[0], e.pF, tiedtenths::montecarloband(e.pF, 1999) + 1e-12) << "set " << s;
    }
}

// Whole numbers of 1/1024 beside 2^40, where the doubles hold each exactly:
// the sums and F are those of the values themselves (numpy on v / 1024:
// scipy.spatial.distance.pdist, total sum 0.0233163, within 0.0113538, F
// 3.16082), and the p of a seed that of the same values near zero.
TEST(Permanova, BinaryStepsBeside2To40AreTheirOwn)
{
    const int v[9][2] = {{21, 15}, {-35, -30}, {-36, -53}, {25, 38}, {60, 39},
                         {-2, 57}, {-44, 4},   {-51, -22}, {35, -31}};
    double p[2];
    for (const double offset : {0.0, 0x1p40}) {
        std::vector<std::vector<double>> rows;
        for (const auto &row : v)
            rows.push_back({offset + row[0] / 1024.0, offset + row[1] / 1024.0});
        PermanovaInput in;
        in.d = distancerows(rows);
        in.groups = {1, 1, 1, 2, 2, 2, 3, 3, 3};
        in.ng = 3;
        in.permutations = 999;
        setrandomseed(-2);
        const OnewayPermanova r = onewaypermanova(in);
        ASSERT_EQ(r.outcome, PermanovaOutcome::done);
        EXPECT_NEAR(r.sums.sst, 0.023316277398003474, 1e-15) << offset;
        EXPECT_NEAR(r.sums.ssw, 0.011353810628255207, 1e-15) << offset;
        EXPECT_NEAR(r.F, 3.1608242804345403, 1e-12) << offset;
        p[offset > 0] = r.p;
    }
    EXPECT_EQ(p[1], p[0]);
}

// Eight points of whole numbers k of twelfths, sevenths and tenths of pi,
// as 10 + k step near 0 and as written to 17 digits (R's format(digits =
// 17), Python's repr) beside 1e9 (1000000010.0833334, which the doubles
// hold to 1.2e-7): F is that of the whole numbers, 120/427, and the p of a
// seed the same at both places, within four standard errors of the 56 of
// the 70 labellings whose F reaches it (enumeration over exact fractions,
// Python itertools).
TEST(Permanova, SeventeenDigitTextsKeepTheTiesOfTheirSteps)
{
    const double k[8][2] = {{10, 12}, {1, 8}, {4, 5}, {0, 7}, {7, 2}, {10, 2}, {0, 10}, {2, 10}};
    constexpr double exact = 56.0 / 70;
    for (const double step : {1.0 / 12, 1.0 / 7, M_PI / 10}) {
        std::vector<double> ps;
        for (const double offset : {0.0, 1e9}) {
            SCOPED_TRACE(testing::Message() << step << " beside " << offset);
            std::vector<std::vector<double>> rows;
            for (const auto &point : k) {
                rows.emplace_back();
                for (const double v : point)
                    rows.back().push_back(offset == 0 ? 10 + v * step
                                                      : tiedtenths::writtento(offset + 10 + v * step, 17));
            }
            PermanovaInput in;
            in.d = distancerows(rows);
            in.groups = {1, 1, 1, 1, 2, 2, 2, 2};
            in.ng = 2;
            in.permutations = 9999;
            setrandomseed(-2);
            const OnewayPermanova r = onewaypermanova(in);
            ASSERT_EQ(r.outcome, PermanovaOutcome::done);
            if (offset == 0)
                EXPECT_NEAR(r.F, 120.0 / 427, 1e-12);
            ps.push_back(r.p);
            EXPECT_EQ(ps.back(), ps.front());
            EXPECT_NEAR(ps.back(), exact, tiedtenths::montecarloband(exact, 9999));
        }
    }
}

// R: adonis2(dist(x) ~ g) and adonis2(vegdist(x, "bray") ~ g): SS total 175,
// residual 46.75, F 9.6016; Bray-Curtis 0.77963, 0.23554, F 8.0847. One
// variable (the first column) under Euclidean distance: scipy's f_oneway F
// 8.82. Pairs: adonis2 on each pair's rows. P = 0 gives p 1 everywhere.
TEST(Permanova, SumsAndFAgreeWithVegan)
{
    setrandomseed(-2);
    const OnewayPermanova e = onewaypermanova(teninput(simindex::euclidean, 0));
    ASSERT_EQ(e.outcome, PermanovaOutcome::done);
    EXPECT_NEAR(e.sums.sst, 175, 1e-10);
    EXPECT_NEAR(e.sums.ssw, 46.75, 1e-10);
    EXPECT_NEAR(e.F, 9.60160427807487, 1e-10);
    EXPECT_EQ(e.p, 1.0);

    const OnewayPermanova b = onewaypermanova(teninput(simindex::braycurtis, 0));
    EXPECT_NEAR(b.sums.sst, 0.779631064754380, 1e-12);
    EXPECT_NEAR(b.sums.ssw, 0.235543371587617, 1e-12);
    EXPECT_NEAR(b.F, 8.0847400342799, 1e-10);

    PermanovaInput one = teninput(simindex::euclidean, 0);
    one.d = distancerows({{1}, {2}, {4}, {6}, {1}, {7}, {3}, {9}, {2}, {5}});
    EXPECT_NEAR(onewaypermanova(one).F, 8.82, 1e-10);

    PermanovaOutcome outcome;
    const FPairs pairs = permanovapairs(teninput(simindex::euclidean, 0), outcome);
    EXPECT_EQ(outcome, PermanovaOutcome::done);
    EXPECT_NEAR(pairs.tests.stat[2][1], 4.43066713237863, 1e-10);
    EXPECT_NEAR(pairs.tests.stat[1][3], 32.8172900061312, 1e-10);
    EXPECT_NEAR(pairs.tests.stat[3][2], 2.98333333333333, 1e-10);
    for (auto [i, j] : {std::pair{2, 1}, {3, 1}, {3, 2}}) {
        EXPECT_EQ(pairs.tests.p[i][j], 1.0);
        EXPECT_EQ(pairs.tests.bonfp[i][j], 1.0);
    }
}

// R: summary(aov(x ~ group + Error(subject/group))): group SS 2.94, error SS
// 2.99333 on 6 df, F 2.94655; total SS 17.66, within-group 14.72. Each
// pair's F from the same model on the pair's rows.
TEST(Permanova, RepeatedMeasuresAgreeWithAov)
{
    setrandomseed(-2);
    const OnewayPermanova r = onewaypermanova(repeatedinput(0));
    ASSERT_EQ(r.outcome, PermanovaOutcome::done);
    EXPECT_NEAR(r.sums.sst, 17.66, 1e-10);
    EXPECT_NEAR(r.sums.ssw, 14.72, 1e-10);
    EXPECT_NEAR(r.sums.error(), 2.99333333333333, 1e-10);
    EXPECT_NEAR(r.F, 1.47 / (2.99333333333333 / 6), 1e-9);

    PermanovaOutcome outcome;
    const FPairs pairs = permanovapairs(repeatedinput(0), outcome);
    EXPECT_NEAR(pairs.tests.stat[2][1], 26.1818181818182, 1e-9);
    EXPECT_NEAR(pairs.tests.stat[3][1], 2.30375426621161, 1e-9);
    EXPECT_NEAR(pairs.tests.stat[3][2], 0.450834879406307, 1e-9);

    // With permutations the p values are proper and repeat after a reseed.
    setrandomseed(-2);
    const double first = onewaypermanova(repeatedinput(999)).p;
    setrandomseed(-2);
    EXPECT_EQ(onewaypermanova(repeatedinput(999)).p, first);
    EXPECT_GT(first, 0.001);
    EXPECT_LT(first, 1.0);
}

// Repeated measures read subject k from row k of each group's block: any
// other layout is refused. The subject-ordered rows of repeatedinput (which
// R's aov(x ~ g + Error(s/g)) reads by its subject column) are among them.
TEST(Permanova, RepeatedMeasuresNeedGroupBlocks)
{
    struct Case {
        std::vector<int> groups;
        int ng;
        bool blocks;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}, 3, true},
        {{2, 2, 3, 3, 1, 1}, 3, true},
        {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, 3, false}, // subject order
        {{1, 1, 2, 2, 1, 1, 2, 2}, 2, false},             // a group in two blocks
        {{1, 1, 1, 2, 2, 3, 3, 3}, 3, false},             // unequal N
    };
    for (const Case &c : cases)
        EXPECT_EQ(subjectblocks(c.groups, c.ng), c.blocks) << ::testing::PrintToString(c.groups);
}

// Six rows under Bray-Curtis whose pseudo-F is negative (-0.0675259) and the
// smallest of every relabelling (exact enumeration of the ten splits into
// 3 + 3 rows in Python), so every permutation reaches it and p is 1. R:
// adonis2(vegdist(x, "bray") ~ g) gives F -0.0675 and, over all 720
// orders, Pr(>F) 1.
TEST(Permanova, NegativeFIsReachedByItsTies)
{
    PermanovaInput in;
    in.d = distancerows({{7, 2, 9}, {8, 1, 5}, {0, 6, 1}, {6, 2, 2}, {5, 1, 9}, {9, 6, 1}}, simindex::braycurtis);
    in.groups = {1, 1, 1, 2, 2, 2};
    in.ng = 2;
    in.permutations = 999;
    setrandomseed(-2);
    const OnewayPermanova r = onewaypermanova(in);
    ASSERT_EQ(r.outcome, PermanovaOutcome::done);
    EXPECT_NEAR(r.F, -0.0675258984483799, 1e-12);
    EXPECT_EQ(r.p, 1.0);
}

// The shuffles with repeated measures move labels only within a subject:
// every subject keeps one row of each group, and a pair's coin flips only
// exchange positions k and k + n.
TEST(Permanova, RepeatedMeasuresShufflesStayWithinSubjects)
{
    setrandomseed(-2);
    std::vector<int> g = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    bool moved = false;
    for (int round = 0; round < 50; ++round) {
        subjectshuffle(g, 3, 4);
        for (int s = 0; s < 4; ++s) {
            std::vector<int> subject = {g[s], g[s + 4], g[s + 8]};
            std::sort(subject.begin(), subject.end());
            EXPECT_EQ(subject, (std::vector<int>{1, 2, 3}));
        }
        moved = moved || g[0] != 1;
    }
    EXPECT_TRUE(moved);
    std::vector<int> h = {1, 1, 1, 2, 2, 2};
    for (int round = 0; round < 20; ++round) {
        paircoinflips(h, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_NE(h[k], h[k + 3]);
    }
}

// The zero-denominator rules of every pseudo-F and of the count.
TEST(Permanova, ZeroDenominatorRules)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(pseudof(2, 0), inf);
    EXPECT_TRUE(std::isnan(pseudof(0, 0)));
    // a negative sum (a measure that is not Euclidean) over 0: no F
    EXPECT_TRUE(std::isnan(pseudof(-2, 0)));
    EXPECT_EQ(pseudof(6, 3), 2);
    struct Case {
        double permuted, observed;
        bool reaches;
    };
    const Case cases[] = {
        {inf, 5, true},   {inf, inf, true},  {5, inf, false},  {NaN, 5, false},
        {NaN, inf, false}, {5, NaN, false},  {5, 5, true},     {4.9, 5, false},
        // the same split summed in another order still reaches
        {5 * (1 - 1e-13), 5, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(freaches(c.permuted, c.observed), c.reaches) << c.permuted << " " << c.observed;
}

// Identical rows within each group: no within-group sum of squares. A pair
// of two one-row groups has no within-group degrees of freedom: F "NA" and
// no p (not another pair's F, nor p 1 beside no statistic), outside the
// Bonferroni family.
TEST(Permanova, ZeroWithinGroupSums)
{
    PermanovaInput same;
    same.d = distancerows({{1, 1}, {1, 1}, {3, 2}, {3, 2}});
    same.groups = {1, 1, 2, 2};
    same.ng = 2;
    same.permutations = 9;
    EXPECT_EQ(onewaypermanova(same).outcome, PermanovaOutcome::zerowithin);
    // Equal rows in tenths: 0.1 + 0.2 and 0.3 are not equal as values, and
    // the within sum is rounding, not 0 (by hand).
    same.d = distancerows({{0.1 + 0.2, 1}, {0.3, 1}, {3, 2}, {3, 2}});
    EXPECT_EQ(onewaypermanova(same).outcome, PermanovaOutcome::zerowithin);

    PermanovaInput lone;
    lone.d = distancerows({{1, 1}, {2, 3}, {5, 1}, {0, 4}});
    lone.groups = {1, 1, 2, 3};
    lone.ng = 3;
    lone.permutations = 99;
    setrandomseed(-2);
    PermanovaOutcome outcome;
    const FPairs pairs = permanovapairs(lone, outcome);
    EXPECT_TRUE(std::isnan(pairs.tests.stat[3][2]));
    EXPECT_TRUE(std::isnan(pairs.tests.p[3][2]));
    EXPECT_EQ(pairs.undefinedp, (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_FALSE(std::isnan(pairs.tests.stat[2][1]));
    EXPECT_EQ(pairs.tests.bonfp[2][1], std::min(1.0, 2 * pairs.tests.p[2][1])) << "two pairs with a p";

    // With repeated measures an error sum of 0 over a positive group sum is
    // +infinity (subject 2 = subject 1 + 1, exact in binary): only the
    // rounds that give both subjects the same order, again infinite, reach it.
    PermanovaInput exact;
    exact.d = distancerows({{1}, {2}, {3}, {4}, {5}, {6}});
    exact.groups = {1, 1, 2, 2, 3, 3};
    exact.ng = 3;
    exact.permutations = 300;
    exact.repeated = true;
    setrandomseed(-2);
    std::vector<int> g = exact.groups;
    int64_t sameorder = 0;
    for (int r = 0; r < exact.permutations; ++r) {
        subjectshuffle(g, 3, 2);
        sameorder += g[0] == g[1] && g[2] == g[3];
    }
    setrandomseed(-2);
    const OnewayPermanova r = onewaypermanova(exact);
    EXPECT_EQ(r.F, std::numeric_limits<double>::infinity());
    EXPECT_GT(sameorder, 0);
    EXPECT_EQ(r.p, permutationp(sameorder, exact.permutations));
    // Subject 2 = subject 1 + 0.1: not exact in binary, the error sum is
    // rounding, and F and p are those of the exact case.
    exact.d = distancerows({{0.1}, {0.2}, {0.3}, {0.4}, {0.5}, {0.6}});
    setrandomseed(-2);
    const OnewayPermanova tenths = onewaypermanova(exact);
    EXPECT_EQ(tenths.F, std::numeric_limits<double>::infinity());
    EXPECT_EQ(tenths.p, r.p);
}

// Two groups of the same four rows: no between-group sum, so F = 0, and
// every relabelling's F is at least 0: by hand p = 1, in every unit
// (adonis2 gives Pr(>F) 1). In tenths and millionths the between-group
// sum is rounding of either sign (it printed as F -6.9E-17): it is 0 within
// the rounding of the distances, and F exactly 0; permuted Fs of rounding
// still tie with it.
TEST(Permanova, IdenticalGroupsTieInEveryUnit)
{
    const std::vector<std::vector<double>> four = {{1, 2, 3}, {1, 5, 1}, {7, 4, 2}, {3, 6, 8}};
    for (double unit : {1.0, 10.0, 1e6}) {
        std::vector<std::vector<double>> rows;
        for (int copy = 0; copy < 2; ++copy)
            for (const std::vector<double> &row : four) {
                rows.emplace_back();
                for (double v : row)
                    rows.back().push_back(v / unit);
            }
        PermanovaInput in;
        in.d = distancerows(rows);
        in.groups = {1, 1, 1, 1, 2, 2, 2, 2};
        in.ng = 2;
        in.permutations = 999;
        setrandomseed(-2);
        const OnewayPermanova r = onewaypermanova(in);
        ASSERT_EQ(r.outcome, PermanovaOutcome::done) << unit;
        EXPECT_EQ(r.F, 0.0) << unit;
        EXPECT_EQ(r.p, 1.0) << unit;
        PermanovaOutcome outcome;
        EXPECT_EQ(permanovapairs(in, outcome).tests.p[2][1], 1.0) << unit;
    }
}

// Groups a million apart in two variables, spread by hundredths written to
// 3 decimals (farlevels.py): the within-group sum, 1E-16 of the total, is a
// sum of what the decimals hold, not rounding. SST, SSW and F are those of
// the decimals as written (exact fractions), within what the doubles'
// rounding of them leaves (up to 2.3E-10 beside 4E6, 5E-8 of a difference of
// hundredths; 1E-6 of a sum), and p that of 999 rounds of
// which none reaches F: only the 3! labellings of the observed partition
// among the 18!/(6!)^3 give it (by hand), a share of 3.5E-7; a pair's
// partition is 2 of its 924. Judged as a share of the total, the within
// sum was "Zero within-group sum of squares".
TEST(Permanova, GroupsFarApartBesideTheirSpread)
{
    for (const farlevels::Separated &e : farlevels::separated) {
        PermanovaInput in;
        in.d = distancerows(readrows(e.rows));
        in.groups = e.groups;
        in.ng = 3;
        in.permutations = 999;
        setrandomseed(-2);
        const OnewayPermanova r = onewaypermanova(in);
        ASSERT_EQ(r.outcome, PermanovaOutcome::done);
        EXPECT_NEAR(r.sums.sst, e.sst, 1e-12 * e.sst);
        EXPECT_NEAR(r.sums.ssw, e.ssw, 1e-6 * e.ssw);
        EXPECT_NEAR(r.F, e.F, 1e-6 * e.F);
        const double exact = 6 / 17153136.0;
        EXPECT_NEAR(r.p, exact, tiedtenths::montecarloband(exact, 999) + 1.0 / 1000);
        PermanovaOutcome outcome;
        const FPairs pairs = permanovapairs(in, outcome);
        const double pair = 2 / 924.0;
        const std::pair<int, int> at[3] = {{2, 1}, {3, 1}, {3, 2}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(pairs.tests.stat[at[k].first][at[k].second], e.pairs[size_t(k)], 1e-6 * e.pairs[size_t(k)]);
            EXPECT_NEAR(pairs.tests.p[at[k].first][at[k].second], pair,
                        tiedtenths::montecarloband(pair, 999) + 1.0 / 1000);
        }
    }
}

// Rows alike under Cosine (alikerows.h): every distance is 0 but for the
// rounding of 1 - r, and no sum of them is one. The test refuses as for
// identical rows (it gave a total of 5.1E-33, a within sum of 9.2E-33 and
// F -4.667 with p 1); a pair of such groups has no F and no p.
TEST(Permanova, RowsAlikeUnderCosineHaveNoSums)
{
    PermanovaInput in;
    in.d = distancerows(alikerows::rows(), simindex::cosine);
    for (int i = 0; i < 24; ++i)
        in.groups.push_back(1 + i / 8);
    in.ng = 3;
    in.permutations = 99;
    EXPECT_EQ(onewaypermanova(in).outcome, PermanovaOutcome::zerowithin);
    PermanovaOutcome outcome;
    const FPairs pairs = permanovapairs(in, outcome);
    EXPECT_EQ(pairs.undefinedp.size(), 3u);
    for (int i = 2; i <= 3; ++i)
        for (int j = 1; j < i; ++j) {
            EXPECT_TRUE(std::isnan(pairs.tests.stat[i][j])) << i << j;
            EXPECT_TRUE(std::isnan(pairs.tests.p[i][j])) << i << j;
        }
}

// Two groups of rows pointing two ways under Cosine, each group's rows
// whole multiples of one ((3, 6), (9, 18), (15, 30); (6, 3), ...): 1 - r
// leaves 1.1E-16 of some of their distances, which the values' own rounding
// does not cover (half a unit in the last place of a whole number that is
// no power of 2 moves it nowhere) but the arithmetic's on figures of size 1
// does. The within sum is 0 within rounding and the
// groups apart, so a pair's F is infinite, with the p of the labellings
// that keep both groups alike, 2 of the C(6, 3) = 20 (by hand), and the F
// written "Infinite".
TEST(Permanova, AlikeGroupsApartHaveAnInfiniteF)
{
    PermanovaInput in;
    in.d = distancerows({{3, 6}, {9, 18}, {15, 30}, {6, 3}, {18, 9}, {30, 15}, {3, 3}, {3, 9}}, simindex::cosine);
    in.groups = {1, 1, 1, 2, 2, 2, 3, 3};
    in.ng = 3;
    in.permutations = 9999;
    setrandomseed(-2);
    PermanovaOutcome outcome;
    const FPairs pairs = permanovapairs(in, outcome);
    EXPECT_EQ(pairs.tests.stat[2][1], std::numeric_limits<double>::infinity());
    EXPECT_NEAR(pairs.tests.p[2][1], 0.1, tiedtenths::montecarloband(0.1, 9999));
    EXPECT_EQ(ftext(pairs.tests.stat[2][1], 4), QStringLiteral("Infinite"));
    EXPECT_EQ(ftext(NaN, 4), QStringLiteral("NA"));
}

// The block-parallel count equals a serial loop over the same draws.
TEST(Permanova, BlockParallelCountEqualsSerialLoop)
{
    const PermanovaInput in = teninput(simindex::euclidean, 1500);
    SquaredTriangle t;
    ASSERT_TRUE(squareddistances(in.d, t));
    const PermanovaDesign design = permanovadesign(t, in.groups, 3, false, 3);
    const PermanovaSums sums = dostat(t, in.groups.data(), design);
    const double F = permanovaF(t, in.groups.data(), sums, design),
                 scale = permanovaFscale(t, in.groups.data(), sums, design);
    setrandomseed(-2);
    std::vector<int> g = in.groups;
    int64_t serial = 0;
    for (int r = 0; r < in.permutations; ++r) {
        fisheryates(g, 2);
        serial += freaches(permanovaF(t, g.data(), dostat(t, g.data(), design), design), F, scale);
    }
    setrandomseed(-2);
    const OnewayPermanova r = onewaypermanova(in);
    EXPECT_EQ(r.p, permutationp(serial, in.permutations));
    EXPECT_LT(r.p, 0.01);
}

} // namespace permanova_test
