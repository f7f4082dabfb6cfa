// One-way PERMANOVA: sums and F against vegan's adonis2, scipy's f_oneway
// and R's repeated-measures aov; the zero-denominator rules; the shuffles;
// the block-parallel count against a serial loop.
#include "../numlib/tiedtenths.h"
#include "grouptable.h"
#include "multivariate/permanova.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// of two one-row groups has F "NA" and p 1 (Bonferroni 1), not another
// pair's F.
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
    EXPECT_EQ(pairs.tests.p[3][2], 1.0);
    EXPECT_EQ(pairs.tests.bonfp[3][2], 1.0);
    EXPECT_TRUE(pairs.undefinedp.empty());
    EXPECT_FALSE(std::isnan(pairs.tests.stat[2][1]));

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
// (adonis2 gives Pr(>F) 1). In tenths and millionths the observed F and the
// permuted ones are rounding noise of either sign, which must still tie.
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
        EXPECT_NEAR(r.F, 0, 1e-9) << unit;
        EXPECT_EQ(r.p, 1.0) << unit;
        PermanovaOutcome outcome;
        EXPECT_EQ(permanovapairs(in, outcome).tests.p[2][1], 1.0) << unit;
    }
}

// The block-parallel count equals a serial loop over the same draws.
TEST(Permanova, BlockParallelCountEqualsSerialLoop)
{
    const PermanovaInput in = teninput(simindex::euclidean, 1500);
    SquaredTriangle t;
    ASSERT_TRUE(squareddistances(in.d, t));
    const PermanovaDesign design = permanovadesign(t, in.groups, 3, false, 3);
    const PermanovaSums sums = dostat(t, in.groups.data(), design);
    const double F = permanovaF(sums, design, t.n), scale = permanovaFscale(sums, design, t.n);
    setrandomseed(-2);
    std::vector<int> g = in.groups;
    int64_t serial = 0;
    for (int r = 0; r < in.permutations; ++r) {
        fisheryates(g, 2);
        serial += freaches(permanovaF(dostat(t, g.data(), design), design, t.n), F, scale);
    }
    setrandomseed(-2);
    const OnewayPermanova r = onewaypermanova(in);
    EXPECT_EQ(r.p, permutationp(serial, in.permutations));
    EXPECT_LT(r.p, 0.01);
}

} // namespace permanova_test
