// MANOVA: Wilks' lambda and Pillai's trace against R's summary.manova, the
// pairwise Hotelling tests and the constraints by hand in numpy (covariance
// pooled over all groups, p from scipy's stats.f.sf).
#include "multivariate/manova.h"

#include "../numlib/numlibtesthelpers.h"
#include "grouptable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace manova_test {

namespace {

// Three groups of five rows, three variables (manova.R).
Tmyarray manovatable()
{
    return grouptable({{2.1, 5.0, 1.0}, {3.4, 4.1, 1.4}, {1.9, 5.6, 0.7}, {2.8, 4.8, 1.9}, {3.0, 5.2, 1.2},
                       {4.2, 4.9, 2.2}, {5.1, 5.5, 1.8}, {3.9, 6.1, 2.9}, {4.8, 5.0, 2.4}, {4.4, 5.8, 2.0},
                       {3.1, 7.2, 1.1}, {2.2, 6.5, 0.6}, {3.6, 6.9, 1.5}, {2.9, 7.8, 1.3}, {3.3, 6.1, 0.9}},
                      {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3});
}

} // namespace

// summary(manova(cbind(y1, y2, y3) ~ g), test = "Wilks") and "Pillai"; with
// one constraint only the df and p move (numpy by the same formulas).
TEST(Manova, WilksAndPillaiAgreeWithR)
{
    const ManovaFit fit = manovafit(manovatable());
    EXPECT_TRUE(fit.notes.isEmpty());
    struct Expected {
        int constraints;
        double F, df1, df2, pW, Fp, df1p, df2p, pP;
    };
    const Expected cases[] = {
        {0, 12.2369517705251, 6, 20, 8.66119325886771e-06, 13.4384539434929, 6, 22, 2.21232533270996e-06},
        {1, 20.190970421366316, 4, 22, 4.175515824356017e-07, 21.99019736207927, 4, 24, 9.815915041068971e-08},
    };
    for (const Expected &e : cases) {
        const ManovaTests t = manovatests(fit, e.constraints);
        EXPECT_NEAR(t.lambda, 0.0458315305437241, 1e-12);
        EXPECT_NEAR(t.V, 1.57127847850557, 1e-12);
        EXPECT_NEAR(t.F, e.F, 1e-9 * e.F);
        EXPECT_DOUBLE_EQ(t.df1, e.df1);
        EXPECT_NEAR(t.df2, e.df2, 1e-12);
        EXPECT_NEAR(t.pW, e.pW, 1e-8 * e.pW);
        EXPECT_NEAR(t.Fp, e.Fp, 1e-9 * e.Fp);
        EXPECT_DOUBLE_EQ(t.df1p, e.df1p);
        EXPECT_DOUBLE_EQ(t.df2p, e.df2p);
        EXPECT_NEAR(t.pP, e.pP, 1e-8 * e.pP);
        EXPECT_TRUE(t.notes.isEmpty());
    }
    EXPECT_TRUE(manovatests(fit, 0).markup.startsWith(
        QStringLiteral("<b>Wilks' lambda:</b><ind x=\"100\">0.04583<ind x=\"200\"><b>Pillai trace:</b><ind x=\"300\">1.571<br>")));
}

// Wilks' lambda and Pillai's trace do not depend on the variables' units:
// R's figures above hold with the columns in units far apart, where the
// within-groups eigenvalues span 1e36 and a relative cut-off on them is
// only sound on the variables brought to one scale.
TEST(Manova, StatisticsIgnoreTheUnits)
{
    const double units[][3] = {{1e-9, 1e-9, 1e-9}, {1e9, 1e9, 1e9}, {1e9, 1, 1e-9}, {1e-9, 1e9, 1}};
    for (const auto &unit : units) {
        Tmyarray a = manovatable();
        for (int i = 1; i <= a.numrows; ++i)
            for (int j = 1; j <= 3; ++j)
                a.arr[i][j] *= unit[j - 1];
        const ManovaTests t = manovatests(manovafit(a), 0);
        EXPECT_NEAR(t.lambda, 0.0458315305437241, 1e-12) << unit[0] << " " << unit[1] << " " << unit[2];
        EXPECT_NEAR(t.V, 1.57127847850557, 1e-12) << unit[0] << " " << unit[1] << " " << unit[2];
    }
}

// A within-groups matrix that spans one direction only, (1, 1) with the
// variables in units u1 and u2: W = [[u1^2, u1 u2], [u1 u2, u2^2]],
// B = [[u1^2, 0], [0, 0]]. The direction W leaves out gets no weight; on
// (1, 1) / sqrt 2, W^-1 B is (1/2) / 2 = 0.25 (by hand). It had been divided
// by 1e20 taken for 1 / sqrt 0, giving 1e21 to 1e57.
TEST(Manova, DirectionOutsideTheWithinGroupsScatterIsLeftOut)
{
    for (const auto &[u1, u2] : {std::pair{1.0, 1.0}, {1e-9, 1e9}, {1e9, 1e9}, {1e-9, 1e-9}}) {
        const TarrayDD W = numtest::mat({{u1 * u1, u1 * u2}, {u1 * u2, u2 * u2}});
        const TarrayDD B = numtest::mat({{u1 * u1, 0}, {0, 0}});
        const TarrayD eval = manovaeigenvalues(W, B, 2);
        EXPECT_NEAR(eval[1], 0.25, 1e-12) << u1 << " " << u2;
        EXPECT_NEAR(eval[2], 0, 1e-12) << u1 << " " << u2;
    }
}

// D^2 = d' C^-1 d with C = W / (m - g); F = ma mb (N - p - 1) D^2 / (N (N - 2) p).
TEST(Manova, PairsAgreeWithHandComputation)
{
    const ManovaFit fit = manovafit(manovatable());
    struct Pair {
        int i, j;
        double d2, p0, p1; // p without and with one constraint
    };
    const Pair pairs[] = {{2, 1, 18.295334588602064, 0.006801433684553072, 0.0012729759262064362},
                          {3, 1, 18.144450933797586, 0.00694359246937295, 0.0013047504881351147},
                          {3, 2, 16.511117188890506, 0.008770061247203928, 0.0017239933418790668}};
    const PairwiseTests none = manovapairs(fit, 0), one = manovapairs(fit, 1);
    for (const Pair &e : pairs) {
        EXPECT_NEAR(none.stat[e.i][e.j], e.d2, 1e-10);
        EXPECT_NEAR(one.stat[e.j][e.i], e.d2, 1e-10);
        EXPECT_NEAR(none.p[e.i][e.j], e.p0, 1e-10);
        EXPECT_NEAR(one.p[e.i][e.j], e.p1, 1e-10);
        EXPECT_NEAR(none.bonfp[e.i][e.j], std::min(1.0, 3 * e.p0), 1e-10);
        // The largest p, 0.00877, is still below 0.05 / 1 at the last step.
        EXPECT_TRUE(none.holm[e.i][e.j]);
    }
}

// With two groups the one pairwise test is the exact Wilks test.
TEST(Manova, TwoGroupsPairEqualsWilks)
{
    Tmyarray a = manovatable();
    a.numrows = 10;
    a.numgroups1 = 2;
    const ManovaFit fit = manovafit(a);
    const ManovaTests t = manovatests(fit, 0);
    EXPECT_NEAR(t.F, 20.2898603534128, 1e-9);
    EXPECT_NEAR(t.pW, 0.00152605231659283, 1e-12);
    EXPECT_NEAR(manovapairs(fit, 0).p[2][1], 0.00152605231659283, 1e-12);
}

// Equal group means (by hand: 2, 4 in every group of the first table, 0.3, 2
// in the second): B is zero, every eigenvalue 0, "MANOVA failed", and F and
// p read "error"; Pillai's F is 0 and its p 1. In the decimals of the second
// table T - W comes out as rounding (2e-16), not 0, and gets the same.
TEST(Manova, IdenticalMeansFail)
{
    const Tmyarray tables[] = {
        grouptable({{1, 2}, {3, 6}, {2, 4}, {0, 5}, {4, 3}, {2, 4}, {2, 4}, {2, 4}}, {1, 1, 1, 2, 2, 2, 3, 3}),
        grouptable({{0.2, 1}, {0.3, 2}, {0.4, 3}, {0.2, 3}, {0.3, 2}, {0.4, 1}, {-0.6, 0}, {1.2, 4}},
                   {1, 1, 1, 2, 2, 2, 3, 3})};
    for (const Tmyarray &table : tables) {
        const ManovaFit fit = manovafit(table);
        EXPECT_EQ(fit.notes, QStringList{QStringLiteral("MANOVA failed")});
        const ManovaTests t = manovatests(fit, 0);
        EXPECT_DOUBLE_EQ(t.lambda, 1);
        EXPECT_TRUE(t.markup.contains(QStringLiteral("<b><i>F</i>:</b><ind x=\"100\">error<")));
        EXPECT_TRUE(t.markup.contains(QStringLiteral("<b><i>p</i> (same):</b><ind x=\"100\">error<")));
        EXPECT_DOUBLE_EQ(t.pP, 1);
    }
}

// The first table above with the third group's first variable moved by
// 1e-7: its between-groups scatter is 1.5e-14 beside a total of 10, a
// scatter still. W^-1 B has the eigenvalue 1.5e-15 (Python fractions, B of
// rank 1: its one entry times (W^-1)_11); R's summary.manova gives
// 1.500000002e-15 and p 1 for Wilks and Pillai.
TEST(Manova, MeansApartByAHairAreApart)
{
    const ManovaFit fit = manovafit(grouptable({{1, 2}, {3, 6}, {2, 4}, {0, 5}, {4, 3}, {2, 4}, {2.0000001, 4}, {2.0000001, 4}},
                                               {1, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_TRUE(fit.notes.isEmpty());
    EXPECT_NEAR(fit.eval[1], 1.5e-15, 1e-6 * 1.5e-15);
    EXPECT_EQ(fit.eval[2], 0);
    const ManovaTests t = manovatests(fit, 0);
    EXPECT_NEAR(t.V, 1.5e-15, 1e-6 * 1.5e-15);
    EXPECT_NEAR(t.pW, 1, 1e-12);
    EXPECT_NEAR(t.pP, 1, 1e-12);
}

// A singular within-groups matrix leaves no test: a variable constant
// within each group (1 in one, 3 in the other, in whole numbers, tenths and
// millionths), or one that is a combination of the others. R's
// summary.manova refuses both ("residuals have rank 1 < 2", "rank 2 < 3");
// the constant column had given Wilks' lambda 1e-39, the whole numbers too.
TEST(Manova, SingularWithinGroupsIsRefused)
{
    const QString refusal = QStringLiteral("Singular within-groups matrix (a variable constant within the groups, "
                                           "or a combination of the others) - MANOVA failed");
    for (const double unit : {1.0, 0.1, 1e-6}) {
        std::vector<std::vector<double>> rows = {{1, 1}, {1, 2}, {1, 7}, {1, 3}, {3, 1}, {3, 4}, {3, 7}, {3, 3}};
        for (auto &r : rows)
            for (double &v : r)
                v *= unit;
        EXPECT_EQ(manovafit(grouptable(rows, {1, 1, 1, 1, 2, 2, 2, 2})).refusal, refusal) << unit;
    }
    std::vector<std::vector<double>> rows = {{1, 7}, {2, 3}, {6, 1}, {3, 9}, {5, 4}, {7, 2}, {4, 6}, {8, 8}, {2, 5}};
    for (auto &r : rows)
        r.push_back(0.1 * r[0] + 0.3 * r[1]);
    const ManovaFit combination = manovafit(grouptable(rows, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(combination.refusal, refusal);
    const PairwiseTests pairs = manovapairs(combination, 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j < i; ++j)
            EXPECT_TRUE(std::isnan(pairs.p[i][j])) << i << j;
}

// Three groups of five rows of whole numbers of 1/1024 beside 2^40, where
// the doubles hold each exactly: Wilks' lambda is that of the values
// themselves, det W / det T = 0.702488 (numpy and Python fractions on
// v / 1024), as near zero.
TEST(Manova, BinaryStepsBeside2To40AreTheirOwn)
{
    const int v[15][2] = {{-36, 36}, {-56, -37}, {-24, 45}, {-27, 36}, {40, -9},   {2, 34},    {-33, 5}, {-49, -30},
                          {12, -7},  {31, -33},  {33, -49}, {-33, -41}, {-22, 16}, {-23, -52}, {13, -12}};
    for (const double offset : {0.0, 0x1p40}) {
        std::vector<std::vector<double>> rows;
        for (const auto &row : v)
            rows.push_back({offset + row[0] / 1024.0, offset + row[1] / 1024.0});
        const ManovaFit fit = manovafit(grouptable(rows, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}));
        ASSERT_TRUE(fit.refusal.isEmpty()) << offset << " " << fit.refusal.toStdString();
        EXPECT_NEAR(manovatests(fit, 0).lambda, 0.7024877802541002, 1e-12) << offset;
    }
}

// Small groups are untested.
TEST(Manova, UntestedPairs)
{
    // Groups of 2, 2 and 5 rows with 3 variables: only pairs with 5 rows are tested.
    const PairwiseTests small = manovapairs(
        manovafit(grouptable({{1, 2, 4}, {2, 1, 3}, {5, 6, 1}, {6, 4, 2}, {3, 3, 3}, {4, 7, 1}, {2, 5, 6}, {5, 2, 2}, {1, 4, 5}},
                             {1, 1, 2, 2, 3, 3, 3, 3, 3})),
        0);
    EXPECT_TRUE(std::isnan(small.p[2][1]));
    EXPECT_FALSE(std::isnan(small.p[3][1]));
    EXPECT_FALSE(std::isnan(small.p[3][2]));
}

TEST(Manova, EntryRefusals)
{
    const std::vector<std::vector<double>> six = {{1, 2}, {2, 1}, {3, 5}, {4, 3}, {5, 4}, {6, 7}};
    struct Case {
        Tmyarray a;
        const char *message;
    };
    Tmyarray missing = grouptable(six, {1, 1, 1, 2, 2, 2});
    missing.arr[2][2] = missingcode;
    const Case cases[] = {
        {grouptable({{1, 2}, {2, 1}, {3, 5}}, {1, 1, 2}), "Must have at least 4 rows and 2 columns"},
        {grouptable({{1}, {2}, {3}, {4}}, {1, 1, 2, 2}), "Must have at least 4 rows and 2 columns"},
        {grouptable({{1, 2, 3, 4}, {2, 1, 4, 3}, {3, 5, 1, 2}, {4, 3, 2, 1}}, {1, 1, 2, 2}), "Need more cases than variables"},
        {onegroup(six), "Must have at least two groups"},
        {grouptable(six, {1, 1, missinggroup, 2, 2, 2}), "Group column can not contain unknown values"},
        {missing, "Missing values not supported in this analysis"},
        {grouptable(six, {1, 1, 1, 1, 1, 2}), "Each group must have more than one row"},
        {grouptable(six, {1, 1, 1, 2, 2, 2}), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(manovarefusal(c.a), QLatin1String(c.message));
}

} // namespace manova_test
