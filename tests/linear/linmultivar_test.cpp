#include "../numlib/numlibtesthelpers.h"
#include "farfromzero.h"
#include "linear/linmultivar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace linmultivar_test {

namespace {

// x, y1, y2 by rows.
TarrayDD sample()
{
    return numtest::mat({{1.2, 2.0, 10.1},
                         {2.3, 2.9, 8.7},
                         {3.1, 4.4, 9.9},
                         {4.8, 5.1, 7.2},
                         {5.0, 6.3, 6.8},
                         {6.7, 7.2, 6.0},
                         {7.4, 8.8, 4.1}});
}

} // namespace

// Reference: R, lm(y ~ x), cor.test(x, y) and
// anova(lm(cbind(y1, y2) ~ x), test = "Wilks"); R^2 and MSE from the traces
// of crossprod(fitted about the means) and crossprod(resid).
TEST(MultivarRegression, AgreesWithLmAndWilks)
{
    const MultivarRegression r = multivarregression(sample(), 7, 3);
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.m, 7);
    const double slope[] = {1.032299504496238, -0.903652046247017};
    const double intercept[] = {0.744980730409246, 11.480198201504860};
    const double errslope[] = {0.0861729466673497, 0.136739330463083};
    const double errintercept[] = {0.4171416611424674, 0.661920865640900};
    const double rr[] = {9.83021509699775e-01, -0.94724557715955537};
    const double pp[] = {7.14891039049451e-05, 0.00119320631101523};
    for (int j = 1; j <= 2; ++j) {
        EXPECT_NEAR(r.slopes[j], slope[j - 1], 1e-12);
        EXPECT_NEAR(r.intercepts[j], intercept[j - 1], 1e-12);
        EXPECT_NEAR(r.errslopes[j], errslope[j - 1], 1e-12);
        EXPECT_NEAR(r.errintercepts[j], errintercept[j - 1], 1e-12);
        EXPECT_NEAR(r.rs[j], rr[j - 1], 1e-12);
        EXPECT_NEAR(r.ps[j] / pp[j - 1], 1, 1e-6);
    }
    EXPECT_NEAR(r.R2, 0.935108259346431, 1e-12);
    EXPECT_NEAR(r.MSE, 0.406704349421913, 1e-12);
    ASSERT_FALSE(r.manovaFailed);
    EXPECT_NEAR(r.manova.lambda, 0.02539062593180581, 1e-12);
    EXPECT_NEAR(r.manova.F, 76.7692278784936, 1e-8);
    EXPECT_EQ(r.manova.df1, 2);
    EXPECT_EQ(r.manova.df2, 4);
    EXPECT_NEAR(r.manova.p / 6.44683885208889e-04, 1, 1e-6);
}

// Dependents on their lines but for 1e-14 of their spread still have a
// MANOVA, with lambda to its digits (exact figure in fractions,
// farfromzero.h).
TEST(MultivarRegression, WilksOfNearExactFits)
{
    using namespace farfromzero;
    TarrayDD arr(eclipserows + 1, 4);
    for (int i = 1; i <= eclipserows; ++i) {
        arr[i][1] = eclipses[i - 1][2];
        arr[i][2] = eclipses[i - 1][0];
        arr[i][3] = eclipses[i - 1][1];
    }
    const MultivarRegression r = multivarregression(arr, eclipserows, 3);
    ASSERT_FALSE(r.manovaFailed) << r.manovaMessage.toStdString();
    EXPECT_NEAR(r.manova.lambda / eclipselambda, 1, 1e-6);
    EXPECT_NEAR(r.manova.F / eclipseF, 1, 1e-6);
}

// With one dependent lambda is 1 - r^2 and the MANOVA p that of r.
TEST(MultivarRegression, OneDependentReducesToCorrelation)
{
    TarrayDD two(8, 3);
    const TarrayDD full = sample();
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 2; ++j)
            two[i][j] = full[i][j];
    const MultivarRegression r = multivarregression(two, 7, 2);
    ASSERT_FALSE(r.manovaFailed);
    EXPECT_NEAR(r.manova.lambda, 0.0336687114675757, 1e-12);
    EXPECT_NEAR(r.manova.p / r.ps[1], 1, 1e-6);
    EXPECT_EQ(r.manova.df2, 5);
}

// Rows without x take no part; missing dependents take their column's mean
// over all rows.
TEST(MultivarRegression, MissingValues)
{
    TarrayDD withMissing(10, 4);
    const TarrayDD full = sample();
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 3; ++j)
            withMissing[i + 1][j] = full[i][j];
    withMissing[1][1] = missingcode; // a row without x
    withMissing[1][2] = 100;
    withMissing[1][3] = -50;
    withMissing[9][1] = 3.0;        // a row with both dependents missing
    withMissing[9][2] = missingcode;
    withMissing[9][3] = missingcode;
    EXPECT_EQ(filldependentmeans(withMissing, 9, 3), 0);
    EXPECT_NEAR(withMissing[9][2], (100 + 36.7) / 8, 1e-12);
    EXPECT_TRUE(ismissing(withMissing[1][1]));
    const MultivarRegression r = multivarregression(withMissing, 9, 3);
    EXPECT_EQ(r.m, 8);

    TarrayDD empty = numtest::mat({{1, missingcode}, {2, missingcode}, {3, missingcode}});
    EXPECT_EQ(filldependentmeans(empty, 3, 2), 2);
}

TEST(MultivarRegression, Failures)
{
    TarrayDD flatX = sample();
    for (int i = 1; i <= 7; ++i)
        flatX[i][1] = 2;
    EXPECT_EQ(multivarregression(flatX, 7, 3).error, "Zero variance on X");

    TarrayDD flatY = sample();
    for (int i = 1; i <= 7; ++i)
        flatY[i][3] = 5;
    const MultivarRegression zero = multivarregression(flatY, 7, 3);
    EXPECT_TRUE(zero.error.isEmpty());
    EXPECT_EQ(zero.rs[2], 0);
    EXPECT_NEAR(zero.ps[2], 1, 1e-12);
    EXPECT_TRUE(zero.manovaFailed);
    EXPECT_EQ(zero.manovaMessage, "Zero variance on a dependent variable, can not run MANOVA");

    // Three rows and two dependents: lines, but no MANOVA.
    const MultivarRegression few = multivarregression(sample(), 3, 3);
    EXPECT_TRUE(few.manovaFailed);
    EXPECT_EQ(few.manovaMessage, "Need two more cases than variables for MANOVA");

    // A dependent that is the sum of two others leaves E singular: no test
    // (R's anova.mlm refuses such residuals too), though an LU decomposition
    // would pass on rounding-sized pivots.
    TarrayDD collinear(8, 5);
    const TarrayDD full = sample();
    for (int i = 1; i <= 7; ++i) {
        for (int j = 1; j <= 3; ++j)
            collinear[i][j] = full[i][j];
        collinear[i][4] = 0.1 * full[i][2] + 0.3 * full[i][3];
    }
    const MultivarRegression sum = multivarregression(collinear, 7, 4);
    EXPECT_TRUE(sum.manovaFailed);
    EXPECT_TRUE(std::isnan(sum.manova.lambda));
    EXPECT_TRUE(sum.manovaMessage.isEmpty());
    EXPECT_NEAR(sum.slopes[3], 0.1 * 1.032299504496238 + 0.3 * -0.903652046247017, 1e-12);
}

// Dependents that are exact multiples of x = 1 .. 6, in whole numbers, tenths
// and millionths: by hand each line passes through every point (slope 2, 7
// or 3, intercept 0, r 1) and leaves no error variance, so there is no p
// (R's summary(lm) warns of an essentially perfect fit; its p was rounding
// noise, 1.85e-30 in whole numbers and 2.66e-30 in tenths).
TEST(MultivarRegression, ExactLinesHaveNoP)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        SCOPED_TRACE(unit);
        TarrayDD data(7, 5);
        for (int i = 1; i <= 6; ++i) {
            data[i][1] = i * unit;
            data[i][2] = 2 * i * unit;
            data[i][3] = 7 * i * unit;
            data[i][4] = 3 * i * unit;
        }
        const MultivarRegression r = multivarregression(data, 6, 4);
        ASSERT_TRUE(r.error.isEmpty());
        const double slopes[] = {2, 7, 3};
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(r.slopes[j], slopes[j - 1], 1e-12) << j;
            EXPECT_NEAR(r.rs[j], 1, 1e-15) << j;
            EXPECT_TRUE(std::isnan(r.ps[j])) << j << " " << r.ps[j];
        }
    }
}

// Wilks' lambda does not depend on the dependents' units (R:
// anova(lm(cbind(y1, y2 * 1e6) ~ x), test = "Wilks") as above), though E's
// eigenvalues then lie 12 orders of magnitude apart.
TEST(MultivarRegression, LambdaIsFreeOfTheDependentsUnits)
{
    for (const double unit : {1e6, 1e-6}) {
        TarrayDD scaled = sample();
        for (int i = 1; i <= 7; ++i)
            scaled[i][3] *= unit;
        const MultivarRegression r = multivarregression(scaled, 7, 3);
        ASSERT_FALSE(r.manovaFailed) << unit;
        EXPECT_NEAR(r.manova.lambda, 0.02539062593180581, 1e-12) << unit;
    }
}

// y of one value beside x = 1 .. 10, in whole numbers, tenths and
// millionths: by hand the line of slope 0 through that value, exactly, with
// no residual and no spread about the mean, so R^2 is 0 / 0 (the tenths'
// rounding made it 0.5) and the MANOVA is refused.
TEST(MultivarRegression, DependentOfOneValue)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        SCOPED_TRACE(unit);
        TarrayDD data(11, 3);
        for (int i = 1; i <= 10; ++i) {
            data[i][1] = i * unit;
            data[i][2] = 7 * unit;
        }
        const MultivarRegression r = multivarregression(data, 10, 2);
        ASSERT_TRUE(r.error.isEmpty());
        EXPECT_EQ(r.slopes[1], 0);
        EXPECT_EQ(r.intercepts[1], 7 * unit);
        EXPECT_EQ(r.errslopes[1], 0);
        EXPECT_TRUE(std::isnan(r.R2));
        EXPECT_EQ(r.MSE, 0);
        EXPECT_TRUE(r.manovaFailed);
        EXPECT_EQ(r.manovaMessage, "Zero variance on a dependent variable, can not run MANOVA");
    }
}

} // namespace linmultivar_test
