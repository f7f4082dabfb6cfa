#include "../numlib/numlibtesthelpers.h"
#include "fitting/smoothers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace smoothers_test {

namespace {

TarrayD smooth(const TarrayD &v, SmootherKind kind, int points, double alpha = 0.5, double lambda = 1)
{
    return smoothseries(v, static_cast<int>(v.size()) - 1, SmootherOptions{kind, points, alpha, lambda});
}

const TarrayD series = numtest::vec({1, 3, 2, 5, 4, 8, 6, 7, 9});

} // namespace

// Reference: scipy.signal.savgol_coeffs(np, m) (symmetric, so the order of
// the taps does not matter).
TEST(Savgol, AgreesWithScipy)
{
    struct Case {
        int np, m;
        std::vector<double> taps; // leftmost first
    };
    const Case cases[] = {
        {5, 2, {-0.08571428571428569, 0.34285714285714264, 0.4857142857142855, 0.34285714285714275, -0.08571428571428573}},
        {7, 4, {0.02164502164502158, -0.12987012987012997, 0.32467532467532506, 0.5670995670995674, 0.32467532467532434,
                -0.1298701298701304, 0.02164502164502181}},
        {9, 4, {0.03496503496503556, -0.1282051282051321, 0.06993006993007211, 0.3146853146853239, 0.4172494172494293,
                0.31468531468532396, 0.06993006993007204, -0.12820512820513205, 0.03496503496503575}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.np);
        const int h = c.np / 2;
        TarrayD coef;
        savgol(coef, c.np, h, h, 0, c.m);
        for (int l = -h; l <= h; ++l) {
            const double w = l == 0 ? coef[1] : l < 0 ? coef[1 - l] : coef[c.np - l + 1];
            EXPECT_NEAR(w, c.taps[l + h], 1e-12) << l;
        }
        // Applied in the interior, the filter is the plain convolution.
        const TarrayD out = smooth(series, c.m == 2 ? SmootherKind::SavitzkyGolay2 : SmootherKind::SavitzkyGolay4, c.np);
        double expected = 0;
        for (int l = -h; l <= h; ++l)
            expected += c.taps[l + h] * series[5 + l];
        EXPECT_NEAR(out[5], expected, 1e-12);
    }
}

// By hand: the windows shrink at the ends, an even number of points acts as
// the next odd window, and the weights are renormalised over what is there.
TEST(Smoothers, ByHand)
{
    const TarrayD v = numtest::vec({2, 4, 9, 1, 7, 3});
    const TarrayD avg = smooth(v, SmootherKind::MovingAverage, 5);
    EXPECT_DOUBLE_EQ(avg[1], 5.0);            // (2 + 4 + 9) / 3
    EXPECT_DOUBLE_EQ(avg[3], 23.0 / 5);
    EXPECT_EQ(smooth(v, SmootherKind::MovingAverage, 4), avg);

    const TarrayD med = smooth(v, SmootherKind::MovingMedian, 3);
    EXPECT_EQ(med, numtest::vec({3, 4, 4, 7, 3, 5}));

    // With 3 points the Gaussian kernel is (0.0439, 1, 0.0439): c = 2, sigma = 0.4.
    const double k = std::exp(-3.125);
    EXPECT_NEAR(k, 0.044, 5e-4);
    const TarrayD gauss = smooth(numtest::vec({0, 10, 0}), SmootherKind::Gaussian, 3);
    EXPECT_DOUBLE_EQ(gauss[2], 10 / (1 + 2 * k));
    EXPECT_DOUBLE_EQ(gauss[1], 10 * k / (1 + k));

    // AR1: the first value is kept, alpha = 0 copies the series.
    EXPECT_EQ(smooth(v, SmootherKind::AR1, 3, 0), v);
    const TarrayD ar = smooth(numtest::vec({2, missingcode, 4, 6}), SmootherKind::AR1, 3, 0.5);
    EXPECT_EQ(ar, numtest::vec({2, missingcode, 3, 4.5}));

    // Order 4 over 5 points interpolates: the series comes back.
    const TarrayD five = numtest::vec({1, 7, 2, 8, 3});
    const TarrayD sg4 = smooth(five, SmootherKind::SavitzkyGolay4, 3);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(sg4[i], five[i], 1e-12);

    // A series of 3 with 1 point comes back unchanged.
    for (SmootherKind kind : {SmootherKind::MovingAverage, SmootherKind::Gaussian, SmootherKind::MovingMedian})
        EXPECT_EQ(smooth(numtest::vec({3, 1, 2}), kind, 1), numtest::vec({3, 1, 2}));
}

// Reference: a direct evaluation in Python of the patch sums (no running
// totals), w = 3 (patch half-width 1), lambda = 1.5.
TEST(Smoothers, NonLocalMeans)
{
    const TarrayD out = smooth(series, SmootherKind::NonLocalMeans, 3, 0.5, 1.5);
    const double expected[] = {1.0, 3.0, 2.7192169397282555, 4.021282586279789, 5.047687848707015, 7.05469363590902,
                               6.5642913202192394, 6.941560611487963, 9.0};
    for (int i = 1; i <= 9; ++i)
        EXPECT_NEAR(out[i], expected[i - 1], 1e-12) << i;
    // lambda 0 (a constant series) and a series without interior positions
    // come back unchanged.
    EXPECT_EQ(smooth(series, SmootherKind::NonLocalMeans, 3, 0.5, 0), series);
    EXPECT_EQ(smooth(numtest::vec({1, 5, 2, 4}), SmootherKind::NonLocalMeans, 5, 0.5, 1), numtest::vec({1, 5, 2, 4}));
}

TEST(Smoothers, MissingValuesStayMissing)
{
    const TarrayD v = numtest::vec({1, 3, missingcode, 5, 4, 8, missingcode, 7, 9, 2});
    for (int kind = 0; kind <= static_cast<int>(SmootherKind::NonLocalMeans); ++kind) {
        SCOPED_TRACE(kind);
        const TarrayD out = smooth(v, static_cast<SmootherKind>(kind), 3, 0.5, 2);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(ismissing(out[i]), ismissing(v[i])) << i;
            EXPECT_TRUE(std::isfinite(out[i])) << i;
        }
    }
}

} // namespace smoothers_test
