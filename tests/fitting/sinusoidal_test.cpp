// The sum-of-sinusoids fit and its period search: coefficients against R's
// lm() on the cosine and sine columns, the recovery of a known sinusoid,
// the statistics that are not available, equal periods and the tie rule.
#include "fitting/sinusoidal.h"

#include "../numlib/designfitcheck.h"
#include "../numlib/numlibtesthelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sinusoidal_test {

namespace {

constexpr double twopi = 6.283185307179586;

struct Series {
    TarrayD x{0}, y{0};
    int n() const { return int(x.size()) - 1; }
};

Series listed()
{
    const double ys[] = {4.1, 5.2, 4.4, 2.6, 1.2, 1.9, 3.8, 5.3, 4.6, 2.9, 1.0, 1.7, 3.9, 5.1, 4.8, 3.0, 1.3, 1.5, 3.6, 5.0};
    Series s;
    for (int i = 0; i < 20; ++i) {
        s.x.push_back(i);
        s.y.push_back(ys[i]);
    }
    return s;
}

TarrayD periodsof(std::initializer_list<double> given)
{
    TarrayD p(maxSinusoids + 1, 1.0);
    int i = 1;
    for (double v : given)
        p[i++] = v;
    return p;
}

} // namespace

// R: t1 <- 2*pi*x/5; t2 <- 2*pi*x/9; lm(y ~ cos(t1)+sin(t1)+cos(t2)+sin(t2)),
// and lm(y ~ cos(t1)) for the Cosines mode.
TEST(Sinusoids, CoefficientsAgreeWithLm)
{
    const Series s = listed();
    const SinusoidRun free = sinusoidalfit(s.x, s.y, s.n(), PhaseMode::Free, 2, periodsof({5, 9}), false);
    ASSERT_TRUE(free.fit.ok);
    const double expected[] = {0, 3.3365445216458407, -0.7135818609285207, -0.2478738324832883, 0.1281830720106655,
                               -0.0890923130442562};
    for (int l = 1; l <= 5; ++l)
        EXPECT_NEAR(free.fit.a[l], expected[l], 1e-10) << l;
    EXPECT_NEAR(free.fit.chisq, 36.6323883569635, 1e-9);
    EXPECT_NEAR(sinusoidamplitude(free.fit, 1), std::hypot(expected[2], expected[3]), 1e-10);
    EXPECT_NEAR(sinusoidphase(free.fit, 1), std::atan2(expected[3], expected[2]), 1e-10);

    const SinusoidRun cosines = sinusoidalfit(s.x, s.y, s.n(), PhaseMode::Cosines, 1, periodsof({5}), false);
    ASSERT_TRUE(cosines.fit.ok);
    EXPECT_NEAR(cosines.fit.a[1], 3.345, 1e-10);
    EXPECT_NEAR(cosines.fit.a[2], -0.707598667131224, 1e-10);
    EXPECT_NEAR(cosines.fit.chisq, 37.3825412627412, 1e-9);
    EXPECT_NEAR(sinusoidamplitude(cosines.fit, 1), -0.707598667131224, 1e-10); // signed
}

TEST(Sinusoids, SearchRecoversAKnownSinusoid)
{
    // Period on the coarse grid: step 100 of 39 / (1 + 19.5 m / 1000).
    const double period = 39 / 2.95;
    Series s;
    for (int i = 0; i < 40; ++i) {
        s.x.push_back(i);
        s.y.push_back(1.5 + 2 * std::cos(twopi * i / period - 0.7));
    }
    const TarrayD xbefore = s.x;
    const SinusoidRun run = sinusoidalfit(s.x, s.y, s.n(), PhaseMode::Free, 1, periodsof({39}), true);
    ASSERT_TRUE(run.fit.ok);
    EXPECT_NEAR(run.fit.periods[1], period, 2e-4);
    EXPECT_NEAR(sinusoidamplitude(run.fit, 1), 2, 1e-3);
    EXPECT_NEAR(sinusoidphase(run.fit, 1), 0.7, 1e-3);
    EXPECT_NEAR(run.fit.a[1], 1.5, 1e-3);
    EXPECT_LT(run.fit.chisq, 1e-6);
    EXPECT_EQ(s.x, xbefore);
}

TEST(Sinusoids, StatisticsNotAvailable)
{
    // n = mma: F is 0, AIC and p are not available.
    Series three;
    for (double v : {1.0, 3.0, 2.0}) {
        three.x.push_back(three.n() + 1);
        three.y.push_back(v);
    }
    const SinusoidRun run = sinusoidalfit(three.x, three.y, 3, PhaseMode::Free, 1, periodsof({2}), false);
    ASSERT_TRUE(run.fit.ok);
    EXPECT_EQ(run.fit.F, 0);
    EXPECT_TRUE(std::isnan(run.fit.aic));
    EXPECT_TRUE(std::isnan(run.fit.p));

    // All y 0: R^2, F and p are not available; every period fits exactly
    // as well, and the tie keeps the first (longest) period tried.
    Series flat;
    for (int i = 1; i <= 12; ++i) {
        flat.x.push_back(i);
        flat.y.push_back(0);
    }
    const SinusoidRun tie = sinusoidalfit(flat.x, flat.y, 12, PhaseMode::Free, 1, periodsof({3}), true);
    ASSERT_TRUE(tie.fit.ok);
    EXPECT_EQ(tie.fit.periods[1], 11);
    EXPECT_TRUE(std::isnan(tie.fit.r2));
    EXPECT_TRUE(std::isnan(tie.fit.F));
    EXPECT_TRUE(std::isnan(tie.fit.p));
    // All y 0.1: the fitted constant is 0.1 give or take rounding, the
    // total about it rounding, and nothing is available either.
    std::fill(flat.y.begin() + 1, flat.y.end(), 0.1);
    const SinusoidRun tenths = sinusoidalfit(flat.x, flat.y, 12, PhaseMode::Free, 1, periodsof({3}), false);
    ASSERT_TRUE(tenths.fit.ok);
    EXPECT_TRUE(std::isnan(tenths.fit.r2));
    EXPECT_TRUE(std::isnan(tenths.fit.F));
    EXPECT_TRUE(std::isnan(tenths.fit.p));
}

TEST(Sinusoids, TwoEqualPeriodsFitAsOne)
{
    const Series s = listed();
    const SinusoidRun two = sinusoidalfit(s.x, s.y, s.n(), PhaseMode::Free, 2, periodsof({5, 5}), false);
    const SinusoidRun one = sinusoidalfit(s.x, s.y, s.n(), PhaseMode::Free, 1, periodsof({5}), false);
    ASSERT_TRUE(two.fit.ok);
    EXPECT_NEAR(two.fit.r2, one.fit.r2, 1e-12);
    EXPECT_NEAR(two.fit.chisq, one.fit.chisq, 1e-9);
}

TEST(Sinusoids, LongSeriesSearchGivesAFinitePeriod)
{
    // n >= 2001: the grid's first step has no longer neighbour.
    Series s;
    for (int i = 0; i < 2001; ++i) {
        s.x.push_back(i);
        s.y.push_back(std::cos(twopi * i / 2000.0) * 1e6);
    }
    const SinusoidRun run = sinusoidalfit(s.x, s.y, s.n(), PhaseMode::Free, 1, periodsof({100}), true);
    ASSERT_TRUE(run.fit.ok);
    EXPECT_TRUE(std::isfinite(run.fit.periods[1]));
    EXPECT_GT(run.fit.periods[1], 0);
}

// A period 300 times the x range: its cosine differs from 1 by at most
// 2e-4 and its sine is nearly a line, yet the design is of full rank and
// the fit is numpy's least squares (designfitpeer.py). Singular values
// dropped at 1e-5 of the largest gave chi^2 1.73 for 0.0294.
TEST(Sinusoids, LongPeriodFitIsLeastSquares)
{
    const designfitpeer::Case &c = designfitpeer::named("sinusoid");
    const TarrayD x = numtest::vec(c.x), y = numtest::vec(c.y);
    const SinusoidRun run = sinusoidalfit(x, y, int(c.x.size()), PhaseMode::Free, 1, periodsof({c.parameter}), false);
    ASSERT_TRUE(run.fit.ok);
    designfitpeer::expectleastsquares(c, [&](double at) { return sinusoidvalue(run.fit, at); }, run.fit.chisq);
}

} // namespace sinusoidal_test
