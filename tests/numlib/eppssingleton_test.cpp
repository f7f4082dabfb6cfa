#include "numlib/eppssingleton.h"
#include "numlibtesthelpers.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace eppssingleton_test {

using numtest::vec;

// Expected values: scipy.stats.epps_singleton_2samp with its points t scaled
// so that they equal 0.4 / s and 0.8 / s for this routine's quartile rule.
TEST(EppsSingleton, AgainstScipy)
{
    TarrayD x(31), y(36);
    for (int i = 1; i <= 30; ++i)
        x[i] = ((i * 37) % 23) / 3.0 + 0.1 * i;
    for (int i = 1; i <= 35; ++i)
        y[i] = ((i * 53) % 29) / 2.5 - 1 + 0.05 * i * i / 10;
    const TarrayD x0 = x;
    double W = 0, p = 0;
    eppssingleton(30, 35, x, y, W, p);
    EXPECT_NEAR(W, 11.929260756721062, 1e-9);
    EXPECT_NEAR(p, 0.017885126363349324, 1e-10);
    EXPECT_EQ(x, x0);

    // Both samples below 25: the small-sample correction.
    eppssingleton(10, 12, vec({1.2, 3.4, 2.2, 5.1, 0.7, 3.3, 2.9, 4.4, 1.8, 2.5}),
                  vec({2.9, 6.1, 4.4, 5.5, 7.2, 3.9, 6.8, 5.0, 4.1, 6.6, 5.9, 3.5}), W, p);
    EXPECT_NEAR(W, 11.819328942481963, 1e-9);
    EXPECT_NEAR(p, 0.018746590340210506, 1e-10);
}

// No scale (coinciding quartiles) or too few values: no statistic, which the
// dialog reports as a singular matrix.
TEST(EppsSingleton, NoStatisticWithoutSpread)
{
    double W = 0, p = 0;
    eppssingleton(3, 3, vec({2, 2, 2}), vec({2, 2, 5}), W, p);
    EXPECT_EQ(W, missingcode);
    EXPECT_EQ(p, 1);
    eppssingleton(1, 2, vec({1}), vec({2, 3}), W, p);
    EXPECT_EQ(W, missingcode);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// Two samples each of one value, in whole numbers, tenths and millionths:
// every covariance is 0, so there is no statistic, as scipy 1.10's
// epps_singleton_2samp([a] * 8, [b] * 8) finds (W2 0, p nan, covariance
// without full rank). The one-pass covariance left rounding there that the
// pseudo-inverse blew up to W2 of 4.5e16 for the tenths, -2.1e16 for the
// whole numbers.
TEST(EppsSingleton, SamplesOfOneValueGiveNoStatistic)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        double W = 0, p = 0;
        eppssingleton(8, 8, TarrayD(9, 1 * unit), TarrayD(9, 3 * unit), W, p);
        EXPECT_EQ(W, missingcode) << unit;
    }
}

} // namespace eppssingleton_test
