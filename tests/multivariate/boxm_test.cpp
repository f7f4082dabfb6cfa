// Box's M: M, F and its df by hand in numpy (np.cov per group, the pooled
// matrix, scipy's stats.f.sf), the Monte Carlo p and the refusals.
#include "../numlib/tiedtenths.h"
#include "multivariate/boxm.h"

#include "numlib/random.h"
#include "platform/numberformat.h"

#include "grouptable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace boxm_test {

namespace {

const std::vector<std::vector<double>> boxmrows = {
    {4.2, 1.1}, {5.1, 2.3}, {3.9, 0.8}, {6.0, 2.9}, {4.8, 1.7}, {5.5, 1.2}, {7.5, 3.0}, {8.1, 6.2}, {6.9, 2.2},
    {9.4, 5.1}, {5.0, 4.4}, {8.8, 2.6}, {7.2, 5.9}, {4.4, 2.0}, {5.0, 2.6}, {4.1, 2.2}, {4.9, 3.1}, {4.6, 2.4}};
const std::vector<int> boxmgroups = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};

BoxmResult runboxm(const std::vector<int> &groups, int replicates = 1999)
{
    BoxmInput in = boxminput(grouptable(boxmrows, groups));
    in.replicates = replicates;
    setrandomseed(-2);
    return boxm(in);
}

} // namespace

// Groups 1 and 3 exchanged give the same M, F and p.
TEST(BoxM, AgreesWithHandComputation)
{
    std::vector<int> swapped = boxmgroups;
    for (int &g : swapped)
        g = g == 1 ? 3 : g == 3 ? 1 : g;
    for (const std::vector<int> &groups : {boxmgroups, swapped}) {
        const BoxmResult r = runboxm(groups, 0);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_NEAR(r.M, 21.768029044382093, 1e-10);
        EXPECT_NEAR(r.F, 2.900645507969631, 1e-10);
        EXPECT_DOUBLE_EQ(r.df1, 6);
        EXPECT_NEAR(r.df2, 3202.4710424710556, 1e-7);
        EXPECT_NEAR(r.p, 0.008023140724644303, 1e-10);
        EXPECT_TRUE(r.markup.startsWith(QStringLiteral("<b>Box's <i>M</i> test</b><br><br><b>Box's <i>M</i>:</b>"
                                                       "<ind x=\"150\">21.768<br><b><i>F</i>:</b><ind x=\"150\">2.9006<br>"
                                                       "<b><i>df1; df2</i>:</b><ind x=\"150\">6; 3202.5<br>")));
    }
}

// M is free of the variables' units: R's Box's M from determinant()'s
// log-determinants gives 21.7680290443821 with one variable in 1e-9 and the
// other in 1e9 too; in units of 1e-200 each log-determinant moves by
// 2 log(1e-200) times the variables, which cancels in M (by hand), though
// the determinants themselves are beyond the doubles. F, p and, after the
// same seed, the Monte Carlo p are those of the plain rows.
TEST(BoxM, FreeOfUnits)
{
    const BoxmResult reference = runboxm(boxmgroups);
    const double units[][2] = {{1e-9, 1e9}, {1e-200, 1e-200}};
    for (const auto &unit : units) {
        std::vector<std::vector<double>> rows = boxmrows;
        for (auto &row : rows)
            row = {row[0] * unit[0], row[1] * unit[1]};
        BoxmInput in = boxminput(grouptable(rows, boxmgroups));
        setrandomseed(-2);
        const BoxmResult r = boxm(in);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_NEAR(r.M, 21.768029044382093, 1e-9);
        EXPECT_NEAR(r.p, 0.008023140724644303, 1e-10);
        EXPECT_EQ(r.mcp, reference.mcp);
    }
}

// One variable in tenths, rows 1, 2, 4 and 8 against the rest, as they are,
// beside 1e9 and 3e9 and in a unit of 1e-9: the exact p is that of an enumeration
// of the 70 reassignments over exact fractions (Python itertools; M compared
// through the rational Sp^6 / (S1^3 S2^3)), 28/70, 16 of them ties with the
// observed M; the Monte Carlo p of 1999 reassignments lies within four
// standard errors of it. Beside 3e9 the ties came out apart and fell out of
// the count.
TEST(BoxM, MonteCarloCountsTiesAtAnOffsetAndInAnyUnit)
{
    const double x[] = {0.1, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4, 0.5};
    const double exact = 28.0 / 70;
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        std::vector<std::vector<double>> rows;
        for (double v : x)
            rows.push_back({c(v)});
        BoxmInput in = boxminput(grouptable(rows, {1, 1, 2, 1, 2, 2, 2, 1}));
        setrandomseed(-2);
        const BoxmResult r = boxm(in);
        ASSERT_TRUE(r.montecarlo) << r.error.toStdString();
        EXPECT_NEAR(r.mcp, exact, tiedtenths::montecarloband(exact, 1999)) << c.offset << " " << c.unit;
    }
}

// The 1999 reassignments draw from the shared generator: after the same
// seed the same p, which lies in [1/2000, 1].
TEST(BoxM, MonteCarloRepeatsAfterReseed)
{
    const BoxmResult first = runboxm(boxmgroups), second = runboxm(boxmgroups);
    ASSERT_TRUE(first.montecarlo);
    EXPECT_EQ(first.mcp, second.mcp);
    EXPECT_GE(first.mcp, 1.0 / 2000);
    EXPECT_LE(first.mcp, 1.0);
    // A clear difference in spread: few reassignments reach the observed M.
    EXPECT_LT(first.mcp, 0.05);
    EXPECT_DOUBLE_EQ(first.mcp * 2000, std::round(first.mcp * 2000));
    EXPECT_TRUE(first.markup.endsWith(QStringLiteral("<b>Monte Carlo <i>p</i>:</b><ind x=\"150\">") +
                                      numfmt::gen(first.mcp, 5, 2) + "<br>"));
}

// A group of no more rows than variables has a singular covariance matrix
// (rank n_k - 1 < r, by hand), whose determinant is 0 or rounding noise
// (8E-16 for the two rows 3.9 0.8 and 4.2 1.1): no M and no p. A variable
// constant within a group makes its matrix singular too. A variable constant
// in every reassignment of some group makes the Monte Carlo stage fail.
TEST(BoxM, SingularMatrices)
{
    struct Case {
        const char *name;
        std::vector<int> groups;
        const char *error;
    };
    std::vector<int> single = boxmgroups, pair = boxmgroups;
    single[0] = 4;
    pair[0] = pair[2] = 4;
    const Case cases[] = {
        {"group of one row", single, "Each group needs more rows than variables"},
        {"group of two rows in two variables", pair, "Each group needs more rows than variables"},
    };
    for (const Case &c : cases) {
        const BoxmResult r = runboxm(c.groups);
        EXPECT_EQ(r.error, QLatin1String(c.error)) << c.name;
        EXPECT_TRUE(r.markup.isEmpty()) << c.name;
        EXPECT_EQ(boxmrefusal(grouptable(boxmrows, c.groups)), QLatin1String(c.error)) << c.name;
    }
    // Within group 1: a variable all 2, the same all 0.1 (whose centred
    // values are rounding noise, not 0), and a second variable that is the
    // first plus 0.1 (rank 1 by hand, its determinant noise in decimals).
    std::vector<std::vector<double>> constant = boxmrows, decimal = boxmrows, shifted = boxmrows;
    for (int i = 0; i < 6; ++i) {
        constant[size_t(i)][1] = 2;
        decimal[size_t(i)][1] = 0.1;
        shifted[size_t(i)][1] = shifted[size_t(i)][0] + 0.1;
    }
    for (const auto &table : {constant, decimal, shifted}) {
        BoxmInput flat = boxminput(grouptable(table, boxmgroups));
        EXPECT_EQ(boxm(flat).error, QStringLiteral("Singular covariance matrix"));
    }

    // The second variable is 1 in one row of each group and 0 elsewhere: a
    // reassignment that leaves a group without such a row is singular.
    const std::vector<std::vector<double>> rows = {{1, 1}, {4, 0}, {2, 0}, {7, 1}, {3, 0},
                                                   {9, 0}, {5, 1}, {8, 0}, {6, 0}};
    BoxmInput in = boxminput(grouptable(rows, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    setrandomseed(-2);
    const BoxmResult r = boxm(in);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(r.montecarlo);
    EXPECT_TRUE(r.markup.endsWith(QStringLiteral("Monte Carlo test failed")));
}

TEST(BoxM, EntryRefusals)
{
    Tmyarray missing = grouptable(boxmrows, boxmgroups);
    missing.arr[5][1] = missingcode;
    std::vector<int> unknown = boxmgroups;
    unknown[3] = missinggroup;
    struct Case {
        Tmyarray a;
        const char *message;
    };
    const Case cases[] = {
        {grouptable({{1, 2}, {2, 1}, {3, 5}}, {1, 1, 2}), "At least 4 rows and 2 columns required"},
        {grouptable({{1}, {2}, {3}, {4}}, {1, 1, 2, 2}), "At least 4 rows and 2 columns required"},
        {onegroup(boxmrows), "At least two groups required"},
        {grouptable(boxmrows, unknown), "Group column can not contain unknown values"},
        {missing, "Missing values not supported in this analysis"},
        {grouptable(boxmrows, boxmgroups), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boxmrefusal(c.a), QLatin1String(c.message));
}

// F <= 0 has no upper tail to speak of: p is 1.
TEST(BoxM, FTail)
{
    EXPECT_DOUBLE_EQ(cumf(0, 3, 10), 1);
    EXPECT_DOUBLE_EQ(cumf(-2, 3, 10), 1);
    EXPECT_NEAR(cumf(2.5, 3, 10), 0.119039562658278, 1e-8); // pf(2.5, 3, 10, lower = FALSE)
}

// Tied tenths in two groups of five beside 3.3e9 (each value off by up to
// 2.4e-7): with the same seed the Monte Carlo p is that of the tenths
// themselves. Judged within moved values' M, 1 came out for 0.994.
TEST(BoxM, TiedTenthsBesideAnOffsetGiveTheirOwnP)
{
    const std::vector<std::vector<double>> rows = {{0.1}, {0.5}, {0.1}, {0.3}, {0.1},
                                                   {0.5}, {0.1}, {0.5}, {0.5}, {0.3}};
    const std::vector<int> groups = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    double p[2];
    for (const double offset : {0.0, 3.3e9}) {
        BoxmInput in = boxminput(grouptable(tiedtenths::shifted(rows, offset), groups));
        in.replicates = 999;
        setrandomseed(-2);
        const BoxmResult r = boxm(in);
        ASSERT_TRUE(r.montecarlo) << r.error.toStdString();
        p[offset > 0] = r.mcp;
    }
    EXPECT_EQ(p[1], p[0]);
}

} // namespace boxm_test
