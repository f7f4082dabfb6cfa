// Combination of errors: the weighted mean against R 4
// weighted.mean(v, 1 / s^2) and sqrt(1 / sum(1 / s^2)); the histogram area
// and the curve by hand.
#include "../numlib/numlibtesthelpers.h"
#include "association/combineerrors.h"

#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

namespace combineerrors_test {

TEST(CombineErrors, WeightedMeanAgainstR)
{
    const WeightedMean wm = weightedmean(numtest::vec({10.2, 9.8, 10.5, 10.1, 9.6}), numtest::vec({0.3, 0.2, 0.5, 0.25, 0.4}));
    EXPECT_NEAR(wm.mean, 9.97309576837417, 1e-12);
    EXPECT_NEAR(wm.se, 0.126631886757938, 1e-14);
    // Equal errors: the plain mean and s / sqrt 2.
    const WeightedMean two = weightedmean(numtest::vec({4, 6}), numtest::vec({0.5, 0.5}));
    EXPECT_DOUBLE_EQ(two.mean, 5);
    EXPECT_DOUBLE_EQ(two.se, 0.5 / std::sqrt(2.0));
}

TEST(CombineErrors, SelectionRowsAndMessages)
{
    Tmyarray arr;
    arr.numrows = 4;
    arr.numcolumns = 2;
    arr.arr = TarrayDD(5, 3);
    const double rows[4][2] = {{1, 0.1}, {missingcode, 0.2}, {3, missingcode}, {4, 0.4}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 2; ++j)
            arr.arr[i][j] = rows[i - 1][j - 1];
    TarrayD v, s;
    ASSERT_TRUE(measurements(arr, v, s).isEmpty());
    EXPECT_EQ(v, numtest::vec({1, 4})); // rows without a value or an error are left out
    EXPECT_EQ(s, numtest::vec({0.1, 0.4}));
    arr.arr[4][2] = 0;
    EXPECT_EQ(measurements(arr, v, s), QStringLiteral("Standard deviations must be positive"));
    arr.numrows = 1;
    EXPECT_EQ(measurements(arr, v, s), QStringLiteral("More than one value must be given"));
    arr.numcolumns = 3;
    EXPECT_EQ(measurements(arr, v, s), QStringLiteral("Two columns required"));
}

TEST(CombineErrors, AreaCountsTheValuesTheBarsCount)
{
    const TarrayD v = numtest::vec({1, 2, 3, 4, 5});
    EXPECT_DOUBLE_EQ(histogramarea(v, 4, 1, 5), 5 * 1.0);
    // Narrowed to 2..4: three values (both ends included) in bins of 0.5.
    EXPECT_DOUBLE_EQ(histogramarea(v, 4, 2, 4), 3 * 0.5);
    EXPECT_EQ(histogramarea(v, 4, 6, 7), 0);
    EXPECT_EQ(histogramarea(v, 4, 3, 3), 0);
    EXPECT_EQ(histogramarea(v, 4, 4, 2), 0);
}

TEST(CombineErrors, CurveOfASingleMeasurementPeaksAtItsValue)
{
    TarrayD x, y;
    // Range 2..4 widened to 1.8..4.2: point 51 stands at 3.
    errorcurve(numtest::vec({3}), numtest::vec({0.5}), 2, 2, 4, x, y);
    ASSERT_EQ(x.size(), 102u);
    EXPECT_NEAR(x[1], 1.8, 1e-15);
    EXPECT_NEAR(x[101], 4.2, 1e-15);
    EXPECT_NEAR(x[51], 3, 1e-15);
    EXPECT_NEAR(y[51], 2 / (0.5 * std::sqrt(2 * std::numbers::pi)), 1e-12);
    EXPECT_LT(y[50], y[51]);
    EXPECT_LT(y[52], y[51]);
    // Two measurements: the average of their densities.
    errorcurve(numtest::vec({3, 3}), numtest::vec({0.5, 1}), 1, 2, 4, x, y);
    EXPECT_NEAR(y[51], (1 / 0.5 + 1 / 1.0) / 2 / std::sqrt(2 * std::numbers::pi), 1e-12);
}

} // namespace combineerrors_test
