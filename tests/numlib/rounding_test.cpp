// Ties within the rounding of the values' last digits, by hand.
#include "numlib/classictests.h"
#include "numlib/rounding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace rounding_test {

// Differences of tenths at 3.7e7 that are 0.4 in the data come out
// 0.40000000596 and 0.39999999851: equal within the rounding of values of
// that size (8 units in the last place, 6.6e-8), not within 1e-9 of their
// own size; 0.4 and 0.5 stay apart.
TEST(Rounding, DifferencesFarFromZeroTieWithinTheValuesRounding)
{
    const double a = (3.7e7 + 1.2) - (3.7e7 + 0.8), b = (3.7e7 + 3.5) - (3.7e7 + 3.1);
    ASSERT_NE(a, b);
    const double rounding = valuerounding(3.7e7 + 3.5);
    EXPECT_DOUBLE_EQ(rounding, 8 * DBL_EPSILON * (3.7e7 + 3.5));
    EXPECT_TRUE(equalwithinrounding(a, b, rounding));
    EXPECT_FALSE(equalwithinrounding(a, b, 0));
    EXPECT_FALSE(equalwithinrounding(a, 0.5, rounding));
    EXPECT_TRUE(equalwithinrounding(1, 1 + 1e-10, 0)); // within 1e-9 of their size
    // An infinite statistic (a count where none was expected) ties only with itself.
    EXPECT_FALSE(equalwithinrounding(12.5, INFINITY, 0));
    EXPECT_TRUE(equalwithinrounding(INFINITY, INFINITY, 0));
    // The permutation counts' comparison: below the observed by rounding reaches it.
    EXPECT_TRUE(reachesobserved(std::min(a, b), std::max(a, b), 0, rounding));
    EXPECT_FALSE(reachesobserved(std::min(a, b), std::max(a, b)));
}

// The mean of values moved by 8 units in their last place moves by no more
// than that, but for the sum's own rounding (by hand), and by something when the values are far from zero;
// missing values stay as they are.
TEST(Rounding, StatisticRoundingOfAMean)
{
    const TarrayD values{0, 1e9 + 0.1, 1e9 + 0.3, 1e9 + 0.2, missingcode, 1e9 + 0.7};
    const auto mean = [](const TarrayD &v) {
        double sum = 0;
        int n = 0;
        for (size_t i = 1; i < v.size(); ++i)
            if (!ismissing(v[i])) {
                sum += v[i];
                ++n;
            }
        return sum / n;
    };
    const double rounding = statisticrounding(values, mean);
    EXPECT_GT(rounding, 0);
    EXPECT_LE(rounding, 1.2 * valuerounding(1e9 + 0.7)); // and the mean's own rounding
    EXPECT_EQ(statisticrounding(values, [](const TarrayD &) { return NaN; }), 0);
}

} // namespace rounding_test
