// Sorting, ranks and summary statistics. Reference values from R 4 (var,
// mean, median, quantile type 6, cov) and scipy 1.10 (stats.skew and
// stats.kurtosis with bias=False).
#include "numlib/descriptive.h"
#include "numlib/powerscale.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

namespace descriptive_test {

namespace {

const TarrayD sample{0, 4.2, 1.5, 3.3, 8.9, 2.2, 5.1, 7.7, 3.3, 6.0};

} // namespace

TEST(Sorting, HeapsortAndCompanion)
{
    TarrayD a{-1, 5, 3, 9, 3, 1, 7, 3};
    TarrayD b(8);
    std::iota(b.begin(), b.end(), 0.0);
    const TarrayD original = a;
    sortvec2(7, a, b);
    EXPECT_TRUE(std::is_sorted(a.begin() + 1, a.end()));
    EXPECT_EQ(a[0], -1); // element 0 untouched
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(a[i], original[int(b[i])]) << i; // every pair kept together
    // Equal keys end where this heapsort puts them: the companions of the
    // three 3s come out as positions 7, 4, 2 (the procedure stepped through
    // in Python).
    EXPECT_EQ((TarrayD{b[2], b[3], b[4]}), (TarrayD{7, 4, 2}));

    TarrayD one{0, 42};
    sortvec(1, one);
    EXPECT_EQ(one[1], 42);
    TarrayD c = sample;
    sortvec(9, c);
    EXPECT_EQ(c, (TarrayD{0, 1.5, 2.2, 3.3, 3.3, 4.2, 5.1, 6.0, 7.7, 8.9}));
}

// The sort in pieces gives std::sort's order at sizes around its piece of
// 65,536 values and their merges (many ties among them), and stops when asked.
TEST(Sorting, StoppableSortInPieces)
{
    for (const int n : {0, 1, 65535, 65536, 65537, 200000, 300001}) {
        SCOPED_TRACE(n);
        TarrayD v(size_t(n) + 1);
        uint32_t state = 12345;
        for (int i = 1; i <= n; ++i) {
            state = state * 1664525u + 1013904223u;
            v[i] = double(state % 5000) - 2500; // many equal values
        }
        TarrayD expected = v;
        std::sort(expected.begin() + 1, expected.end());
        EXPECT_TRUE(sortvecstoppable(n, v, [] { return false; }));
        EXPECT_EQ(v, expected);
    }
    TarrayD w(200001, 1.0);
    int asked = 0;
    EXPECT_FALSE(sortvecstoppable(200000, w, [&asked] { return ++asked == 2; }));
    EXPECT_EQ(asked, 2) << "it stops at the first yes";
}

TEST(Sorting, SelectionOfTheKthSmallest)
{
    for (int k = 1; k <= 9; ++k) {
        TarrayD a = sample;
        TarrayD sorted = sample;
        std::sort(sorted.begin() + 1, sorted.end());
        EXPECT_EQ(selectkth(k, 9, a), sorted[k]) << k;
    }
}

TEST(Ranks, TiesGetTheirMeanRank)
{
    TarrayD w{0, 1, 2, 2, 2, 5};
    double s = 0;
    rankties(5, w, s);
    EXPECT_EQ(w, (TarrayD{0, 1, 3, 3, 3, 5}));
    EXPECT_EQ(s, 24);
    TarrayD end{0, 1, 4, 4};
    rankties(3, end, s);
    EXPECT_EQ(end, (TarrayD{0, 1, 2.5, 2.5}));
    EXPECT_EQ(s, 6);
}

TEST(Summaries, AgainstR)
{
    EXPECT_NEAR(meanvec(sample), 4.6888888888888891, 1e-14);
    EXPECT_NEAR(sumvec(sample), 42.2, 1e-13);
    EXPECT_NEAR(variancevec(sample), 6.1436111111111114, 1e-14);
    EXPECT_NEAR(stdevvec(sample), 2.478630894488147, 1e-14);
    EXPECT_EQ(medianvec(sample), 4.2);
    EXPECT_NEAR(skewvec(sample), 0.538058982325614, 1e-14);
    EXPECT_NEAR(kurtvec(sample), -0.6757255583614841, 1e-14);
    EXPECT_NEAR(geomeanvec(sample), 4.0846496084737112, 1e-14);
    const TarrayD other{0, 2.1, 0.9, 2.5, 6.1, 1.0, 4.4, 5.0, 2.2, 3.9};
    EXPECT_NEAR(covariancevec(sample, other, 9), 4.3440277777777778, 1e-14);

    TarrayD sorted = sample;
    std::sort(sorted.begin() + 1, sorted.end());
    EXPECT_NEAR(percentilevec(sorted, 0.25), 2.75, 1e-15);
    EXPECT_EQ(percentilevec(sorted, 0.5), 4.2);
    EXPECT_EQ(percentilevec(sorted, 0.9), 8.9);  // floor((n + 1) p) = n: the last
    EXPECT_EQ(percentilevec(sorted, 0.05), 1.5); // floor((n + 1) p) = 0: the first
    EXPECT_EQ(percentilevec({0, 1, 2, 3, 4}, 0.5), 2.5);
}

TEST(Summaries, MissingValuesAndSmallSamples)
{
    const TarrayD withMissing{0, 1, missingcode, 3};
    EXPECT_EQ(sumvec(withMissing), 4);
    EXPECT_EQ(meanvec(withMissing), 2);
    EXPECT_EQ(variancevec(withMissing), 2);
    EXPECT_EQ(meanvec({0, missingcode, missingcode}), 0);
    EXPECT_EQ(variancevec({0, missingcode, 5}), 0);
    EXPECT_EQ(covariancevec({0, 1, 2, missingcode, 4}, {0, 2, 4, 1, missingcode}, 4), 1);
    EXPECT_TRUE(std::isnan(covariancevec({0, 1, 2}, {0, 3, missingcode}, 2)));

    const TarrayD odd{0, 3, 1, 2}, even{0, 4, 1, 3, 2};
    EXPECT_EQ(medianvec(odd), 2);
    EXPECT_EQ(medianvec(even), 2.5);
    EXPECT_EQ(even, (TarrayD{0, 4, 1, 3, 2}));
    EXPECT_TRUE(std::isnan(medianvec({0})));

    EXPECT_EQ(skewvec({0, 5, 5, 5}), 0);
    EXPECT_EQ(kurtvec({0, 5, 5, 5, 5}), 0);
    EXPECT_EQ(skewvec({0, 1, 2}), 0);
    EXPECT_NEAR(kurtvec({0, 1, 2, 7}), -2.333333333333333, 1e-14); // short formula: sum z^4 / n - 3
    EXPECT_EQ(geomeanvec({0, 2, 8}), 4);
    EXPECT_TRUE(std::isnan(geomeanvec({0, 2, 0, 8}))); // no geometric mean with a value <= 0
    EXPECT_TRUE(std::isnan(geomeanvec({0, 2, -1})));
}

// Equal values with decimals have a rounded mean (ten of 0.1 give
// 0.09999999999999999), so a variance formed from it is a rounding error
// above 0. They must not vary, as equal integers do not (by hand: 0).
TEST(Summaries, EqualValuesHaveNoSpread)
{
    const std::vector<TarrayD> constant{
        {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
        {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
        {0, 0.3, missingcode, 0.3, 0.3, 0.3, 0.3, 0.3},
        {0, 1e-300 / 3, 1e-300 / 3, 1e-300 / 3, 1e-300 / 3},
        {0, 1.7e308, 1.7e308, 1.7e308, 1.7e308},
    };
    for (const TarrayD &v : constant) {
        SCOPED_TRACE(v[1]);
        EXPECT_TRUE(allequal(v));
        EXPECT_EQ(meanvec(v), v[1]);
        TarrayD weights(v.size(), 0.0); // i / (1 + 2 + ... + n), as row totals over their sum
        const double n1 = double(v.size());
        for (size_t i = 1; i < v.size(); ++i)
            weights[i] = double(i) / (n1 * (n1 - 1) / 2);
        EXPECT_EQ(weightedmeanvec(v, weights), v[1]);
        EXPECT_EQ(variancevec(v), 0);
        EXPECT_EQ(stdevvec(v), 0);
        EXPECT_EQ(skewvec(v), 0);
        EXPECT_EQ(kurtvec(v), 0);
        // Beside any other values (1, 2, 3, ...), and with themselves.
        TarrayD other(v.size());
        std::iota(other.begin(), other.end(), 0.0);
        const int n = int(v.size()) - 1;
        EXPECT_EQ(covariancevec(v, other, n), 0);
        EXPECT_EQ(covariancevec(other, v, n), 0);
        EXPECT_EQ(covariancevec(v, v, n), 0);
    }
    EXPECT_FALSE(allequal(TarrayD{0, 0.1, 0.1, std::nextafter(0.1, 1.0)}));
    EXPECT_TRUE(allequal(TarrayD{0, missingcode}));
    EXPECT_GT(variancevec({0, 0.1, 0.1, std::nextafter(0.1, 1.0)}), 0);
}

// Values near the largest double: the sum of squares would overflow, but
// the standard deviation, skewness and kurtosis are finite. Expected from
// scipy 1.10 (stats.skew, stats.kurtosis with bias=False, numpy std ddof=1)
// on the same values divided by 1e308 (skewness and kurtosis do not depend
// on the unit); the variance itself, 8.7e615, is beyond a double.
TEST(Summaries, HugeValuesDoNotOverflowTheMoments)
{
    const TarrayD v{0, 1e308, -1e308, 1e308, -1e308, 0.5e308, -0.3e308};
    EXPECT_NEAR(sumvec(v) / 1e308, 0.2, 1e-14); // by hand
    EXPECT_TRUE(std::isinf(sumvec({0, 1e308, 1e308})));
    EXPECT_NEAR(meanvec(v) / 1e308, 0.03333333333333333, 1e-14);
    // numpy: average(v / 1e308, weights = 1..6).
    EXPECT_NEAR(weightedmeanvec(v, {0, 1, 2, 3, 4, 5, 6}) / 1e308, -0.0619047619047619, 1e-14);
    EXPECT_NEAR(stdevvec(v) / 1e308, 0.9309493362512629, 1e-14);
    EXPECT_TRUE(std::isinf(variancevec(v)));
    EXPECT_NEAR(skewvec(v), -0.12476924536148594, 1e-13);
    EXPECT_NEAR(kurtvec(v), -2.4416272189349115, 1e-13);
    // numpy: cov(v / 1e308, 1..6) = -0.4.
    EXPECT_NEAR(covariancevec(v, {0, 1, 2, 3, 4, 5, 6}, 6) / 1e308, -0.4, 1e-14);
}

// A small value beside large ones that cancel, in any order (sorted, as the
// summary window hands them over): sum 5 and mean 1 by hand, where plain
// summation of the sorted values loses the 5 (R's sum(sort(x)) gives 0).
// Medians and percentiles between values of opposite sign near the largest
// double: by hand.
TEST(Summaries, CancellingHugeValuesKeepTheSmallOnes)
{
    const TarrayD sorted{0, -1e308, -1e308, 5, 1e308, 1e308}, mixed{0, 1e308, -1e308, 1e308, -1e308, 5};
    for (const TarrayD &v : {sorted, mixed}) {
        EXPECT_EQ(sumvec(v), 5);
        EXPECT_EQ(meanvec(v), 1);
        EXPECT_TRUE(std::isinf(variancevec(v)));
    }
    EXPECT_DOUBLE_EQ(medianvec({0, -1.5e308, 1.7e308}), 0.1e308);
    EXPECT_EQ(percentilevec({0, -1e308, 1e308}, 0.5), 0);
    EXPECT_DOUBLE_EQ(interpolate(-1.5e308, 1.5e308, 0.25), -0.75e308);
    EXPECT_DOUBLE_EQ(interpolate(1, 3, 0.25), 1.5);
}

// The scale of the moments above: the power of two at or above a magnitude
// (by hand), which for values beyond 2^1023 cannot be 2^1024.
TEST(Summaries, PowerOfTwoScale)
{
    EXPECT_EQ(powerabove(3), 4);
    EXPECT_EQ(powerabove(0.3), 0.5);
    EXPECT_EQ(powerabove(1e308), std::ldexp(1.0, 1023));
    EXPECT_EQ(powerscale(TarrayD{0, -1.7e308, 2}, 2), std::ldexp(1.0, 1023));
    EXPECT_EQ(powerabove(0), 1);
    EXPECT_EQ(powerabove(INFINITY), 1);
}

TEST(Summaries, GuardsAreRelativeToScale)
{
    // r from sums: the same in any unit (x = 1, 2, 4 and y = 2, 1, 5 give the
    // sums 16/3, 14/3 and 26/3; R: cor(x, y) = 0.838627869377535), also
    // where the product of two sums overflows (1e150: 1e600) or vanishes
    // (1e-150: 1e-600); 0 (or the value asked for) without spread, and never
    // past 1 for points on a line whose sums round apart.
    for (const double unit : {1.0, 1e-15, 1e-150, 1e150, 1e-153, 1e153}) {
        const double u2 = unit * unit;
        EXPECT_NEAR(correlationofsums(16.0 / 3 * u2, 14.0 / 3 * u2, 26.0 / 3 * u2), 0.838627869377535, 1e-14)
            << unit;
        EXPECT_NEAR(correlationofsums(-2 * u2, u2, 4 * u2), -1, 1e-15) << unit;
    }
    EXPECT_EQ(correlationofsums(0, 0, 2), 0);
    EXPECT_TRUE(std::isnan(correlationofsums(0, 2, 0, NaN)));
    EXPECT_TRUE(std::isnan(correlationofsums(1, NaN, 2, NaN)));
    EXPECT_EQ(correlationofsums(std::nextafter(3.0, 4.0), 3, 3), 1);
    EXPECT_EQ(correlationofsums(-std::nextafter(3.0, 4.0), 3, 3), -1);
    EXPECT_TRUE(negligible(1e-30, 1e-10));
    EXPECT_FALSE(negligible(1e-30, 1e-20));
    EXPECT_TRUE(negligible(0, 0));
    EXPECT_FALSE(negligible(NaN, 1));
}

// A spread is none only within the rounding its values carry: a unit in the
// last place of 2^40 is 2^-12, so a spread of 2^-12 is rounding there and
// one of 0.25 (a thousand such units, below 1e-12 of 2^40) is a spread.
TEST(Summaries, SpreadWithinTheRoundingOfTheValues)
{
    const double far = std::ldexp(1.0, 40), ulp = std::ldexp(1.0, -12);
    EXPECT_TRUE(spreadwithinrounding(ulp, far));
    EXPECT_TRUE(spreadwithinrounding(4 * ulp, -far));
    EXPECT_FALSE(spreadwithinrounding(0.25, far));
    EXPECT_TRUE(spreadwithinrounding(1e-300, 1.0));
    EXPECT_FALSE(spreadwithinrounding(1e-300, 1e-290)); // tiny values, their own spread
    EXPECT_TRUE(spreadwithinrounding(0, 0));
    EXPECT_FALSE(spreadwithinrounding(NaN, far));
}

TEST(Summaries, PlottingPositions)
{
    EXPECT_DOUBLE_EQ(normscoremedian(1, 10), 1 - std::pow(0.5, 0.1));
    EXPECT_DOUBLE_EQ(normscoremedian(10, 10), std::pow(0.5, 0.1));
    EXPECT_DOUBLE_EQ(normscoremedian(1, 10) + normscoremedian(10, 10), 1);
    EXPECT_DOUBLE_EQ(normscoremedian(4, 10), (4 - 0.3175) / 10.365);
    EXPECT_EQ(normscoremedian(1, 1), 0.5);
}

} // namespace descriptive_test
