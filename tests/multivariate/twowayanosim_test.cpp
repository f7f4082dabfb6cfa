// Two-way ANOSIM with and without replication: R against vegan and R's
// rank(dist()), the reordered ranked block against a rebuild, and the
// early ends with their messages.
#include "../numlib/tiedtenths.h"
#include "dunedata.h"
#include "grouptable.h"
#include "multivariate/twowayanosim.h"
#include "numlib/random.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace twowayanosim_test {

namespace {

TwowayAnosimInput twelverows(const double (&x)[12][2], std::vector<int> a, std::vector<int> b, int nA, int nB)
{
    TwowayAnosimInput in;
    in.d.n = 12;
    in.d.ncols = 2;
    in.d.data = TarrayDD(13, 3);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 2; ++j)
            in.d.data[i][j] = x[i - 1][j - 1];
    in.a = std::move(a);
    in.b = std::move(b);
    in.nA = nA;
    in.nB = nB;
    in.permutations = 0;
    return in;
}

const double crossed[12][2] = {{1, 2}, {2, 3}, {4, 4}, {6, 5}, {1, 1}, {7, 8},
                               {3, 2}, {9, 7}, {2, 5}, {5, 6}, {8, 1}, {4, 9}};
const double norep[12][2] = {{1, 2}, {2, 3}, {3, 9}, {6, 0}, {1, 1}, {7, 8},
                             {3, 2}, {9, 7}, {2, 5}, {5, 6}, {8, 1}, {4, 9}};

} // namespace

// Crossed: R of a factor is the mean of anosim(dist(x[level, ]))$statistic
// over the other factor's levels, capped at 1. Without replication: the
// mean of 1 - 6 sum(d^2) / (q (q^2 - 1)) over the blocks' rank(dist(block)).
// With P = 0 both p are 1.
TEST(TwowayAnosim, StatisticsAgreeWithR)
{
    const TwowayAnosim c = twowayanosim(
        twelverows(crossed, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3}, 2, 3));
    ASSERT_TRUE(c.complete);
    EXPECT_NEAR(c.A.R, 0.5, 1e-12);
    EXPECT_NEAR(c.B.R, 0.222222222222222, 1e-12);
    EXPECT_EQ(c.A.p, 1.0);
    EXPECT_EQ(c.B.p, 1.0);

    TwowayAnosimInput in =
        twelverows(norep, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 3, 4);
    const TwowayAnosim n = twowayanosimnorep(in);
    ASSERT_TRUE(n.complete);
    EXPECT_NEAR(n.A.R, -0.0833333333333333, 1e-12);
    EXPECT_NEAR(n.B.R, -0.276190476190476, 1e-12);
    EXPECT_EQ(n.B.p, 1.0);

    // Repeatable from seed -2, and a run whose blocks share one pattern has R = 1.
    in.permutations = 999;
    setrandomseed(-2);
    const TwowayAnosim first = twowayanosimnorep(in);
    setrandomseed(-2);
    const TwowayAnosim second = twowayanosimnorep(in);
    EXPECT_EQ(first.A.p, second.A.p);
    EXPECT_EQ(first.B.p, second.B.p);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 2; ++j)
            in.d.data[i][j] = in.a[i - 1] * in.a[i - 1] + j + in.b[i - 1];
    EXPECT_NEAR(twowayanosimnorep(in).A.R, 1.0, 1e-12);
}

// Crossed 2 x 2 with two rows per cell, one variable at 0, 1, 2, 3 in each
// level of B (10 more in the second): A splits each level {0, 2} | {1, 3},
// R = -0.5 there, the smallest R of the three splits of four rows (0.75,
// -0.5, -0.25 by hand from rank(dist(x))), so every relabelling reaches
// the observed R and p is 1. R: anosim(dist(0:3), c(1, 2, 1, 2)) gives
// R -0.5 and, over all 24 orders, significance 1. The same in tenths beside
// 1e6 and 1e9, whose distances tie as measured but differ by the rounding
// of the values (1e-7 at 1e9).
TEST(TwowayAnosim, NegativeRIsReachedByItsTies)
{
    const struct {
        double unit, offset;
    } twins[] = {{1, 0}, {0.1, 1e6}, {0.1, 1e9}};
    for (const auto [unit, offset] : twins) {
        SCOPED_TRACE(testing::Message() << "unit " << unit << " offset " << offset);
        TwowayAnosimInput in;
        in.d.n = 8;
        in.d.ncols = 1;
        in.d.data = TarrayDD(9, 2);
        const double x[8] = {0, 1, 2, 3, 10, 11, 12, 13};
        for (int i = 1; i <= 8; ++i)
            in.d.data[i][1] = x[i - 1] * unit + offset;
        in.a = {1, 2, 1, 2, 1, 2, 1, 2};
        in.b = {1, 1, 1, 1, 2, 2, 2, 2};
        in.nA = in.nB = 2;
        in.permutations = 999;
        setrandomseed(-2);
        const TwowayAnosim r = twowayanosim(in);
        ASSERT_TRUE(r.complete);
        EXPECT_NEAR(r.A.R, -0.5, 1e-12);
        EXPECT_EQ(r.A.p, 1.0);
    }
}

// Twelve points of whole numbers, 2 x 2 crossed with three rows per cell, as
// tenths beside 0, 1e12 and 1e13, where the doubles hold the tenths to 2e-3
// and distances the data tell apart lie 0.0099 apart (0.5 and 0.5099), and as
// thirds written to 6 decimals (0.333333, 0.666667, ...) beside 0 and 1e9,
// where a step of a third is 0.333333 or 0.333334 as it falls, distances
// the data tell apart differ by about 1e-6 and the doubles hold the values
// to 1.2e-7. R of each factor: the mean over the other
// factor's levels of anosim(dist(x[level, ]), T[level])$statistic (vegan
// 2.6.4) on the whole numbers and on the millionths as whole numbers. p:
// of the 20 x 20 labellings of the tested factor within the two levels, those
// whose mean R reaches the observed one (exact enumeration in Python over
// fractions), 0.43 and 0.66 for the tenths, 0.39 and 0.63 for the thirds; the
// same seed draws the same p at every offset.
TEST(TwowayAnosim, TiesAsInTheDataFarFromZero)
{
    const double x[12][2] = {{1, 2}, {4, 3}, {2, 7}, {6, 5}, {0, 0}, {5, 8},
                             {3, 1}, {7, 4}, {2, 5}, {6, 0}, {8, 6}, {1, 8}};
    const struct {
        const char *values;
        double RA, RB, pA, pB;
        std::vector<std::pair<double, double>> places; // offset, divisor of the whole numbers
    } cases[] = {
        {"tenths", 1.0 / 27, -5.0 / 54, 0.43, 0.66, {{0, 1}, {0, 10}, {1e12, 10}, {1e13, 10}}},
        {"thirds to 6 decimals", 5.0 / 108, -1.0 / 12, 0.39, 0.63, {{0, 3}, {1e9, 3}}},
    };
    const int P = 9999;
    for (const auto &c : cases) {
        std::vector<double> pA, pB;
        for (const auto [offset, divisor] : c.places) {
            SCOPED_TRACE(testing::Message() << c.values << " beside " << offset);
            TwowayAnosimInput in =
                twelverows(x, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, 2, 2);
            for (int i = 1; i <= 12; ++i)
                for (int j = 1; j <= 2; ++j) {
                    const double v = x[i - 1][j - 1];
                    // Thirds as written to 6 decimals, in millionths.
                    in.d.data[i][j] = offset + (divisor == 3 ? std::nearbyint(v * 1e6 / 3) / 1e6 : v / divisor);
                }
            in.permutations = P;
            setrandomseed(-2);
            const TwowayAnosim r = twowayanosim(in);
            ASSERT_TRUE(r.complete);
            EXPECT_NEAR(r.A.R, c.RA, 1e-12);
            EXPECT_NEAR(r.B.R, c.RB, 1e-12);
            pA.push_back(r.A.p);
            pB.push_back(r.B.p);
        }
        for (size_t k = 1; k < pA.size(); ++k) {
            EXPECT_EQ(pA[k], pA[0]) << c.values << " " << k;
            EXPECT_EQ(pB[k], pB[0]) << c.values << " " << k;
        }
        // Four standard errors of P rounds.
        EXPECT_NEAR(pA[0], c.pA, 4 * std::sqrt(c.pA * (1 - c.pA) / P)) << c.values;
        EXPECT_NEAR(pB[0], c.pB, 4 * std::sqrt(c.pB * (1 - c.pB) / P)) << c.values;
    }
}

// Twenty rows of x in tenths (1 to 6 three times, 2.1 and 3.1) and y in
// hundredths (20 normals), 2 x 2 crossed with five rows per cell, as texts
// near 0 and beside -7.3e8 and 1e13 ("10000000000002.1", which the doubles
// hold to 0.002): the values are the decimals written, R of A -77/500 and
// of B -167/1000 (vegan's statistic averaged over the other factor's
// levels, by hand over exact fractions in Python: ranks of the squared
// distances), and the p of a seed the same at every offset. Beside 1e13 2.1
// and 3.1 were read as 2 and 3 (R of B -0.165).
TEST(TwowayAnosim, FifteenDigitTextsAreTheDecimalsWritten)
{
    const long long x[] = {10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60, 21, 31};
    const long long y[] = {187, 635, 514, 415, 426, 584, 667, 417, 433, -20,
                           633, 962, 497, 204, 316, 394, 625, 619, 382, 591};
    std::vector<double> pA, pB;
    for (const long long offset : {0LL, -730000000LL, 10000000000000LL}) {
        SCOPED_TRACE(testing::Message() << "beside " << offset);
        TwowayAnosimInput in;
        in.d = distancerows(std::vector<std::vector<double>>(20, std::vector<double>(2)));
        for (int i = 1; i <= 20; ++i) {
            in.d.data[i][1] = tiedtenths::writtendecimal(offset, x[i - 1], 1);
            in.d.data[i][2] = tiedtenths::writtendecimal(offset, y[i - 1], 2);
            in.a.push_back(1 + (i - 1) % 2);
            in.b.push_back(i <= 10 ? 1 : 2);
        }
        in.nA = in.nB = 2;
        in.permutations = 999;
        setrandomseed(-2);
        const TwowayAnosim r = twowayanosim(in);
        ASSERT_TRUE(r.complete);
        EXPECT_NEAR(r.A.R, -77.0 / 500, 1e-12);
        EXPECT_NEAR(r.B.R, -167.0 / 1000, 1e-12);
        pA.push_back(r.A.p);
        pB.push_back(r.B.p);
        EXPECT_EQ(pA.back(), pA.front());
        EXPECT_EQ(pB.back(), pB.front());
    }
}

// Without replication every block gets its own uniform permutation in every
// round: p converges to the exact enumeration over all (3!)^4 and (4!)^3
// combinations of block permutations (Python, itertools): 846 / 1296 for A
// and 12360 / 13824 for B, counting mean rho >= the observed one.
TEST(TwowayAnosim, NorepPAgreesWithExactEnumeration)
{
    TwowayAnosimInput in =
        twelverows(norep, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 3, 4);
    in.permutations = 99999;
    setrandomseed(-2);
    const TwowayAnosim r = twowayanosimnorep(in);
    ASSERT_TRUE(r.complete);
    // Four standard errors of a proportion near 0.65 from 10^5 rounds.
    EXPECT_NEAR(r.A.p, 846.0 / 1296, 0.006);
    EXPECT_NEAR(r.B.p, 12360.0 / 13824, 0.004);
}

// Regression check against the program's own earlier output (not an
// independent figure): with Raup-Crick every block of every round draws its
// distances from the shared generator, in the order of one block after
// another, so a fixed seed gives the same R and p and leaves the generator
// at the same point however the rounds are computed.
TEST(TwowayAnosim, NorepRaupCrickDrawsInOrder)
{
    TwowayAnosimInput in;
    in.d.n = 12;
    in.d.ncols = 8;
    in.d.index = simindex::raupcrick;
    in.d.data = TarrayDD(13, 9);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 8; ++j)
            in.d.data[i][j] = double((i * 5 + j * 3 + i * j) % 4);
    in.a = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    in.b = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    in.nA = 3;
    in.nB = 4;
    in.permutations = 49;
    setrandomseed(-2);
    const TwowayAnosim r = twowayanosimnorep(in);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.A.R, 0.75) << r.A.R;
    EXPECT_EQ(r.A.p, 16.0 / 50) << r.A.p;
    EXPECT_EQ(r.B.R, 0.65714285714285714) << r.B.R;
    EXPECT_EQ(r.B.p, 20.0 / 50) << r.B.p;
    const double next = randomuniform();
    EXPECT_EQ(next, 0.090099271894478833) << next;
}

// A permutation moves the rows of a ranked block: the moved ranks equal
// the ranks of the block rebuilt with its rows in the permuted places.
TEST(TwowayAnosim, ReorderedBlockEqualsRebuild)
{
    DistanceData d;
    d.n = 5;
    d.ncols = 3;
    d.data = TarrayDD(6, 4);
    const double x[5][3] = {{1, 4, 2}, {3, 1, 5}, {2, 2, 2}, {6, 3, 1}, {4, 5, 3}};
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 3; ++j)
            d.data[i][j] = x[i - 1][j - 1];
    const std::vector<int> pi = {3, 5, 1, 2, 4}; // row a goes to row pi[a - 1]
    std::vector<int> moved(5);
    for (int a = 1; a <= 5; ++a)
        moved[size_t(pi[size_t(a - 1)] - 1)] = a;
    for (simindex index : {simindex::euclidean, simindex::gower, simindex::braycurtis}) {
        d.index = index;
        RankedTriangle block, rebuilt;
        ASSERT_TRUE(rankeddistances(d, block));
        ASSERT_TRUE(rankeddistances(subsetdata(d, moved), rebuilt));
        std::vector<int> inverse(6);
        std::vector<int32_t> reordered(10);
        reorderedranks(block, pi.data(), inverse, reordered);
        EXPECT_EQ(reordered, rebuilt.doubled) << simindexname(index).toStdString();
    }
}

// vegan's dune, Management x Use, Bray-Curtis. Management BF holds three
// rows, one of each Use: no pair within a Use, R = 4/3 there, which was
// averaged in (Use R 0.44009). It is left out: R of Use is the mean of
// anosim(dune[s, ], Use[s])$statistic over HF, NM and SF (-0.25,
// 0.037037, 0.64), 0.142345679 (R, vegan 2.6-4), and its p is that of
// permuting Use within those three levels: 0.2758 in 200000 rounds of R's
// sample() (standard error 0.001). Use leaves no level of Management out:
// R 0.325925926 by the same hand computation.
TEST(TwowayAnosim, LevelsWithoutPairsAreLeftOut)
{
    TwowayAnosimInput in;
    in.d = distancerows(dunedata::species(), simindex::braycurtis);
    in.a = dunedata::use;
    in.b = dunedata::management;
    in.nA = 3;
    in.nB = 4;
    in.permutations = 19999;
    setrandomseed(-2);
    const TwowayAnosim r = twowayanosim(in);
    ASSERT_TRUE(r.complete);
    EXPECT_NEAR(r.A.R, 0.142345679012346, 1e-12);
    EXPECT_EQ(r.A.leftout, std::vector<int>{1});
    EXPECT_NEAR(r.A.p, 0.2758, 0.015); // four standard errors of 20000 rounds and of R's
    EXPECT_NEAR(r.B.R, 0.325925925925926, 1e-12);
    EXPECT_TRUE(r.B.leftout.empty());
}

// The early ends: a level of the conditioning factor with one row, a level
// whose rows share one level of the tested factor, and levels none of
// which has two rows at one level of the tested factor.
TEST(TwowayAnosim, EndsEarlyWithTheMessage)
{
    struct Case {
        std::vector<int> a, b;
        const char *message;
    };
    const Case cases[] = {
        {{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3},
         "Factor B contains level(s) with only one row"},
        {{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2},
         "Insufficient group level combinations"},
        // Every level of B holds one row of each level of A: no level is left to average.
        {{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6},
         "No level of factor B has two rows at one level of factor A"},
    };
    for (const Case &c : cases) {
        testsupport::modal().clear();
        const TwowayAnosim r = twowayanosim(twelverows(crossed, c.a, c.b, 2, c.b.back()));
        EXPECT_FALSE(r.complete) << c.message;
        EXPECT_EQ(testsupport::modal().messages(), QStringList{QLatin1String(c.message)});
    }
}

} // namespace twowayanosim_test
