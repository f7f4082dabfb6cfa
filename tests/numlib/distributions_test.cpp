// Normal, t, chi-square and other distribution functions. Reference values
// from R 4 (pnorm, qnorm, qt, qchisq, besselI) and scipy 1.10
// (special.erfc, special.kolmogorov, special.fresnel). Each routine is held
// to the accuracy its approximation is known to have.
#include "numlib/distributions.h"
#include "numlib/specfunc.h"
#include "testsupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace distributions_test {

TEST(ErrorFunction, ChebyshevFitWithinItsBound)
{
    struct Case { double x, erfc; };
    const Case cases[] = {{0, 1.0}, {0.5, 0.4795001221869535}, {1, 0.15729920705028516},
                          {2.5, 0.00040695201744495886}, {-1.2, 1.9103139782296354}};
    for (const Case &c : cases)
        EXPECT_NEAR(erfcc(c.x), c.erfc, 1.2e-7 * c.erfc) << c.x;
    EXPECT_DOUBLE_EQ(erfcc(-0.8), 2 - erfcc(0.8));
}

TEST(NormalDistribution, TailsAndPolynomialAgainstR)
{
    struct Case { double x, lower; };
    const Case cases[] = {{1.96, 0.97500210485177963}, {-1.96, 0.024997895148220428}, {0.5, 0.69146246127401301},
                          {-3, 0.0013498980316300946}};
    for (const Case &c : cases) {
        // AS 66 is good to about 1e-9 in its central range.
        EXPECT_NEAR(normaltail(c.x, false), c.lower, 2e-9) << c.x;
        EXPECT_NEAR(normaltail(c.x, true), 1 - c.lower, 2e-9) << c.x;
        EXPECT_NEAR(normalcdfpoly(c.x), c.lower, 7.5e-8) << c.x; // the polynomial's stated bound
    }
    // Far upper tails keep their relative accuracy until the cut-off at 18.66.
    EXPECT_NEAR(normaltail(5, true), 2.8665157187919391e-07, 1e-15);
    EXPECT_NEAR(normaltail(12, true), 1.776482112077679e-33, 1e-42);
    EXPECT_EQ(normaltail(20, true), 0);
    // Areas that tend to 1 stop at 7.
    EXPECT_EQ(normaltail(8, false), 1);
    EXPECT_EQ(normaltail(-8, true), 1);
}

// The logarithms of both tails to full precision on the whole line, the
// series beyond 37 included (scipy's norm.logsf); ln Phi(-x) is ln(1 - Phi(x)).
TEST(NormalDistribution, LogTails)
{
    struct Case { double x, logupper; };
    const Case cases[] = {{-40, 0},
                          {-5, -2.8665161296376305e-07},
                          {-1, -0.17275377902344985},
                          {-0.3, -0.4814101615884816},
                          {0, -0.6931471805599453},
                          {1, -1.841021645009264},
                          {8.3, -37.49421742374825},
                          {20, -203.9171553710973},
                          {36.9, -685.3328831653507},
                          {37.1, -692.7382807156233},
                          {100, -5005.524208694205},
                          {1e4, -50000010.12927892}};
    for (const Case &c : cases) {
        EXPECT_NEAR(lognormaltail(c.x, true), c.logupper, 1e-14 * std::fabs(c.logupper) + 1e-300) << c.x;
        EXPECT_EQ(lognormaltail(-c.x, false), lognormaltail(c.x, true)) << c.x;
    }
}

TEST(NormalDistribution, QuantileApproximations)
{
    // The approximations' own values at 0.975 are evaluated from their
    // formulas (Python, double precision); qnorm(0.975) = 1.9599639845400536.
    const double z975 = 1.9599639845400536;
    EXPECT_NEAR(normalinvapprox(0.975), 1.9599630985677294, 1e-14);
    EXPECT_NEAR(normalinvapprox(0.975), z975, 1e-6);
    EXPECT_NEAR(normalinv(0.975), 1.9599639822884356, 1e-14);
    EXPECT_NEAR(normalinv(0.975), z975, 1e-8);
    double z = 99;
    normalinv2(0.975, z);
    EXPECT_NEAR(z, 1.9599639986264121, 1e-14);
    EXPECT_NEAR(z, z975, 2e-8);

    // Across the range, each within its known accuracy of qnorm; far in the
    // tail the two shorter approximations lose digits.
    struct Case { double p, z, approxTolerance, invTolerance; };
    const Case cases[] = {{1e-10, -6.3613409024040557, 1e-3, 2e-4},
                          {0.2, -0.84162123357291418, 3e-4, 2e-5},
                          {0.9, 1.2815515655446008, 3e-4, 2e-5}};
    for (const Case &c : cases) {
        EXPECT_NEAR(normalinvapprox(c.p), c.z, c.approxTolerance) << c.p;
        EXPECT_NEAR(normalinv(c.p), c.z, c.invTolerance) << c.p;
        normalinv2(c.p, z);
        EXPECT_NEAR(z, c.z, 2e-8) << c.p;
    }
}

TEST(NormalDistribution, QuantileEdges)
{
    EXPECT_EQ(normalinv(0), 0);
    EXPECT_EQ(normalinv(1), 0);
    double z = 7;
    normalinv2(0.5, z);
    EXPECT_EQ(z, 0);
    normalinv2(0, z);
    EXPECT_EQ(z, -2147483647.0);
    z = 7;
    normalinv2(1, z);
    normalinv2(-0.1, z);
    EXPECT_EQ(z, 7);
}

TEST(NormalDistribution, QuantileToFullPrecisionInBothTails)
{
    // scipy.stats.norm.ppf(p)
    struct Case { double p, z; };
    const Case cases[] = {{0.975, 1.959963984540054}, {0.1, -1.2815515655446004}, {0.5, 0},
                          {1e-10, -6.361340902404056}, {1e-300, -37.0470962993612},
                          {1 - 1e-12, 7.0344869100478356}};
    for (const Case &c : cases)
        EXPECT_NEAR(GETZ(c.p), c.z, 1e-13 * std::max(1.0, std::fabs(c.z))) << c.p;
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    EXPECT_TRUE(std::isnan(GETZ(1.5)));
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"A normal quantile could not be found: no convergence"});
}

TEST(StudentT, QuantilesAgainstR)
{
    struct Case { int df; double p, t, tolerance; };
    const Case cases[] = {
        {1, 0.975, 12.706204736174694, 1e-9}, // closed form
        {2, 0.975, 4.3026527297494619, 1e-12}, // closed form
        {3, 0.975, 3.1824463052837078, 1e-12}, // Newton steps on the distribution function
        {4, 0.975, 2.7764451051977934, 1e-12}, {5, 0.975, 2.5705818356363137, 1e-12},
        {6, 0.975, 2.4469118511449688, 1e-12}, {4, 0.1, -1.5332062740589427, 1e-12},
        {10, 0.975, 2.2281388519862739, 1e-12}, {30, 0.995, 2.7499956535672254, 1e-12},
        // Far tails, where an expansion about the normal quantile alone is off
        // in the third digit. R 4.2.2: qt(p, df)
        {7, 1 - 0.05 / 90, 5.3101133731602559, 1e-10},    // Bonferroni t for 10 groups
        {18, 1 - 0.05 / 40, 3.5101041304634304, 1e-10},   // qt(1 - 0.05/40, 18)
        {8, 1e-6, -12.1098346655562139, 1e-9},            // qt(1e-6, 8)
        {50, 1 - 1e-10, 7.9482437244273978, 1e-5},        // qt(1 - 1e-10, 50); 1 - p holds 8 digits
        {1000, 0.999, 3.0984021639129220, 1e-10},         // qt(0.999, 1000)
    };
    for (const Case &c : cases) {
        double t = 0;
        tinv(c.p, c.df, t);
        EXPECT_NEAR(t, c.t, c.tolerance) << c.df << " " << c.p;
    }
    double t = 5;
    tinv(1, 10, t);
    tinv(0, 10, t);
    EXPECT_EQ(t, 5);
    tinv(0.975, 100000, t);
    EXPECT_NEAR(t, 1.96, 1e-3);
}

TEST(ChiSquare, QuantileToFullPrecisionInBothTails)
{
    // scipy.stats.chi2.isf(p, df): the upper-tail quantile.
    struct Case { double df, p, chi2; };
    const Case cases[] = {
        {1, 0.05, 3.8414588206941285}, {5, 0.05, 11.070497693516355}, {12, 0.01, 26.216967305535857},
        {3, 0.95, 0.35184631774927166}, {40, 0.05, 55.75847927888704}, {10, 0.99, 2.5582121601872068},
        {31, 1e-10, 109.71171872666964}, {2, 1e-12, 55.262042231857095}, {0.5, 1e-5, 17.079094474183744},
        {200, 1e-8, 333.25970442653113}, {1, 1e-300, 1373.8726312223944},
        {3, 1 - 1e-9, 2.417989054768305e-06}, {0.2, 0.999, 1.2146096724816135e-30},
        {0.05, 0.9999, 1.1459648104467763e-160}, {0.02, 0.999, 1.132147629412429e-300},
        {0.01, 0.999, 0}, {0.001, 0.5, 0}}; // below the least double
    for (const Case &c : cases) {
        int err = 0;
        EXPECT_NEAR(GETCHI2(c.df, c.p, err), c.chi2, 1e-11 * c.chi2) << c.df << " " << c.p;
        EXPECT_EQ(err, 0);
    }
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    int err = 0;
    EXPECT_TRUE(std::isnan(GETCHI2(4, 0, err)));
    EXPECT_EQ(err, 1);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"A chi-squared quantile could not be found: no convergence"});
}

TEST(Kolmogorov, TailSeriesAgainstScipy)
{
    struct Case { double lambda, q; };
    const Case cases[] = {{0.3, 0.9999906941986655}, {0.5, 0.9639452436648751}, {1.0, 0.26999967167735456},
                          {1.36, 0.049485876755377876}, {2.0, 0.0006709252557796953}};
    for (const Case &c : cases)
        EXPECT_NEAR(probks(c.lambda), c.q, 1e-7) << c.lambda;
    EXPECT_EQ(probks(0.2), 1);
}

TEST(Bessel, LogarithmsAgainstR)
{
    struct Case { double x, lni0, lni1; };
    const Case cases[] = {{0.5, 0.061549719185481376, -1.3552054470253343},
                          {2, 0.82399354148295623, 0.46413447354615972},
                          {3.7, 2.1677519991433281, 2.006298883763205},
                          {4, 2.4249727955154596, 2.2782375990980723},
                          {20, 17.589610428244274, 17.563954622519343}};
    // The handbook polynomials are good to about 2e-7 relative.
    for (const Case &c : cases) {
        EXPECT_NEAR(lnbesseli0(c.x), c.lni0, 5e-7) << c.x;
        EXPECT_NEAR(lnbesseli1(c.x), c.lni1, 5e-7) << c.x;
    }
}

TEST(Fresnel, SeriesAndContinuedFractionAgainstScipy)
{
    struct Case { double x, s, c; };
    const Case cases[] = {{0.5, 0.06473243285999929, 0.4923442258714464}, {1.0, 0.4382591473903547, 0.779893400376823},
                          {1.5, 0.697504960082093, 0.44526117603982157}, {1.6, 0.6388876835093806, 0.36546168344048763},
                          {2.5, 0.6191817558195929, 0.45741300964177706}, {5.0, 0.4991913819171169, 0.5636311887040122},
                          {-0.7, -0.17213645786347742, -0.6596523519045103}};
    for (const Case &c : cases) {
        double s = 0, co = 0;
        fresnel(c.x, s, co);
        EXPECT_NEAR(s, c.s, 1e-7) << c.x;
        EXPECT_NEAR(co, c.c, 1e-7) << c.x;
    }
    double s = 9, co = 9;
    fresnel(0, s, co);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(co, 0);
}

} // namespace distributions_test
