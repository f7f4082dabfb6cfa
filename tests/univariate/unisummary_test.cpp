// The summary statistics against R (quantile type 6; skewness and kurtosis
// by the bias-corrected formulas of scipy's skew and kurtosis with
// bias=False; the geometric mean as exp(mean(log(x)))).
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "univariate/unisummary.h"
#include "testsupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace unisummary_test {

namespace {

TarrayD sorted(std::initializer_list<double> values)
{
    TarrayD x{0};
    x.insert(x.end(), values.begin(), values.end());
    sortvec(static_cast<int>(values.size()), x);
    return x;
}

Tcolumn column(const QString &name, std::initializer_list<double> values)
{
    Tcolumn c;
    c.name = name;
    c.vec = {0};
    c.vec.insert(c.vec.end(), values.begin(), values.end());
    c.nall = static_cast<int>(values.size());
    c.n = static_cast<int>(std::count_if(values.begin(), values.end(), [](double v) { return !ismissing(v); }));
    return c;
}

constexpr double M = missingcode;
const std::initializer_list<double> Sample = {2.1, 3.5, M, 0.8, 4.4, 2.9, 5.6, M, 1.7, 3.3, 12.0};

} // namespace

TEST(Unisummary, StatisticsOfAColumnWithMissingCells)
{
    Tcolumns cols;
    cols.columnlist = {column("A", Sample)};
    const SummaryResult r = unisummary(cols, {});
    ASSERT_EQ(r.columns.size(), 1u);
    const SummaryColumn &c = r.columns[0];
    EXPECT_EQ(c.name, "A");
    EXPECT_EQ(c.n, 9);
    const double expected[] = {0,   9,        0.8,      12.0, 36.3,           4.03333333333333, 1.1042845848985,
                               10.975, 3.31285375469549, 3.3, 1.9, 5.0, 2.00585446800249, 4.74432425260202,
                               3.12332942523055, 82.1368699511278};
    for (int row = 1; row <= SummaryRows; ++row)
        EXPECT_NEAR(c.values[row], expected[row], 1e-12 * std::max(1.0, std::abs(expected[row])))
            << summarylabels()[row - 1].toStdString();
    EXPECT_FALSE(r.bootstrap);
}

TEST(Unisummary, SmallAndDegenerateSamples)
{
    struct Case {
        std::initializer_list<double> x;
        int row;
        double value;
    };
    const double NA = NAN;
    const Case cases[] = {
        {{4, 2, 1, 3}, 10, 1.25}, {{4, 2, 1, 3}, 11, 3.75}, {{3, 1, 2}, 10, 1},    {{3, 1, 2}, 11, 3},
        {{1, 2, 7}, 13, -2.33333333333333}, // R: sum(z^4)/3 - 3
        {{-2}, 2, -2},  {{-2}, 3, -2},  {{-2}, 9, -2},   {{-2}, 10, -2},  {{-2}, 11, -2},  {{-2}, 7, 0},
        {{-2}, 8, 0},   {{-2}, 6, 0},   {{-2}, 12, 0},   {{-2}, 13, 0},   {{-2}, 14, NA},  {{5}, 14, 5},
        {{0, 4, 9}, 14, NA},            // log(0): no geometric mean
        {{-1, 1}, 15, NA},              // a mean of 0 has no coefficient of variation
        {{2, 2, 2}, 12, 0},             {{2, 2, 2}, 13, 0},
        // Equal decimals vary no more than equal integers (by hand: 0).
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 8, 0},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 12, 0},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 13, 0},
    };
    for (const Case &k : cases) {
        const SummaryColumn c = summarystats("x", sorted(k.x));
        if (std::isnan(k.value))
            EXPECT_TRUE(std::isnan(c.values[k.row])) << k.row;
        else
            EXPECT_NEAR(c.values[k.row], k.value, 1e-12) << summarylabels()[k.row - 1].toStdString() << " of "
                                                         << k.x.size() << " values";
    }
    // Values near the largest double: the variance overflows, the sum (by
    // hand 0.2E308, though running sums pass beyond the largest double) and
    // the other moments do not. scipy 1.10 (numpy mean and std with ddof=1,
    // stats.skew and stats.kurtosis with bias=False) on the values / 1e308.
    const SummaryColumn huge = summarystats("x", sorted({1e308, -1e308, 1e308, -1e308, 0.5e308, -0.3e308}));
    EXPECT_NEAR(huge.values[4] / 1e308, 0.2, 1e-14);
    EXPECT_FALSE(std::isfinite(huge.values[7]));
    EXPECT_NEAR(huge.values[5] / 1e308, 0.03333333333333333, 1e-14);
    EXPECT_NEAR(huge.values[8] / 1e308, 0.9309493362512629, 1e-14);
    EXPECT_NEAR(huge.values[12], -0.12476924536148594, 1e-12);
    EXPECT_NEAR(huge.values[13], -2.4416272189349115, 1e-12);
    // The 5 beside values that cancel (by hand: sum 5, mean 1; R's sum of the
    // unsorted values 5, quantile(type = 6) -1e308 and 1e308); the variance
    // and the coefficient of variation are beyond the doubles ("NA").
    const SummaryColumn cancelling = summarystats("x", sorted({1e308, -1e308, 1e308, -1e308, 5}));
    const double expected[][2] = {{4, 5}, {5, 1}, {9, 5}, {10, -1e308}, {11, 1e308}};
    for (const auto &[row, value] : expected)
        EXPECT_EQ(cancelling.values[int(row)], value) << summarylabels()[int(row) - 1].toStdString();
    EXPECT_FALSE(std::isfinite(cancelling.values[7]));
    EXPECT_FALSE(std::isfinite(cancelling.values[15]));
    const SummaryColumn none = summarystats("x", TarrayD{0});
    EXPECT_EQ(none.n, 0);
    EXPECT_TRUE(std::isnan(none.values[5]));
}

TEST(Unisummary, BootstrapPositions)
{
    const int cases[][3] = {{9999, 250, 9750}, {10, 1, 10}, {1, 1, 1}, {99, 2, 97}};
    for (const auto &k : cases) {
        int lo = 0, hi = 0;
        bootpositions(k[0], lo, hi);
        EXPECT_EQ(lo, k[1]) << k[0];
        EXPECT_EQ(hi, k[2]) << k[0];
    }
}

// The jackknife from sums against n copies of the sample each without one
// value, and the acceleration against R.
TEST(Unisummary, JackknifeFromSumsMatchesTheSamplesLeftOneOut)
{
    const TarrayD x = sorted({2.1, 3.5, 0.8, 4.4, 2.9, 5.6, 1.7, 3.3, 12.0});
    const int n = 9;
    const auto jack = jackknife(x);
    for (int i = 1; i <= n; ++i) {
        TarrayD rest{0};
        for (int j = 1; j <= n; ++j)
            if (j != i)
                rest.push_back(x[j]);
        const SummaryColumn c = summarystats("x", rest);
        const int rows[BootStats] = {5, 8, 7, 9, 10, 11, 12, 13, 14, 15};
        for (int s = 0; s < BootStats; ++s)
            EXPECT_NEAR(jack[s][i], c.values[rows[s]], 1e-11 * std::max(1.0, std::abs(c.values[rows[s]])))
                << "statistic " << s << " without value " << i;
    }
    EXPECT_NEAR(bcavalue(jack[bVar]), 0.130936291546926, 1e-12);
    EXPECT_NEAR(bcavalue(jack[bSkew]), 0.121849363789884, 1e-12);
    EXPECT_NEAR(bcavalue(jack[bP25]), -0.0602401183731194, 1e-12);
    EXPECT_EQ(bcavalue(TarrayD{0, 3, 3, 3}), 0) << "no spread, no acceleration";
    // Without the 0.5 only equal decimals are left: no spread (by hand).
    const auto equalrest = jackknife(sorted({0.1, 0.1, 0.1, 0.5}));
    EXPECT_EQ(equalrest[bVar][4], 0);
    EXPECT_EQ(equalrest[bSkew][4], 0);
    EXPECT_EQ(equalrest[bKurt][4], 0);
}

// With B = 10 the limits are the smallest and largest replicate: a
// bootstrap drawn here from the same generator, with the numeric library's
// routines on each sorted resample, gives them.
TEST(Unisummary, PercentileLimitsAreTheExtremeReplicates)
{
    const TarrayD x = sorted({2.1, 3.5, 0.8, 4.4, 2.9, 5.6, 1.7, 3.3, 12.0});
    const int n = 9, B = 10;
    setrandomseed(-2);
    const int rows[BootStats] = {5, 8, 7, 9, 10, 11, 12, 13, 14, 15};
    std::array<double, SummaryRows + 1> low, high;
    low.fill(INFINITY);
    high.fill(-INFINITY);
    for (int b = 1; b <= B; ++b) {
        TarrayD r(n + 1, 0);
        for (int i = 1; i <= n; ++i)
            r[i] = x[static_cast<int>(randomuniform() * n) + 1];
        sortvec(n, r);
        const SummaryColumn c = summarystats("r", r);
        for (int row : rows) {
            low[row] = std::min(low[row], c.values[row]);
            high[row] = std::max(high[row], c.values[row]);
        }
    }
    setrandomseed(-2);
    Tcolumns cols;
    cols.columnlist = {column("A", {2.1, 3.5, 0.8, 4.4, 2.9, 5.6, 1.7, 3.3, 12.0})};
    const SummaryResult r = unisummary(cols, {true, BootType::Percentile, B});
    ASSERT_TRUE(r.bootstrap);
    const SummaryColumn &c = r.columns[0];
    for (int row : rows) {
        EXPECT_NEAR(c.lower[row], low[row], 1e-11 * std::max(1.0, std::abs(low[row]))) << row;
        EXPECT_NEAR(c.upper[row], high[row], 1e-11 * std::max(1.0, std::abs(high[row]))) << row;
    }
    EXPECT_NEAR(c.lower[4], n * low[5], 1e-10) << "Sum from the mean's replicates";
    EXPECT_NEAR(c.upper[6], std::sqrt(high[7] / n), 1e-12) << "Std. error from the variance's";

    // "Simple" reflects the same replicates about the estimate.
    setrandomseed(-2);
    const SummaryColumn s = unisummary(cols, {true, BootType::Simple, B}).columns[0];
    EXPECT_NEAR(s.lower[5], 2 * c.values[5] - high[5], 1e-12);
    EXPECT_NEAR(s.upper[9], 2 * c.values[9] - low[9], 1e-12);
    EXPECT_NEAR(s.lower[6], std::sqrt(std::max(0.0, 2 * c.values[7] - high[7]) / n), 1e-12);
}

TEST(Unisummary, BcaLimitsAndUndefinedReplicates)
{
    Tcolumns cols;
    cols.columnlist = {column("one", {M, 4.5}), column("pm", {-1, 1, M}), column("none", {M, M}),
                       column("A", {2.1, 3.5, 0.8, 4.4, 2.9, 5.6, 1.7, 3.3, 12.0})};
    setrandomseed(-2);
    const SummaryResult r = unisummary(cols, {true, BootType::BCa, 200});
    ASSERT_EQ(r.columns.size(), 4u);
    const SummaryColumn &one = r.columns[0];
    for (int row = 4; row <= SummaryRows; ++row) {
        EXPECT_EQ(one.lower[row], one.values[row]) << "one value: the estimate is both limits";
        EXPECT_EQ(one.upper[row], one.values[row]);
    }
    // Resamples of -1 and 1 often have mean 0, so the coefficient of
    // variation has no interval; the other rows have one.
    EXPECT_TRUE(std::isnan(r.columns[1].lower[15]));
    EXPECT_TRUE(std::isnan(r.columns[1].upper[15]));
    EXPECT_FALSE(std::isnan(r.columns[1].lower[5]));
    // A value <= 0: no geometric mean and no limits, whatever the replicates.
    EXPECT_TRUE(std::isnan(r.columns[1].values[14]));
    EXPECT_TRUE(std::isnan(r.columns[1].lower[14]));
    EXPECT_TRUE(std::isnan(r.columns[1].upper[14]));
    EXPECT_EQ(r.columns[2].n, 0);
    const SummaryColumn &a = r.columns[3];
    for (int row = 4; row <= SummaryRows; ++row) {
        EXPECT_LE(a.lower[row], a.upper[row]) << row;
        EXPECT_TRUE(std::isfinite(a.lower[row])) << row;
    }
    EXPECT_LT(a.lower[5], a.values[5]);
    EXPECT_GT(a.upper[5], a.values[5]);
}

} // namespace unisummary_test
