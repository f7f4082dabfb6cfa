// Correspondence analysis against vegan's cca (eigenvalues) and an SVD of
// the standardised residuals done by hand in numpy (coordinates), in both
// orientations of the table, and its refusals.
#include "numlib/arrays.h"
#include "ordinationtables.h"
#include "ordination/ca.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ca_test {

namespace {

using namespace ordtest;

Caresult analyse(const Rows &rows)
{
    EXPECT_EQ(carefusal(namedtable(rows)), QString());
    return cacompute(matrixof(rows), int(rows.size()), int(rows[0].size()));
}

// The sign of an axis is free: the expected coordinates are compared after
// matching the sign of the first row's (or column's) entry.
void expectaxis(const std::vector<double> &expected, const std::function<double(int)> &score, double sign)
{
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(sign * score(int(i) + 1), expected[i], 1e-9) << "entry " << i + 1;
}

// 5 x 4 (tall) and 3 x 6 (wide); vegan 2.6-4: cca(A)$CA$eig, cca(B)$CA$eig.
const Rows tallA{{10, 4, 1, 0}, {6, 8, 3, 1}, {2, 7, 9, 3}, {1, 2, 6, 11}, {0, 1, 4, 9}};
const Rows wideB{{12, 3, 0, 5, 2, 1}, {2, 9, 6, 1, 0, 3}, {1, 2, 8, 4, 7, 6}};

TEST(CorrespondenceAnalysis, EigenvaluesAgainstVeganBothOrientations)
{
    struct Case {
        const Rows &rows;
        std::vector<double> eig, percent;
    };
    const Case cases[] = {
        {tallA, {0.50272926, 0.1146544737, 0.0135291119}, {79.682837895, 18.1727911366, 2.1443709685}},
        {wideB, {0.3803642549, 0.211630224}, {64.2513179497, 35.7486820503}},
    };
    for (const Case &c : cases) {
        const Caresult r = analyse(c.rows);
        ASSERT_TRUE(r.complete);
        ASSERT_EQ(r.axes(), int(c.eig.size()));
        EXPECT_EQ(r.plottable(), r.axes());
        for (int k = 1; k <= r.axes(); ++k) {
            EXPECT_NEAR(r.eigenvalue(k), c.eig[size_t(k - 1)], 1e-9);
            EXPECT_NEAR(100 * r.eigenvalue(k) / r.inertia, c.percent[size_t(k - 1)], 1e-7);
        }
        EXPECT_NEAR(r.sigma[r.K], 0, 1e-7); // the trivial axis
    }
}

TEST(CorrespondenceAnalysis, CoordinatesInBothScalingsAgainstNumpy)
{
    // numpy: U, s, Vt = svd(S); rows U / sqrt(r), columns Vt' / sqrt(c); principal times s.
    const Caresult r = analyse(wideB);
    ASSERT_TRUE(r.complete);
    const std::vector<std::vector<double>> rowstd{{-1.4558165651, 0.5826148617, 0.758888175},
                                                  {0.1050376664, -1.4453827699, 0.9977561371}};
    const std::vector<std::vector<double>> rowprincipal{{-0.8978556196, 0.3593200134, 0.4680342489},
                                                        {0.0483207771, -0.6649235565, 0.4590006004}};
    const std::vector<std::vector<double>> colstd{
        {-1.6804230919, 0.2772496064, 1.1079969483, -0.5935944453, 0.4324885025, 0.7856442543},
        {-0.0916684398, -1.6610334972, -0.1071736384, 0.6675240918, 1.7376460245, 0.3815871357}};
    const std::vector<std::vector<double>> colprincipal{
        {-1.0363787255, 0.1709900293, 0.6833424693, -0.3660915264, 0.2667315661, 0.484535707},
        {-0.0421704937, -0.7641299754, -0.0493033944, 0.3070830111, 0.7993742548, 0.175542618}};
    for (int k = 1; k <= 2; ++k) {
        const double sign = std::copysign(1.0, rowstd[k - 1][0] * r.rowscore(1, k, false));
        expectaxis(rowstd[k - 1], [&](int i) { return r.rowscore(i, k, false); }, sign);
        expectaxis(rowprincipal[k - 1], [&](int i) { return r.rowscore(i, k, true); }, sign);
        expectaxis(colstd[k - 1], [&](int j) { return r.colscore(j, k, false); }, sign);
        expectaxis(colprincipal[k - 1], [&](int j) { return r.colscore(j, k, true); }, sign);
    }
    // The tall table: the first axis of rows and columns.
    const Caresult t = analyse(tallA);
    const double sign = std::copysign(1.0, -1.5191692505 * t.rowscore(1, 1, false));
    expectaxis({-1.0771427006, -0.5951377092, 0.0341767702, 0.6878360737, 0.8853704019},
               [&](int i) { return t.rowscore(i, 1, true); }, sign);
    expectaxis({-1.4223480475, -0.5939752772, 0.442241075, 1.2466885115}, [&](int j) { return t.colscore(j, 1, false); },
               sign);
}

TEST(CorrespondenceAnalysis, Refusals)
{
    const struct {
        Rows rows;
        const char *message;
    } cases[] = {
        {{{1, 2, 3}, {4, 5, 6}}, "At least 3 rows and 3 columns required"},
        {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 1}}, "At least 3 rows and 3 columns required"},
        {{{1, 2, 3}, {4, 5, -6}, {7, -8, 9}}, "Negative counts are not allowed (-6 in row r2, column c3)"},
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "Matrix is all zero"},
        {{{1, 2, 3}, {0, 0, 0}, {7, 8, 9}}, "Matrix contains all-zero rows"},
        {{{1, 0, 3}, {4, 0, 6}, {7, 0, 9}}, "Matrix contains all-zero columns"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(carefusal(namedtable(c.rows)), QLatin1String(c.message));
}

// The same table in whole numbers, in tenths and in millionths.
Rows scaled(const Rows &rows, double unit)
{
    Rows out = rows;
    for (auto &row : out)
        for (double &x : row)
            x *= unit;
    return out;
}

// Rows proportional to each other: no association, so no axis (vegan 2.6-4:
// cca() of k x (1, 2, 7, 3), k = 1..5, has rank 0). In decimals the
// residuals are rounding (eigenvalues near 6e-33), which must not pass for
// axes with percentages.
TEST(CorrespondenceAnalysis, ProportionalRowsHaveNoInertiaInAnyUnit)
{
    const Rows proportional{{1, 2, 7, 3}, {2, 4, 14, 6}, {3, 6, 21, 9}, {4, 8, 28, 12}, {5, 10, 35, 15}};
    for (const Rows &rows : {Rows{{1, 2, 3}, {2, 4, 6}, {1, 2, 3}}, proportional})
        for (const double unit : {1.0, 0.1, 1e-6}) {
            const Caresult r = analyse(scaled(rows, unit));
            EXPECT_FALSE(r.complete) << unit;
            EXPECT_TRUE(r.zeroinertia) << unit;
            EXPECT_EQ(r.messages, QStringList{"Total inertia is zero"}) << unit;
        }
}

// An axis with a vanishing eigenvalue is 0 in any unit, keeps finite
// standard coordinates and cannot be plotted: two rows are proportional, so
// axis 2 of this 3 x 3 table is 0 (vegan 2.6-4: rank 1, eigenvalue
// 0.279336734693878).
TEST(CorrespondenceAnalysis, VanishingAxisIsZeroAndUnplottable)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        const Caresult r = analyse(scaled({{1, 2, 3}, {2, 4, 6}, {5, 1, 1}}, unit));
        ASSERT_TRUE(r.complete);
        EXPECT_EQ(r.axes(), 2);
        EXPECT_NEAR(r.eigenvalue(1), 0.279336734693878, 1e-12);
        EXPECT_EQ(r.eigenvalue(2), 0) << unit;
        EXPECT_EQ(r.plottable(), 1);
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(std::isfinite(r.rowscore(i, 2, false)));
        EXPECT_NEAR(100 * r.eigenvalue(1) / r.inertia, 100, 1e-9);
    }
}

TEST(CorrespondenceAnalysis, MissingCellsTakeTheirColumnMean)
{
    const Tmyarray a = namedtable({{1, missingcode, missingcode}, {3, 4, missingcode}, {5, 0, missingcode}});
    const TarrayDD x = catable(a);
    EXPECT_EQ(x[1][2], 2);
    EXPECT_EQ(x[1][3], 0);
    EXPECT_EQ(carefusal(a), QStringLiteral("Matrix contains all-zero columns"));
    // The negative cell is named, not the empty one above it whose column
    // mean (-2) it makes negative.
    EXPECT_EQ(carefusal(namedtable({{1, missingcode, 3}, {3, -5, 2}, {5, 1, 4}})),
              QStringLiteral("Negative counts are not allowed (-5 in row r2, column c2)"));
}

} // namespace

} // namespace ca_test
