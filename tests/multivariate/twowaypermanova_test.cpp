// Two-way PERMANOVA: sums, df and F against vegan's adonis2(d ~ A * B,
// by = "terms") in balanced and unbalanced designs (an empty cell among
// them) and against statsmodels' anova_lm for one variable.
#include "../numlib/tiedtenths.h"
#include "alikerows.h"
#include "grouptable.h"
#include "multivariate/permanova.h"
#include "multivariate/twowaypermanova.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace twowaypermanova_test {

namespace twowaypermanovatest {

const double twelve[12][2] = {{1, 2}, {2, 3}, {4, 4}, {6, 5}, {1, 1}, {7, 8},
                              {3, 2}, {9, 7}, {2, 5}, {5, 6}, {8, 1}, {4, 9}};

TwowayPermanovaInput twowayinput(const std::vector<std::vector<double>> &rows, std::vector<int> a, std::vector<int> b,
                                 simindex index = simindex::euclidean)
{
    TwowayPermanovaInput in;
    in.d = distancerows(rows, index);
    in.a = std::move(a);
    in.b = std::move(b);
    in.nA = *std::max_element(in.a.begin(), in.a.end());
    in.nB = *std::max_element(in.b.begin(), in.b.end());
    in.permutations = 0;
    return in;
}

std::vector<std::vector<double>> twelverows(int columns)
{
    std::vector<std::vector<double>> rows;
    for (const auto &r : twelve)
        rows.push_back(std::vector<double>(r, r + columns));
    return rows;
}

const std::vector<int> balancedA = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
const std::vector<int> balancedB = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3};

struct TwowayExpected {
    double ss[4]; // A, B, interaction, residual
    int df[4];
    double F[3];
};

void expecttwoway(const TwowayPermanova &r, const TwowayExpected &e, double tolerance)
{
    const PermanovaTerm *terms[4] = {&r.A, &r.B, &r.interaction, &r.residual};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(terms[k]->ss, e.ss[k], tolerance) << k;
        EXPECT_EQ(terms[k]->df, e.df[k]) << k;
        if (k < 3) {
            EXPECT_NEAR(terms[k]->F, e.F[k], tolerance) << k;
        }
    }
}

} // namespace twowaypermanovatest

using namespace twowaypermanovatest;

// Balanced, 2 x 3 cells of two rows. Euclidean and Bray-Curtis against
// adonis2; the first column alone against anova_lm(ols("x ~ C(A) * C(B)")).
TEST(TwowayPermanova, BalancedAgreesWithAdonisAndAnovaLm)
{
    const TwowayPermanova e = twowaypermanova(twowayinput(twelverows(2), balancedA, balancedB));
    ASSERT_TRUE(e.complete);
    EXPECT_TRUE(e.balanced);
    expecttwoway(e, {{60.41666666666667, 8.33333333333334, 25.33333333333333, 67.5}, {1, 2, 2, 6},
                     {5.37037037037037, 0.370370370370371, 1.125925925925926}}, 1e-10);
    EXPECT_NEAR(e.sst, 161.58333333333334, 1e-10);
    EXPECT_EQ(e.dft, 11);
    EXPECT_EQ(e.A.p, 1.0);

    const TwowayPermanova b =
        twowaypermanova(twowayinput(twelverows(2), balancedA, balancedB, simindex::braycurtis));
    expecttwoway(b, {{0.286330912216688, 0.189946911033599, 0.142250164047038, 0.405253860497367}, {1, 2, 2, 6},
                     {4.23928219016013, 1.40613276922627, 1.05304485345892}}, 1e-12);

    const TwowayPermanova one = twowaypermanova(twowayinput(twelverows(1), balancedA, balancedB));
    expecttwoway(one, {{16.333333333333, 3.166666666667, 3.166666666667, 58}, {1, 2, 2, 6},
                       {1.689655172414, 0.163793103448, 0.163793103448}}, 1e-9);
}

// Unequal cells take sequential sums (adonis2 by = "terms"): one cell with
// three rows and one with one; then a design with an empty cell, whose
// residual df counts the non-empty cells only.
// One variable in tenths, two levels of each factor crossed with two rows a
// cell, as they are, beside 1e9 and 3e9 and in a unit of 1e-9: the exact p are those
// of an enumeration of the 40320 orders of the rows over exact fractions
// (Python itertools): 7296/40320 for each factor (1536 of them ties with
// the observed F) and 28800/40320 for the interaction; the Monte Carlo p of
// 9999 rounds lie within four standard errors of them. Beside 1e9 and 3e9 the ties
// came out apart and fell out of the counts.
TEST(TwowayPermanova, TiesCountAtAnOffsetAndInAnyUnit)
{
    const double x[] = {0.2, 0.1, 0.3, 0.3, 0.2, 0.4, 0.5, 0.3};
    const double factor = 7296.0 / 40320, interaction = 28800.0 / 40320;
    const auto band = [](double p) { return tiedtenths::montecarloband(p, 9999); };
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        std::vector<std::vector<double>> rows;
        for (double v : x)
            rows.push_back({c(v)});
        TwowayPermanovaInput in = twowayinput(rows, {1, 1, 1, 1, 2, 2, 2, 2}, {1, 1, 2, 2, 1, 1, 2, 2});
        in.permutations = 9999;
        setrandomseed(-2);
        const TwowayPermanova r = twowaypermanova(in);
        ASSERT_TRUE(r.complete);
        EXPECT_NEAR(r.A.p, factor, band(factor));
        EXPECT_NEAR(r.B.p, factor, band(factor));
        EXPECT_NEAR(r.interaction.p, interaction, band(interaction));
    }
}

TEST(TwowayPermanova, UnbalancedTakesSequentialSums)
{
    std::vector<std::vector<double>> rows = twelverows(2);
    rows[11] = {3, 3};
    std::vector<int> a = balancedA, b = balancedB;
    a[11] = 1;
    b[11] = 1;
    const TwowayPermanova u = twowaypermanova(twowayinput(rows, a, b));
    EXPECT_FALSE(u.balanced);
    expecttwoway(u, {{50.9952380952381, 11.2528239202658, 15.0852713178295, 63.8333333333333}, {1, 2, 2, 6},
                     {4.793286087280866, 0.528853343511185, 0.708968364806607}}, 1e-10);

    // Rows 6 and 12 (cell A2 B3) left out, a row (5, 5) in cell A1 B1.
    std::vector<std::vector<double>> gap;
    std::vector<int> ga, gb;
    for (int i = 0; i < 12; ++i)
        if (i != 5 && i != 11) {
            gap.push_back(twelverows(2)[i]);
            ga.push_back(balancedA[i]);
            gb.push_back(balancedB[i]);
        }
    gap.push_back({5, 5});
    ga.push_back(1);
    gb.push_back(1);
    const TwowayPermanova g = twowaypermanova(twowayinput(gap, ga, gb));
    expecttwoway(g, {{25.496753246753254, 15.275974025974026, 0.545454545454547, 74.500000000000014}, {1, 2, 1, 6},
                     {2.0534297916848252, 0.6151398936633835, 0.0439292251372789}}, 1e-10);
}

// Identical rows in every cell: no residual, so each F with a positive sum
// is +infinity ("Infinite"), reached only by the rounds that again leave no
// residual; the cells are additive (A, B^2), and the interaction's sum of 0
// over a residual of 0 has no F and no p, also in tenths, where it is 0
// only within the rounding of the distances. p repeats after a reseed and
// the three share one sequence.
TEST(TwowayPermanova, ZeroResidualAndRepeatablePermutations)
{
    for (const double unit : {1.0, 0.1}) {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < 12; ++i)
            rows.push_back({balancedA[i] * unit, balancedB[i] * balancedB[i] * 3 * unit});
        TwowayPermanovaInput in = twowayinput(rows, balancedA, balancedB);
        in.permutations = 199;
        setrandomseed(-2);
        const TwowayPermanova r = twowaypermanova(in);
        ASSERT_TRUE(r.complete);
        EXPECT_EQ(r.residual.ss, 0) << unit;
        EXPECT_EQ(r.interaction.ss, 0) << unit;
        EXPECT_EQ(r.A.F, std::numeric_limits<double>::infinity()) << unit;
        EXPECT_EQ(r.B.F, std::numeric_limits<double>::infinity()) << unit;
        EXPECT_LT(r.A.p, 0.05) << unit;
        EXPECT_TRUE(std::isnan(r.interaction.F)) << unit;
        EXPECT_TRUE(std::isnan(r.interaction.p)) << unit;
    }

    TwowayPermanovaInput data = twowayinput(twelverows(2), balancedA, balancedB);
    data.permutations = 499;
    setrandomseed(-2);
    const TwowayPermanova first = twowaypermanova(data);
    setrandomseed(-2);
    const TwowayPermanova again = twowaypermanova(data);
    EXPECT_EQ(first.A.p, again.A.p);
    EXPECT_EQ(first.B.p, again.B.p);
    EXPECT_EQ(first.interaction.p, again.interaction.p);
    EXPECT_GT(first.A.p, 1.0 / 500);
    EXPECT_LT(first.A.p, first.B.p);
}

// F and p stand together on every row, both shown or both "NA", and no F
// is negative. Rows alike under Cosine (alikerows.h) in 2 x 3 cells have no
// sum at all: "Zero total sum of squares" (rounding of 5.1E-33 gave F -12,
// 1.5 and 10.5, each with a p). Cells whose rows point one way each (the
// second row of a cell its first times 0.13) have a residual of 0 within
// rounding (the arithmetic of 1 - r leaves 1E-16 of three of their six
// distances, which gave F of 1E30): every term's F is infinite
// ("Infinite"), and its p is the share of the 12! row orders that keep each
// cell's rows alike, 6! 2^6 of them (by hand: 9.6E-5), within the band of 199
// rounds; but the interaction's sum is negative, as Cosine is not
// Euclidean (numpy on the same formulas: SSA 0.02443, SSB 0.01200,
// interaction -0.002734, residual 1.4E-31), and over 0 has no F and no p.
TEST(TwowayPermanova, NoPBesideNoStatistic)
{
    std::vector<int> a, b;
    for (int i = 0; i < 24; ++i) {
        a.push_back(1 + i / 12);
        b.push_back(1 + (i / 4) % 3);
    }
    TwowayPermanovaInput alike = twowayinput(alikerows::rows(), a, b, simindex::cosine);
    alike.permutations = 99;
    const TwowayPermanova none = twowaypermanova(alike);
    EXPECT_TRUE(none.zerototal);
    EXPECT_FALSE(none.complete);

    std::vector<std::vector<double>> rows(12);
    for (int i = 0; i < 12; ++i) {
        const double direction = 3 * (balancedA[i] - 1) + balancedB[i], times = i < 6 ? 1 : 0.13;
        rows[size_t(i)] = {times, times * direction};
    }
    TwowayPermanovaInput pointing = twowayinput(rows, balancedA, balancedB, simindex::cosine);
    pointing.permutations = 199;
    setrandomseed(-2);
    const TwowayPermanova r = twowaypermanova(pointing);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.residual.ss, 0);
    for (const PermanovaTerm *term : {&r.A, &r.B}) {
        EXPECT_EQ(term->F, std::numeric_limits<double>::infinity());
        EXPECT_NEAR(term->p, 9.6e-5, tiedtenths::montecarloband(9.6e-5, 199) + 1.0 / 200);
    }
    EXPECT_NEAR(r.interaction.ss, -0.002734085103077752, 1e-12);
    EXPECT_TRUE(std::isnan(r.interaction.F));
    EXPECT_EQ(ftext(r.A.F, 5), QStringLiteral("Infinite"));
    for (const PermanovaTerm *term : {&r.A, &r.B, &r.interaction}) {
        EXPECT_EQ(std::isnan(term->F), std::isnan(term->p));
        EXPECT_FALSE(term->F < 0);
    }
}

} // namespace twowaypermanova_test
