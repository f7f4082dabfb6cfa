// Two-way ANOVA without replication against R's anova(lm(y ~ row + col)).
#include "../numlib/numlibtesthelpers.h"
#include "markuprows.h"
#include "repmeasdesigns.h"
#include "numlib/arrays.h"
#include "univariate/twowaynorep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace twowaynorep_test {

namespace {

TarrayDD norepTransposed(const TarrayDD &x, int r, int c)
{
    TarrayDD t(c + 1, r + 1, 0);
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j)
            t[j][i] = x[i][j];
    return t;
}

const TarrayDD sixByFour = numtest::mat({{9, 2, 5, 8}, {6, 1, 3, 2}, {8, 4, 6, 8}, {7, 1, 2, 6}, {10, 5, 6, 9}, {6, 2, 4, 7}});

} // namespace

TEST(TwowayNorep, TableAgreesWithR)
{
    const TwowayNorep t = twowaynorep(sixByFour, 6, 4);
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    EXPECT_NEAR(t.part.ssrows, 56.2083333333, 1e-9);
    EXPECT_NEAR(t.part.sscols, 97.4583333333, 1e-9);
    EXPECT_NEAR(t.part.sserror, 15.2916666667, 1e-9);
    EXPECT_NEAR(t.Frows, 11.0272479564, 1e-9);
    EXPECT_NEAR(t.Fcols, 31.8664850136, 1e-9);
    EXPECT_NEAR(t.prows / 1.34566516484e-04, 1, 1e-8); // betai's continued fraction
    EXPECT_NEAR(t.pcols / 9.45426320247e-07, 1, 1e-8);

    using markuprows::row;
    EXPECT_EQ(row(t.markup, "Rows:").mid(1), QStringList({"56.2083", "5", "11.2417", "11.03", "0.0001346"}));
    EXPECT_EQ(row(t.markup, "Error:").mid(1), QStringList({"15.2917", "15", "1.01944"}));
    EXPECT_EQ(row(t.markup, "Total:").mid(1), QStringList({"168.958", "23"}));

    // The other way round the factors exchange their lines; error and total stay.
    const TwowayNorep u = twowaynorep(norepTransposed(sixByFour, 6, 4), 4, 6);
    EXPECT_EQ(row(u.markup, "Columns:").mid(1), row(t.markup, "Rows:").mid(1));
    EXPECT_EQ(row(u.markup, "Rows:").mid(1), row(t.markup, "Columns:").mid(1));
    EXPECT_EQ(row(u.markup, "Error:"), row(t.markup, "Error:"));
}

// The repeated-measures tables of repmeasdesigns.py, subjects as rows 1 to
// 1e6 times the noise apart (sites from 0 to 8000 m to the millimetre),
// against statsmodels' anova_lm of ols('y ~ C(row) + C(col)'), checked
// there against exact fractions. A relative band of the rows' spread
// refused them ("Zero error sum-of-squares"); only the table whose values
// are a row's plus a column's level as written has no error.
TEST(TwowayNorep, RowsFarApartAgainstStatsmodels)
{
    for (const repmeasdesigns::OneWay &c : repmeasdesigns::oneway) {
        SCOPED_TRACE(c.kind);
        const TwowayNorep t = twowaynorep(repmeasdesigns::table(c), c.N, c.k);
        if (std::isnan(c.F)) {
            EXPECT_EQ(t.error, "Zero error sum-of-squares, can not continue");
            continue;
        }
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_NEAR(t.Frows, c.Frows, 1e-8 * c.Frows);
        EXPECT_NEAR(t.prows, c.prows, 1e-6 * c.prows);
        EXPECT_NEAR(t.Fcols, c.Fcols, 1e-8 * c.Fcols);
        EXPECT_NEAR(t.pcols, c.pcols, 1e-6 * c.pcols);
    }
}

TEST(TwowayNorep, SmallestTableHasOneErrorDegree)
{
    // R: row F 0.513513513514, p 0.660714285714; col F 1.72972972973, p 0.318994775393.
    const TwowayNorep t = twowaynorep(numtest::mat({{7, 8}, {8, 5}, {8, 2}}), 3, 2);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.part.dferror, 2);
    EXPECT_NEAR(t.prows, 0.660714285714, 1e-8);
    EXPECT_NEAR(t.pcols, 0.318994775393, 1e-8);
    const TwowayNorep two = twowaynorep(numtest::mat({{1, 2}, {3, 7}}), 2, 2);
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.part.dferror, 1);
}

TEST(TwowayNorep, Refusals)
{
    TarrayDD missing = sixByFour;
    missing[3][2] = missingcode;
    const struct {
        TarrayDD x;
        int r, c;
        const char *error;
    } cases[] = {
        {numtest::mat({{1, 2, 3}}), 1, 3, "At least 2 rows and 2 columns required"},
        {numtest::mat({{1}, {2}}), 2, 1, "At least 2 rows and 2 columns required"},
        {missing, 6, 4, "Missing values not supported"},
        // Every cell a row effect plus a column effect: nothing is left for error.
        {numtest::mat({{1, 3, 4}, {2, 4, 5}, {6, 8, 9}}), 3, 3, "Zero error sum-of-squares, can not continue"},
    };
    for (const auto &c : cases) {
        const TwowayNorep t = twowaynorep(c.x, c.r, c.c);
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.error, c.error);
    }
}

} // namespace twowaynorep_test
