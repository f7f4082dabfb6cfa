#include "../numlib/numlibtesthelpers.h"
#include "farfromzero.h"
#include "linear/linmultiple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace linmultiple_test {

namespace {

// y, x1, x2 by rows.
TarrayDD sample()
{
    return numtest::mat({{3.1, 1, 2.0},
                         {4.0, 2, 1.5},
                         {5.2, 3, 3.7},
                         {6.8, 4, 2.2},
                         {7.1, 5, 5.1},
                         {9.4, 6, 4.0},
                         {10.0, 7, 6.3},
                         {11.9, 8, 5.5}});
}

} // namespace

// Reference: R, summary(lm(y ~ x1 + x2)), pf() and cor()^2.
TEST(MultipleRegression, AgreesWithLm)
{
    const MultipleRegression r = multipleregression(sample(), 8, 2);
    ASSERT_TRUE(r.error.isEmpty());
    const double coef[] = {1.875799614845209, 1.425021978942080, -0.290666275929919};
    const double se[] = {0.2808040883047797, 0.0965481162080119, 0.1334952387311714};
    const double t[] = {6.68010079970506, 14.75970774895168, -2.17735313028844};
    const double p[] = {1.13601726166419e-03, 2.58100792509824e-05, 8.13842905682205e-02};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(r.coef[j], coef[j - 1], 1e-12);
        EXPECT_NEAR(r.se[j], se[j - 1], 1e-12);
        EXPECT_NEAR(r.t[j], t[j - 1], 1e-10);
        EXPECT_NEAR(r.pt[j] / p[j - 1], 1, 1e-6);
    }
    EXPECT_NEAR(r.R2, 0.992320465713515, 1e-12);
    EXPECT_NEAR(r.adjustedR2, 0.989248651998921, 1e-12);
    EXPECT_NEAR(r.multipleR, std::sqrt(0.992320465713515), 1e-12);
    EXPECT_NEAR(r.F, 323.040574042322532, 1e-8);
    EXPECT_EQ(r.df1, 2);
    EXPECT_EQ(r.df2, 5);
    EXPECT_NEAR(r.pF / 5.16817498048294e-06, 1, 1e-6);
    EXPECT_TRUE(std::isnan(r.r2[1]));
    EXPECT_NEAR(r.r2[2], 0.985038936110142, 1e-12);
    EXPECT_NEAR(r.r2[3], 0.657724734481957, 1e-12);
}

TEST(MultipleRegression, RefusesSingularAndConstantData)
{
    TarrayDD zeros = sample();
    for (int i = 1; i <= 8; ++i)
        zeros[i][3] = 0;
    EXPECT_EQ(multipleregression(zeros, 8, 2).error, "Matrix not invertible - multiple regression failed");
    TarrayDD constant = sample();
    for (int i = 1; i <= 8; ++i)
        constant[i][1] = 4;
    EXPECT_EQ(multipleregression(constant, 8, 2).error, "All dependent values equal - multiple regression failed");
}

// One column: the constant alone, with no F test. A perfect fit has no
// finite F or t.
TEST(MultipleRegression, UndefinedStatisticsAreNotAvailable)
{
    const MultipleRegression constantOnly = multipleregression(sample(), 8, 0);
    ASSERT_TRUE(constantOnly.error.isEmpty());
    EXPECT_NEAR(constantOnly.R2, 0, 1e-12);
    EXPECT_TRUE(std::isnan(constantOnly.F));
    EXPECT_TRUE(std::isnan(constantOnly.pF));

    // y = 1 + 2 x1 - 0.3 x2 exactly (by hand), in numbers whose products
    // round: no error variance, so F, its p and every t and p are missing.
    // So too with a large constant added to y, whose rounding is far above
    // the spread of y.
    for (const double offset : {0.0, 1e6}) {
        TarrayDD exact = numtest::mat({{1.17, 0.1, 0.1}, {1.92, 0.7, 1.6}, {4.88, 2.3, 2.4}, {7.33, 3.3, 0.9},
                                       {9.18, 4.9, 5.4}, {4.31, 1.7, 0.3}});
        for (int i = 1; i <= 6; ++i)
            exact[i][1] += offset;
        const MultipleRegression perfect = multipleregression(exact, 6, 2);
        ASSERT_TRUE(perfect.error.isEmpty());
        const double tolerance = 1e-12 * std::max(1.0, offset);
        EXPECT_NEAR(perfect.coef[1], 1 + offset, tolerance);
        EXPECT_NEAR(perfect.coef[2], 2, tolerance);
        EXPECT_NEAR(perfect.coef[3], -0.3, tolerance);
        EXPECT_NEAR(perfect.R2, 1, 1e-12);
        EXPECT_TRUE(std::isnan(perfect.F)) << offset;
        EXPECT_TRUE(std::isnan(perfect.pF)) << offset;
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(perfect.se[j], 0) << j << " " << offset;
            EXPECT_TRUE(std::isnan(perfect.t[j])) << j << " " << offset;
            EXPECT_TRUE(std::isnan(perfect.pt[j])) << j << " " << offset;
        }
    }
    // Equal decimals in y are as equal as equal integers.
    TarrayDD flat = sample();
    for (int i = 1; i <= 8; ++i)
        flat[i][1] = 0.1;
    EXPECT_EQ(multipleregression(flat, 8, 2).error, "All dependent values equal - multiple regression failed");
}

// The constant alone explains nothing, in any unit: R^2, its adjusted value
// and multiple R are 0, and the constant's t and p agree. Reference: R,
// summary(lm(y ~ 1)) for y = (1, 1, 22, 79, 40, 5, 62, 27) times 1, 0.1 and
// 1e-6: r.squared and adj.r.squared 0, no F, t 2.88525229815957, p
// 0.0234748278552768.
TEST(MultipleRegression, ConstantAloneExplainsNothingInAnyUnit)
{
    const double ys[] = {1, 1, 22, 79, 40, 5, 62, 27};
    for (const double unit : {1.0, 0.1, 1e-6}) {
        SCOPED_TRACE(unit);
        TarrayDD data(9, 2);
        for (int i = 1; i <= 8; ++i)
            data[i][1] = ys[i - 1] * unit;
        const MultipleRegression r = multipleregression(data, 8, 0);
        ASSERT_TRUE(r.error.isEmpty());
        EXPECT_EQ(r.R2, 0);
        EXPECT_EQ(r.adjustedR2, 0);
        EXPECT_EQ(r.multipleR, 0);
        EXPECT_TRUE(std::isnan(r.F));
        EXPECT_NEAR(r.t[1], 2.88525229815957, 1e-10);
        EXPECT_NEAR(r.pt[1] / 0.0234748278552768, 1, 1e-6);
    }
}

// A row without its dependent is left out; a missing independent takes the
// mean of its column over the rows kept. Reference: R 4.2.2, with d the
// rows where y is present and d$x2[is.na(d$x2)] <- mean(d$x2, na.rm = TRUE):
// summary(lm(y ~ x1 + x2, d)), pf() and cor()^2.
TEST(MultipleRegression, LeavesOutRowsWithoutTheDependent)
{
    TarrayDD data = sample();
    data[3][1] = missingcode;
    data[6][3] = missingcode;
    const RegressionRows rows = regressionrows(data, 8, 2, {"y", "x1", "x2"});
    ASSERT_TRUE(rows.error.isEmpty());
    EXPECT_EQ(rows.n, 7);
    EXPECT_EQ(rows.leftout, 1);
    EXPECT_EQ(rows.filled, 1);
    EXPECT_NEAR(rows.data[5][3], 3.76666666666667, 1e-12);
    const MultipleRegression r = multipleregression(rows.data, rows.n, 2);
    ASSERT_TRUE(r.error.isEmpty());
    const double coef[] = {1.847444401548917, 1.441611389932030, -0.311199241919068};
    const double se[] = {0.306364060815125, 0.112408661381852, 0.150782546818069};
    const double p[] = {0.003811656108079166, 0.000213086571575013, 0.107974689053649861};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(r.coef[j], coef[j - 1], 1e-12);
        EXPECT_NEAR(r.se[j], se[j - 1], 1e-12);
        EXPECT_NEAR(r.pt[j] / p[j - 1], 1, 1e-6);
    }
    EXPECT_NEAR(r.R2, 0.99236396782689, 1e-12);
    EXPECT_NEAR(r.F, 259.91613061071371, 1e-8);
    EXPECT_EQ(r.df2, 4);
    EXPECT_NEAR(r.pF / 5.83089873487774e-05, 1, 1e-6);
    EXPECT_NEAR(r.r2[2], 0.984232243076268, 1e-12);
    EXPECT_NEAR(r.r2[3], 0.678382065789771, 1e-12);
}

// A column with no value among the rows kept has no mean to fill with.
TEST(MultipleRegression, RefusesAColumnWithoutValues)
{
    TarrayDD data = sample();
    for (int i = 1; i <= 8; ++i)
        data[i][i <= 4 ? 1 : 3] = missingcode;
    EXPECT_EQ(regressionrows(data, 8, 2, {"y", "x1", "x2"}).error, "No valid data in column x2");
    for (int i = 1; i <= 8; ++i)
        data[i][1] = missingcode;
    EXPECT_EQ(regressionrows(data, 8, 2, {"y", "x1", "x2"}).error, "No valid data in column y");
}

// The body measurements moved by 1e6 and 1e9 in every cell, and in units of
// 1e6 and 1e9, fit as the table itself. Reference: R 4.2.2,
// summary(lm(len ~ wid + hgt + wt)) on the table: R^2 0.6830792094, F
// 18.67980893 on 3 and 26, slopes and their standard errors as below; the
// constant 5.1841894022 becomes 5.1841894022 unit + offset (1 - the slopes'
// sum) unit. As raw sums of squares + 1e6 gave R^2 -0.616 and + 1e9 "Matrix
// not invertible".
TEST(MultipleRegression, FreeOfOffsetAndUnit)
{
    const double slope[] = {0.4549198715, 0.2060669870, 0.1014977337}, se[] = {0.11591300544, 0.03426557332, 0.04396017340};
    // The tolerance follows the digits the spread keeps: values of 1e9 + 3
    // decimals are rounded to 6e-8.
    const struct {
        double offset, unit, tolerance;
    } cases[] = {{0, 1, 1e-9}, {1e6, 1, 1e-8}, {1e9, 1, 1e-6}, {0, 1e6, 1e-9}, {0, 1e9, 1e-9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        const MultipleRegression r = multipleregression(farfromzero::bodytable(c.offset, c.unit), farfromzero::bodyrows, 3);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_NEAR(r.R2, 0.6830792094, c.tolerance + 1e-10);
        EXPECT_NEAR(r.F / 18.67980893, 1, c.tolerance + 1e-9);
        EXPECT_NEAR(r.pF / 1.14358789804e-6, 1, 1e-5); // pf(18.67980893, 3, 26, lower.tail = FALSE)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(r.coef[j + 2] / slope[j], 1, c.tolerance + 1e-9) << j;
            EXPECT_NEAR(r.se[j + 2] / se[j], 1, c.tolerance + 1e-9) << j;
        }
        const double constant = (5.1841894022 + c.offset * (1 - slope[0] - slope[1] - slope[2])) * c.unit;
        EXPECT_NEAR(r.coef[1] / constant, 1, c.tolerance + 1e-9);
    }
}

// Eclipse times on their cycle numbers (farfromzero.h), as they are and less
// 2455000: scatter of 1e-4 days, so an F. Reference: R 4.2.2, summary(lm(y
// ~ E)) on the values less 2455000: F 39586687128.7, slope 0.845322203005
// with standard error 4.24861811843e-06. Judged against the sum of y^2 the
// fit was exact, with no F.
TEST(MultipleRegression, ScatterFarFromZeroIsNotAnExactFit)
{
    for (const double offset : {0.0, -2455000.0}) {
        TarrayDD data(21, 3);
        for (int i = 1; i <= 20; ++i) {
            data[i][1] = farfromzero::minima[size_t(i - 1)] + offset;
            data[i][2] = i - 1;
        }
        const MultipleRegression r = multipleregression(data, 20, 1);
        ASSERT_TRUE(r.error.isEmpty()) << offset;
        EXPECT_NEAR(r.F / 39586687128.7, 1, 1e-5) << offset;
        EXPECT_NEAR(r.coef[2], 0.845322203005, 1e-10) << offset;
        EXPECT_NEAR(r.se[2] / 4.24861811843e-06, 1, 1e-5) << offset;
    }
}

} // namespace linmultiple_test
