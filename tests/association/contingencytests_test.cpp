// The chi-squared statistics of a contingency table against R's chisq.test,
// and the Monte Carlo tests against exact p values (enumerated in Python).
#include "association/contingencytests.h"
#include "numlib/random.h"

#include <cmath>
#include "counttable.h"

#include <gtest/gtest.h>
#include <vector>

namespace contingencytests_test {

namespace {

using Rows = CountRows;

TarrayD vectorof(std::initializer_list<double> values)
{
    TarrayD v{0};
    v.insert(v.end(), values);
    return v;
}

const Rows Table3x4 = {{2, 7, 1, 3}, {0, 5, 4, 2}, {6, 1, 3, 8}};

} // namespace

TEST(ContingencyStatistics, IndependenceAgreesWithR)
{
    // R: chisq.test(x, correct = FALSE); V and C from its statistic.
    const IndependenceTest t = cntab1(tableof(Table3x4));
    EXPECT_NEAR(t.chisq, 15.3789447731755, 1e-8);
    EXPECT_EQ(t.df, 6);
    EXPECT_NEAR(t.prob, 0.0175055336841643, 1e-9);
    EXPECT_NEAR(t.cramrv, 0.427881614317719, 1e-9);
    EXPECT_NEAR(t.ccc, 0.517710520110437, 1e-9);
}

TEST(ContingencyStatistics, DegenerateTables)
{
    // [[10, 0], [0, 10]]: chi-squared 20 (R: chisq.test(correct = FALSE)).
    const IndependenceTest diagonal = cntab1(tableof({{10, 0}, {0, 10}}));
    EXPECT_EQ(diagonal.chisq, 20);
    EXPECT_NEAR(diagonal.prob, 7.74421643e-06, 1e-13);
    EXPECT_NEAR(diagonal.cramrv, 1, 1e-9);
    EXPECT_NEAR(diagonal.ccc, std::sqrt(0.5), 1e-9);

    // An empty row leaves chi-squared alone and drops out of df.
    const IndependenceTest full = cntab1(tableof({{5, 2, 3}, {1, 6, 4}}));
    const IndependenceTest withEmpty = cntab1(tableof({{5, 2, 3}, {0, 0, 0}, {1, 6, 4}}));
    EXPECT_EQ(withEmpty.df, 2);
    EXPECT_NEAR(withEmpty.chisq, full.chisq, 1e-12);

    // One row: df 0, p 1, V 0.
    const IndependenceTest oneRow = cntab1(tableof({{3, 1, 4, 2}}));
    EXPECT_EQ(oneRow.df, 0);
    EXPECT_EQ(oneRow.prob, 1);
    EXPECT_EQ(oneRow.cramrv, 0);
}

TEST(ContingencyStatistics, CellMeasuresAgreeWithR)
{
    // R: $residuals, $stdres, 2 pnorm(-|stdres|), $expected of chisq.test.
    const TarrayII t = tableof(Table3x4);
    const struct {
        CellMeasure measure;
        double cell11, cell32; // cells [1][1] and [3][2]
    } cases[] = {
        {CellMeasure::Raw, 2 - 2.47619047619048, 1 - 5.57142857142857},
        {CellMeasure::Standardized, -0.302613766334401, -1.936728104540168},
        {CellMeasure::Adjusted, -0.404761795496777, -3.08328255269198},
        {CellMeasure::P, 0.6856526138690812, 0.00204730668239759},
        {CellMeasure::Bonferroni, 1, 0.0245676801887711},
        {CellMeasure::Expected, 2.47619047619048, 5.57142857142857},
    };
    for (const auto &c : cases) {
        const TarrayDD m = cellmeasures(t, c.measure);
        EXPECT_NEAR(m[1][1], c.cell11, 1e-6) << int(c.measure);
        EXPECT_NEAR(m[3][2], c.cell32, 1e-6) << int(c.measure);
    }
    // 12 cells: [1][2] has p 0.0316513 and a Bonferroni p of 0.379816.
    EXPECT_NEAR(cellmeasures(t, CellMeasure::Bonferroni)[1][2], 0.3798157425590520, 1e-6);

    // An empty column: its ratios divide 0 by 0.
    const TarrayII empty = tableof({{5, 0, 3}, {2, 0, 6}});
    EXPECT_TRUE(std::isnan(cellmeasures(empty, CellMeasure::Standardized)[1][2]));
    EXPECT_TRUE(std::isnan(cellmeasures(empty, CellMeasure::Adjusted)[2][2]));
    EXPECT_EQ(cellmeasures(empty, CellMeasure::Raw)[1][2], 0);
}

TEST(ContingencyStatistics, GoodnessOfFitAgreesWithR)
{
    // R: chisq.test(o, p = e / sum(e)) with sum(e) = sum(o).
    const GoodnessOfFit g = goodnessoffit(vectorof({18, 25, 31, 26}), vectorof({20, 20, 30, 30}));
    EXPECT_NEAR(g.chisq, 2.01666666666667, 1e-10);
    EXPECT_EQ(g.df, 3);
    EXPECT_NEAR(g.prob, 0.568954691927577, 1e-8);
    // An empty row expected 0 adds nothing but counts in df; a single row has
    // no p.
    const GoodnessOfFit zero = goodnessoffit(vectorof({18, 25, 31, 26, 0}), vectorof({20, 20, 30, 30, 0}));
    EXPECT_NEAR(zero.chisq, 2.01666666666667, 1e-10);
    EXPECT_EQ(zero.df, 4);
    EXPECT_TRUE(std::isnan(goodnessoffit(vectorof({5}), vectorof({4})).prob));
    // A row expected 0 that holds 30 counts: R chisq.test gives X-squared Inf
    // (and p 0); such counts cannot arise, and the statistic has no p. No
    // multinomial sample reaches it either (the window shows no Monte Carlo
    // p, which would be 1 / (N + 1)).
    const TarrayD observed = vectorof({30, 10, 20, 40}), expected = vectorof({0, 20, 30, 50});
    const GoodnessOfFit impossible = goodnessoffit(observed, expected);
    EXPECT_TRUE(std::isinf(impossible.chisq));
    EXPECT_TRUE(std::isnan(impossible.prob));
    EXPECT_EQ(impossible.impossible, 1);
    EXPECT_EQ(montecarl_exp(observed, expected, 99), 0.01);
}

TEST(ContingencyMonteCarlo, IndependenceNearTheExactP)
{
    runtimegenerator().seed(12345);
    // Exact permutation p of chi-squared for this 2 x 3 table: 0.0620743.
    const TarrayII t = tableof({{5, 2, 8}, {1, 6, 3}});
    const MonteCarloP mc = montecarl(t, cntab1(t).chisq, 99999);
    EXPECT_TRUE(mc.message.isEmpty());
    EXPECT_NEAR(mc.p, 0.0620743034, 0.003); // about 4 standard errors
    EXPECT_EQ(montecarl(t, cntab1(t).chisq, 0).p, 1);
}

// Millions of counts are drawn from the margins without a table per
// individual; at N = 3.5 million the chi-squared approximation is exact for
// practical purposes: erfc(sqrt(chi2 / 2)) = 0.354539 for this 2 x 2 table
// (chi2 0.857143 by hand).
TEST(ContingencyMonteCarlo, MillionsOfCounts)
{
    runtimegenerator().seed(89);
    const TarrayII t = tableof({{1001000, 999000}, {750000, 750000}});
    EXPECT_NEAR(cntab1(t).chisq, 0.8571431370263305, 1e-6);
    const MonteCarloP mc = montecarl(t, cntab1(t).chisq, 9999);
    EXPECT_TRUE(mc.message.isEmpty()) << mc.message.toStdString();
    EXPECT_NEAR(mc.p, 0.35453940120753746, 0.02); // four standard errors
}

// Both loops stop once cancelled (the window closed): no p, and no wait for
// a billion rounds.
TEST(ContingencyMonteCarlo, CancelledLoopsStop)
{
    const TarrayII t = tableof({{5, 2, 8}, {1, 6, 3}});
    int polls = 0;
    const auto cancelledAfterTen = [&polls] { return ++polls > 10; };
    EXPECT_EQ(montecarl(t, cntab1(t).chisq, 1000000000, cancelledAfterTen).p, -1);
    EXPECT_EQ(polls, 11);
    polls = 0;
    EXPECT_EQ(montecarl_exp(vectorof({3, 1, 4}), vectorof({2, 3, 3}), 1000000000, cancelledAfterTen), -1);
    EXPECT_EQ(polls, 11);
}

TEST(ContingencyMonteCarlo, IndependenceRefusals)
{
    const struct {
        Rows table;
        const char *message;
    } cases[] = {
        {{{3, 2}, {0, 0}, {1, 4}}, "Error in Monte Carlo: zero row total"},
        {{{3, 0, 2}, {1, 0, 4}}, "Error in Monte Carlo: zero column total"},
        {{{1500000000, 1}, {1000000000, 1}}, "Error in Monte Carlo: total count > 2,147,483,647"},
        {{{3, 1, 4, 2}}, ""},
    };
    for (const auto &c : cases) {
        const MonteCarloP mc = montecarl(tableof(c.table), 1, 9);
        EXPECT_EQ(mc.p, -1) << c.message;
        EXPECT_EQ(mc.message, QString::fromLatin1(c.message));
    }
}

TEST(ContingencyMonteCarlo, GoodnessOfFitNearTheExactP)
{
    runtimegenerator().seed(777);
    // Exact multinomial p of 8 items in the shares (2, 3, 3) / 8: 0.480896
    // against o = (3, 1, 4), and 0.123133 against (3.9, 1, 4), whose
    // statistic takes 3.9 while its samples hold 3 + 1 + 4 items.
    EXPECT_NEAR(montecarl_exp(vectorof({3, 1, 4}), vectorof({2, 3, 3}), 99999), 0.48089599609375, 0.007);
    EXPECT_NEAR(montecarl_exp(vectorof({3.9, 1, 4}), vectorof({2, 3, 3}), 99999), 0.123133301734924, 0.005);
    EXPECT_EQ(montecarl_exp(vectorof({3, 1, 4}), vectorof({2, 3, 3}), 0), 1);
}

TEST(ContingencyMonteCarlo, BinomialChainHasTheMultinomialMoments)
{
    runtimegenerator().seed(99);
    const TarrayD expected = vectorof({1, 0, 3, 6, 10});
    const int items = 200, rounds = 20000;
    const std::vector<double> share = {0, 0.05, 0, 0.15, 0.3, 0.5};
    std::vector<double> sum(6), sumsq(6);
    double cross = 0; // rows 3 and 4
    TarrayD counts(6);
    for (int round = 0; round < rounds; ++round) {
        multinomialcounts(items, expected, 20, counts);
        double total = 0;
        for (int i = 1; i <= 5; ++i) {
            sum[i] += counts[i];
            sumsq[i] += counts[i] * counts[i];
            total += counts[i];
        }
        ASSERT_EQ(total, items);
        ASSERT_EQ(counts[2], 0);
        cross += counts[3] * counts[4];
    }
    for (int i = 1; i <= 5; ++i) {
        const double mean = sum[i] / rounds, var = sumsq[i] / rounds - mean * mean;
        const double expectedVar = items * share[i] * (1 - share[i]);
        EXPECT_NEAR(mean, items * share[i], 4 * std::sqrt(expectedVar / rounds) + 1e-12) << i;
        EXPECT_NEAR(var, expectedVar, 0.05 * expectedVar + 1e-12) << i;
    }
    const double cov = cross / rounds - (sum[3] / rounds) * (sum[4] / rounds);
    EXPECT_NEAR(cov, -items * share[3] * share[4], 1.0);
}

} // namespace contingencytests_test
