// Mantel-Cochran-Haenszel and risk/odds of 2 x 2 tables. Expected numbers:
// R 4 mantelhaen.test(correct = TRUE) and prop.test(correct = FALSE),
// statsmodels 0.13 Table2x2 (log_riskratio_se, log_oddsratio_se), the
// intervals from those with 1.96.
#include "../numlib/numlibtesthelpers.h"
#include "association/twobytwo.h"

#include <cmath>
#include <gtest/gtest.h>

namespace twobytwo_test {

namespace {

// A table of the given rows, each a list of the columns' counts.
Tmyarray table(std::initializer_list<std::initializer_list<double>> rows)
{
    Tmyarray arr;
    arr.numrows = int(rows.size());
    arr.numcolumns = int(rows.begin()->size());
    arr.arr = numtest::mat(rows);
    return arr;
}

} // namespace

TEST(MantelHaenszel, AgainstR)
{
    // Three strata a b / c d; R: array(c(a, c, b, d, ...), dim = c(2, 2, 3)).
    MantelHaenszel r;
    ASSERT_TRUE(mantelhaenszel(table({{12, 8}, {5, 15}, {7, 4}, {9, 10}, {20, 11}, {6, 13}}), r).isEmpty());
    EXPECT_NEAR(r.chi2, 8.79586458778093, 1e-10);
    EXPECT_NEAR(r.p, 0.00301914129153154, 1e-8);
    EXPECT_NEAR(r.oddsratio, 3.41856060606061, 1e-12);
    // Strata of total 0 and 1 carry no information and change nothing.
    MantelHaenszel padded;
    ASSERT_TRUE(mantelhaenszel(table({{12, 8}, {5, 15}, {0, 0}, {0, 0}, {7, 4}, {9, 10}, {0, 1}, {0, 0}, {20, 11}, {6, 13}}),
                               padded)
                    .isEmpty());
    EXPECT_DOUBLE_EQ(padded.chi2, r.chi2);
    EXPECT_DOUBLE_EQ(padded.oddsratio, r.oddsratio);
    EXPECT_EQ(mantelhaenszelmarkup(r), QStringLiteral("<b>chi<sup>2</sup><sub>MH</sub></b>:<ind x=\"150\">8.7959<br>"
                                                      "<b><i>p</i> (same)</b>:<ind x=\"150\">0.0030191<br>"
                                                      "<b>Common odds ratio</b>:<ind x=\"150\">3.4186<br>"));
}

TEST(MantelHaenszel, DegenerateTables)
{
    MantelHaenszel r;
    // S = 0: the correction does not push chi2 above 0.
    ASSERT_TRUE(mantelhaenszel(table({{5, 5}, {5, 5}}), r).isEmpty());
    EXPECT_EQ(r.chi2, 0);
    EXPECT_EQ(r.p, 1);
    EXPECT_EQ(r.oddsratio, 1);
    // a d = 0 in every stratum: odds ratio 0.
    ASSERT_TRUE(mantelhaenszel(table({{0, 4}, {3, 5}, {2, 6}, {4, 0}}), r).isEmpty());
    EXPECT_EQ(r.oddsratio, 0);
    // One margin empty: no variance, and b c = 0: no odds ratio.
    ASSERT_TRUE(mantelhaenszel(table({{3, 0}, {4, 0}}), r).isEmpty());
    EXPECT_TRUE(std::isnan(r.chi2));
    EXPECT_TRUE(std::isnan(r.p));
    EXPECT_TRUE(std::isnan(r.oddsratio));
    EXPECT_EQ(mantelhaenszelmarkup(r), QStringLiteral("<b>chi<sup>2</sup><sub>MH</sub></b>:<ind x=\"150\">NA<br>"
                                                      "<b><i>p</i> (same)</b>:<ind x=\"150\">NA<br>"
                                                      "<b>Common odds ratio</b>:<ind x=\"150\">NA<br>"));
    // Only strata without information: nothing to test.
    ASSERT_TRUE(mantelhaenszel(table({{1, 0}, {0, 0}}), r).isEmpty());
    EXPECT_TRUE(std::isnan(r.chi2));

    struct Case {
        Tmyarray arr;
        const char *message;
    };
    for (const Case &c : {Case{table({{1, 2, 3}, {4, 5, 6}}), "Two columns, and even number of rows required"},
                          Case{table({{1, 2}, {4, 5}, {6, 7}}), "Two columns, and even number of rows required"},
                          Case{table({{1, missingcode}, {4, 5}}), "Missing values not supported"},
                          Case{table({{1, 2}, {-4, 5}}), "Negative counts not allowed"}})
        EXPECT_EQ(mantelhaenszel(c.arr, r), QLatin1String(c.message));
}

TEST(RiskOdds, AgainstStatsmodelsAndR)
{
    RiskOdds r;
    ASSERT_TRUE(riskodds(table({{15, 25}, {8, 42}}), r).isEmpty());
    EXPECT_NEAR(r.difference.value, 0.215, 1e-15);
    EXPECT_NEAR(r.difference.lower, 0.03379405142214564, 1e-12);
    EXPECT_NEAR(r.difference.upper, 0.39620594857785435, 1e-12);
    EXPECT_NEAR(r.difference.z, 2.3255307196438273, 1e-12);
    EXPECT_NEAR(r.difference.p, 0.020043599253174962, 1e-7);
    // prop.test(c(15, 8), c(40, 50), correct = FALSE): X-squared = z pooled^2.
    EXPECT_NEAR(r.zpooled * r.zpooled, 5.39941596365996, 1e-10);
    EXPECT_NEAR(r.ppooled, 0.02014349113467534, 1e-7);

    const double seRR = 0.38297084310253526, seOR = 0.5054465258325459;
    EXPECT_NEAR(r.riskratio.value, 2.34375, 1e-14);
    EXPECT_NEAR(r.riskratio.lower, 2.34375 / std::exp(1.96 * seRR), 1e-12);
    EXPECT_NEAR(r.riskratio.upper, 2.34375 * std::exp(1.96 * seRR), 1e-12);
    EXPECT_NEAR(r.riskratio.z, std::log(2.34375) / seRR, 1e-12);
    EXPECT_NEAR(r.oddsratio.value, 3.15, 1e-14);
    EXPECT_NEAR(r.oddsratio.lower, 3.15 / std::exp(1.96 * seOR), 1e-12);
    EXPECT_NEAR(r.oddsratio.upper, 3.15 * std::exp(1.96 * seOR), 1e-12);
    EXPECT_NEAR(r.oddsratio.z, std::log(3.15) / seOR, 1e-12);

    // Exchanging the rows changes the sign of RD and inverts RR and OR.
    RiskOdds swapped;
    ASSERT_TRUE(riskodds(table({{8, 42}, {15, 25}}), swapped).isEmpty());
    EXPECT_NEAR(swapped.difference.value, -0.215, 1e-15);
    EXPECT_NEAR(swapped.riskratio.value, 1 / 2.34375, 1e-14);
    EXPECT_NEAR(swapped.oddsratio.value, 1 / 3.15, 1e-14);
    EXPECT_NEAR(swapped.oddsratio.upper, 1 / r.oddsratio.lower, 1e-12);
    EXPECT_NEAR(swapped.zpooled, -r.zpooled, 1e-12);
}

TEST(RiskOdds, EqualRisksAndZeroCells)
{
    RiskOdds r;
    ASSERT_TRUE(riskodds(table({{10, 30}, {5, 15}}), r).isEmpty());
    for (const EffectEstimate *e : {&r.difference, &r.riskratio, &r.oddsratio}) {
        EXPECT_NEAR(e->z, 0, 1e-12);
        EXPECT_NEAR(e->p, 1, 1e-7); // the series of erfcc gives 1.00000003 at 0
    }
    EXPECT_NEAR(r.riskratio.value, 1, 1e-15);

    // c = 0: RR and OR are divisions by zero; RD and its tests still show.
    ASSERT_TRUE(riskodds(table({{6, 4}, {0, 10}}), r).isEmpty());
    EXPECT_NEAR(r.difference.value, 0.6, 1e-15);
    EXPECT_FALSE(std::isnan(r.zpooled));
    const QString text = riskoddsmarkup(r);
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Risk ratio:</b><ind x=\"150\">NA<br><b>95% confidence:</b>"
                                             "<ind x=\"150\">[NA .. NA]<br><b><i>z:</i></b><ind x=\"150\">NA<br>"
                                             "<b><i>p</i> (ratio=1):</b><ind x=\"150\">NA<br><hr><br>")))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<b>Risk difference:</b><ind x=\"150\">0.6<br><b>95% confidence:</b>"
                                               "<ind x=\"150\">[0.2964 .. 0.9036]<br>")))
        << text.toStdString();
    // a = 0: RR = OR = 0, with no interval or test on the log scale.
    ASSERT_TRUE(riskodds(table({{0, 10}, {4, 6}}), r).isEmpty());
    EXPECT_EQ(r.riskratio.value, 0);
    EXPECT_TRUE(std::isnan(r.riskratio.lower) && std::isnan(r.oddsratio.z));
    // Risks 0 and 1: no unpooled standard error.
    ASSERT_TRUE(riskodds(table({{5, 0}, {0, 5}}), r).isEmpty());
    EXPECT_TRUE(std::isnan(r.difference.z) && std::isnan(r.difference.lower));
    EXPECT_NEAR(r.zpooled, std::sqrt(10.0), 1e-12);

    struct Case {
        Tmyarray arr;
        const char *message;
    };
    for (const Case &c : {Case{table({{1, 2}, {4, 5}, {6, 7}}), "Exactly 2 rows and 2 columns required"},
                          Case{table({{1, missingcode}, {4, 5}}), "Missing values not allowed for risk/odds analysis"},
                          Case{table({{1, 2}, {-4, 5}}), "Negative counts not allowed"},
                          Case{table({{0, 0}, {4, 5}}), "All-zero rows not allowed"},
                          Case{table({{0, 3}, {0, 5}}), "All-zero columns not allowed"}})
        EXPECT_EQ(riskodds(c.arr, r), QLatin1String(c.message));
}

} // namespace twobytwo_test
