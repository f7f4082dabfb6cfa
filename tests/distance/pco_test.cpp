// Principal coordinates: eigenvalues and coordinates against R's cmdscale,
// the summary's rules and the switch of the eigen solver.
#include "distance/pco.h"

#include "distancerows.h"

#include "numlib/eigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace pco_test {

using distancetest::rowsInput;

namespace {

bool never() { return false; }

} // namespace

TEST(Pco, EuclideanSquaredMatchesCmdscale)
{
    const Distanceinput in = rowsInput({{2.1, 3.4, 1.2, 7.7}, {3.5, 2.9, 2.8, 6.1}, {1.7, 4.4, 0.9, 8.3}, {4.2, 2.2, 3.9, 5.0},
                                        {3.3, 3.7, 2.5, 6.9}, {5.1, 1.8, 4.4, 4.2}, {2.8, 3.1, 1.9, 7.4}, {4.6, 2.6, 3.1, 5.5}},
                                       simindex::euclidean);
    const Pcoresult r = pcocompute(in, 2, never);
    ASSERT_EQ(r.outcome, Pcooutcome::done);
    // R: cmdscale(dist(X), k = 2, eig = TRUE)
    const double eig[4] = {38.3661089953418, 0.724501527989732, 0.393173614254224, 0.131215862414258};
    const double points[8][2] = {{2.303068270268093, 0.4484773500771905},  {-0.366318797091359, 0.0342088327037655},
                                 {3.357442018887543, -0.2170390617305821}, {-2.189514110571263, 0.1769843369218247},
                                 {0.642752667726163, -0.5609061296096195}, {-3.518397300785016, 0.0692447096021037},
                                 {1.307265706161853, 0.2726655963300664},  {-1.536298454596016, -0.2236356342947503}};
    EXPECT_EQ(r.K, 4);
    EXPECT_EQ(r.ncoords, 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(r.d[k], eig[k - 1], 1e-10);
    for (int k = 1; k <= 2; ++k) {
        const double sign = r.score(1, k, true) * points[0][k - 1] > 0 ? 1 : -1;
        for (int i = 1; i <= 8; ++i)
            EXPECT_NEAR(sign * r.score(i, k, true), points[i - 1][k - 1], 1e-8);
    }
    // Unscaled scores are unit vectors.
    double length = 0;
    for (int i = 1; i <= 8; ++i)
        length += r.score(i, 1, false) * r.score(i, 1, false);
    EXPECT_NEAR(length, 1, 1e-12);
}

TEST(Pco, NegativeEigenvaluesAreListedButNotOffered)
{
    // Bray-Curtis of 6 rows by 6 columns; R: cmdscale(bc, k = 2, eig = TRUE)$eig.
    const Distanceinput in = rowsInput({{10, 0, 3, 5, 1, 0}, {2, 8, 1, 0, 0, 4}, {0, 1, 9, 4, 7, 0}, {6, 6, 0, 2, 3, 1},
                                        {1, 0, 0, 12, 2, 9}, {0, 3, 3, 0, 8, 2}},
                                       simindex::braycurtis);
    const Pcoresult r = pcocompute(in, 2, never);
    ASSERT_EQ(r.outcome, Pcooutcome::done);
    const double eig[6] = {0.466955246990994, 0.396763798307986, 0.266003896090291, 0.0323784289117666, 0,
                           -0.00296861730957721};
    EXPECT_EQ(r.K, 6);
    for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(r.d[k], eig[k - 1], 1e-12);
    EXPECT_NEAR(r.S, 1.16506998761061, 1e-12);
    EXPECT_NEAR(r.percent(6), -100 * 0.00296861730957721 / 1.16506998761061, 1e-9);
    // The zero eigenvalue (of the constant vector, which double centring
    // leaves in every case) is 0, not a trace of rounding that would be
    // offered; the negative one is never offered.
    EXPECT_EQ(r.d[5], 0);
    EXPECT_EQ(r.ncoords, 4);
}

// Rows k (1, 2, 7, 3), k = 1..6, lie on a line: in closed form the centred
// matrix is x x' for x(k) = (k - 3.5) |(1, 2, 7, 3)|, one eigenvalue
// 17.5 * 63 = 1102.5 unit^2 (R: cmdscale(dist(outer(1:6, c(1, 2, 7, 3))),
// eig = TRUE) gives 1102.5 and traces below 5e-13) and the scaled
// coordinate (k - 3.5) sqrt(63) unit. In every unit one coordinate is
// offered, the other eigenvalues are 0, and the scaled coordinate is not
// cut to 0 for being small in its unit.
TEST(Pco, RowsOnALineGiveOneCoordinateInAnyUnit)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        std::vector<std::vector<double>> rows;
        for (int k = 1; k <= 6; ++k)
            rows.push_back({k * unit, 2 * k * unit, 7 * k * unit, 3 * k * unit});
        const Pcoresult r = pcocompute(rowsInput(rows, simindex::euclidean), 2, never);
        ASSERT_EQ(r.outcome, Pcooutcome::done) << unit;
        EXPECT_EQ(r.K, 4) << unit;
        EXPECT_EQ(r.ncoords, 1) << unit;
        EXPECT_NEAR(r.d[1], 1102.5 * unit * unit, 1e-12 * 1102.5 * unit * unit) << unit;
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(r.d[k], 0) << unit << " eigenvalue " << k;
        EXPECT_DOUBLE_EQ(r.percent(1), 100) << unit;
        const double sign = r.score(1, 1, true) < 0 ? 1 : -1;
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(sign * r.score(i, 1, true), (i - 3.5) * std::sqrt(63.0) * unit, 1e-10 * unit)
                << unit << " row " << i;
    }
}

TEST(Pco, MoreRowsThanColumnsListsOnlyTheColumnsAxes)
{
    // Euclidean of 5 rows in 2 columns: two positive eigenvalues, all five count in S.
    const Pcoresult r = pcocompute(rowsInput({{0, 0}, {1, 0}, {0, 2}, {3, 1}, {2, 2}}, simindex::euclidean), 2, never);
    EXPECT_EQ(r.K, 2);
    EXPECT_EQ(r.ncoords, 2);
    EXPECT_NEAR(r.percent(1) + r.percent(2), 100, 1e-9);
}

TEST(Pco, IdenticalRowsAndFailingBuilders)
{
    EXPECT_EQ(pcocompute(rowsInput({{1, 2}, {1, 2}, {1, 2}}, simindex::euclidean), 2, never).outcome,
              Pcooutcome::allzero);
    // A row of missing values shares no column with the others.
    EXPECT_EQ(pcocompute(rowsInput({{1, 2}, {missingcode, missingcode}, {3, 4}}, simindex::euclidean), 2, never).outcome,
              Pcooutcome::distancefailed);
    EXPECT_EQ(pcocompute(rowsInput({{1, 2}, {3, 4}}, simindex::euclidean), 2, [] { return true; }).outcome,
              Pcooutcome::cancelled);
}

TEST(Pco, TwoRowsGiveOneCoordinate)
{
    const Pcoresult r = pcocompute(rowsInput({{0, 0}, {3, 4}}, simindex::euclidean), 2, never);
    EXPECT_EQ(r.K, 2);
    EXPECT_NEAR(r.d[1], 12.5, 1e-12); // 2 * (2.5)^2
    EXPECT_EQ(r.d[2], 0);
    EXPECT_EQ(r.ncoords, 1);
}

TEST(Pco, JacobiAndQlAgreeAboveFiveHundredRows)
{
    // 501 rows: the QL branch, against Jacobi on the same matrix.
    const int n = 501;
    std::mt19937 gen(5);
    std::normal_distribution<double> z;
    std::vector<std::vector<double>> rows(n, std::vector<double>(3));
    for (auto &row : rows)
        for (double &v : row)
            v = z(gen);
    const Pcoresult r = pcocompute(rowsInput(rows, simindex::euclidean), 2, never);
    TarrayDD A(n + 1, n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            A[i][j] = -0.5 * r.carr[i][j] * r.carr[i][j];
    transform(A, n);
    TarrayD d(n + 1, 0.0);
    TarrayDD v(n + 1, n + 1, 0.0);
    int nrot = 0;
    jacobieigen(A, n, d, v, nrot, false);
    eigsort(d, v, n);
    EXPECT_EQ(r.K, 3);
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(r.d[k], d[k], 1e-9 * d[1]);
    for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(std::fabs(r.v[i][1]), std::fabs(v[i][1]), 1e-8);
}

} // namespace pco_test
