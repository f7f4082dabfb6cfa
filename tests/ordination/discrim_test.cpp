// Discriminant analysis computed without a window.
#include "ordination/discrim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace discrim_test {

namespace {

// Three groups of 6, 5 and 7 rows by three variables.
const double ldarows[18][4] = {
    {2.8, 2, 0.8, 1},   {0, 2.8, -0.9, 1},  {0.4, 2.7, -0.1, 1}, {0.7, 2.6, 0.3, 1}, {0.2, 3, 1, 1},
    {0.2, 0.9, -0.6, 1}, {2.6, 2, 0.8, 2},  {1.9, 1.1, 0, 2},    {2.1, 1.6, 0.7, 2}, {3.8, 1.5, 0.7, 2},
    {2.3, 0.2, 2.1, 2}, {3.7, 2.8, 2.5, 3}, {3.3, 2.3, 2.1, 3},  {1.8, 3.6, 2.7, 3}, {3, 3.1, 1.8, 3},
    {1.9, 2.9, 2, 3},   {0.8, 2.7, 2.3, 3}, {1.3, 2.6, 3.4, 3}};

struct Lda {
    TarrayDD B;
    TarrayI groups;
    int n = 0;
};

// The fixture's rows, then the extra rows without a group.
Lda ldadata(std::initializer_list<std::array<double, 3>> ungrouped = {})
{
    Lda d;
    d.n = 18 + int(ungrouped.size());
    d.B = TarrayDD(d.n + 1, 4, 0.0);
    d.groups.assign(d.n + 1, 0);
    for (int i = 1; i <= 18; ++i) {
        for (int j = 1; j <= 3; ++j)
            d.B[i][j] = ldarows[i - 1][j - 1];
        d.groups[i] = int(ldarows[i - 1][3]);
    }
    int i = 18;
    for (const auto &row : ungrouped) {
        ++i;
        for (int j = 1; j <= 3; ++j)
            d.B[i][j] = row[j - 1];
        d.groups[i] = missinggroup;
    }
    return d;
}

} // namespace

// R: MASS::lda(X, g) for the eigenvalue proportions (svd^2) and canonical
// coefficients (scaling); lda(X, g, prior = rep(1/3, 3)) for the classes,
// with CV = TRUE for the leave-one-out classes; predict() for a row without
// a group. That row changes nothing for the grouped rows.
TEST(Discrim, AgreesWithMassLda)
{
    Lda d = ldadata({{1.8, 2.2, 1.0}});
    const Discrimresult r = cva(d.B, d.n, 3, d.groups, 3);
    ASSERT_EQ(r.errtype, 0);
    EXPECT_EQ(r.axes, 2);
    EXPECT_NEAR(100 * r.eigen[1] / (r.eigen[1] + r.eigen[2]), 74.8333355041, 1e-7);
    EXPECT_EQ(r.percenttexts, (QStringList{"74.83", "25.17"}));
    EXPECT_EQ(r.eigentexts.size(), 2);

    const double scaling[3][2] = {{0.220130314273, -0.617398982741},
                                  {0.757398407806, 1.145631865899},
                                  {1.288096835096, -0.218744453249}};
    for (int j = 1; j <= 2; ++j) {
        const double sign = r.CV[1][j] * scaling[0][j - 1] > 0 ? 1 : -1;
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(sign * r.CV[i][j], scaling[i - 1][j - 1], 1e-9) << i << "," << j;
    }

    const int resub[19] = {2, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 2};
    const int loo[18] = {2, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(r.classified[i], resub[i - 1]) << i;
    for (int i = 1; i <= 18; ++i)
        EXPECT_EQ(r.jackknifed[i], loo[i - 1]) << i;
    EXPECT_EQ(r.jackknifed[19], missinggroup);
}

// The scores are centred on the grouped rows' mean and have unit pooled
// within-group variance and no pooled within-group covariance.
TEST(Discrim, ScoresHaveUnitWithinGroupVariance)
{
    Lda d = ldadata();
    const Discrimresult r = cva(d.B, d.n, 3, d.groups, 3);
    double mean[3] = {}, W[3][3] = {};
    double gm[4][3] = {};
    int counts[4] = {};
    for (int i = 1; i <= 18; ++i) {
        ++counts[d.groups[i]];
        for (int a = 1; a <= 2; ++a) {
            mean[a] += r.CVscores[i][a] / 18;
            gm[d.groups[i]][a] += r.CVscores[i][a];
        }
    }
    for (int i = 1; i <= 18; ++i)
        for (int a = 1; a <= 2; ++a)
            for (int b = 1; b <= 2; ++b)
                W[a][b] += (r.CVscores[i][a] - gm[d.groups[i]][a] / counts[d.groups[i]]) *
                           (r.CVscores[i][b] - gm[d.groups[i]][b] / counts[d.groups[i]]) / (18 - 3);
    EXPECT_NEAR(mean[1], 0, 1e-12);
    EXPECT_NEAR(W[1][1], 1, 1e-10);
    EXPECT_NEAR(W[2][2], 1, 1e-10);
    EXPECT_NEAR(W[1][2], 0, 1e-10);
}

// The axes do not depend on the variables' units: the fixture in units of
// 1e-4 (within-group eigenvalues near 1e-8) and with one variable in 1e-9
// and another in 1e9 gives the eigenvalues of W^-1 B of the fixture (R:
// eigen(solve(W) %*% B) = 3.45166890404747, 1.16080611232827) and the same
// scores, which are in no unit.
TEST(Discrim, EigenvaluesAndScoresInAnyUnits)
{
    Lda plain = ldadata();
    const Discrimresult reference = cva(plain.B, plain.n, 3, plain.groups, 3);
    const double units[][3] = {{1, 1, 1}, {1e-4, 1e-4, 1e-4}, {1e-9, 1e9, 1}};
    for (const auto &unit : units) {
        Lda d = ldadata();
        for (int i = 1; i <= d.n; ++i)
            for (int j = 1; j <= 3; ++j)
                d.B[i][j] *= unit[j - 1];
        const Discrimresult r = cva(d.B, d.n, 3, d.groups, 3);
        EXPECT_NEAR(r.eigen[1], 3.45166890404747, 1e-9) << unit[0] << " " << unit[1];
        EXPECT_NEAR(r.eigen[2], 1.16080611232827, 1e-9) << unit[0] << " " << unit[1];
        EXPECT_EQ(r.eigen[3], 0);
        EXPECT_EQ(r.errtype, 0);
        for (int i = 1; i <= d.n; ++i)
            for (int k = 1; k <= 2; ++k) {
                const double sign = r.CV[1][k] * reference.CV[1][k] * unit[0] > 0 ? 1 : -1;
                EXPECT_NEAR(sign * r.CVscores[i][k], reference.CVscores[i][k], 1e-9) << i << "," << k;
            }
    }
}

// Hand-made cases of the classification rules.
TEST(Discrim, TiesAndSingleMembers)
{
    // Groups 1 and 2 mirrored about x = 0: the row at x = 0 is equally far
    // from both centroids and goes to the lower group.
    {
        TarrayDD B(8, 3, 0.0);
        TarrayI groups{0, 1, 1, 1, 2, 2, 2, missinggroup};
        const double rows[7][2] = {{-2, 0}, {-1, 1}, {-3, -1}, {2, 0}, {1, 1}, {3, -1}, {0, 0.5}};
        for (int i = 1; i <= 7; ++i)
            B[i][1] = rows[i - 1][0], B[i][2] = rows[i - 1][1];
        const Discrimresult r = cva(B, 7, 2, groups, 2);
        ASSERT_EQ(r.errtype, 0);
        EXPECT_EQ(r.classified[7], 1);
        EXPECT_EQ(r.axes, 1);
        EXPECT_EQ(r.percenttexts, QStringList{"100"});
    }
    // A group of one row: left out, the row is compared with the mean of all
    // other grouped rows. Group 3's row lies at the far side of group 2 seen
    // from that mean (about (1.7, 0.4)), so it goes to group 2.
    {
        TarrayDD B(9, 3, 0.0);
        TarrayI groups{0, 1, 1, 1, 2, 2, 2, 3, 1};
        const double rows[8][2] = {{0, 0}, {1, 0.5}, {0, 1}, {3, 0}, {4, 0.5}, {3, 1}, {10, 0.2}, {1, -0.5}};
        for (int i = 1; i <= 8; ++i)
            B[i][1] = rows[i - 1][0], B[i][2] = rows[i - 1][1];
        const Discrimresult r = cva(B, 8, 2, groups, 3);
        ASSERT_EQ(r.errtype, 0);
        EXPECT_EQ(r.classified[7], 3);
        EXPECT_EQ(r.jackknifed[7], 2);
    }
}

// A variable constant within every group makes the pooled covariance
// singular: axes and scores are still given, the classes are not (1). A row
// whose removal leaves a group's scatter singular stops the leave-one-out
// pass (2) with the resubstitution classes complete.
TEST(Discrim, FailedClassificationAndCrossValidation)
{
    {
        TarrayDD B(7, 3, 0.0);
        TarrayI groups{0, 1, 1, 1, 2, 2, 2};
        const double rows[6][2] = {{1, 5}, {2, 5}, {3, 5}, {4, 7}, {6, 7}, {5, 7}};
        for (int i = 1; i <= 6; ++i)
            B[i][1] = rows[i - 1][0], B[i][2] = rows[i - 1][1];
        const Discrimresult r = cva(B, 6, 2, groups, 2);
        EXPECT_EQ(r.errtype, 1);
        EXPECT_EQ(r.messages, QStringList{"Classification failed, singular within-groups covar matrix"});
        EXPECT_TRUE(r.classified.empty());
        EXPECT_EQ(r.CVscores.rows(), 7);
    }
    {
        // Within-group deviations only along x, apart from row 4's along y.
        TarrayDD B(7, 3, 0.0);
        TarrayI groups{0, 1, 1, 1, 2, 2, 2};
        const double rows[6][2] = {{1, 0}, {2, 0}, {3, 0}, {5, 3.5}, {6, 2}, {7, 2}};
        for (int i = 1; i <= 6; ++i)
            B[i][1] = rows[i - 1][0], B[i][2] = rows[i - 1][1];
        const Discrimresult r = cva(B, 6, 2, groups, 2);
        EXPECT_EQ(r.errtype, 2);
        EXPECT_EQ(r.messages, QStringList{"Cross-validation failed, singular within-groups covar matrix"});
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(r.classified[i], groups[i]) << i;
    }
}

// Pooled scatters that are singular although elimination meets no zero pivot
// (rounding leaves pivots near 1e-17): a variable constant in decimals within
// every group, and 2 groups of 3 rows in 5 variables (4 rows beyond the
// group count). R's MASS::lda warns "variables are collinear" on both; rank
// by hand: the scatter of 6 rows about 2 means has rank at most 4 < 5.
TEST(Discrim, SingularScatterWithRoundingIsRefused)
{
    struct Case {
        const char *name;
        int mk;
        std::vector<std::vector<double>> rows;
    };
    const Case cases[] = {
        {"constant 0.1 and 0.3 within groups",
         2,
         {{1.3, 0.1}, {2.7, 0.1}, {3.1, 0.1}, {4.9, 0.3}, {6.2, 0.3}, {5.3, 0.3}}},
        {"fewer rows than variables",
         5,
         {{1.2, 3.4, 0.7, 2.2, 5.1},
          {2.9, 1.1, 4.3, 0.6, 3.3},
          {0.4, 2.8, 1.9, 3.7, 1.5},
          {5.6, 4.2, 2.4, 1.3, 0.8},
          {3.1, 6.3, 5.2, 4.4, 2.7},
          {4.7, 2.5, 3.8, 5.9, 4.1}}},
    };
    for (const Case &c : cases) {
        TarrayDD B(7, c.mk + 1, 0.0);
        TarrayI groups{0, 1, 1, 1, 2, 2, 2};
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= c.mk; ++j)
                B[i][j] = c.rows[i - 1][j - 1];
        const Discrimresult r = cva(B, 6, c.mk, groups, 2);
        EXPECT_EQ(r.errtype, 1) << c.name;
        EXPECT_EQ(r.messages, QStringList{"Classification failed, singular within-groups covar matrix"}) << c.name;
        EXPECT_TRUE(r.classified.empty()) << c.name;
    }
}

} // namespace discrim_test
