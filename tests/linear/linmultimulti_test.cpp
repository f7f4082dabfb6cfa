#include "../numlib/numlibtesthelpers.h"
#include "farfromzero.h"
#include "linear/linmultimulti.h"

#include <gtest/gtest.h>

#include <cmath>

namespace linmultimulti_test {

namespace {

// y1, y2, x1, x2 by rows.
TarrayDD sample()
{
    return numtest::mat({{5.1, 2.2, 1, 3.3},
                         {6.3, 1.9, 2, 1.2},
                         {7.0, 3.5, 3, 4.4},
                         {8.8, 3.1, 4, 2.1},
                         {9.1, 4.8, 5, 6.0},
                         {10.7, 4.0, 6, 3.9},
                         {11.2, 5.9, 7, 7.7},
                         {13.0, 5.2, 8, 5.0},
                         {13.1, 7.1, 9, 8.1},
                         {15.2, 6.6, 10, 6.4}});
}

void expectWilks(const LambdaTest &t, double lambda, double F, double df1, double df2, double p)
{
    ASSERT_TRUE(t.lambdaValid);
    EXPECT_NEAR(t.test.lambda / lambda, 1, 1e-10);
    EXPECT_NEAR(t.test.F / F, 1, 1e-10);
    EXPECT_NEAR(t.test.df1, df1, 1e-12);
    EXPECT_NEAR(t.test.df2, df2, 1e-12);
    EXPECT_NEAR(t.test.p / p, 1, 1e-5);
}

} // namespace

// Two dependents that lie on their lines but for 1e-14 of their spread:
// the residuals have full rank, and lambda keeps its digits (exact figure
// in fractions, farfromzero.h).
TEST(MultiMultiRegression, WilksOfNearExactFits)
{
    using namespace farfromzero;
    TarrayDD data(eclipserows + 1, 4);
    for (int i = 1; i <= eclipserows; ++i)
        for (int j = 1; j <= 3; ++j)
            data[i][j] = eclipses[i - 1][j - 1];
    const MultiMultiRegression r = multimultiregression(data, eclipserows, 2, 1);
    ASSERT_TRUE(r.error.isEmpty());
    ASSERT_TRUE(r.overall.lambdaValid);
    EXPECT_NEAR(r.overall.test.lambda / eclipselambda, 1, 1e-6);
    EXPECT_NEAR(r.overall.test.F / eclipseF, 1, 1e-6);
    EXPECT_EQ(r.overall.test.df2, 13);
    ASSERT_TRUE(r.independents[0].partial.lambdaValid);
    EXPECT_NEAR(r.independents[0].partial.test.lambda / eclipselambda, 1, 1e-6);
}

// Reference: R, anova(full, reduced, test = "Wilks") with the reduced model
// the intercept alone or one independent dropped; summary(lm()) per
// dependent; cor()^2.
TEST(MultiMultiRegression, AgreesWithR)
{
    const MultiMultiRegression r = multimultiregression(sample(), 10, 2, 2);
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(r.manovaMessage.isEmpty());
    expectWilks(r.overall, 1.03052433612453e-04, 2.92523572784466e+02, 4, 12, 7.59411814171793e-12);
    expectWilks(r.independents[0].partial, 3.29524256786066e-03, 9.07403388588072e+02, 2, 6, 3.57817986526214e-08);
    expectWilks(r.independents[1].partial, 7.19980690350818e-02, 3.86677841531863e+01, 2, 6, 3.73217970438969e-04);

    const double R2[] = {9.97136427705204e-01, 9.91891259384380e-01};
    const double F[] = {1.21874956791225e+03, 4.28132995296213e+02};
    const double p[] = {1.25654640451680e-09, 4.80105774086137e-08};
    for (int l = 0; l < 2; ++l) {
        EXPECT_NEAR(r.dependents[l].R2, R2[l], 1e-12);
        EXPECT_NEAR(r.dependents[l].F / F[l], 1, 1e-10);
        EXPECT_NEAR(r.dependents[l].p / p[l], 1, 1e-5);
    }
    const double coef[2][3] = {{4.409187662901823, 1.199605777584709, -0.219754561251086},
                               {0.712728062554301, 0.338921951925861, 0.385280915146250}};
    const double se[2][3] = {{0.1548207288637608, 0.0333907164209271, 0.0443290097554410},
                             {0.1426210012683568, 0.0307595594205673, 0.0408359255440478}};
    const double pt[2][3] = {{1.69221994983108e-08, 3.36184079838548e-09, 1.64251134121494e-03},
                             {1.56994545072788e-03, 1.12500453678598e-05, 3.13524724336263e-05}};
    const double r2[2][3] = {{0, 0.987083099792286, 0.469134224216545}, {0, 0.888775378696197, 0.851255894302197}};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) {
            const CoefficientStats &c = r.coefficients[j][k];
            EXPECT_NEAR(c.coef, coef[j][k], 1e-10);
            EXPECT_NEAR(c.se, se[j][k], 1e-12);
            EXPECT_NEAR(c.t, coef[j][k] / se[j][k], 1e-8);
            EXPECT_NEAR(c.p / pt[j][k], 1, 1e-5);
            if (k == 0)
                EXPECT_TRUE(std::isnan(c.r2));
            else
                EXPECT_NEAR(c.r2, r2[j][k], 1e-12);
        }
}

// One dependent: the overall test is the regression's F test. One
// independent: its partial lambda is the overall one.
TEST(MultiMultiRegression, Reductions)
{
    const MultiMultiRegression one = multimultiregression(sample(), 10, 1, 3);
    ASSERT_TRUE(one.overall.lambdaValid);
    EXPECT_NEAR(one.overall.test.lambda, 1 - one.dependents[0].R2, 1e-12);
    EXPECT_NEAR(one.overall.test.F / one.dependents[0].F, 1, 1e-10);
    EXPECT_NEAR(one.overall.test.p / one.dependents[0].p, 1, 1e-8);
    EXPECT_EQ(one.overall.test.df1, 3);
    EXPECT_EQ(one.overall.test.df2, 6);

    const MultiMultiRegression single = multimultiregression(sample(), 10, 3, 1);
    ASSERT_TRUE(single.independents[0].partial.lambdaValid);
    EXPECT_NEAR(single.independents[0].partial.test.lambda, single.overall.test.lambda, 1e-12);
    EXPECT_NEAR(single.independents[0].partial.test.df2, 10 - 1 - 3, 1e-12);
}

// A dependent of one value (3 beside the other columns, in whole numbers,
// tenths and millionths) has no residual: its rows of E and T are 0, so
// Wilks' lambda is 0 / 0 and there is no test of the regression nor of an
// independent (R's summary.manova fails on such exact zeros: "NA/NaN/Inf in
// foreign function call"; on the rounding of its own fit it reports a
// lambda). By hand its coefficients are 3, 0 and 0 with standard errors of
// 0 and no t; its R^2 and F are 0 / 0. The other dependent is fitted as
// alone: R's summary(lm(y2 ~ x1 + x2)) gives the t below, in any unit.
TEST(MultiMultiRegression, DependentOfOneValue)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        SCOPED_TRACE(unit);
        TarrayDD data = sample();
        for (int i = 1; i <= 10; ++i) {
            data[i][1] = 3 * unit;
            for (int c = 2; c <= 4; ++c)
                data[i][c] *= unit;
        }
        const MultiMultiRegression r = multimultiregression(data, 10, 2, 2);
        ASSERT_TRUE(r.error.isEmpty());
        EXPECT_FALSE(r.overall.lambdaValid);
        EXPECT_TRUE(std::isnan(r.overall.test.F) && std::isnan(r.overall.test.p));
        for (const IndependentTest &t : r.independents) {
            EXPECT_FALSE(t.partial.lambdaValid);
            EXPECT_TRUE(std::isnan(t.partial.test.F) && std::isnan(t.partial.test.p));
        }
        const DependentTest &flat = r.dependents[0];
        EXPECT_TRUE(std::isnan(flat.R2) && std::isnan(flat.F) && std::isnan(flat.p));
        EXPECT_NEAR(r.dependents[1].R2, 9.91891259384380e-01, 1e-12);
        for (int k = 0; k < 3; ++k) {
            const CoefficientStats &c = r.coefficients[0][k];
            EXPECT_EQ(c.coef, k == 0 ? 3 * unit : 0.0) << k;
            EXPECT_EQ(c.se, 0) << k;
            EXPECT_TRUE(std::isnan(c.t) && std::isnan(c.p)) << k;
        }
        const double t[] = {4.99735702467287, 11.01842673660801, 9.43485203318497};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r.coefficients[1][k].t, t[k], 1e-9) << k;
    }
}

// A dependent the independents give exactly (y1 = 0.1 + 0.2 x1 - 0.3 x2 in
// tenths): its residuals are rounding, so by hand it has no error variance:
// standard errors 0, no t, no F, and no MANOVA (R's lm reports t of 1e15
// with "essentially perfect fit").
TEST(MultiMultiRegression, DependentFittedExactly)
{
    TarrayDD data = sample();
    for (int i = 1; i <= 10; ++i)
        data[i][1] = 0.1 + 0.2 * data[i][3] - 0.3 * data[i][4];
    const MultiMultiRegression r = multimultiregression(data, 10, 2, 2);
    EXPECT_FALSE(r.overall.lambdaValid);
    EXPECT_NEAR(r.dependents[0].R2, 1, 1e-12);
    EXPECT_TRUE(std::isnan(r.dependents[0].F) && std::isnan(r.dependents[0].p));
    const double coef[] = {0.1, 0.2, -0.3};
    for (int k = 0; k < 3; ++k) {
        const CoefficientStats &c = r.coefficients[0][k];
        EXPECT_NEAR(c.coef, coef[k], 1e-12) << k;
        EXPECT_EQ(c.se, 0) << k;
        EXPECT_TRUE(std::isnan(c.t) && std::isnan(c.p)) << k;
    }
}

TEST(MultiMultiRegression, Failures)
{
    TarrayDD collinear = sample();
    for (int i = 1; i <= 10; ++i)
        collinear[i][4] = 2 * collinear[i][3];
    EXPECT_EQ(multimultiregression(collinear, 10, 2, 2).error, "Matrix not invertible - multiple regression failed");

    // Four rows, three dependents, one independent: n < d + 2.
    const MultiMultiRegression few = multimultiregression(sample(), 4, 3, 1);
    EXPECT_TRUE(few.error.isEmpty());
    EXPECT_EQ(few.manovaMessage, "Need two more cases than variables for MANOVA");
    EXPECT_FALSE(few.overall.lambdaValid);
    EXPECT_FALSE(few.independents[0].partial.lambdaValid);
    EXPECT_TRUE(std::isfinite(few.dependents[0].F));
}

// len and wid of the body measurements on hgt and wt, moved by 1e6 and 1e9 in
// every cell and in units of 1e6 and 1e9, tested as the table itself.
// Reference: R 4.2.2, anova(lm(cbind(len, wid) ~ hgt + wt), reduced, test =
// "Wilks") with the reduced model the constant alone, lm(... ~ wt) and
// lm(... ~ hgt). At + 1e6 the raw cross-products gave an overall lambda of
// 0.3018 and a partial lambda of wt of 2.961.
TEST(MultiMultiRegression, FreeOfOffsetAndUnit)
{
    const struct {
        double offset, unit, tolerance;
    } cases[] = {{0, 1, 1e-9}, {1e6, 1, 1e-8}, {1e9, 1, 1e-6}, {0, 1e6, 1e-9}, {0, 1e9, 1e-9}};
    const struct {
        double lambda, F, p;
    } expected[] = {{0.3982364204, 7.60026772279, 6.71164459286e-05},
                    {0.417980996634, 18.1018924418, 1.18859796732e-05},
                    {0.829630065922, 2.66963461666, 0.0882060295276}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        const MultiMultiRegression r =
            multimultiregression(farfromzero::bodytable(c.offset, c.unit), farfromzero::bodyrows, 2, 2);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const LambdaTest *tests[] = {&r.overall, &r.independents[0].partial, &r.independents[1].partial};
        for (int t = 0; t < 3; ++t) {
            ASSERT_TRUE(tests[t]->lambdaValid) << t;
            EXPECT_NEAR(tests[t]->test.lambda / expected[t].lambda, 1, c.tolerance + 1e-9) << t;
            EXPECT_NEAR(tests[t]->test.F / expected[t].F, 1, c.tolerance + 1e-9) << t;
            EXPECT_NEAR(tests[t]->test.p / expected[t].p, 1, 10 * c.tolerance + 1e-8) << t;
        }
    }
}

} // namespace linmultimulti_test
