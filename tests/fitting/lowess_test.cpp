#include "../numlib/numlibtesthelpers.h"
#include "fitting/lowess.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lowess_test {

namespace {

// Ties at 2 and 4 and an outlier at the end.
const TarrayD tiedx = numtest::vec({1, 2, 2, 3, 4, 4, 4, 5, 6, 7, 8, 9.5});
const TarrayD tiedy = numtest::vec({1.2, 2.8, 2.2, 3.1, 5.0, 4.1, 4.6, 5.9, 4.8, 7.7, 8.1, 30});

TarrayD smoothed(const TarrayD &x, const TarrayD &y, double f, int iterations = 2)
{
    const int n = static_cast<int>(x.size()) - 1;
    TarrayD ys(n + 1), rw(n + 1), res(n + 1);
    lowess(x, y, n, f, iterations, 0, ys, rw, res);
    for (int i = 1; i <= n; ++i)
        EXPECT_DOUBLE_EQ(res[i], y[i] - ys[i]);
    return ys;
}

struct LowessCase {
    const char *source;
    TarrayD x, y;
    double f;
    std::vector<double> expected;
};

} // namespace

// Reference: R, lowess(x, y, f, iter = 2, delta = 0); the f = 0.4 and f = 1
// cases also agree with statsmodels' lowess(frac = f, it = 2, delta = 0).
// f = 0.1 on 12 points (f·n < 2) still fits over 2 points and leaves most
// residuals 0: R then stops refitting, while the robust refits go on here
// with a zero scale (only exact fits keep their weight), as in statsmodels,
// which is the reference of that case. Tied x share their fit.
TEST(Lowess, AgreesWithRAndStatsmodels)
{
    const LowessCase cases[] = {
        {"even x, f = 0.5", numtest::vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         numtest::vec({2.1, 3.9, 6.2, 7.8, 12.5, 11.9, 14.2, 15.8, 18.3, 25.0}), 0.5,
         {2.05177681616111, 4.03844709161077, 6.00630627705364, 8.56399149283148, 10.59118253420239,
          12.60612447301229, 14.00548369734387, 16.00158152056886, 20.20396065815955, 24.29195526335086}},
        {"ties, f = 0.4", tiedx, tiedy, 0.4,
         {1.2, 2.5, 2.5, 3.1, 4.58339670885377, 4.58339670885377, 4.58339670885377, 5.9, 6.8, 7.7, 16.62, 30}},
        {"ties, f = 0.1 (statsmodels)", tiedx, tiedy, 0.1, {1.2, 2.8, 2.8, 3.1, 5, 5, 5, 5.9, 4.8, 7.7, 8.1, 30}},
        {"ties, f = 1", tiedx, tiedy, 1,
         {1.28668546969278, 2.37245973494197, 2.37245973494197, 3.45337868238052, 4.52223216067396,
          4.52223216067396, 4.52223216067396, 5.57178472217394, 6.55469876464662, 7.52238306589552,
          8.48464882103049, 9.90428889960024}},
    };
    for (const LowessCase &c : cases) {
        SCOPED_TRACE(c.source);
        const TarrayD ys = smoothed(c.x, c.y, c.f);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(ys[i + 1], c.expected[i], 1e-10) << i + 1;
    }
}

// R's fits above with x and y far from 0 or in large and small units: the
// same curve, offset + unit times. The local lines are fitted on x less the
// point of fit and y less a value of the window, or the rounding of weights
// that sum to 1 times an x and y of 1e9 would outweigh the data's spread.
TEST(Lowess, AnyOffsetAndUnitGiveTheSameCurve)
{
    const LowessCase even{"even x, f = 0.5", numtest::vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                              numtest::vec({2.1, 3.9, 6.2, 7.8, 12.5, 11.9, 14.2, 15.8, 18.3, 25.0}), 0.5,
                              {2.05177681616111, 4.03844709161077, 6.00630627705364, 8.56399149283148,
                               10.59118253420239, 12.60612447301229, 14.00548369734387, 16.00158152056886,
                               20.20396065815955, 24.29195526335086}};
    struct Case {
        double offset, unit, tolerance;
    };
    const Case cases[] = {{1e6, 1, 1e-9}, {1e9, 1, 1e-6}, {0, 1e9, 1e-10}, {0, 1e-9, 1e-10}, {1e9, 1e3, 1e-9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.unit << " x");
        TarrayD x(even.x), y(even.y);
        for (size_t i = 1; i < x.size(); ++i) {
            x[i] = c.offset + c.unit * x[i];
            y[i] = c.offset + c.unit * y[i];
        }
        const TarrayD ys = smoothed(x, y, even.f);
        for (size_t i = 0; i < even.expected.size(); ++i)
            EXPECT_NEAR((ys[i + 1] - c.offset) / c.unit, even.expected[i], c.tolerance) << i + 1;
    }
}

// Resampled rows (x repeated, as a bootstrap draws them) whose local fits
// are mostly exact: the residuals there are 0, or far from 0 only rounding,
// and count as exact fits either way. Before, beside 1e8 those rounding
// residuals lost their weight and the curve moved by 0.0054 on a spread of
// 0.002. R's lowess(f = 0.3, iter = 2, delta = 0) and statsmodels agree on
// the first 17 values at 0; they part at the three isolated x, where the
// robust scale is 0, so there the curve beside an offset is held to the
// curve at 0.
TEST(Lowess, ExactFitsKeepTheirWeightBesideAnOffset)
{
    const TarrayD x = numtest::vec({1, 1, 2, 2, 2, 3, 4, 4, 4, 5, 5, 6, 6, 6, 6, 7, 7, 8, 10, 12});
    const TarrayD y = numtest::vec({1e-3, 1e-3, 5e-4, 5e-4, 5e-4, -7e-4, -9e-4, -9e-4, -9e-4, 2e-4, 2e-4, 1e-3, 1e-3,
                                    1e-3, 1e-3, 3e-4, 3e-4, -8e-4, 4e-4, 1e-4});
    const std::vector<double> agreed = {1e-3, 1e-3, 5e-4, 5e-4, 5e-4, -7e-4, -9e-4, -9e-4, -9e-4,
                                        2e-4, 2e-4, 1e-3, 1e-3, 1e-3, 1e-3, 3e-4, 3e-4};
    const TarrayD atzero = smoothed(x, y, 0.3, 2);
    for (size_t i = 0; i < agreed.size(); ++i)
        EXPECT_NEAR(atzero[i + 1], agreed[i], 1e-12) << i + 1;
    for (const double offset : {1e8, -1e9}) {
        SCOPED_TRACE(offset);
        TarrayD xs(x), ys(y);
        for (size_t i = 1; i < xs.size(); ++i) {
            xs[i] += offset;
            ys[i] += offset;
        }
        const TarrayD moved = smoothed(xs, ys, 0.3, 2);
        for (size_t i = 1; i < x.size(); ++i)
            EXPECT_NEAR(moved[i] - offset, atzero[i], 1e-6) << i;
    }
}

// Enough points for the local fits of each pass to be spread over the
// cores, with every x tied once and, at delta 0.025, most points
// interpolated. R: x <- floor((0:5999)/2)/100;
// y <- sin(x) + (((1:6000)*7919) %% 1000)/1000 - 0.5;
// lowess(x, y, f = 0.3, iter = 2, delta = d)$y[c(1, 2, 1001, 3000, 4567, 6000)].
// The fits on one thread give the same figures to the last bit.
TEST(Lowess, SpreadOverTheCoresAgreesWithR)
{
    const int n = 6000;
    TarrayD x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = std::floor((i - 1) / 2) / 100;
        y[i] = std::sin(x[i]) + ((i * 7919) % 1000) / 1000.0 - 0.5;
    }
    const int at[] = {1, 2, 1001, 3000, 4567, 6000};
    const struct {
        double delta;
        double expected[6];
    } cases[] = {
        {0, {0.812444122622962, 0.812444122622962, -0.108758973072091, 0.0782966950087425, -0.0917291295328439,
             -0.2313826306058}},
        {0.025, {0.812444011952165, 0.812444011952165, -0.108758015390945, 0.0782932527228275, -0.0917250557768228,
                 -0.231383029629788}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delta);
        TarrayD ys(n + 1), rw(n + 1), res(n + 1), ys1(n + 1), rw1(n + 1), res1(n + 1);
        lowess(x, y, n, 0.3, 2, c.delta, ys, rw, res);
        lowess(x, y, n, 0.3, 2, c.delta, ys1, rw1, res1, false);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(ys[at[k]], c.expected[k], 1e-12) << at[k];
        EXPECT_EQ(ys, ys1);
    }
}

TEST(Lowess, DegenerateInputs)
{
    // One point is its own fit; with all x equal each fit is the weighted mean.
    EXPECT_DOUBLE_EQ(smoothed(numtest::vec({3}), numtest::vec({7.5}), 0.5)[1], 7.5);
    const TarrayD ys = smoothed(numtest::vec({2, 2, 2, 2}), numtest::vec({1, 2, 3, 6}), 0.5);
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(ys[i], ys[1]);
    // A factor far beyond the integer range is clamped to all points.
    const TarrayD all = smoothed(tiedx, tiedy, 1e300);
    EXPECT_NEAR(all[12], 9.90428889960024, 1e-10);
}

// Rows with a missing value are left out; the others sorted by x keep the
// row they came from.
TEST(Loess, TakesCompleteRowsSortedByX)
{
    const LoessData d = loessdata(numtest::vec({3, missingcode, 1, 2, 5}), numtest::vec({30, 40, 10, missingcode, 50}));
    EXPECT_EQ(d.N, 5);
    ASSERT_EQ(d.nomiss, 3);
    EXPECT_EQ(d.x, numtest::vec({1, 3, 5}));
    EXPECT_EQ(d.y, numtest::vec({10, 30, 50}));
    EXPECT_EQ(d.orgpos, numtest::vec({3, 1, 5}));
}

// The residual bootstrap from a seeded generator repeats, and its band
// holds the fit.
TEST(Loess, BootstrapRepeatsFromTheSeed)
{
    LoessData d = loessdata(tiedx, tiedy);
    setrandomseed(-2);
    const LoessResult a = loesssmooth(d, 0.5, true);
    setrandomseed(-2);
    const LoessResult b = loesssmooth(d, 0.5, true);
    ASSERT_TRUE(a.bootstrapped);
    EXPECT_EQ(a.bootlo, b.bootlo);
    EXPECT_EQ(a.boothi, b.boothi);
    for (int j = 1; j <= d.nomiss; ++j)
        EXPECT_LE(a.bootlo[j], a.boothi[j]) << j;
    const LoessResult plain = loesssmooth(d, 0.5, false);
    EXPECT_EQ(plain.ys, a.ys);
    EXPECT_FALSE(plain.bootstrapped);
}

// The residual bootstrap draws around the fit: y* = fit + a resampled
// centred residual. R: f <- lowess(x, y, f = 0.6, iter = 2, delta = 0)$y,
// 20000 replicates of lowess(x, f + sample(r - mean(r), replace = TRUE)),
// band 2 f - quantile(type = 1) at 97.5 % and 2.5 %. With 999 replicates
// R's limits vary with a standard deviation of 0.05 (100 repeats); within
// 0.2 here. Adding the residuals to y instead moves them by 0.6 to 1.2.
TEST(Loess, BootstrapBandAgreesWithR)
{
    TarrayD x(1, 0.0), y(1, 0.0);
    const double wiggle[] = {0.3, -0.2, 0.1, -0.3, 0.15};
    for (int i = 1; i <= 30; ++i) {
        x.push_back(i);
        y.push_back(5 * std::sin(i / 3.0) + wiggle[(i - 1) % 5]);
    }
    setrandomseed(-2);
    const LoessResult r = loesssmooth(loessdata(x, y), 0.6, true);
    ASSERT_TRUE(r.bootstrapped);
    EXPECT_NEAR(r.bootlo[15], -4.802973574, 0.2);
    EXPECT_NEAR(r.boothi[15], -2.325817648, 0.2);
    EXPECT_NEAR(r.bootlo[24], 1.484659026, 0.2);
    EXPECT_NEAR(r.boothi[24], 3.860938817, 0.2);
}

} // namespace lowess_test
