// Gamma and beta functions and the F quantile. Reference values from R 4
// (lgamma, pgamma, pbeta, qbeta, qf, qnorm) unless a comment says otherwise.
#include "numlib/specfunc.h"
#include "testsupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace specfunc_test {

// Compares the gamma, beta, F and normal quantile routines with tabulated reference values and
// checks the exact values they return at the edges of their domains. Tolerances are set per
// routine, relative where results span many magnitudes and absolute where an error near 1 is what
// counts. Several tests also read the modal message list, which is shared state: the emptiness
// checks need it to be empty when the test starts, and only the direct GSER call with a negative x
// expects a text in it.
TEST(LogGamma, BothSeriesAgainstR)
{
    struct Case { double x, lgamma; };
    const Case cases[] = {{0.5, 0.57236494292470008}, {1, 0}, {2, 0}, {3.7, 1.4280723266653881},
                          {10, 12.801827480081469}, {100.5, 361.43554046777757}};
    // The tolerance is absolute up to |lgamma| = 1 and relative beyond. At x = 1 and 2 the
    // expected value is 0, so a purely relative bound would demand exact equality; at 100.5 the
    // 6-term bound grows to 2e-10 * 361.4 = 7.2e-8.
    for (const Case &c : cases) {
        // The 6-term series is good to about 1e-10 relative to gamma itself.
        EXPECT_NEAR(lngamma6(c.x), c.lgamma, 2e-10 * std::max(1.0, std::fabs(c.lgamma))) << c.x;
        EXPECT_NEAR(lngamma9(c.x), c.lgamma, 1e-13 * std::max(1.0, std::fabs(c.lgamma))) << c.x;
    }
    // Zero and negative x give the finite marker -1e29, not NaN or an infinity.
    EXPECT_EQ(lngamma9(0), -1e29);
    EXPECT_EQ(lngamma9(-3), -1e29);
}

TEST(IncompleteGamma, QAndPAgainstR)
{
    struct Case { double a, x, upper; };
    const Case cases[] = {{1.5, 0.5, 0.80125195690120077}, {2, 3, 0.19914827347145581},
                          {4.5, 10, 0.017912404529843273}, {20, 25, 0.13357483408565046}};
    for (const Case &c : cases) {
        // Both branches stop at a relative change of 3e-7.
        EXPECT_NEAR(GAMMQ(c.a, c.x), c.upper, 1e-6 * c.upper) << c.a << " " << c.x;
        // The lower tail gets an absolute bound, while the upper tail above is held relatively, to
        // 1.8e-8 for 0.0179.
        EXPECT_NEAR(gammp(c.a, c.x), 1 - c.upper, 1e-6) << c.a << " " << c.x;
    }
    // Chi-square with 2 degrees of freedom: Q(1, x) = exp(-x).
    for (double x : {0.1, 1.0, 4.0, 12.0})
        EXPECT_NEAR(GAMMQ(1, x), std::exp(-x), 1e-7 * std::exp(-x));
    EXPECT_EQ(GAMMQ(3, 0), 1);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(IncompleteGamma, InvalidArgumentsGiveNoProbability)
{
    // A shape of 0 or a negative x yields NaN without a message, unlike GSER called directly.
    EXPECT_TRUE(std::isnan(GAMMQ(0, 2)));
    EXPECT_TRUE(std::isnan(GAMMQ(2, -1)));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(IncompleteGamma, SeriesReportsNegativeX)
{
    // Starting from 5 proves that GSER itself writes the 0 when it refuses.
    double gamser = 5, gln = 0;
    GSER(2, -1, gamser, gln);
    EXPECT_EQ(gamser, 0);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"A probability could not be computed: a negative argument"});
}

TEST(IncompleteBeta, BothImplementationsAgainstR)
{
    struct Case { double a, b, x, p; };
    const Case cases[] = {{2, 3, 0.2, 0.18080000000000004},      {0.5, 0.5, 0.5, 0.49999999999999956},
                          {5, 1.5, 0.9, 0.77617213431621557},    {30, 2, 0.999, 0.99954389628097839},
                          {0.7, 40, 0.01, 0.49533424499379847}};
    for (const Case &c : cases) {
        EXPECT_NEAR(betai(c.a, c.b, c.x), c.p, 1e-6) << c.a << " " << c.b << " " << c.x;
        EXPECT_NEAR(incbetareg(c.a, c.b, c.x), c.p, 1e-9) << c.a << " " << c.b << " " << c.x;
    }
    // Shapes above the gamma function's range go through logarithms.
    EXPECT_NEAR(incbetareg(150, 60, 0.7), 0.31735477714458116, 1e-9);
    // Neither 150 nor 60 overflows the gamma function in a double, but their sum 210 does; the
    // limit is near 171.6.
    EXPECT_NEAR(incbetareg(150, 60, 0.72), 0.5643347774700963, 1e-9);
    EXPECT_NEAR(incbetareg(0.3, 2000, 1e-3), 0.97799212733945318, 1e-9);
    EXPECT_EQ(betai(2, 3, 0), 0);
    EXPECT_EQ(betai(2, 3, 1), 1);
    EXPECT_EQ(incbetareg(2, 3, 0), 0);
    EXPECT_EQ(incbetareg(2, 3, 1), 1);
    // A shape of 0 gives 0, not NaN, and posts no message.
    EXPECT_EQ(incbetareg(0, 3, 0.5), 0);
    // Close to 1 after the swap the result stays below 1.
    EXPECT_LE(incbetareg(0.5, 200, 0.9), 0.9999999999999999);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(IncompleteBeta, InverseAgainstR)
{
    struct Case { double a, b, y, x; };
    const Case cases[] = {{2, 3, 0.05, 0.097611462886414355},      {0.5, 0.5, 0.5, 0.49999999999999989},
                          {5, 1.5, 0.975, 0.97961810032668362},    {30, 2, 0.3, 0.92312206933737984},
                          {0.7, 40, 1e-5, 1.5749532194527477e-09}, {150, 60, 0.3, 0.69843037491826887}};
    // The relative bound matters for the quantile 1.57e-9: an absolute 1e-9 would accept values
    // far from it.
    for (const Case &c : cases)
        EXPECT_NEAR(incbetainv(c.a, c.b, c.y), c.x, 1e-9 * c.x) << c.a << " " << c.b << " " << c.y;
    EXPECT_EQ(incbetainv(2, 3, 0), 0);
    EXPECT_EQ(incbetainv(2, 3, 1), 1);
}

TEST(FQuantile, UpperTailPointsAgainstR)
{
    struct Case { double df1, df2, p, f; };
    // p is the upper tail, so 0.975 gives a small F (0.114). With equal degrees of freedom the
    // median is 1.
    const Case cases[] = {{2, 1, 0.05, 199.49999999999997}, {3, 10, 0.05, 3.7082648190468457},
                          {5, 20, 0.01, 4.1026846305847329}, {4, 12, 0.975, 0.1142705793220089},
                          {7, 7, 0.5, 1.0},                  {2, 30, 0.0005, 9.8977398864441675},
                          {10, 1000, 0.05, 1.8401544028743722}, {1, 100000, 0.01, 6.6351498917427421}};
    for (const Case &c : cases)
        EXPECT_NEAR(fquantile(c.df1, c.df2, c.p), c.f, 1e-9 * c.f) << c.df1 << " " << c.df2 << " " << c.p;
    // Input outside the domain returns 0, including p = 0, whose true quantile is infinite.
    EXPECT_EQ(fquantile(2, 10, 0), 0);
    EXPECT_EQ(fquantile(0.5, 10, 0.05), 0);
    EXPECT_EQ(fquantile(2, 0.5, 0.05), 0);
    EXPECT_EQ(fquantile(2, 10, 1.5), 0);
}

TEST(NormalQuantile, AgainstR)
{
    struct Case { double p, z; };
    const Case cases[] = {{0.975, 1.9599639845400536}, {0.5, 0},  {1e-10, -6.3613409024040557},
                          {0.2, -0.84162123357291418}, {0.9, 1.2815515655446008}, {1e-300, -37.047096299361201}};
    // This allows only a few units in the last place: 1.5e-14 at z = -37, where neighbouring
    // doubles lie 7e-15 apart.
    for (const Case &c : cases)
        EXPECT_NEAR(normalquantile(c.p), c.z, 4e-16 * std::max(1.0, std::fabs(c.z))) << c.p;
    // The infinite quantiles are represented by finite values of 1e40.
    EXPECT_EQ(normalquantile(0), -1e40);
    EXPECT_EQ(normalquantile(1), 1e40);
}

TEST(Polynomials, HighestPowerFirst)
{
    // The third argument is the degree, not the number of coefficients. At 3 the full form gives
    // 18 - 9 + 1 = 10; the monic form implies a leading 1 and gives 9 + 6 - 3 = 12, leaving the
    // last entry out.
    const double c[] = {2, -3, 1}; // 2x^2 - 3x + 1
    EXPECT_EQ(polyvalue(3, c, 2), 10);
    EXPECT_EQ(polyvaluemonic(3, c, 2), 12); // x^2 + 2x - 3
}

} // namespace specfunc_test
