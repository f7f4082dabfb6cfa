// The abundance models and their numeric routines against R (lm, vegan's
// fisherfit, pnorm, integrate), scipy (chisquare, the truncated-normal rule
// solved by brentq) and hand counts.
#include "fitting/abundance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace abundance_test {

namespace {

// Twelve species, descending; N = 288, so the broken stick expects exactly
// 2.0 of the rarest.
const TarrayD sample{0, 120, 65, 40, 22, 15, 9, 6, 4, 3, 2, 1, 1};

void expectrelative(double actual, double expected, double tolerance)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << expected;
}

} // namespace

// scipy: chisquare(o, e, ddof=knstrn - 1) over the classes with e >= 2.
TEST(AbundanceTest, ChiSquareKeepsClassesFromTwoUp)
{
    const ChiSquareTest t = classtest({0, 3, 5, 1}, {0, 2.0, 4.0, 1.99}, 3, 1);
    ASSERT_TRUE(t.made);
    EXPECT_EQ(t.df, 1);
    EXPECT_DOUBLE_EQ(t.chsq, 0.75);
    expectrelative(t.prob, 0.3864762307712325, 1e-7);

    const ChiSquareTest few = classtest({0, 3, 5, 1}, {0, 2.0, 4.0, 1.99}, 3, 2);
    EXPECT_FALSE(few.made);
    EXPECT_EQ(few.message, "Error in chi-square - too few bins");
    const ChiSquareTest bad = chsone({0, 3, 5, 1}, {0, 2.0, 0, 1}, 3, 1);
    EXPECT_FALSE(bad.made);
    EXPECT_EQ(bad.message, "Error in CHSONE - bad expected number");
}

// R: lm(log10(ab) ~ rank); the test by scipy over the nine kept ranks.
TEST(AbundanceTest, GeometricSeriesIsTheLineOfLogAbundanceOnRank)
{
    const AbundanceFit fit = fitabundance(AbundanceModel::Geometric, sample);
    ASSERT_TRUE(fit.error.isEmpty());
    EXPECT_NEAR(fit.a, 2.166176947923234, 1e-12);
    EXPECT_NEAR(fit.b, -0.190626279995486, 1e-12);
    EXPECT_NEAR(fit.k, 0.3552762, 1e-7);
    EXPECT_NEAR(fit.expected[3], std::pow(10.0, 2.166176947923234 - 3 * 0.190626279995486), 1e-9);
    ASSERT_TRUE(fit.test.made);
    EXPECT_EQ(fit.test.df, 7);
    expectrelative(fit.test.chsq, 8.05253355428798, 1e-10);
    expectrelative(fit.test.prob, 0.32798436120139635, 1e-6);

    EXPECT_EQ(fitabundance(AbundanceModel::Geometric, {0, 4, 4}).error, "Zero variance on Y");
}

// By hand: N/S times the tail of the harmonic series; scipy's chisquare over
// all twelve ranks (the last expects exactly 2.0).
TEST(AbundanceTest, BrokenStickOnTheTruncatedTotal)
{
    const AbundanceFit fit = fitabundance(AbundanceModel::BrokenStick, sample);
    EXPECT_NEAR(fit.expected[1], 74.47705627705628, 1e-10);
    EXPECT_NEAR(fit.expected[11], 4.181818181818182, 1e-12);
    EXPECT_NEAR(fit.expected[12], 2.0, 1e-12);
    ASSERT_TRUE(fit.test.made);
    EXPECT_EQ(fit.test.df, 11);
    expectrelative(fit.test.chsq, 65.74493429899064, 1e-10);
    expectrelative(fit.test.prob, 7.802729629909153e-10, 1e-6);

    // 5.9 + 3.9 + 1.9 counts as 9 individuals.
    const AbundanceFit truncated = fitabundance(AbundanceModel::BrokenStick, {0, 5.9, 3.9, 1.9});
    EXPECT_NEAR(truncated.expected[1], 5.5, 1e-12);
    EXPECT_NEAR(truncated.expected[2], 2.5, 1e-12);
    EXPECT_NEAR(truncated.expected[3], 1.0, 1e-12);
}

// vegan: fisherfit(ab) gives alpha 2.52973545719, x = N/(N + alpha); our x
// moves in steps of 1e-6 here.
TEST(AbundanceTest, LogSeriesAgreesWithFishersAlpha)
{
    const AbundanceFit fit = fitabundance(AbundanceModel::LogSeries, sample);
    ASSERT_TRUE(fit.error.isEmpty());
    expectrelative(fit.alpha, 2.52973545719, 1e-3);
    EXPECT_NEAR(fit.x, 288 / (288 + 2.52973545719), 2e-6);
    double sum = 0;
    for (int i = 1; i <= 12; ++i)
        sum += fit.expected[i];
    EXPECT_NEAR(sum, 288, 1e-9);
    EXPECT_GT(fit.expected[1], fit.expected[12]);
}

// The expected abundances: scipy 1.10, x from brentq on S/N = -(1 - x)
// ln(1 - x) / x, alpha = N (1 - x) / x, each n from brentq on
// alpha exp1(n ln(1 + alpha/N)) = i, scaled to sum to N. Our x moves in
// steps of 1e-6, which moves alpha by about 1e-4 of itself.
TEST(AbundanceTest, LogSeriesExpectedAbundancesSolvedExactly)
{
    struct Case {
        TarrayD abundance;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{0, 50, 30, 15, 5}, {73.52362492, 19.2257404, 5.58463681, 1.66599786}},
        {sample,
         {120.50066539, 63.20390358, 37.58888981, 23.56131557, 15.18168361, 9.94045557, 6.57315892, 4.37382426,
          2.92220881, 1.95757653, 1.31369004, 0.8826279}},
    };
    for (const Case &c : cases) {
        const AbundanceFit fit = fitabundance(AbundanceModel::LogSeries, c.abundance);
        ASSERT_TRUE(fit.error.isEmpty()) << fit.error.toStdString();
        for (size_t i = 0; i < c.expected.size(); ++i)
            expectrelative(fit.expected[i + 1], c.expected[i], 1e-3);
    }
}

// Roots of S/N = -(1 - x) ln(1 - x) / x by scipy's brentq.
TEST(AbundanceTest, LogSeriesXFromItsStartTable)
{
    EXPECT_EQ(logseriesx(3, 3), 0.5);                       // N/S below 1/ln 2
    EXPECT_NEAR(logseriesx(3, 2), 0.5336, 1e-9);           // first step past 0.53358923
    EXPECT_EQ(logseriesx(3 * 4001, 4001), 0.85);           // too many species to refine
    EXPECT_NEAR(logseriesx(1e6, 10), 0.9999992939653882, 1e-11); // N/S 1e5: bisection below 1
}

// The log-normal's octaves: 2^(l-1) <= a < 2^l, nothing below 1 or from 32768.
TEST(AbundanceTest, LogNormalCountsOctavesAndNeedsASpread)
{
    const AbundanceFit fit = fitabundance(AbundanceModel::LogNormal, {0, 40000, 32768, 5, 3, 2, 1, 0.5});
    ASSERT_TRUE(fit.error.isEmpty());
    const TarrayD counts{0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(fit.octavecounts, counts);
    ASSERT_EQ(fit.curvex.size(), 32u);
    EXPECT_EQ(fit.curvex[31], 16);
    EXPECT_EQ(fit.expected[2], fit.curvey[3]);

    for (const TarrayD &flat : {TarrayD{0, 40000, 7}, TarrayD{0, 7, 7, 0.5}})
        EXPECT_EQ(fitabundance(AbundanceModel::LogNormal, flat).error,
                  "Log-normal model needs at least two different abundances between 1 and 32767");
}

// numpy: gamma = 0.0028 < 0.05, so theta is 0 and the moments are plain.
TEST(AbundanceTest, LogNormalWithoutTruncationIsThePlainMoments)
{
    const AbundanceFit fit = fitabundance(AbundanceModel::LogNormal, {0, 200, 150, 120, 100});
    EXPECT_NEAR(fit.mean, 2.139075625191822, 1e-12);
    EXPECT_NEAR(fit.variance, 0.016842913813647237, 1e-12);
}

// scipy: brentq on gamma(xi), theta = Q/(Q - xi), Q from norm.logpdf and
// norm.logsf; the published rows agree to one in their last digit.
TEST(AbundanceTest, ThetaFollowsCohensRule)
{
    const struct {
        double gamma, rule, published, lastdigit;
    } rows[] = {{0.1, 0.0009016333919842643, 0.00090, 1e-5},  {0.2, 0.022356471466111746, 0.02236, 1e-5},
                {0.278, 0.07506723204732035, 0.07507, 1e-5},   {0.4, 0.2678165708145946, 0.2678, 1e-4},
                {0.5, 0.5988761769036309, 0.5989, 1e-4},        {0.706, 2.585942233403584, 2.586, 1e-3},
                {0.85, 8.388963064075352, 8.390, 1e-3}};
    for (const auto &r : rows) {
        EXPECT_NEAR(cohentheta(r.gamma), r.rule, r.rule * 1e-8) << r.gamma;
        EXPECT_NEAR(cohentheta(r.gamma), r.published, 1.5 * r.lastdigit) << r.gamma;
        EXPECT_EQ(thetatable(int(std::lround((r.gamma - 0.049) * 1000))), r.published) << r.gamma;
    }
    EXPECT_EQ(thetatable(810), 9.180);
    EXPECT_EQ(THETA(0.0505), 0); // halfway between 0.00000 and 0.00000
    // Between 2.477 (0.700) and the rule's 2.495 (0.701), at t = 651.50001.
    EXPECT_NEAR(THETA(0.7005), 2.477 + (2.495 - 2.477) * 0.50001, 1e-9);
    EXPECT_EQ(THETA(0.0499), 0);
    EXPECT_EQ(THETA(0.86), 0);
}

// R: pnorm; scipy 1.10: exp1. The polynomial's constants are given to seven
// digits, which leaves up to 1.5e-7 (at 0).
TEST(AbundanceTest, NormalDistributionAndExponentialIntegral)
{
    const std::pair<double, double> normal[] = {{-3, 0.00134989803163}, {-1.2, 0.115069670222}, {0, 0.5},
                                                {0.7, 0.758036347777},  {2.5, 0.993790334674}};
    for (auto [x, p] : normal)
        EXPECT_NEAR(PROB(x), p, 2e-7) << x;
    const std::pair<double, double> e1[] = {{0.3, 0.9056766516758469},
                                            {1, 0.21938393439552062},
                                            {1.5, 0.10001958240663265},
                                            {4, 0.0037793524098489063}};
    for (auto [x, e] : e1)
        expectrelative(expint(x), e, 1e-13);
    EXPECT_EQ(expint(0), 0);
}

} // namespace abundance_test
