// The runs test against statsmodels' Runs.runs_test, Mann-Kendall against R's
// exact Kendall test and scipy.stats.norm, the point-event tests and the
// Markov chain against scipy.stats.chi2_contingency and the embedded fit
// worked by hand in numpy.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/random.h"
#include "platform/resultnumber.h"
#include "timeseries/markovchain.h"
#include "timeseries/seriesintake.h"
#include "timeseries/seriestests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>

namespace seriestests_test {

using numtest::vec;

const double Missing = missingcode;
// The library's erfc approximation and incomplete gamma function are
// accurate to about 3e-7 of the value; p values are compared at that
// precision.
constexpr double PTol = 1e-6;

Tcolumn column(const TarrayD &values)
{
    Tcolumn c;
    c.vec = values;
    c.nall = int(values.size()) - 1;
    return c;
}

// The rejections of a null simulation lie within [low, high] of its series.
void expectrejections(int rejected, int series, double low, double high, const char *which)
{
    EXPECT_GE(rejected, low * series) << which;
    EXPECT_LE(rejected, high * series) << which;
}

// statsmodels.sandbox.stats.runs.Runs(x > 0).runs_test(correction=False).
TEST(RunsTest, AgainstStatsmodels)
{
    const TarrayD binary = vec({0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    const TarrayD values = vec({2.3, 4.1, 3.8, 5.0, 1.2, 0.7, 3.3, 6.1, 5.9, 2.4, 4.4, 4.5, 1.1, 5.5});
    struct Case {
        const TarrayD &data;
        RunsPreprocessing how;
        int n, N1, N2, R;
        double E, Z, p;
    };
    const Case cases[] = {
        {binary, RunsPreprocessing::none, 10, 5, 5, 10, 6.0, 2.6832815729997477, 0.007290358091535638},
        {values, RunsPreprocessing::mean, 14, 6, 8, 8, 7.857142857142857, 0.08127540253305796, 0.935222935196745},
        // By hand: the signs of the 13 steps, + - + - - + + - - + + - +, make
        // 9 runs; runs up and down of N = 14 values: E = (2N - 1)/3 = 9,
        // V = (16N - 29)/90.
        {values, RunsPreprocessing::differences, 13, 6, 7, 9, 9.0, 0.0, 1.0},
    };
    for (const Case &c : cases) {
        setrandomseed(-2);
        const RunsTest t = runstest(c.data, int(c.data.size()) - 1, c.how);
        EXPECT_EQ(t.n, c.n);
        EXPECT_EQ(t.N1, c.N1);
        EXPECT_EQ(t.N2, c.N2);
        EXPECT_EQ(t.R, c.R);
        EXPECT_NEAR(t.E, c.E, 1e-12);
        EXPECT_NEAR(t.Z, c.Z, 1e-12);
        EXPECT_NEAR(t.p, c.p, PTol * c.p);
        EXPECT_GE(t.montecarlo, 1e-4);
        EXPECT_LE(t.montecarlo, 1.0);
    }
}

// Null simulation: 2000 series of 30 independent uniform values (from
// std::mt19937, apart from the generator the test shuffles with). Runs up
// and down at p < 0.05 reject about 4.6 % of them (20000 series in Python
// with the same moments); the Monte Carlo p, which permutes each series,
// holds 5 % as well. Both within 3.5 % .. 6.5 %.
TEST(RunsTest, UpAndDownHoldTheirErrorRate)
{
    setrandomseed(-2);
    constexpr int series = 2000, N = 30;
    int normal = 0, montecarlo = 0;
    TarrayD x(N + 1, 0.0);
    std::mt19937 engine(89);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (int s = 0; s < series; ++s) {
        for (int i = 1; i <= N; ++i)
            x[size_t(i)] = uniform(engine);
        const RunsTest t = runstest(x, N, RunsPreprocessing::differences, 499);
        normal += t.p < 0.05;
        montecarlo += t.montecarlo <= 0.05;
    }
    expectrejections(normal, series, 0.035, 0.065, "normal p");
    expectrejections(montecarlo, series, 0.035, 0.065, "Monte Carlo p");
}

// Null simulation with ties: 500 series of 50 Poisson(1) counts (from
// std::mt19937), whose successive values are often equal. Counting a step
// of 0 as down rejected 29 % of such series at 0.05 with the untied moments;
// with the ties put in a random order the normal p and the Monte Carlo p
// reject within the 99 % binomial interval of 5 % of 500 series, 2.6 % ..
// 7.6 % (R: qbinom(c(0.005, 0.995), 500, 0.05) / 500).
TEST(RunsTest, UpAndDownWithTiesHoldTheirErrorRate)
{
    setrandomseed(-2);
    constexpr int series = 500, N = 50;
    int normal = 0, montecarlo = 0, broken = 0;
    TarrayD x(N + 1, 0.0);
    std::mt19937 engine(17);
    std::poisson_distribution<int> counts(1.0);
    for (int s = 0; s < series; ++s) {
        for (int i = 1; i <= N; ++i)
            x[size_t(i)] = counts(engine);
        const RunsTest t = runstest(x, N, RunsPreprocessing::differences, 199);
        normal += t.p < 0.05;
        montecarlo += t.montecarlo <= 0.05;
        broken += t.tiesbroken;
        EXPECT_EQ(t.N1 + t.N2, N - 1);
    }
    EXPECT_EQ(broken, series) << "every such series has equal neighbours";
    expectrejections(normal, series, 0.026, 0.076, "normal p");
    expectrejections(montecarlo, series, 0.026, 0.076, "Monte Carlo p");
    EXPECT_TRUE(runsmarkup(runstest(x, N, RunsPreprocessing::differences, 9)).contains("random order"));
}

// The Monte Carlo p repeats after the seed is set again; one class only
// leaves Z and p undefined, and every simulated series then has one run.
TEST(RunsTest, MonteCarloAndOneClass)
{
    const TarrayD binary = vec({0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1});
    setrandomseed(-2);
    const double first = runstest(binary, 12, RunsPreprocessing::none).montecarlo;
    setrandomseed(-2);
    EXPECT_EQ(runstest(binary, 12, RunsPreprocessing::none).montecarlo, first);

    const RunsTest one = runstest(vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 10, RunsPreprocessing::none);
    EXPECT_EQ(one.N1, 0);
    EXPECT_EQ(one.E, 1.0);
    EXPECT_TRUE(std::isnan(one.Z) && std::isnan(one.p));
    EXPECT_EQ(one.montecarlo, 1.0);
    const QString text = runsmarkup(one);
    EXPECT_TRUE(text.contains("<b><i>Z</i></b><ind x=\"100\">Undefined<br>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>Monte Carlo <i>p</i>:</b><ind x=\"100\">1<br>")) << text.toStdString();
}

// The runs of two classes given their counts have the closed form P(R = 2k)
// = 2 C(n1-1, k-1) C(n2-1, k-1) / C(n, n1) and P(R = 2k + 1) = [C(n1-1, k-1)
// C(n2-1, k) + C(n1-1, k) C(n2-1, k-1)] / C(n, n1) (Wald and Wolfowitz 1940);
// the exact conditional p sums it over the runs at least as far from E.
double exactrunsp(int n1, int n2, int R)
{
    const int n = n1 + n2;
    if (n1 == 0 || n2 == 0)
        return 1;
    const auto C = [](int a, int b) { return b < 0 || b > a ? 0.0 : std::exp(std::lgamma(a + 1.0) - std::lgamma(b + 1.0) - std::lgamma(a - b + 1.0)); };
    const double E = 1 + 2.0 * n1 * n2 / n;
    double p = 0;
    for (int r = 2; r <= n; ++r) {
        const int k = r / 2;
        const double ways = r % 2 == 0 ? 2 * C(n1 - 1, k - 1) * C(n2 - 1, k - 1)
                                        : C(n1 - 1, k - 1) * C(n2 - 1, k) + C(n1 - 1, k) * C(n2 - 1, k - 1);
        if (std::fabs(r - E) >= std::fabs(R - E) - 1e-9)
            p += ways / C(n, n1);
    }
    return std::min(p, 1.0);
}

// Runs about the mean of 40 series of 30 Poisson(1) counts (std::mt19937),
// and runs of 0/1 series: the Monte Carlo p of 9999 rounds lies within 4.5
// binomial standard errors of the exact conditional p above. Drawing each
// sign at random with the observed share let the counts of the classes vary
// between rounds: 0.18 where the exact p is 0.046, and 1.6 % of such series
// rejected at 0.05 where the exact test rejects 3.1 % (numpy, 3000 series).
TEST(RunsTest, MonteCarloPIsTheExactConditionalP)
{
    setrandomseed(-2);
    std::mt19937 engine(5);
    std::poisson_distribution<int> counts(1.0);
    std::bernoulli_distribution coin(0.3);
    constexpr int N = 30;
    TarrayD x(N + 1, 0.0);
    for (int s = 0; s < 44; ++s) {
        const bool binary = s >= 40;
        for (int i = 1; i <= N; ++i)
            x[size_t(i)] = binary ? coin(engine) : counts(engine);
        const RunsTest t = runstest(x, N, binary ? RunsPreprocessing::none : RunsPreprocessing::mean);
        const double exact = exactrunsp(t.N1, t.N2, t.R);
        EXPECT_NEAR(t.montecarlo, exact, 4.5 * std::sqrt(exact * (1 - exact) / 9999) + 1e-4)
            << "series " << s << ": N1 " << t.N1 << ", R " << t.R;
    }
}

// Missing cells are dropped before the count of values is checked.
TEST(RunsTest, IntakeDropsMissingCells)
{
    Tcolumns cols;
    cols.columnlist = {column(vec({1, 0, Missing, 1, 0, 1, Missing, 0, 1, Missing, 1, 0}))};
    TarrayD values;
    QString message;
    EXPECT_FALSE(onecolumnvalues(cols, values, 10, "At least 10 values required", message));
    EXPECT_EQ(message, "At least 10 values required");
    cols.columnlist.push_back(cols.columnlist[0]);
    EXPECT_FALSE(onecolumnvalues(cols, values, 10, "At least 10 values required", message));
    EXPECT_EQ(message, "One column must be selected");
}

// R: cor.test(x, seq_along(x), method = "kendall", alternative = "greater",
// exact = TRUE)$p.value of untied series with S = s0, s0 + 2, ... (six
// digits); the two-sided p is twice that, and 1 at S = 0.
TEST(MannKendall, ExactTwoSidedPAgainstR)
{
    const std::vector<std::vector<double>> r = {
        {0.625, 0.375, 0.166667, 0.0416667},
        {0.591667, 0.408333, 0.241667, 0.116667, 0.0416667, 0.00833333},
        {0.5, 0.359722, 0.234722, 0.136111, 0.0680556, 0.0277778, 0.00833333, 0.00138889},
        {0.5, 0.38631, 0.280952, 0.190675, 0.119444, 0.0680556, 0.0345238, 0.0150794, 0.00535714, 0.00138889,
         0.000198413},
        {0.547569, 0.452431, 0.359772, 0.274206, 0.19938, 0.13755, 0.0894345, 0.0543403, 0.030506, 0.0155754,
         0.00706845, 0.00275298, 0.000868056, 0.000198413, 2.48016e-05},
        {0.540272, 0.459728, 0.380707, 0.306101, 0.238354, 0.179244, 0.129759, 0.0900904, 0.0597195, 0.0375882,
         0.0223076, 0.0123705, 0.00633267, 0.00294312, 0.00121252, 0.000427138, 0.000121252, 2.48016e-05,
         2.75573e-06},
        {0.5, 0.4309, 0.363745, 0.300327, 0.242156, 0.19036, 0.145624, 0.108187, 0.0778709, 0.0541567, 0.0362751,
         0.0233113, 0.0143047, 0.00833306, 0.00457424, 0.00234347, 0.00110643, 0.000473159, 0.000178847,
         5.75948e-05, 1.4881e-05, 2.75573e-06, 2.75573e-07},
    };
    for (int n = 4; n <= 10; ++n) {
        const int top = n * (n - 1) / 2;
        for (size_t i = 0; i < r[size_t(n - 4)].size(); ++i) {
            const int S = top % 2 + 2 * int(i);
            const double expected = S == 0 ? 1 : 2 * r[size_t(n - 4)][i];
            const std::vector<int> untied(size_t(n), 1);
            EXPECT_NEAR(mannkendallexactp(untied, S), expected, 1e-5 * expected) << n << " S " << S;
            EXPECT_EQ(mannkendallexactp(untied, -S), mannkendallexactp(untied, S)) << "symmetric";
        }
    }
}

// Short series take the exact two-sided p (no Z line; exact enumeration of
// |S| over all n! orders of the values in Python, itertools.permutations,
// as R's cor.test(x, seq_along(x), method = "kendall", exact = TRUE) for
// untied values; 2, 1, 3, 4, 2 had 29/60, the p of untied values); from 11
// values Z and the two-tailed normal p (scipy.stats.norm.sf), with the tie
// correction.
TEST(MannKendall, ShortAndLongSeries)
{
    struct Case {
        TarrayD x;
        double S, p;
        const char *verdict;
    };
    const Case exact[] = {
        {vec({1, 2, 3, 4}), 6, 1 / 12.0, "no statistically significant"},
        {vec({4, 3, 2, 1}), -6, 1 / 12.0, "no statistically significant"},
        {vec({1, 3, 2, 4, 5}), 8, 1 / 12.0, "no statistically significant"},
        {vec({1, 2, 3, 4, 4, 4}), 12, 1 / 60.0, "increasing"},
        {vec({2, 1, 3, 4, 2}), 3, 19 / 30.0, "no statistically significant"},
        {vec({5, 4, 3, 2, 1}), -10, 1 / 60.0, "decreasing"},
    };
    for (const Case &c : exact) {
        const MannKendall t = mannkendall(c.x, int(c.x.size()) - 1);
        EXPECT_EQ(t.S, c.S);
        EXPECT_NEAR(t.p, c.p, 1e-12);
        const QString text = mannkendallmarkup(t);
        EXPECT_FALSE(text.contains("<i>Z</i>"));
        EXPECT_TRUE(text.contains(c.verdict)) << text.toStdString();
    }

    TarrayD rising(1, 0.0), tie(1, 0.0), flat(1, 0.0);
    for (int i = 1; i <= 11; ++i) {
        rising.push_back(i);
        tie.push_back(i <= 5 ? i : i - 1);
        flat.push_back(3);
    }
    const MannKendall up = mannkendall(rising, 11);
    EXPECT_EQ(up.S, 55);
    EXPECT_NEAR(up.var, 165, 1e-12);
    EXPECT_NEAR(up.Z, 4.203894298472224, 1e-12);
    EXPECT_NEAR(up.p, 2.6236149394587054e-05, PTol * up.p);
    const MannKendall tied = mannkendall(tie, 11);
    EXPECT_EQ(tied.S, 54);
    EXPECT_NEAR(tied.var, 164, 1e-12);
    EXPECT_NEAR(tied.p, 3.49424420331291e-05, PTol * tied.p);
    const TarrayD down = vec({5.1, 3.2, 6.0, Missing, 2.2, 4.8, 1.9, 3.5, 2.0, 1.1, 2.5, 0.7, 1.4});
    const MannKendall d = mannkendall(down, 13);
    EXPECT_EQ(d.n, 12);
    EXPECT_EQ(d.S, -38);
    EXPECT_NEAR(d.Z, -2.537184280897844, 1e-12);
    EXPECT_NEAR(d.p, 0.011174811327380355, PTol * d.p);
    EXPECT_TRUE(mannkendallmarkup(d).contains("decreasing trend"));
    const MannKendall none = mannkendall(flat, 11);
    EXPECT_EQ(none.S, 0);
    EXPECT_EQ(none.Z, 0.0);
    EXPECT_NEAR(none.p, 1.0, PTol);
    EXPECT_TRUE(mannkendallmarkup(none).contains("no statistically significant trend"));
}

// Short series with ties against the distinct orders of their values,
// enumerated here (std::next_permutation over the sorted values): p is the
// share of orders whose |S| reaches the series' |S|. For 1, 2, 1, 1, 2, 2,
// 2, 2, 3, 2, 28 of the 840 orders (Python, itertools.permutations), p =
// 0.0333, where the table of untied series gave 0.0726.
TEST(MannKendall, ShortTiedSeriesAgainstEnumeration)
{
    const auto S = [](const std::vector<double> &x) {
        int s = 0;
        for (size_t j = 0; j < x.size(); ++j)
            for (size_t k = j + 1; k < x.size(); ++k)
                s += (x[k] > x[j]) - (x[k] < x[j]);
        return s;
    };
    const std::vector<std::vector<double>> cases = {
        {1, 2, 1, 1, 2, 2, 2, 2, 3, 2}, {3, 3, 1, 2, 2, 5, 4, 4, 6, 1}, {1, 2, 2, 3, 3, 3, 4, 4, 4, 4},
        {4, 4, 4, 3, 3, 2, 1, 1, 1},    {1, 1, 1, 1, 2},                {2, 1, 1, 2},
        {7, 7, 7, 7, 7, 7},
    };
    for (const std::vector<double> &x : cases) {
        const int observed = std::abs(S(x));
        std::vector<double> order(x);
        std::sort(order.begin(), order.end());
        int reached = 0, all = 0;
        do {
            reached += std::abs(S(order)) >= observed;
            ++all;
        } while (std::next_permutation(order.begin(), order.end()));
        TarrayD column(1, 0.0);
        column.insert(column.end(), x.begin(), x.end());
        const MannKendall t = mannkendall(column, int(x.size()));
        EXPECT_TRUE(t.exact);
        EXPECT_EQ(t.S, S(x));
        EXPECT_NEAR(t.p, double(reached) / all, 1e-12) << x.size() << " values, S " << t.S;
    }
    const MannKendall issue = mannkendall(vec({1, 2, 1, 1, 2, 2, 2, 2, 3, 2}), 10);
    EXPECT_NEAR(issue.p, 28.0 / 840, 1e-12);
    EXPECT_TRUE(mannkendallmarkup(issue).contains("increasing trend"));
}

// A long series with many ties, x_i = floor((7919 i mod 101) / 4) + floor(i /
// 400) for i = 0 .. 1999: S by numpy over all 1,999,000 pairs
// (np.triu(np.sign(x[None, :] - x[:, None]), 1).sum()), the tie-corrected
// variance, Z and the two-tailed p (scipy.stats.norm.sf).
TEST(MannKendall, LongTiedSeriesAgainstNumpy)
{
    TarrayD x(1, 0.0);
    for (int i = 0; i < 2000; ++i)
        x.push_back((i * 7919 % 101) / 4 + i / 400);
    const MannKendall t = mannkendall(x, 2000);
    EXPECT_EQ(t.S, 241803);
    EXPECT_EQ(t.var, 888272015.0);
    EXPECT_NEAR(t.Z, 8.11310130271982, 1e-12);
    EXPECT_NEAR(t.p, 4.934390096012936e-16, 1e-5 * t.p);
}

// Eight events worked by hand (numpy): waiting time, M, its expectation, Z
// and U (the six interior events as shares of the span, (mean - 1/2) *
// sqrt(12 * 6)) with scipy.stats.norm.sf; the Monte Carlo p repeats, lies
// in [1/10000, 1] and equals a plain sequential run over the same draws.
TEST(PointEvents, StatisticsAndMonteCarlo)
{
    TarrayD t = vec({3.5, 0.5, 1.2, 6.2, 1.9, 4.0, 6.4, 8.9});
    std::sort(t.begin() + 1, t.end());
    setrandomseed(-2);
    PointEvents r;
    QString message;
    ASSERT_TRUE(pointevents(t, 8, r, message));
    EXPECT_NEAR(r.dmean, 1.2, 1e-12);
    EXPECT_NEAR(r.M, 0.32142857142857134, 1e-12);
    EXPECT_NEAR(r.E, 0.3408794411714423, 1e-12);
    EXPECT_NEAR(r.Z, -0.21204023124659022, 1e-12);
    EXPECT_NEAR(r.pPoisson, 0.8320756478698197, PTol);
    EXPECT_NEAR(r.U, -0.8417937871268425, 1e-12);
    EXPECT_NEAR(r.pTrend, 0.399903390167056, PTol);

    // The sequential reference: 9999 rounds of six draws, the interior
    // events as shares of the span between a first event at 0 and a last at
    // 1; M with their mean waiting time 1/7.
    setrandomseed(-2);
    int cZ = 0, cU = 0;
    for (int round = 0; round < 9999; ++round) {
        std::vector<double> x(8);
        x[0] = 0;
        x[7] = 1;
        double shares = 0;
        for (int k = 1; k <= 6; ++k)
            shares += x[size_t(k)] = randomuniform();
        std::sort(x.begin(), x.end());
        double m = 0;
        for (int k = 0; k < 7; ++k)
            if (x[size_t(k) + 1] - x[size_t(k)] < 1.0 / 7)
                m += 1 - (x[size_t(k) + 1] - x[size_t(k)]) / (1.0 / 7);
        cZ += std::fabs((m / 7 - r.E) / r.S) >= std::fabs(r.Z) * (1 - 1e-9);
        cU += std::fabs((shares / 6 - 0.5) * std::sqrt(72.0)) >= std::fabs(r.U) * (1 - 1e-9);
    }
    EXPECT_EQ(r.mcPoisson, (cZ + 1) / 10000.0);
    EXPECT_EQ(r.mcTrend, (cU + 1) / 10000.0);
    EXPECT_GE(r.mcTrend, 1e-4);
    EXPECT_LE(r.mcPoisson, 1.0);
}

// Null simulation of the Laplace test: 400 homogeneous Poisson processes
// of 10 events on [0, 1] (uniform times from std::mt19937). Its unconditioned
// variance rejected 1 % at 0.05, its Monte Carlo p 0.3 %; both now reject
// within the 99 % binomial interval of 5 % of 400 series, 2.5 % .. 8 %
// (R: qbinom(c(0.005, 0.995), 400, 0.05) / 400).
TEST(PointEvents, LaplaceTestHoldsItsErrorRate)
{
    setrandomseed(-2);
    constexpr int series = 400, N = 10;
    std::mt19937 engine(23);
    std::uniform_real_distribution<double> uniform(0, 1);
    int normal = 0, montecarlo = 0;
    TarrayD t(N + 1, 0.0);
    for (int s = 0; s < series; ++s) {
        for (int k = 1; k <= N; ++k)
            t[size_t(k)] = uniform(engine);
        std::sort(t.begin() + 1, t.end());
        PointEvents r;
        QString message;
        ASSERT_TRUE(pointevents(t, N, r, message));
        normal += r.pTrend < 0.05;
        montecarlo += r.mcTrend <= 0.05;
    }
    expectrejections(normal, series, 0.025, 0.08, "normal p");
    expectrejections(montecarlo, series, 0.025, 0.08, "Monte Carlo p");
}

// Null simulation of both Monte Carlo p values with 19 rounds each: 4000
// homogeneous Poisson processes of N events on [0, 1] (uniform times from
// std::mt19937) for each N. A round counts when its statistic is at least
// the data's, so p <= 0.05 when none of the 19 does, which happens to 1 in
// 20 series when the rounds are drawn as the data are (given the first and
// the last event): within the 99 % binomial interval of 5 % of 4000,
// 165 .. 236 (R: qbinom(c(0.005, 0.995), 4000, 0.05)). The M test's rounds
// drew N times over the span plus a mean interval against the observed mean
// interval, off centre: its p rejected 2.8 %, 6.2 % and 6.8 % at N = 10, 40
// and 100 with 9999 rounds.
TEST(PointEvents, MonteCarloPHoldsItsLevel)
{
    setrandomseed(-2);
    std::mt19937 engine(29);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (int N : {10, 40, 100}) {
        int trend = 0, poisson = 0;
        TarrayD t(size_t(N) + 1, 0.0);
        for (int series = 0; series < 4000; ++series) {
            for (int k = 1; k <= N; ++k)
                t[size_t(k)] = uniform(engine);
            std::sort(t.begin() + 1, t.end());
            PointEvents r;
            QString message;
            ASSERT_TRUE(pointevents(t, N, r, message, 19));
            trend += r.mcTrend <= 0.05;
            poisson += r.mcPoisson <= 0.05;
        }
        EXPECT_GE(trend, 165) << N;
        EXPECT_LE(trend, 236) << N;
        EXPECT_GE(poisson, 165) << N;
        EXPECT_LE(poisson, 236) << N;
    }
}

// Null simulation with times in whole units: 1000 Poisson series of 40
// events at a mean spacing of 1 and of 0.5 units (exponential intervals from
// std::mt19937), rounded to whole units. The equal times gave gaps of 0 that
// counted fully in M, and the rounds drew continuous times: at a spacing of
// 1 the normal and the Monte Carlo p rejected 17 %, at 0.5 97 % (numpy, 400
// series). With the rounds recorded to the same step (and M's normal p
// taking their mean and spread), each p of both tests rejects within the
// 99 % binomial interval of 5 % of 1000 series, 33 .. 69 (R:
// qbinom(c(0.005, 0.995), 1000, 0.05)), but for the conservative one
// below; a series with equal times says its step, 1.
TEST(PointEvents, TimesInWholeUnitsHoldTheLevel)
{
    setrandomseed(-2);
    std::mt19937 engine(41);
    constexpr int N = 40, series = 1000;
    TarrayD t(N + 1, 0.0);
    for (const double spacing : {1.0, 0.5}) {
        std::exponential_distribution<double> interval(1 / spacing);
        int normalM = 0, montecarloM = 0, normalU = 0, montecarloU = 0;
        for (int s = 0; s < series; ++s) {
            double time = 0;
            bool tied = false;
            for (int k = 1; k <= N; ++k) {
                t[size_t(k)] = std::round(time += interval(engine));
                tied = tied || (k > 1 && t[size_t(k)] == t[size_t(k) - 1]);
            }
            PointEvents r;
            QString message;
            ASSERT_TRUE(pointevents(t, N, r, message, 199));
            EXPECT_EQ(r.step, tied ? 1.0 : 0.0);
            normalM += r.pPoisson < 0.05;
            montecarloM += r.mcPoisson <= 0.05;
            normalU += r.pTrend < 0.05;
            montecarloU += r.mcTrend <= 0.05;
        }
        const int rejected[] = {normalM, montecarloM, normalU, montecarloU};
        for (int i = 0; i < 4; ++i) {
            // Half a unit apart, the rounded M takes few values, and the
            // Monte Carlo p, counting those equal to the data's, rejects
            // 2.83 % (numpy, the same rounds for 20000 series): 16 .. 43 of
            // 1000 (R: qbinom(c(0.005, 0.995), 1000, 0.0283)).
            const bool coarse = spacing == 0.5 && i == 1;
            EXPECT_GE(rejected[i], coarse ? 16 : 33) << "spacing " << spacing << ", p " << i;
            EXPECT_LE(rejected[i], coarse ? 43 : 69) << "spacing " << spacing << ", p " << i;
        }
    }
    PointEvents r;
    QString message;
    ASSERT_TRUE(pointevents(vec({0, 2, 2, 3, 5, 5, 5, 8}), 8, r, message, 9));
    EXPECT_TRUE(pointeventsmarkup(r).endsWith("<br>Some times are equal: the simulated series were recorded to the data's step, the smallest gap "
                                              "between distinct times, 1 (the expected M and the spread of Z are "
                                              "those of the simulated M)<br>"))
        << pointeventsmarkup(r).toStdString();
}

// The same Poisson series of 40 events a day apart on average, recorded to
// the day (std::mt19937), written as decimal years to 6 decimals as
// catalogues print them (2020 + day / 365.25), or converted to years as the
// Date/time command does (days since its origin / 365.2425): the equal
// times are whole days apart only within the printed rounding (5e-7) or
// the double's; left as they were, 13.3 % of 150 series rejected at 5 %
// against 6.7 % in days. Their step, the smallest gap between distinct
// times, is the days' within that rounding (two printed times 1e-6 years,
// 3.7e-4 days), and with the same seed the rounds are the days' rounds: Z
// in years matches Z in days series by series (by hand: the times differ
// from days / 365.25 by at most 5e-7 years, 2e-4 of a day, so a gap by 4e-4
// of the mean gap, which moves M by as much and Z = (M - E) / S by at most
// 0.01), and
// the normal p rejects in 2 .. 15 of 150 series (R: qbinom(c(0.005,
// 0.995), 150, 0.05)).
TEST(PointEvents, DecimalYearsTestAsDays)
{
    std::mt19937 engine(43);
    std::exponential_distribution<double> interval(1.0);
    constexpr int N = 40, series = 150;
    TarrayD days(N + 1, 0.0), printed(N + 1, 0.0), converted(N + 1, 0.0);
    int rejected[3] = {0, 0, 0};
    bool someleft = false;
    for (int s = 0; s < series; ++s) {
        double time = 0;
        for (int k = 1; k <= N; ++k) {
            days[size_t(k)] = std::round(time += interval(engine));
            printed[size_t(k)] = std::round((2020 + days[size_t(k)] / 365.25) * 1e6) / 1e6;
            converted[size_t(k)] = (738000 + days[size_t(k)]) / 365.2425;
        }
        PointEvents inDays, inYears, inConverted;
        QString message;
        setrandomseed(-2);
        ASSERT_TRUE(pointevents(days, N, inDays, message, 19));
        setrandomseed(-2);
        ASSERT_TRUE(pointevents(printed, N, inYears, message, 19));
        setrandomseed(-2);
        ASSERT_TRUE(pointevents(converted, N, inConverted, message, 19));
        someleft = someleft || inDays.step == 0;
        EXPECT_NEAR(inYears.step * 365.25, inDays.step, 3.7e-4) << s;
        EXPECT_NEAR(inConverted.step * 365.2425, inDays.step, 1e-9) << s;
        EXPECT_NEAR(inYears.Z, inDays.Z, 0.01) << s;
        EXPECT_NEAR(inConverted.Z, inDays.Z, 1e-6) << s;
        rejected[0] += inDays.pPoisson < 0.05;
        rejected[1] += inYears.pPoisson < 0.05;
        rejected[2] += inConverted.pPoisson < 0.05;
    }
    EXPECT_FALSE(someleft) << "a day apart on average, every series has equal days";
    for (const int r : rejected) {
        EXPECT_GE(r, 2);
        EXPECT_LE(r, 15);
    }
}

// Equal times take the smallest gap between distinct times as the data's
// step, whether or not every time lies on it, and the result says which;
// times without equal ones say no step, and no p value is said to vary
// between runs.
TEST(PointEvents, SaysWhatBecameOfEqualTimes)
{
    const struct {
        TarrayD times;
        const char *step;
    } cases[] = {{vec({0, 1, std::sqrt(2.0), std::sqrt(2.0), 3, std::numbers::pi}), "0.14159"},
                 {vec({0, 2, 2, 3, 5, 5, 5, 8}), "1"},
                 {vec({0, 2, 3, 5, 8}), nullptr}};
    for (const auto &c : cases) {
        PointEvents r;
        QString message;
        ASSERT_TRUE(pointevents(c.times, int(c.times.size()) - 1, r, message, 9));
        const QString markup = pointeventsmarkup(r);
        if (c.step)
            EXPECT_TRUE(markup.endsWith(QStringLiteral("<br>Some times are equal: the simulated series were recorded "
                                                       "to the data's step, the smallest gap between distinct "
                                                       "times, ") +
                                        c.step +
                                        " (the expected M and the spread of Z are those of the simulated M)<br>"))
                << markup.toStdString();
        else
            EXPECT_FALSE(markup.contains("step")) << markup.toStdString();
        EXPECT_FALSE(markup.contains("varies")) << markup.toStdString();
    }
}

// Forty cumulative exponential times (mean 1) rounded to whole units
// (numpy, default_rng(139)), and the same series reversed. Spread once at
// random over their unit, the M test's normal p of such a series ranged
// from 0.26 to 0.97 (5 % and 95 % points over spreadings), so the series and
// its reverse could give 0.19 and 0.99. Taken as recorded, both have M =
// 0.389982 and U = -+0.810256 (numpy, by hand), and are compared with
// Poisson series recorded to the same step, 43 steps in the span, whose M has mean
// 0.37444 and standard deviation 0.045788 (numpy, 2000000 series): Z =
// 0.33948, normal p 0.7342 (scipy.stats.norm.sf), Monte Carlo 0.7789 (3.3 %
// of the series have the data's M, and count); U's Monte Carlo p 0.4225.
// Ours from 9999 rounds, within four standard errors; the series and its
// reverse give the same figures from the same seed (M within rounding).
TEST(PointEvents, TiedTimesDoNotHingeOnASpreading)
{
    const std::vector<double> series{0,  4,  4,  5,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12, 12, 14, 15, 16, 17,
                                     17, 19, 19, 21, 22, 25, 27, 28, 28, 30, 31, 33, 33, 35, 35, 39, 39, 40, 40, 43};
    PointEvents r[2];
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as recorded");
        TarrayD t(series.size() + 1, 0.0);
        for (size_t k = 0; k < series.size(); ++k)
            t[k + 1] = reversed ? 43 - series[series.size() - 1 - k] : series[k];
        setrandomseed(-2);
        PointEvents &e = r[reversed];
        QString message;
        ASSERT_TRUE(pointevents(t, 40, e, message));
        EXPECT_EQ(e.step, 1);
        EXPECT_NEAR(e.M, 0.3899821109123435, 1e-12);
        EXPECT_NEAR(e.U, reversed ? 0.8102556323450932 : -0.8102556323450932, 1e-12);
        EXPECT_NEAR(e.pTrend, 0.41779326938461403, PTol);
        EXPECT_NEAR(e.E, 0.37444, 0.002);
        EXPECT_NEAR(e.S, 0.045788, 0.0015);
        EXPECT_NEAR(e.pPoisson, 0.7342, 0.03);
        EXPECT_NEAR(e.mcPoisson, 0.7789, 0.018);
        EXPECT_NEAR(e.mcTrend, 0.4224, 0.02);
        EXPECT_TRUE(pointeventsmarkup(e).endsWith("<br>Some times are equal: the simulated series were recorded to the data's step, the smallest gap "
                                              "between distinct times, 1 (the expected M and the spread of Z are "
                                              "those of the simulated M)<br>"))
            << pointeventsmarkup(e).toStdString();
    }
    EXPECT_NEAR(r[0].pPoisson, r[1].pPoisson, 1e-12);
    EXPECT_EQ(r[0].mcPoisson, r[1].mcPoisson);
    EXPECT_EQ(r[0].mcTrend, r[1].mcTrend);
}

// The tests do not depend on the origin and unit of time: the eight events
// above less 4.7 in units of 3e307 (a span beyond the largest double) or of
// 1e-300 give the statistics worked by hand above and, after the same seed,
// the same Monte Carlo p. So do times in whole days with equal ones among
// them, with their step (one day, in whatever unit): moved by 1e9 days
// or counted in units of 1e300 or of a tenth of a day.
TEST(PointEvents, AnyUnitOfTime)
{
    TarrayD t = vec({3.5, 0.5, 1.2, 6.2, 1.9, 4.0, 6.4, 8.9});
    std::sort(t.begin() + 1, t.end());
    PointEvents reference, r;
    QString message;
    setrandomseed(-2);
    ASSERT_TRUE(pointevents(t, 8, reference, message));
    EXPECT_EQ(reference.step, 0);
    for (const double unit : {3e307, 1e-300}) {
        TarrayD u = t;
        for (size_t k = 1; k < u.size(); ++k)
            u[k] = (u[k] - 4.7) * unit;
        setrandomseed(-2);
        ASSERT_TRUE(pointevents(u, 8, r, message)) << unit;
        EXPECT_NEAR(r.dmean / unit, 1.2, 1e-12);
        EXPECT_NEAR(r.M, 0.32142857142857134, 1e-12);
        EXPECT_NEAR(r.Z, -0.21204023124659022, 1e-12);
        EXPECT_NEAR(r.U, -0.8417937871268425, 1e-12);
        EXPECT_NEAR(r.pTrend, 0.399903390167056, PTol);
        EXPECT_EQ(r.mcPoisson, reference.mcPoisson) << unit;
        EXPECT_EQ(r.mcTrend, reference.mcTrend) << unit;
    }

    const TarrayD days = vec({2, 5, 5, 6, 9, 9, 9, 10, 13, 14, 14, 17, 20, 20, 21});
    setrandomseed(-2);
    ASSERT_TRUE(pointevents(days, 15, reference, message));
    EXPECT_EQ(reference.step, 1);
    const struct {
        double offset, unit;
    } moved[] = {{1e9, 1}, {-7, 1e300}, {0, 0.1}};
    for (const auto &m : moved) {
        TarrayD u = days;
        for (size_t k = 1; k < u.size(); ++k)
            u[k] = (u[k] + m.offset) * m.unit;
        setrandomseed(-2);
        ASSERT_TRUE(pointevents(u, 15, r, message)) << m.unit;
        EXPECT_NEAR(r.step / m.unit, 1, 1e-12) << m.unit;
        EXPECT_NEAR(r.dmean / m.unit, reference.dmean, 1e-6 * reference.dmean) << m.unit;
        EXPECT_NEAR(r.M, reference.M, 1e-6) << m.unit;
        EXPECT_NEAR(r.U, reference.U, 1e-6) << m.unit;
        EXPECT_EQ(r.mcPoisson, reference.mcPoisson) << m.unit;
        EXPECT_EQ(r.mcTrend, reference.mcTrend) << m.unit;
    }
}

// The text of offset + v / parts written out in full, where parts divides
// 10^digits (1700000000000.125, 1099511627776.0009765625, 1000000000.3), as
// a user would type times in fractions of a unit beside a date, and its
// double; with digits 17, offset + v / parts in doubles written to 17
// significant digits, as R's format(digits = 17) writes thirds
// (1700000000.3333333).
double offsettime(const char *offset, int64_t v, int64_t parts, int digits)
{
    if (digits == 17) {
        char written[32];
        std::snprintf(written, sizeof written, "%.17g", std::strtod(offset, nullptr) + double(v) / double(parts));
        return std::strtod(written, nullptr);
    }
    std::string text = std::to_string(std::strtoll(offset, nullptr, 10) + v / parts);
    if (digits > 0) {
        int64_t fraction = v % parts;
        for (int i = 0; i < digits; ++i)
            fraction *= 10;
        const std::string written = std::to_string(fraction / parts);
        text += "." + std::string(size_t(digits) - written.size(), '0') + written;
    }
    return std::strtod(text.c_str(), nullptr);
}

// Thirty event times in whole units with sixteen of them equal to another
// (numpy: cumulative exponential intervals of mean 1, default_rng(148),
// rounded), the same times in eighths, quarters or 1024ths of a unit or in
// tenths beside offsets the doubles hold them at (Unix milliseconds, binary
// ticks), and the same number of distinct times in 1024ths beside 2^40.
const std::vector<int64_t> tiedunits{0,  1,  3,  3,  4,  4,  7,  7,  9,  13, 14, 14, 14, 15, 17,
                                     17, 18, 19, 20, 20, 20, 22, 22, 22, 24, 24, 25, 25, 27, 28};

// Equal times take the data's step, the smallest gap between distinct times
// (1 here), and the simulated series are recorded to it. By hand (Python
// fractions): M = 12/29; U = 0.88846, p 0.37429 (scipy.stats.norm.sf). The
// M of Poisson series given the first and the last event, their 28 interior
// events uniform and rounded to the 28 steps of the span (numpy, 4000000
// series, default_rng(7)): mean 0.37071, standard deviation 0.057447, so Z =
// 0.74989 and p (Poisson) 0.45332 (scipy.special.erfc); Monte Carlo p 0.54766
// (18 % of the series have the data's M, and count), the trend's 0.38305.
// Ours from 9999 rounds: within four of the standard deviations that 300
// such runs of 9999 series showed in numpy (E 0.00057, S 0.00038, p 0.0066,
// Monte Carlo p 0.0047 and 0.0049). The same times in eighths beside
// 1.7e12 (which the doubles hold to 2.4e-4), in 1024ths beside 1e12, 2^30
// or 2^40, in tenths beside 1e9 or 1e12 give, from the same seed, the same
// figures and say their step. So do thirds beside 1.7e9 written to 17
// digits, which the doubles hold to 1.2e-7 (by hand: a share of the span
// 9.33 within 5.1e-8, so M within 30 times twice that, U within sqrt(336)
// times it, both under 1e-6; U comes out 6.3e-8 above the base's, numpy),
// the rounds whose U is the data's within that counting alike.
TEST(PointEvents, EqualTimesTakeTheirStepAtAnyOffset)
{
    const struct Twin {
        const char *offset;
        int64_t parts;
        int digits;
        const char *step;
        double moves; // how far the doubles' rounding may move M, U and p
    } twins[] = {{"0", 1, 0, "1"},
                 {"1000000", 1, 0, "1"},
                 {"1700000000", 8, 3, "0.125"},
                 {"1700000000000", 8, 3, "0.125"},
                 {"1700000000000", 4, 2, "0.25"},
                 {"1000000000000", 1024, 10, "0.00097656"},
                 {"1073741824", 1024, 10, "0.00097656"},
                 {"1099511627776", 1024, 10, "0.00097656"},
                 {"0", 10, 1, "0.1"},
                 {"1000000000", 10, 1, "0.1"},
                 {"1000000000000", 10, 1, "0.1"},
                 {"1700000000", 3, 17, "0.33333", 1e-6}};
    const int N = int(tiedunits.size());
    PointEvents base;
    for (const Twin &twin : twins) {
        SCOPED_TRACE(std::string(twin.offset) + " + v / " + std::to_string(twin.parts));
        TarrayD t(1, 0.0);
        for (const int64_t v : tiedunits)
            t.push_back(offsettime(twin.offset, v, twin.parts, twin.digits));
        setrandomseed(-2);
        PointEvents r;
        QString message;
        ASSERT_TRUE(pointevents(t, N, r, message));
        EXPECT_NEAR(r.M, 12.0 / 29, 1e-12 + twin.moves);
        EXPECT_NEAR(r.U, 0.8884585531036827, 1e-12 + twin.moves);
        EXPECT_NEAR(r.pTrend, 0.37429414106845516, PTol + twin.moves);
        EXPECT_NEAR(r.E, 0.37071, 0.0023);
        EXPECT_NEAR(r.S, 0.057447, 0.0015);
        EXPECT_NEAR(r.pPoisson, 0.45332, 0.027);
        EXPECT_NEAR(r.mcPoisson, 0.54766, 0.019);
        EXPECT_NEAR(r.mcTrend, 0.38305, 0.02);
        EXPECT_TRUE(pointeventsmarkup(r).contains(QStringLiteral("the smallest gap between distinct times, ") +
                                                  twin.step + " "))
            << pointeventsmarkup(r).toStdString();
        if (&twin == twins) {
            base = r;
            continue;
        }
        EXPECT_EQ(r.E, base.E);
        EXPECT_EQ(r.S, base.S);
        EXPECT_NEAR(r.pPoisson, base.pPoisson, 1e-12 + twin.moves);
        EXPECT_EQ(r.mcPoisson, base.mcPoisson);
        EXPECT_EQ(r.mcTrend, base.mcTrend);
    }
}

// Distinct times stay distinct however far from zero: 30 v + k for the
// times v above (k = 0 .. 29), in 1024ths of a unit beside 2^40, where
// they lie 1024ths apart, a billionth of their size. By hand (Python
// fractions, scipy.stats.norm.sf): mean waiting time 869/29/1024 = 0.029263,
// M = 0.39998, E = 1/e - 0.189/29, S = 0.2427/sqrt(29), Z = 0.85697,
// p = 0.39146, U = 0.85881, p (no trend) 0.39045; no step is said.
TEST(PointEvents, DistinctTimesBesideALargeOffsetStayDistinct)
{
    TarrayD t(1, 0.0);
    for (size_t k = 0; k < tiedunits.size(); ++k)
        t.push_back(offsettime("1099511627776", 30 * tiedunits[k] + int64_t(k), 1024, 10));
    PointEvents r;
    QString message;
    ASSERT_TRUE(pointevents(t, int(tiedunits.size()), r, message, 99));
    EXPECT_NEAR(r.dmean, 0.029263200431034482, 1e-15);
    EXPECT_NEAR(r.M, 0.39998412761398355, 1e-12);
    EXPECT_NEAR(r.E, 0.36136219979213197, 1e-12);
    EXPECT_NEAR(r.S, 0.04506825857557049, 1e-12);
    EXPECT_NEAR(r.Z, 0.8569651688913232, 1e-10);
    EXPECT_NEAR(r.pPoisson, 0.39146413460154994, PTol);
    EXPECT_NEAR(r.U, 0.8588091882705348, 1e-10);
    EXPECT_NEAR(r.pTrend, 0.39044579746492036, PTol);
    EXPECT_FALSE(pointeventsmarkup(r).contains("step")) << pointeventsmarkup(r).toStdString();
}

// Evenly spaced events give M = 0, a negative Z and U = 0; two events M = 0
// with E = 1/e - 0.189, a Monte Carlo p of 1 and no Laplace test (no
// interior event); equal times are refused.
TEST(PointEvents, SpecialPatterns)
{
    PointEvents r;
    QString message;
    ASSERT_TRUE(pointevents(vec({1, 2, 3, 4, 5, 6}), 6, r, message));
    EXPECT_NEAR(r.M, 0, 1e-12);
    EXPECT_LT(r.Z, 0);
    EXPECT_NEAR(r.U, 0, 1e-12);
    ASSERT_TRUE(pointevents(vec({2, 7}), 2, r, message));
    EXPECT_TRUE(std::isnan(r.U) && std::isnan(r.pTrend) && std::isnan(r.mcTrend));
    EXPECT_TRUE(pointeventsmarkup(r).contains("<b><i>U</i>:</b><ind x=\"120\">Undefined")) << pointeventsmarkup(r).toStdString();
    EXPECT_EQ(r.M, 0);
    EXPECT_EQ(r.mcPoisson, 1); // a single interval, the mean, in every process
    EXPECT_NEAR(r.E, 1 / std::exp(1.0) - 0.189, 1e-15);
    EXPECT_NEAR(r.S, 0.2427, 1e-15);
    for (const TarrayD &t : {vec({4}), vec({3, 3, 3})}) {
        EXPECT_FALSE(pointevents(t, int(t.size()) - 1, r, message));
        EXPECT_EQ(message, "At least two distinct event times required");
    }
}

Tcolumns markovcolumns(std::initializer_list<TarrayD> list)
{
    Tcolumns cols;
    for (const TarrayD &v : list)
        cols.columnlist.push_back(column(v));
    return cols;
}

// scipy.stats.chi2_contingency(obs, correction=False) for a chain whose
// row and column totals agree; the embedded fit of the same three states
// worked by hand.
TEST(MarkovChain, OrdinaryAndEmbedded)
{
    MarkovChain c;
    QString message;
    ASSERT_TRUE(markovobserved(markovcolumns({vec({1, 2, 1, 3, 1, 2, Missing, 3, 2, 1, 3, 2, 1})}), c, message));
    ASSERT_EQ(c.nsyms, 3);
    EXPECT_TRUE(c.obsfreq == numtest::mat({{0, 2, 2}, {3, 0, 1}, {1, 2, 0}}));
    EXPECT_EQ(c.obsprob[2][1], 0.75);
    markovexpected(c, false);
    const double expected[] = {1.4545454545454546, 1.4545454545454546, 1.0909090909090908,
                               1.4545454545454546, 1.4545454545454546, 1.0909090909090908,
                               1.0909090909090908, 1.0909090909090908, 0.8181818181818182};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(c.expfreq[i][j], expected[(i - 1) * 3 + j - 1], 1e-12);
    EXPECT_NEAR(c.chi2, 7.104166666666667, 1e-12);
    EXPECT_EQ(c.df, 4);
    EXPECT_NEAR(c.p, 0.13048482667022757, PTol * c.p);

    markovexpected(c, true);
    const double fitted[] = {0, 2.500000183025677, 1.4999999547658198, 2.500000183025677, 0, 1.4999999547658198,
                             1.4999999547658198, 1.4999999547658198, 0};
    const double probs[] = {0, 0.625000024226497, 0.37499997577350297, 0.625000024226497, 0, 0.37499997577350297,
                            0.5, 0.5, 0};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(c.expfreq[i][j], fitted[(i - 1) * 3 + j - 1], 1e-9);
            EXPECT_NEAR(c.expprob[i][j], probs[(i - 1) * 3 + j - 1], 1e-9);
        }
    EXPECT_NEAR(c.chi2, 0.8666666721287266, 1e-9);
    EXPECT_EQ(c.df, 1);
    EXPECT_NEAR(c.p, 0.35187977058877173, PTol * c.p);
}

// 1, 2, 1, 2, 1: chi2 = 4 with one degree of freedom (as chi2_contingency);
// embedded, two states leave no degrees of freedom and p undefined.
TEST(MarkovChain, TwoStates)
{
    MarkovChain c;
    QString message;
    ASSERT_TRUE(markovobserved(markovcolumns({vec({1, 2, 1, 2, 1})}), c, message));
    markovexpected(c, false);
    EXPECT_NEAR(c.chi2, 4, 1e-12);
    EXPECT_NEAR(c.p, 0.04550026389635857, PTol * c.p);
    markovexpected(c, true);
    EXPECT_EQ(c.df, -1);
    EXPECT_TRUE(std::isnan(c.p));
    EXPECT_EQ(numfmt::gen(c.p, 4), "NA");
}

// Columns are separate sequences; 1 and 1.0 are one state; a state that
// only ends a column has no successor; an empty selection and too many
// states are refused.
TEST(MarkovChain, ColumnsStatesAndRefusals)
{
    MarkovChain c;
    QString message;
    ASSERT_TRUE(markovobserved(markovcolumns({vec({1, 2}), vec({2.0, 1.0})}), c, message));
    EXPECT_EQ(c.nsyms, 2);
    EXPECT_EQ(c.obsfreq[1][2], 1);
    EXPECT_EQ(c.obsfreq[2][1], 1);
    EXPECT_EQ(c.obsgrandtot, 2) << "no transition from the end of one column to the next";

    EXPECT_FALSE(markovobserved(markovcolumns({vec({1, 2, 1, 1.5})}), c, message));
    EXPECT_EQ(message, "Found states without successors - exiting");
    EXPECT_FALSE(markovobserved(Tcolumns{}, c, message));
    EXPECT_EQ(message, "No data selected");

    // 1 .. k twice: every state has a successor. One state more than the
    // matrices may hold is refused before they are made.
    for (const int k : {MaxMarkovStates, MaxMarkovStates + 1}) {
        TarrayD cycle{0.0};
        for (int round = 0; round < 2; ++round)
            for (int state = 1; state <= k; ++state)
                cycle.push_back(state);
        EXPECT_EQ(markovobserved(markovcolumns({cycle}), c, message), k == MaxMarkovStates) << k;
        if (k > MaxMarkovStates) {
            EXPECT_EQ(message, "Too many states (max 1000)");
        }
    }
}

} // namespace seriestests_test

// Times whose span is 19.5 of their step (the smallest gap, 4) in whole
// numbers come out 19.499999999999996 steps in millionths: the simulated
// series take 20 steps in both units, and the figures are those of the
// whole numbers (a twin in another unit: M, U and the Monte Carlo p of one
// seed do not depend on it).
TEST(PointEvents, AHalfStepSpanRoundsAlikeInEveryUnit)
{
    const double w[] = {1, 1, 5, 22, 27, 40, 62, 79};
    PointEvents base;
    for (const double unit : {1.0, 1e-6}) {
        TarrayD t(1, 0.0);
        for (const double v : w)
            t.push_back(QString::number(v * unit, 'g', 15).toDouble());
        PointEvents r;
        QString message;
        setrandomseed(-2);
        ASSERT_TRUE(pointevents(t, 8, r, message, 9999));
        if (unit == 1) {
            base = r;
            continue;
        }
        EXPECT_NEAR(r.step, 4e-6, 1e-20);
        EXPECT_NEAR(r.M, base.M, 1e-12);
        EXPECT_NEAR(r.U, base.U, 1e-12);
        EXPECT_EQ(r.mcPoisson, base.mcPoisson);
    }
}
