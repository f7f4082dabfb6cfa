// Two-sample tests, rank correlations and the studentized range. Reference
// values from R 4 (t.test, var.test, ks.test, cor, cor.test, ptukey); where
// the routine's published approximation differs from R's method the value
// is evaluated from the routine's own formula in Python (scipy 1.10), as
// noted at each case.
#include "numlibtesthelpers.h"
#include "numlib/classictests.h"
#include "numlib/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace classictests_test {

namespace {

const TarrayD sampleA{0, 5.1, 4.9, 6.2, 5.7, 6.0, 5.5, 5.3};
const TarrayD sampleB{0, 6.3, 6.8, 5.9, 7.1, 6.6, 7.4, 6.0, 6.9};

// Mean and sample variance of v[1..].
void moments(const TarrayD &v, double &mean, double &variance)
{
    const int n = int(v.size()) - 1;
    mean = 0;
    for (int i = 1; i <= n; ++i)
        mean += v[i];
    mean /= n;
    variance = 0;
    for (int i = 1; i <= n; ++i)
        variance += (v[i] - mean) * (v[i] - mean);
    variance /= n - 1;
}

// Ties in both: x has 2, 2 and 6, 6, 6; y has 8, 8.
const TarrayD tiedX{0, 1, 2, 2, 3, 5, 6, 6, 6, 9, 10};
const TarrayD tiedY{0, 2, 1, 4, 3, 7, 5, 8, 8, 9, 12};

} // namespace

TEST(TwoSampleTests, TAndFAgainstR)
{
    double ma, va, mb, vb;
    moments(sampleA, ma, va);
    moments(sampleB, mb, vb);
    double t, p;
    ttestpooled(va, vb, ma, mb, 7, 8, t, p);
    EXPECT_NEAR(t, -4.2116241258898892, 1e-12);
    EXPECT_NEAR(p, 0.0010172905922985992, 1e-7); // continued fraction to 3e-7
    ttestwelch(va, vb, ma, mb, 7, 8, t, p);
    EXPECT_NEAR(t, -4.2460434264969269, 1e-12);
    EXPECT_NEAR(p, 0.00095602642728485725, 1e-7);

    double F, df1, df2;
    ftestvar(va, vb, 7, 8, F, p, df1, df2);
    // The larger variance is b's: F = 1 / 0.79624893435635136 with 7 and 6 df.
    EXPECT_NEAR(F, 1.2558886509635971, 1e-12);
    EXPECT_EQ(df1, 7);
    EXPECT_EQ(df2, 6);
    EXPECT_NEAR(p, 0.797140398249091, 1e-6);
    ftestvar(vb, va, 8, 7, F, p, df1, df2);
    EXPECT_NEAR(F, 1.2558886509635971, 1e-12);
    EXPECT_EQ(df1, 7);
}

TEST(TwoSampleTests, EqualSizesGiveOneT)
{
    double tp, pp, tw, pw;
    ttestpooled(2.0, 2.0, 1.0, 2.5, 10, 10, tp, pp);
    ttestwelch(2.0, 2.0, 1.0, 2.5, 10, 10, tw, pw);
    EXPECT_DOUBLE_EQ(tp, tw);
    EXPECT_NEAR(pp, pw, 1e-6);
}

TEST(TwoSampleTests, DegenerateInputGivesNoStatistic)
{
    double t, p, F, df1, df2;
    ttestpooled(0, 0, 1, 2, 5, 5, t, p);
    EXPECT_TRUE(std::isnan(t) && std::isnan(p));
    ttestpooled(1, 1, 1, 2, 1, 1, t, p); // no degrees of freedom
    EXPECT_TRUE(std::isnan(t) && std::isnan(p));
    ttestwelch(0, 0, 1, 2, 5, 5, t, p);
    EXPECT_TRUE(std::isnan(t) && std::isnan(p));
    ttestwelch(1, 1, 1, 2, 1, 5, t, p);
    EXPECT_TRUE(std::isnan(t) && std::isnan(p));
    ftestvar(2, 0, 5, 5, F, p, df1, df2);
    EXPECT_TRUE(std::isnan(F) && std::isnan(p));
}

TEST(PermutationTests, ReproduceTheirShuffles)
{
    // p values from the same shuffles made by an independent implementation
    // of the generator (Python), 999 rounds from seed -2.
    double p;
    setrandomseed(-2);
    permtestmeans(sampleA, sampleB, 0.5, p, 999);
    EXPECT_DOUBLE_EQ(p, 0.203);
    double ma, va, mb, vb;
    moments(sampleA, ma, va);
    moments(sampleB, mb, vb);
    setrandomseed(-2);
    permtestvars(sampleA, sampleB, vb / va, p, 999);
    EXPECT_DOUBLE_EQ(p, 0.708);
    // The inputs are unchanged.
    EXPECT_EQ(sampleA[1], 5.1);
}

TEST(PermutationTests, EdgeCases)
{
    double p;
    setrandomseed(-2);
    permtestmeans(sampleA, sampleB, 0, p, 99);
    EXPECT_EQ(p, 1);
    // Every shuffle of two equal values has a zero variance somewhere.
    const TarrayD constant{0, 3, 3};
    permtestvars(constant, constant, 1, p, 99);
    EXPECT_EQ(p, 1);
    const TarrayD empty{0};
    permtestmeans(empty, sampleB, 1, p, 99);
    EXPECT_TRUE(std::isnan(p));
}

TEST(PermutationTests, RoundsWithinRoundingOfTheObservedCount)
{
    // Every round of one value against one has the observed difference,
    // 0.3 - 0.1 falling an ulp short of 0.2.
    double p;
    permtestmeans(TarrayD{0, 0.3}, TarrayD{0, 0.1}, 0.2, p, 99);
    EXPECT_EQ(p, 1);
    // Every round of (1, 2) against (1, 2) with two varying parts has F = 1,
    // which an observed F formed in another order misses by rounding.
    permtestvars(TarrayD{0, 1, 2}, TarrayD{0, 1, 2}, 1 + 1e-13, p, 99);
    EXPECT_EQ(p, 1);
    // Equal values have no variance, though their rounded mean is not 0.1:
    // every round is left out.
    const TarrayD tenths{0, 0.1, 0.1, 0.1};
    permtestvars(tenths, tenths, 2, p, 99);
    EXPECT_EQ(p, 1);
}

TEST(KolmogorovSmirnov, DistanceAndP)
{
    TarrayD a = sampleA, b = sampleB;
    double D, p;
    kstwosample(7, 8, a, b, D, p);
    EXPECT_DOUBLE_EQ(D, 0.75); // R ks.test
    // Exact given the tie of 6.0 in both samples: 84 of the 6435 splits
    // (Python enumeration; R 4.2.2 ks.test 0.013053613053614).
    EXPECT_NEAR(p, 84.0 / 6435, 1e-12);
    EXPECT_TRUE(std::is_sorted(a.begin() + 1, a.end()));
    EXPECT_TRUE(std::is_sorted(b.begin() + 1, b.end()));

    TarrayD c = sampleA, d = sampleA;
    kstwosample(7, 7, c, d, D, p);
    EXPECT_EQ(D, 0);
    EXPECT_EQ(p, 1);
}

// Below the limit the p is the share of splits at least D apart, ties kept
// as they are; above it the asymptotic tail.
TEST(KolmogorovSmirnov, ExactForSmallSamplesAsymptoticBeyond)
{
    struct Case {
        TarrayD a, b;
        double D, p;
    };
    const Case cases[] = {
        // Tied 2 and 4: 72 of 252 splits (Python enumeration, R 4.2.2 ks.test
        // 0.2857142857142882; scipy's exact p without ties says 0.357).
        {numtest::vec({1, 2, 3, 4, 5}), numtest::vec({2, 4, 6, 8, 10}), 0.6, 72.0 / 252},
        // No ties: R ks.test and scipy ks_2samp(method = "exact") 9/11.
        {numtest::vec({1, 3, 5, 7, 9}), numtest::vec({2, 4, 6, 8, 10, 12}), 1.0 / 3, 9.0 / 11},
        // Completely separated: 2 of C(8, 4) = 70 splits.
        {numtest::vec({1, 2, 3, 4}), numtest::vec({5, 6, 7, 8}), 1, 2.0 / 70},
    };
    for (const Case &c : cases) {
        TarrayD a = c.a, b = c.b;
        double D, p;
        kstwosample(int(a.size()) - 1, int(b.size()) - 1, a, b, D, p);
        EXPECT_DOUBLE_EQ(D, c.D);
        EXPECT_NEAR(p, c.p, 1e-12);
    }
    // 100 against 100 is the limit: 0..99 against 30..129, D = 0.3; the
    // tail at (sqrt(50) + 0.12 + 0.11 / sqrt(50)) 0.3 from
    // scipy.special.kolmogorov.
    TarrayD a(101), b(101);
    for (int i = 1; i <= 100; ++i) {
        a[i] = i - 1;
        b[i] = i + 29;
    }
    double D, p;
    kstwosample(100, 100, a, b, D, p);
    EXPECT_DOUBLE_EQ(D, 0.3);
    EXPECT_NEAR(p, 0.00017421323105301935, 1e-7);
}

TEST(KolmogorovSmirnov, TiesCountedWholeOnBothSides)
{
    // R ks.test: the distribution functions differ only where a run of
    // tied values has been passed in both samples; 17 of the 35 splits lie
    // at least 5/12 apart so (Python enumeration).
    TarrayD a{0, 1, 1, 2}, b{0, 1, 2, 2, 3};
    double D, p;
    kstwosample(3, 4, a, b, D, p);
    EXPECT_DOUBLE_EQ(D, 5.0 / 12);
    EXPECT_NEAR(p, 17.0 / 35, 1e-12);
    TarrayD c{0, 1, 1}, d{0, 1};
    kstwosample(2, 1, c, d, D, p);
    EXPECT_EQ(D, 0);
    EXPECT_EQ(p, 1);
}

// A value that is not a number (never from the table, but from a caller's
// arithmetic) must not stop the walk through the samples.
TEST(KolmogorovSmirnov, NotANumberEndsTheWalk)
{
    TarrayD a{0, 1, std::nan(""), 3}, b{0, 2, 4};
    double D = -1, p = -1;
    kstwosample(3, 2, a, b, D, p);
    EXPECT_GE(D, 0);
    EXPECT_LE(D, 1);
}

TEST(RankCorrelation, SpearmanWithTies)
{
    double D, zd, probd, rs, probrs;
    spearman(tiedX, tiedY, 10, D, zd, probd, rs, probrs);
    EXPECT_EQ(D, 12);
    EXPECT_NEAR(rs, 0.92599649685899033, 1e-14);       // R: cor of the mid-ranks
    EXPECT_NEAR(probrs, 0.00011991907668494857, 1e-9); // R: cor.test, exact = FALSE
    // The normal deviate of D with tie corrections (Python from the formula).
    EXPECT_NEAR(zd, -2.777989490576971, 1e-12);
    // erfc(|zd| / 1.4142136) from scipy; erfcc is good to 1.2e-7 relative.
    EXPECT_NEAR(probd, 0.005469639971736827, 1.2e-7 * 0.0055);
    EXPECT_EQ(tiedX[2], 2); // inputs unchanged
}

TEST(RankCorrelation, SpearmanEdges)
{
    const TarrayD x{0, 1, 2, 3, 4, 5}, constant{0, 4, 4, 4, 4, 4};
    double D, zd, probd, rs, probrs;
    spearman(x, x, 5, D, zd, probd, rs, probrs);
    EXPECT_EQ(rs, 1);
    EXPECT_EQ(probrs, 0);
    // A constant variable has no correlation and no p.
    spearman(x, constant, 5, D, zd, probd, rs, probrs);
    EXPECT_EQ(rs, 0);
    EXPECT_EQ(probd, missingcode);
    EXPECT_EQ(probrs, missingcode);
}

TEST(RankCorrelation, SpearmanExact)
{
    const TarrayD x{0, 1, 2, 3};
    double p;
    spearmanexact(x, x, 3, p);
    EXPECT_DOUBLE_EQ(p, 2.0 / 6);
    // With ties: counted over all 720 orders by brute force in Python.
    const TarrayD xe{0, 1, 2, 2, 4, 7, 3}, ye{0, 2, 1, 3, 3, 6, 5};
    spearmanexact(xe, ye, 6, p);
    EXPECT_DOUBLE_EQ(p, 52.0 / 720);
    const TarrayD constant{0, 5, 5, 5};
    spearmanexact(x, constant, 3, p);
    EXPECT_EQ(p, missingcode);
}

TEST(RankCorrelation, SpearmanExactCountsTheMirroredOrders)
{
    // rs0 = -0.1; the orders with rs = +0.1 have the same |rs| but their
    // square lands an ulp below in floating point. Python enumeration over
    // exact fractions: 114 of 120 orders (all but D = 20), and 704 of 5040
    // with ties.
    const TarrayD x{0, 1, 2, 3, 4, 5}, y{0, 2, 3, 5, 4, 1};
    double p;
    spearmanexact(x, y, 5, p);
    EXPECT_DOUBLE_EQ(p, 114.0 / 120);
    const TarrayD xt{0, 1, 2, 2, 4, 4, 6, 7}, yt{0, 3, 1, 2, 2, 5, 6, 5};
    spearmanexact(xt, yt, 7, p);
    EXPECT_DOUBLE_EQ(p, 704.0 / 5040);
}

TEST(RankCorrelation, Kendall)
{
    double tau, z, p;
    // z is S over its standard deviation given the ties of both variables:
    // R cor.test(method = "kendall", exact = FALSE), whose z and p scipy's
    // kendalltau shares. The p is erfcc(|z| / 1.4142136): erfcc is good to
    // 1.2e-7 relative, the rounded root of 2 adds about 2 z^2 1.7e-8.
    struct Case {
        TarrayD x, y;
        double tau, z, p;
    };
    const Case cases[] = {
        {tiedX, tiedY, 0.82404281635901944, 3.202767922743075, 0.0013611362258988753},
        {numtest::vec({1, 2, 2, 3, 4, 4, 4, 5, 6, 7}), numtest::vec({3, 1, 2, 2, 5, 4, 4, 7, 6, 6}),
         0.69884590443222583, 2.6742027866670259, 0.007490714099182688},
        // Many ties in both.
        {numtest::vec({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7}),
         numtest::vec({2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2, 3, 5, 3, 6, 0, 2, 8, 7, 4, 7, 1, 3, 5}),
         0.19822509334285493, 1.4205756164105496, 0.155440171326754},
    };
    for (const Case &c : cases) {
        kendalltau(c.x, c.y, int(c.x.size()) - 1, tau, z, p);
        EXPECT_NEAR(tau, c.tau, 1e-14);
        EXPECT_NEAR(z, c.z, 1e-12);
        EXPECT_NEAR(p, c.p, 1e-6 * c.p);
    }

    const TarrayD constant{0, 2, 2, 2, 2};
    kendalltau(constant, tiedY, 4, tau, z, p);
    EXPECT_EQ(tau, missingcode);
    EXPECT_EQ(p, missingcode);
}

// Under independence the normal p of tau-b holds its level on heavily tied
// scores: 1,000 seeded tables of 20 pairs scored 1 to 4 reject at 0.05 within
// the binomial interval of 50 (4 standard deviations: 22 to 78). R on 1,000
// tables of the same design (set.seed(1)): 54 rejections by cor.test, 102
// with the variance for untied data.
TEST(RankCorrelation, KendallHoldsItsLevelWithTies)
{
    setrandomseed(102);
    const int n = 20, tables = 1000;
    TarrayD x(n + 1), y(n + 1);
    int rejected = 0;
    for (int t = 0; t < tables; ++t) {
        for (int i = 1; i <= n; ++i) {
            x[i] = 1 + std::floor(4 * randomuniform());
            y[i] = 1 + std::floor(4 * randomuniform());
        }
        double tau, z, p;
        kendalltau(x, y, n, tau, z, p);
        rejected += !ismissing(p) && p < 0.05;
    }
    EXPECT_GE(rejected, 22);
    EXPECT_LE(rejected, 78);
}

// The rounds of a permutation test give kendalltau's tau to the last bit,
// whatever the reordering, with x in no order: data with many ties in both
// (few distinct values: the counts kept whole) and without ties (the Fenwick
// tree). The identity order of the tied data: R's tau-b.
void expectRoundsEqualKendallTau(const TarrayD &x, const TarrayD &y, int n)
{
    const KendallRounds rounds(x, y, n);
    ASSERT_TRUE(rounds.defined());
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k)
        order[size_t(k)] = k + 1;
    setrandomseed(-2);
    for (int round = 0; round < 200; ++round) {
        TarrayD reordered(n + 1);
        for (int k = 1; k <= n; ++k)
            reordered[k] = y[order[size_t(k - 1)]];
        double tau, z, p;
        kendalltau(x, reordered, n, tau, z, p);
        ASSERT_EQ(rounds.tau(order.data()), tau) << round;
        shuffleints(order.data(), n);
    }
}

TEST(RankCorrelation, KendallRoundsEqualKendallTau)
{
    const TarrayD xm = numtest::vec({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7});
    const TarrayD ym = numtest::vec({2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2, 3, 5, 3, 6, 0, 2, 8, 7, 4, 7, 1, 3, 5});
    const int n = 30;
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k)
        order[size_t(k)] = k + 1;
    EXPECT_NEAR(KendallRounds(xm, ym, n).tau(order.data()), 0.19822509334285493, 1e-14);
    expectRoundsEqualKendallTau(xm, ym, n);
    TarrayD xs(n + 1), ys(n + 1);
    for (int k = 1; k <= n; ++k) {
        xs[k] = std::sin(k);
        ys[k] = std::cos(3 * k) + 0.2 * xs[k];
    }
    expectRoundsEqualKendallTau(xs, ys, n);
    const TarrayD constant{0, 2, 2, 2, 2};
    const KendallRounds none(constant, tiedY, 4);
    EXPECT_FALSE(none.defined());
    EXPECT_EQ(none.tau(order.data()), missingcode);
}

TEST(StudentizedRange, AgainstR)
{
    struct Case { double q, r, df, p; };
    const Case cases[] = {{3.5, 3, 10, 0.9228966891613396}, {4.2, 5, 20, 0.94764642332179416},
                          {3.0, 10, 60, 0.47958151698853346}, {1.0, 3, 3, 0.22331620365304108},
                          {5.0, 4, 200, 0.99717550263129695}};
    for (const Case &c : cases) // Copenhaver-Holland: R's algorithm, with the normal tail from erfcc.
        EXPECT_NEAR(ptukey(c.q, 1, c.r, c.df), c.p, 1e-6) << c.q << " " << c.r << " " << c.df;
}

// The upper tail by Lund and Lund's integral to six significant digits and
// more, also far out (scipy 1.10: studentized_range.sf(q, r, df)).
TEST(StudentizedRange, UpperTailAgainstScipy)
{
    struct Case { double q, r, df, tail; };
    const Case cases[] = {
        {3.5, 3, 10, 0.07710331083841038},     {4.2, 5, 20, 0.05235357667356133},
        {3.0, 10, 60, 0.5204184842745483},     {1.0, 3, 3, 0.7766837571045795},
        {5.0, 4, 200, 0.0028244973687268082},  {3.3, 3, 500, 0.05220448881810569},
        {9, 3, 1, 0.14838306535248968},        {6, 4, 2, 0.12448921884187125},
        {6.5, 4, 12, 0.0029749321670281548},   {8, 10, 30, 0.00013979917551343313},
        {2.0, 2, 5, 0.21643722926968534},
    };
    for (const Case &c : cases) {
        int ifault = -1;
        EXPECT_NEAR(studrangetail(c.q, c.df, c.r, ifault), c.tail, 1e-7 * c.tail) << c.q << " " << c.r << " " << c.df;
        EXPECT_EQ(ifault, 0);
    }
}

TEST(StudentizedRange, InfiniteDegreesOfFreedomAndEdges)
{
    // R: ptukey(3.3, 3, Inf) and ptukey(4, 6, Inf).
    EXPECT_NEAR(wprob(3.3, 1, 3), 0.94868909358101372, 1e-6);
    EXPECT_NEAR(wprob(4.0, 1, 6), 0.94692388430202401, 1e-6);
    EXPECT_EQ(ptukey(3.3, 1, 3, 30000), wprob(3.3, 1, 3));
    int ifault = -1;
    EXPECT_NEAR(studrangetail(3.3, 30000, 3, ifault), 1 - 0.94868909358101372, 1e-9);
    EXPECT_EQ(ptukey(0, 1, 3, 10), 0);
    EXPECT_TRUE(std::isnan(ptukey(3, 1, 3, 1)));
    EXPECT_TRUE(std::isnan(ptukey(3, 1, 1, 10)));
    EXPECT_EQ(studrangetail(0, 10, 3, ifault), 1);
    EXPECT_EQ(ifault, 0);
    EXPECT_TRUE(std::isnan(studrangetail(3, 0.5, 3, ifault)));
    EXPECT_EQ(ifault, 1);
    EXPECT_TRUE(std::isnan(studrangetail(3, 10, 1, ifault)));
    EXPECT_EQ(ifault, 1);
}

} // namespace classictests_test
