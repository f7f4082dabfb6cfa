// The Walsh sequency spectrum: the fast transform against the direct sums of
// walsh/WT, a 16-value series against the sequency-ordered rows of
// scipy.linalg.hadamard, and the padding, peak and value mapping rules.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/random.h"
#include "timeseries/walsh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace walsh_test {

TEST(Walsh, FastTransformEqualsDirectSums)
{
    setrandomseed(-7);
    for (int N : {4, 8, 64, 1024}) {
        TarrayI x(N + 1, 0);
        TarrayD fast(N + 1, 0.0), direct;
        for (int i = 1; i <= N; ++i)
            fast[i] = x[i] = randomuniform() < 0.5 ? -1 : 1;
        WT(x, direct, N);
        fastwalsh(fast, N);
        for (int i = 1; i <= N; ++i)
            ASSERT_EQ(fast[i], direct[i]) << "N " << N << " row " << i;
    }
}

TEST(Walsh, SpectrumOfSixteenValues)
{
    // scipy.linalg.hadamard(16), rows sorted by sign changes, times 2x - 1.
    const TarrayD x = numtest::vec({1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0});
    const double transform[] = {2, 2, 2, -6, -6, 2, 2, 2, 2, 10, 2, 2, 2, 2, -6, 2};
    const double power[] = {0.015625, 0.03125, 0.28125, 0.03125, 0.03125, 0.40625, 0.03125, 0.15625, 0.015625};
    TarrayD y(17, 0.0);
    for (int i = 1; i <= 16; ++i)
        y[i] = 2 * x[i] - 1;
    fastwalsh(y, 16);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(y[i], transform[i - 1]) << i;
    const WalshSpectrum s = walshspectrum(x, 16);
    ASSERT_EQ(s.N, 16);
    for (int k = 0; k <= 8; ++k) {
        EXPECT_DOUBLE_EQ(s.sequency[k + 1], power[k]) << k;
        EXPECT_DOUBLE_EQ(s.xaxis[k + 1], k / 16.0);
    }
    EXPECT_DOUBLE_EQ(s.peakseq, 5 / 16.0);
    EXPECT_DOUBLE_EQ(s.peakpower, 0.40625);
}

struct SpectrumCase {
    const char *name;
    TarrayD values;
    int N;
    std::vector<double> power; // sequencies 0 .. 0.5
    double peakseq, peakpower;
};

TEST(Walsh, PaddingPeakAndValueRules)
{
    const SpectrumCase cases[] = {
        // the power at the highest sequency
        {"alternating", numtest::vec({0, 1, 0, 1}), 4, {0, 0, 1}, 0.5, 1},
        // zeros pad to 8 (scipy hadamard rows in sequency order)
        {"five values", numtest::vec({1, 0, 1, 1, 0}), 8, {0.015625, 0.15625, 0.15625, 0.28125, 0.015625}, 0.375,
         0.28125},
        // every power above sequency 0 is 0: the first of them is the peak
        {"constant", numtest::vec({1, 1, 1, 1}), 4, {1, 0, 0}, 0.25, 0},
        // trunc(2v - 1): 0.5 enters as 0 and 2 as 3, so x = 0, 1, 3, 1
        {"mapping", numtest::vec({0.5, 1, 2, 1}), 4, {1.5625, 1.125, 0.0625}, 0.25, 1.125},
    };
    for (const SpectrumCase &c : cases) {
        const WalshSpectrum s = walshspectrum(c.values, int(c.values.size()) - 1);
        ASSERT_EQ(s.N, c.N) << c.name;
        ASSERT_EQ(s.sequency.size(), c.power.size() + 1) << c.name;
        for (size_t k = 0; k < c.power.size(); ++k)
            EXPECT_DOUBLE_EQ(s.sequency[k + 1], c.power[k]) << c.name << " " << k;
        EXPECT_DOUBLE_EQ(s.peakseq, c.peakseq) << c.name;
        EXPECT_DOUBLE_EQ(s.peakpower, c.peakpower) << c.name;
    }
}

// The transform codes 0 and 1 as -1 and +1: other values are refused.
TEST(Walsh, Refusals)
{
    const struct {
        TarrayD values;
        const char *refusal;
    } cases[] = {
        {numtest::vec({0, 1, 1}), "At least four values must be given"},
        {numtest::vec({0.5, 1, 2, 1}), "Only the values 0 and 1 are allowed"},
        {numtest::vec({0, 1, -1, 1}), "Only the values 0 and 1 are allowed"},
        {numtest::vec({0, 1, 1, 0}), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(walshrefusal(c.values), QLatin1String(c.refusal));
}

} // namespace walsh_test
