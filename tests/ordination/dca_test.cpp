// Detrended correspondence analysis against vegan's decorana (its
// evals.decorana, the eigenvalues of Hill's program, and trunc(100 rproj),
// trunc(100 cproj)), and the engine's pieces worked by hand.
#include "dunedata.h"
#include "numlib/arrays.h"
#include "ordinationtables.h"
#include "ordination/dca.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace dca_test {

namespace {

using namespace ordtest;

// Ten samples along a gradient of eight species.
const Rows gradient{{5, 3, 0, 0, 1, 0, 0, 0}, {4, 6, 2, 0, 0, 0, 0, 1}, {1, 5, 4, 2, 0, 0, 0, 0},
                    {0, 2, 6, 3, 1, 0, 0, 0}, {0, 1, 3, 5, 4, 1, 0, 0}, {0, 0, 1, 4, 6, 3, 1, 0},
                    {0, 0, 0, 2, 5, 6, 2, 1}, {2, 0, 0, 0, 2, 4, 6, 3}, {0, 0, 0, 0, 1, 2, 5, 6},
                    {0, 0, 1, 0, 0, 1, 3, 7}};

Dcaresult analyse(const Rows &rows, int segments = 26, bool detrending = true)
{
    return dcacompute(matrixof(rows), int(rows.size()), int(rows[0].size()), segments, detrending);
}

// vegan 2.6-4: decorana(x, mk = m)$evals.decorana and decorana(x, ira = 1)$evals
// (which equal the eigenvalues of a correspondence analysis of the table).
TEST(DetrendedCorrespondence, EigenvaluesAgainstDecorana)
{
    const struct {
        int segments;
        bool detrending;
        double eig[4];
    } cases[] = {
        {26, true, {0.6889147688, 0.1483364420, 0.0121063924, 0.0043082616}},
        {26, false, {0.688914769, 0.479896599, 0.268285063, 0.052395445}},
        {10, true, {0.688914769, 0.251637318, 0.061191309, 0.028113440}},
        {2, true, {0.688914769, 0.251637318, 0.061191309, 0.028113440}},
        {9, true, {0.688914769, 0.251637318, 0.061191309, 0.028113440}},
        {46, true, {0.6889147688, 0.1451638111, 0.0054867008, 0.0021297997}},
        {47, true, {0.6889147688, 0.1451638111, 0.0054867008, 0.0021297997}},
        {99, true, {0.6889147688, 0.1451638111, 0.0054867008, 0.0021297997}},
    };
    for (const auto &c : cases) {
        const Dcaresult r = analyse(gradient, c.segments, c.detrending);
        ASSERT_TRUE(r.complete);
        EXPECT_TRUE(r.messages.isEmpty());
        EXPECT_EQ(r.segments, std::clamp(c.segments, 10, 46));
        for (int k = 1; k <= 4; ++k)
            EXPECT_NEAR(r.eig[k], c.eig[k - 1], 1e-8) << "segments " << c.segments << " axis " << k;
    }
}

// The help page's figures: dune (vegan's data(dune), 20 samples by 30
// species). The eigenvalues shown are those of the last iteration, printed
// by vegan 2.6-4 as "Decorana values" (decorana(dune)$evals.decorana), not its
// headline "Eigenvalues" ($evals: 0.5117, 0.3036, 0.12125, 0.14267).
TEST(DetrendedCorrespondence, DuneShowsTheDecoranaValues)
{
    const Rows dune = dunedata::species();
    const Dcaresult r = analyse(dune);
    ASSERT_TRUE(r.complete);
    const double decorana[4] = {0.53600512272, 0.28690164825, 0.08136252439, 0.04813883614};
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(r.eig[k], decorana[k - 1], 1e-8) << "axis " << k;
}

TEST(DetrendedCorrespondence, ScoresAgainstDecorana)
{
    const Dcaresult r = analyse(gradient);
    const double rows[10][3] = {{325, 208, 96}, {323, 126, 128}, {323, 38, 115}, {279, 0, 103}, {208, 56, 44},
                                {135, 104, 2},  {78, 129, 0},    {54, 159, 35},  {0, 139, 80},  {12, 118, 133}};
    const double cols[8][3] = {{332, 292, 114}, {380, 77, 113}, {304, -62, 152}, {215, 13, 47},
                               {125, 179, -43}, {43, 118, -6},  {-16, 150, -30}, {-21, 131, 221}};
    for (int k = 1; k <= 3; ++k) {
        for (int i = 1; i <= 10; ++i)
            EXPECT_NEAR(r.rowscores[i][k], rows[i - 1][k - 1], 1.0) << "row " << i << " axis " << k;
        for (int j = 1; j <= 8; ++j)
            EXPECT_NEAR(r.colscores[j][k], cols[j - 1][k - 1], 1.0) << "column " << j << " axis " << k;
    }
    EXPECT_FALSE(std::signbit(r.rowscores[4][2])); // a truncated -0 shows as 0
}

// The analysis does not depend on the unit of the abundances: the gradient
// in units of 1e307 (row totals beyond the largest double) and of 1e-300
// (totals below the fixed floor for species) gives decorana's eigenvalues
// above, and scores within a truncation of decorana's.
TEST(DetrendedCorrespondence, AnyUnitOfTheAbundances)
{
    const double eig[4] = {0.6889147688, 0.1483364420, 0.0121063924, 0.0043082616};
    const Dcaresult plain = analyse(gradient);
    for (const double unit : {1e307, 1e-300}) {
        Rows rows = gradient;
        for (auto &row : rows)
            for (double &x : row)
                x *= unit;
        const Dcaresult r = analyse(rows);
        ASSERT_TRUE(r.complete) << unit;
        for (int k = 1; k <= 4; ++k)
            EXPECT_NEAR(r.eig[k], eig[k - 1], 1e-8) << unit << " axis " << k;
        for (int k = 1; k <= 3; ++k) {
            for (int i = 1; i <= 10; ++i)
                EXPECT_NEAR(r.rowscores[i][k], plain.rowscores[i][k], 1.0) << unit << " row " << i;
            for (int j = 1; j <= 8; ++j)
                EXPECT_NEAR(r.colscores[j][k], plain.colscores[j][k], 1.0) << unit << " column " << j;
        }
    }
    // A cell of 1.7e308 beside counts of 1: no double holds both after the
    // division, and a count would lose its digits.
    Rows apart = gradient;
    apart[0][0] = 1.7e308;
    const Dcaresult r = analyse(apart);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.messages, QStringList{"Abundances too far apart in size for the analysis"});
}

// Two species: in whole numbers, tenths and millionths, detrended as
// vegan 2.6-4's decorana(x)$evals.decorana (0.387755102041, 1.39542996777e-4,
// 6.20191096382e-5, 2.75640487281e-5) and orthogonalised as decorana(x,
// ira = 1)$evals (0.387755102041, then 0: one axis). Rounding decided
// before whether a later axis failed or came out as a trace.
TEST(DetrendedCorrespondence, TwoSpeciesInAnyUnit)
{
    const Rows two{{5, 1}, {4, 2}, {1, 5}, {0, 3}, {3, 3}, {2, 0}, {6, 1}};
    const double detrended[4] = {0.387755102041, 1.39542996777e-4, 6.20191096382e-5, 2.75640487281e-5};
    for (const double unit : {1.0, 0.1, 1e-6}) {
        Rows rows = two;
        for (auto &row : rows)
            for (double &x : row)
                x *= unit;
        const Dcaresult r = analyse(rows), ra = analyse(rows, 26, false);
        ASSERT_TRUE(r.complete && ra.complete) << unit;
        EXPECT_TRUE(r.messages.isEmpty()) << unit;
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(r.eig[k], detrended[k - 1], 1e-9 + 1e-6 * detrended[k - 1]) << unit << " axis " << k;
            EXPECT_NEAR(ra.eig[k], k == 1 ? 0.387755102041 : 0, 1e-9) << unit << " axis " << k;
        }
        EXPECT_EQ(ra.eig[2], 0);
        // vegan: decorana(x, ira = 1)$rproj and $cproj are 0 on RA2 and RA3,
        // the axes of nothing, in every unit.
        for (int k = 2; k <= 3; ++k) {
            for (int i = 1; i <= 7; ++i)
                EXPECT_EQ(ra.rowscores[i][k], 0) << unit << " row " << i << " axis " << k;
            for (int j = 1; j <= 2; ++j)
                EXPECT_EQ(ra.colscores[j][k], 0) << unit << " column " << j << " axis " << k;
        }
    }
}

// Rows proportional to one row (k (1, 2, 7, 3), k = 1..6): no association,
// so no axis. vegan 2.6-4's decorana(outer(1:6, c(1, 2, 7, 3)) * unit),
// with and without ira = 1, in units 1, 0.1 and 1e-6: every eigenvalue 0
// and every row and column score 0. Rounding decided before whether an
// axis failed or came out as noise, differently in each unit.
TEST(DetrendedCorrespondence, NoAssociationHasNoAxisInAnyUnit)
{
    for (const double unit : {1.0, 0.1, 1e-6})
        for (const bool detrending : {true, false}) {
            Rows rows;
            for (int k = 1; k <= 6; ++k)
                rows.push_back({k * unit, 2 * k * unit, 7 * k * unit, 3 * k * unit});
            const Dcaresult r = analyse(rows, 26, detrending);
            ASSERT_TRUE(r.complete) << unit;
            EXPECT_TRUE(r.messages.isEmpty()) << unit << " " << detrending;
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(r.eig[k], 0) << unit << " " << detrending << " axis " << k;
            for (int k = 1; k <= 3; ++k) {
                for (int i = 1; i <= 6; ++i)
                    EXPECT_EQ(r.rowscores[i][k], 0) << unit << " " << detrending << " row " << i << " axis " << k;
                for (int j = 1; j <= 4; ++j)
                    EXPECT_EQ(r.colscores[j][k], 0) << unit << " " << detrending << " column " << j << " axis " << k;
            }
        }
}

// A zero row and a zero column take no part: the others keep their scores
// against their own positions, the two get none.
TEST(DetrendedCorrespondence, ZeroRowAndColumnKeepTheOthers)
{
    Rows withzeros;
    for (size_t i = 0; i < gradient.size(); ++i) {
        std::vector<double> row = gradient[i];
        row.insert(row.begin() + 3, 0.0);
        withzeros.push_back(row);
        if (i == 3)
            withzeros.push_back(std::vector<double>(9, -1.0)); // negative cells count as absent
    }
    const Dcaresult plain = analyse(gradient), r = analyse(withzeros);
    ASSERT_TRUE(r.complete);
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(r.eig[k], plain.eig[k], 1e-9);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(std::isnan(r.rowscores[5][k]));
        EXPECT_TRUE(std::isnan(r.colscores[4][k]));
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(r.rowscores[i < 5 ? i : i + 1][k], plain.rowscores[i][k]);
        for (int j = 1; j <= 8; ++j)
            EXPECT_EQ(r.colscores[j < 4 ? j : j + 1][k], plain.colscores[j][k]);
    }
}

TEST(DetrendedCorrespondence, EmptyTableFailsTheFirstAxis)
{
    const Dcaresult r = analyse(Rows(4, std::vector<double>(3, 0.0)));
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.messages, QStringList{"Eigenanalysis failed for axis 1"});
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(std::isnan(r.eig[k]));
}

TEST(DetrendedCorrespondenceEngine, QuikinStoresThePositiveCells)
{
    const TarrayDD x = matrixof({{0, 2, 0}, {-1, 0, 0}, {3, 0, 4}});
    Dcastore s;
    ASSERT_TRUE(QUIKIN(x, 3, 3, s));
    EXPECT_EQ(s.MI, 2);
    EXPECT_EQ(s.N, 3);
    EXPECT_EQ(s.INFLAG[1], 1);
    EXPECT_EQ(s.INFLAG[2], 3);
    EXPECT_EQ(s.IX4[2], 2);
    EXPECT_EQ(s.IEND[2], 3);
    EXPECT_EQ((TarrayI{s.IDAT.begin() + 1, s.IDAT.end()}), (TarrayI{2, 1, 3}));
    EXPECT_EQ((TarrayD{s.QIDAT.begin() + 1, s.QIDAT.end()}), (TarrayD{2, 3, 4}));
}

// By hand: width (10 - 0) / (14 - 4) = 1, segment trunc(x) + 3 within 3..12.
TEST(DetrendedCorrespondenceEngine, CutupSegments)
{
    TarrayI IX(5, 0);
    CUTUP({0, 0, 1, 2.5, 10}, IX, 4, 14);
    EXPECT_EQ(IX, (TarrayI{0, 3, 4, 5, 12}));
    CUTUP({0, 7, 7, 7, 7}, IX, 4, 14); // no spread: every sample in the first segment
    EXPECT_EQ(IX, (TarrayI{0, 3, 3, 3, 3}));
}

// By hand with MK = 6: segment sums s3 = 3, s4 = 7 over weights 2 and 2;
// z2..z5 = 1.5, 2.5, 2.5, 3.5; t3 = 6.5 / 3, t4 = 8.5 / 3.
TEST(DetrendedCorrespondenceEngine, DetrndRunningMeans)
{
    TarrayD X{0, 1, 2, 3, 4};
    DETRND(X, {0, 1, 1, 1, 1}, {0, 3, 3, 4, 4}, 4, 6);
    const double t3 = 6.5 / 3, t4 = 8.5 / 3;
    const double expected[4] = {1 - t3, 2 - t3, 3 - t4, 4 - t4};
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(X[i], expected[i - 1], 1e-9);
}

// Smoothing stops after three passes in a row that met no empty segment
// (old Z[2] exactly 0, or some old Z[k], k >= 3, at most 0).
TEST(DetrendedCorrespondenceEngine, SmoothStopRule)
{
    const struct {
        TarrayD Z;
        int passes;
    } cases[] = {
        {{0, 1, 1, 1, 1, 1}, 3},
        {{0, 1, -1e-20, 1, 1, 1}, 3}, // entry 2 at -1e-20 is not exactly 0
        {{0, 1, 1, -1e-20, 1, 1}, 4}, // entry 3 resets the count once
        {{0, -5, 1, 1, 1, 1}, 3},     // entry 1 is never examined
        {{0, 1, 0, 1, 1, 1}, 4},
        {{0, 0, 0, 0, 0, 0}, 50},
    };
    for (const auto &c : cases) {
        TarrayD Z = c.Z;
        EXPECT_EQ(SMOOTH(Z, 5), c.passes);
    }
    TarrayD Z{0, 1, 1, -1e-20, 1, 1};
    SMOOTH(Z, 5);
    EXPECT_GT(Z[3], 0);
}

// T = [[2, 0.5], [0.5, 1]] beside a zero block: the dominant eigenvector is
// (cos 22.5, sin 22.5, 0, 0), for the eigenvalue 1.5 + sqrt(0.5).
TEST(DetrendedCorrespondenceEngine, PowerIterationOfTheTridiagonalBlock)
{
    std::array<double, 4> v;
    ASSERT_TRUE(tridiagonalvector({2, 1, 0, 0}, {0.5, 0, 0}, v));
    EXPECT_NEAR(v[0], std::cos(M_PI / 8), 1e-6);
    EXPECT_NEAR(v[1], std::sin(M_PI / 8), 1e-6);
    EXPECT_NEAR(v[2], 0, 1e-6);
    EXPECT_NEAR(v[3], 0, 1e-6);
    EXPECT_FALSE(tridiagonalvector({0, 0, 0, 0}, {0, 0, 0}, v));
}

} // namespace

} // namespace dca_test
