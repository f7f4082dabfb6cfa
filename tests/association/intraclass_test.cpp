// Intraclass correlation against R: psych::ICC(lmer = FALSE) for the six
// coefficients and their limits, and for model 2 with a fractional
// Satterthwaite df the limits by hand from the mean squares of
// anova(lm(y ~ case + rater)) with qf.
#include "../numlib/numlibtesthelpers.h"
#include "../univariate/repmeasdesigns.h"
#include "association/intraclass.h"
#include "numlib/arrays.h"

#include <gtest/gtest.h>

#include <cmath>

namespace intraclass_test {

namespace {

void expectIcc(const IccValue &got, double value, double lower, double upper, const char *which)
{
    EXPECT_NEAR(got.value, value, 1e-9) << which;
    EXPECT_NEAR(got.lower, lower, 1e-7) << which;
    EXPECT_NEAR(got.upper, upper, 1e-7) << which;
}

} // namespace

TEST(Intraclass, SixCoefficientsAndLimits)
{
    // Six cases rated by four raters.
    const Intraclass t = intraclass(
        numtest::mat({{9, 2, 5, 8}, {6, 1, 3, 2}, {8, 4, 6, 8}, {7, 1, 2, 6}, {10, 5, 6, 9}, {6, 2, 4, 7}}), 6, 4);
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    EXPECT_NEAR(t.BMS, 11.24166666667, 1e-9);
    EXPECT_NEAR(t.JMS, 32.48611111111, 1e-9);
    EXPECT_NEAR(t.EMS, 1.01944444444, 1e-9);
    EXPECT_NEAR(t.sswithin, 97.4583333333 + 15.2916666667, 1e-9);
    expectIcc(t.icc1[0], 0.1657417684, -0.13293232487, 0.7225600623, "ICC(1,1)");
    expectIcc(t.icc1[1], 0.4427971337, -0.88444215524, 0.9124154203, "ICC(1,k)");
    expectIcc(t.icc2[0], 0.2897637795, 0.01878651337, 0.7610843696, "ICC(2,1)");
    expectIcc(t.icc2[1], 0.6200505476, 0.07113681530, 0.9272320402, "ICC(2,k)");
    expectIcc(t.icc3[0], 0.7148407148, 0.34246476503, 0.9458582600, "ICC(3,1)");
    expectIcc(t.icc3[1], 0.9093155424, 0.67567471382, 0.9858916782, "ICC(3,k)");

    // Only the ICC(2,1) line is brown.
    EXPECT_EQ(t.markup.count("<font"), 1);
    const QString brown = t.markup.section("<font color=\"claBrown\">", 1).section("</font>", 0, 0);
    EXPECT_TRUE(brown.contains("ICC(2,1)") && !brown.contains("ICC(2,k)")) << brown.toStdString();
    EXPECT_TRUE(t.markup.contains("ICC(3,k)</b><ind x=\"250\">0.9093<ind x=\"330\">[0.6757, 0.9859]"));
}

TEST(Intraclass, NegativeModelTwoWithFractionalDegrees)
{
    // ICC(2,1) = -0.2432 gives Satterthwaite's v = 0.8137, below one degree.
    const Intraclass t = intraclass(numtest::mat({{7, 8}, {8, 5}, {8, 2}}), 3, 2);
    ASSERT_TRUE(t.ok);
    EXPECT_NEAR(t.v, 0.813726513681, 1e-10);
    expectIcc(t.icc2[0], -0.243243243243, -0.672563294243, 0.882405977216, "ICC(2,1)");
    expectIcc(t.icc2[1], -0.642857142857, -4.108050700601, 0.937529935515, "ICC(2,k)");
}

TEST(Intraclass, FractionalFQuantiles)
{
    // R: qf(0.975, df1, df2).
    EXPECT_NEAR(iccfquantile(2, 0.813726513681, 0.025) / 3523.60003835, 1, 1e-8);
    EXPECT_NEAR(iccfquantile(0.813726513681, 2, 0.025) / 38.2817205027, 1, 1e-8);
    EXPECT_NEAR(iccfquantile(0.5, 0.3, 0.025) / 1.72434668330e+09, 1, 1e-6);
    for (double df : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_TRUE(std::isnan(iccfquantile(3, df, 0.025))) << df;
}

// Cases from 1 to 1e6 times the noise apart (sites from 0 to 8000 m, three
// instruments to the millimetre; repmeasdesigns.py): the raters' and the
// cases' F are those of statsmodels' AnovaRM and anova_lm. A relative band
// of the cases' spread refused them ("Zero error sum-of-squares").
TEST(Intraclass, CasesFarApartKeepTheirResidual)
{
    for (const repmeasdesigns::OneWay &c : repmeasdesigns::oneway) {
        SCOPED_TRACE(c.kind);
        const Intraclass t = intraclass(repmeasdesigns::table(c), c.N, c.k);
        if (std::isnan(c.F)) {
            EXPECT_EQ(t.error, "Zero error sum-of-squares, can not continue");
            continue;
        }
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_NEAR(t.Fraters, c.F, 1e-8 * c.F);
        EXPECT_NEAR(t.Fcases, c.Frows, 1e-8 * c.Frows);
    }
}

TEST(Intraclass, Refusals)
{
    // Raters that differ by the same amount for every case leave no residual.
    EXPECT_EQ(intraclass(numtest::mat({{1, 3}, {4, 6}, {2, 4}}), 3, 2).error, "Zero error sum-of-squares, can not continue");
    EXPECT_EQ(intraclass(numtest::mat({{1, 3}}), 1, 2).error, "At least 2 rows and 2 columns required");
    TarrayDD x = numtest::mat({{1, 3}, {4, 7}});
    x[2][1] = missingcode;
    EXPECT_EQ(intraclass(x, 2, 2).error, "Missing values not supported");
}

} // namespace intraclass_test
