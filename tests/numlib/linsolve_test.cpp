#include "numlib/linsolve.h"
#include "numlib/densekernels.h"
#include "numlibtesthelpers.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace linsolve_test {

using numtest::mat;
using numtest::vec;

namespace {

QStringList messages() { return testsupport::modal().messages(); }

void expectNear(const TarrayDD &x, const TarrayDD &expected, double tol)
{
    ASSERT_EQ(x.rows(), expected.rows());
    ASSERT_EQ(x.cols(), expected.cols());
    for (int i = 1; i < x.rows(); ++i)
        for (int j = 1; j < x.cols(); ++j)
            EXPECT_NEAR(x[i][j], expected[i][j], tol) << "[" << i << "][" << j << "]";
}

// x[i] = sin(i), i = 1..n, and b = A x: a system whose solution is known.
TarrayD knownsolution(int n)
{
    TarrayD x(n + 1);
    for (int i = 1; i <= n; ++i)
        x[i] = std::sin(i);
    return x;
}

TarrayD righthandside(const TarrayDD &a, const TarrayD &x, int n)
{
    TarrayD b(n + 1, 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            b[i] += a[i][j] * x[j];
    return b;
}

} // namespace

TEST(GaussJordan, InverseAndSolutions)
{
    TarrayDD a = mat({{2, 0}, {0, 4}}), b = mat({{1}, {1}});
    int err = 0;
    gaussjordan(a, 2, b, 1, err, false);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(a, mat({{0.5, 0}, {0, 0.25}}));
    EXPECT_EQ(b, mat({{0.5}, {0.25}}));

    // R: solve(A) and solve(A, B).
    a = mat({{4, -2, 1}, {3, 6, -4}, {2, 1, 8}});
    b = mat({{12, 1}, {-25, 0}, {32, 2}});
    gaussjordan(a, 3, b, 2, err, false);
    EXPECT_EQ(err, 0);
    expectNear(a,
               mat({{0.1977186311787072, 0.0646387832699620, 0.00760456273764259},
                    {-0.1216730038022814, 0.1140684410646388, 0.07224334600760458},
                    {-0.0342205323193916, -0.0304182509505703, 0.11406844106463880}}),
               1e-15);
    expectNear(b, mat({{1, 0.2129277566539924}, {-2, 0.0228136882129278}, {4, 0.1939163498098860}}), 1e-14);
    EXPECT_TRUE(messages().isEmpty());
}

// Full pivoting over a matrix that needs row and column exchanges: the
// product with the original is the identity.
TEST(GaussJordan, LargerMatrixWithoutRightHandSides)
{
    const int n = 60;
    TarrayDD a = numtest::patternMatrix(n, n);
    const TarrayDD original = a;
    TarrayDD none;
    int err = 0;
    gaussjordan(a, n, none, 0, err, true);
    ASSERT_EQ(err, 0);
    EXPECT_LT(numtest::distanceFromIdentity(original, a, n), 1e-10);
}

// A regular matrix in tiny units is inverted, not refused for the size of
// its pivots (by hand: the inverse of diag(2e-35, 4e-35)).
TEST(GaussJordan, TinyUnitsAreNoSingularity)
{
    TarrayDD a = mat({{2e-35, 0}, {0, 4e-35}}), b = mat({{1e-35}, {1e-35}});
    int err = 0;
    gaussjordan(a, 2, b, 1, err, false);
    EXPECT_EQ(err, 0);
    expectNear(a, mat({{0.5e35, 0}, {0, 0.25e35}}), 1e20);
    expectNear(b, mat({{0.5}, {0.25}}), 1e-15);
}

// An ordinary kriging system, exponential semivariances of four points
// beside the Lagrange row of ones, with the semivariances in any unit s: the
// weights stay, the Lagrange term and the inverse's corner are s times, the
// inverse's semivariance block 1/s times. numpy: np.linalg.solve(A, b) and
// np.linalg.inv(A) at s = 1 (points (0, 0), (1, 0), (0, 2), (3, 1),
// gamma(h) = 1 - exp(-h / 1.5), the node (1.2, 0.7)).
TEST(GaussJordan, BorderedSystemInAnyUnit)
{
    const double gamma[4][4] = {{0, 0.486582880967408, 0.7364028618842733, 0.878541799813279},
                                {0.486582880967408, 0, 0.7747877493009877, 0.7747877493009877},
                                {0.7364028618842733, 0.7747877493009877, 0, 0.878541799813279},
                                {0.878541799813279, 0.7747877493009877, 0.878541799813279, 0}};
    const double node[4] = {0.6039294522179914, 0.38451251048137935, 0.6925533596766549, 0.7037502724097033};
    const double solution[5] = {0.1001663880394481, 0.5254470778171056, 0.1854627681474206, 0.18892376599602567,
                                0.045703160655447286};
    const double inverse[5][5] = {
        {-1.2884747041528506, 0.7617395381926368, 0.3675984949501466, 0.1591366710100674, 0.21884177988832634},
        {0.7617395381926367, -1.3509901994818452, 0.23300455804149955, 0.3562461032477087, 0.17280638732505962},
        {0.3675984949501463, 0.23300455804149942, -0.8991632197471601, 0.2985601667555139, 0.2864727529385738},
        {0.1591366710100674, 0.3562461032477089, 0.29856016675551394, -0.81394294101329, 0.32187907984804015},
        {0.21884177988832643, 0.1728063873250595, 0.2864727529385738, 0.3218790798480402, -0.5778282110419687}};
    for (const double s : {1.0, 1e7, 1e13, 1e-9, 1e-18, 1e150}) {
        SCOPED_TRACE(s);
        TarrayDD a(6, 6, 0.0), b(6, 2, 0.0);
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j)
                a[i][j] = s * gamma[i - 1][j - 1];
            a[i][5] = a[5][i] = 1;
            b[i][1] = s * node[i - 1];
        }
        b[5][1] = 1;
        int err = 0;
        gaussjordan(a, 5, b, 1, err, false);
        ASSERT_EQ(err, 0);
        const auto unit = [s](int i, int j) { return i == 5 && j == 5 ? s : i < 5 && j < 5 ? 1 / s : 1; };
        for (int i = 1; i <= 5; ++i) {
            EXPECT_NEAR(b[i][1] / (i == 5 ? s : 1), solution[i - 1], 1e-14) << i;
            for (int j = 1; j <= 5; ++j)
                EXPECT_NEAR(a[i][j] / unit(i, j), inverse[i - 1][j - 1], 1e-14) << i << " " << j;
        }
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST(GaussJordan, SingularInputSetsTheFlag)
{
    struct Case {
        TarrayDD a;
        const char *message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second row of {0.1, 0.3; 0.7, 2.1} is 7 times the first (by hand);
    // in doubles the last pivot comes out 1.4e-17, not 0, and so at any scale.
    const Case cases[] = {{mat({{1, 2}, {2, 4}}), "Error in Gauss - ill conditioned matrix"},
                          {mat({{0.1, 0.3}, {0.7, 2.1}}), "Error in Gauss - ill conditioned matrix"},
                          {mat({{0.1e40, 0.3e40}, {0.7e40, 2.1e40}}), "Error in Gauss - ill conditioned matrix"},
                          {mat({{0, 0}, {0, 0}}), "Error in Gauss - ill conditioned matrix"},
                          {mat({{nan, nan}, {nan, nan}}), "Error in Gauss - singular matrix"}};
    for (const Case &c : cases) {
        for (const bool silent : {false, true}) {
            testsupport::modal().clear();
            TarrayDD a = c.a, b = mat({{1}, {1}});
            int err = 0;
            gaussjordan(a, 2, b, 1, err, silent);
            EXPECT_EQ(err, 1) << c.message;
            EXPECT_EQ(messages(), silent ? QStringList() : QStringList{c.message});
        }
    }
}

TEST(LuDecomp, ExchangesAndDeterminants)
{
    TarrayDD a = mat({{0, 1}, {1, 0}});
    TarrayI indx(3);
    double d = 0;
    EXPECT_TRUE(ludecomp(a, 2, indx, d));
    EXPECT_EQ(d, -1);
    EXPECT_EQ(indx[1], 2);
    EXPECT_EQ(indx[2], 2);
    EXPECT_EQ(d * a[1][1] * a[2][2], -1);

    // R: det() of the same matrix is -152.
    a = mat({{2, 1, 0, 3}, {4, -1, 3, 1}, {0, 2, 1, -2}, {1, 1, 5, 1}});
    indx.assign(5, 0);
    ASSERT_TRUE(ludecomp(a, 4, indx, d));
    double det = d;
    for (int j = 1; j <= 4; ++j)
        det *= a[j][j];
    EXPECT_NEAR(det, -152, 1e-12);

    // Singular (rank 1 by hand), with a zero row, without one, and in
    // decimals whose elimination leaves rounding instead of 0: refused, never
    // given a made-up pivot and so a determinant.
    for (const TarrayDD &singular : {mat({{1, 2}, {0, 0}}), mat({{1, 2}, {2, 4}}), mat({{0.1, 0.3}, {0.7, 2.1}})}) {
        a = singular;
        EXPECT_FALSE(ludecomp(a, 2, indx, d));
    }
    EXPECT_TRUE(messages().isEmpty());
}

// The log-determinant of a covariance matrix, by hand: det [[4, 2], [2, 3]]
// = 8; with the variables in units of 1e-9 and 1e9 (c_ij times u_i u_j) it is
// 8 (1e-9 1e9)^2 = 8, and in units of 1e-120 it is 8e-480, beyond the
// doubles (log 8 - 480 log 10). Singular (rank 1) or not positive definite:
// NaN.
TEST(LogDeterminant, FreeOfUnitsAndRange)
{
    struct Case {
        double u1, u2, expected;
    };
    const Case cases[] = {{1, 1, std::log(8.0)},
                          {1e-9, 1e9, std::log(8.0)},
                          {1e-120, 1e-120, std::log(8.0) - 480 * std::log(10.0)}};
    for (const Case &c : cases) {
        const TarrayDD a = mat({{4 * c.u1 * c.u1, 2 * c.u1 * c.u2}, {2 * c.u1 * c.u2, 3 * c.u2 * c.u2}});
        EXPECT_NEAR(logdeterminant(a, 2), c.expected, 1e-12) << c.u1 << " " << c.u2;
    }
    for (const TarrayDD &singular : {mat({{1, 2}, {2, 4}}), mat({{0.1, 0.3}, {0.3, 0.9}}), mat({{1, 2}, {2, 1}}),
                                     mat({{0, 0}, {0, 1}})})
        EXPECT_TRUE(std::isnan(logdeterminant(singular, 2)));
}

// Past a few hundred unknowns the decomposition runs in blocks on the
// cores. A = L0 U0 with rows of very different scales and then reversed:
// det = (-1)^(n(n-1)/2 exchanges of the reversal) prod(scales) prod(diag U0)
// by hand, and the known solution comes back through lubksb.
TEST(LuDecomp, LargeSystemInBlocksWithScaledRows)
{
    const int n = 301;
    TarrayDD lower = numtest::patternMatrix(n, n), upper = numtest::patternMatrix(n, n);
    double logdet = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j)
            lower[i][j] = upper[j][i] = 0;
        lower[i][i] = 1;
        upper[i][i] = 2 + i % 3;
        logdet += std::log(upper[i][i]);
    }
    TarrayDD a(n + 1, n + 1);
    for (int i = 1; i <= n; ++i) {
        const double scale = std::pow(10.0, i % 7 - 3);
        logdet += std::log(scale);
        for (int j = 1; j <= n; ++j) {
            double s = 0;
            for (int k = 1; k <= std::min(i, j); ++k)
                s += lower[i][k] * upper[k][j];
            a[n + 1 - i][j] = scale * s;
        }
    }
    const TarrayD x = knownsolution(n);
    TarrayD b = righthandside(a, x, n);
    TarrayI indx;
    double d = 0;
    ASSERT_TRUE(ludecomp(a, n, indx, d));
    double logfactors = 0, sign = d;
    for (int i = 1; i <= n; ++i) {
        logfactors += std::log(std::fabs(a[i][i]));
        sign *= a[i][i] < 0 ? -1 : 1;
    }
    EXPECT_NEAR(logfactors, logdet, 1e-9);
    EXPECT_EQ(sign, (n * (n - 1) / 2) % 2 == 0 ? 1 : -1);
    lubksb(a, n, indx, b);
    for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(b[i], x[i], 1e-9) << i;
}

// The blocks of 4 x 16 held in registers round every element as the plain
// loops do: c -= (w[r] x[r] + w[r + 1] x[r + 1]) pair after pair, an odd last
// term alone, so the results of the dense routines do not depend on the
// shape of the call.
TEST(DenseKernels, SubtractProductRoundsAsThePlainLoops)
{
    const int rows = 10, count = 7, len = 37;
    const TarrayDD w = numtest::patternMatrix(rows, count), x = numtest::patternMatrix(count, len);
    TarrayDD c = numtest::patternMatrix(rows, len), expected = c;
    dense::subtractProduct(&c[1][1], c.cols(), &w[1][1], w.cols(), &x[1][1], x.cols(), rows, count, len);
    for (int k = 1; k <= rows; ++k)
        for (int j = 1; j <= len; ++j) {
            double e = expected[k][j];
            int r = 1;
            for (; r + 1 <= count; r += 2)
                e -= w[k][r] * x[r][j] + w[k][r + 1] * x[r + 1][j];
            if (r == count)
                e -= w[k][r] * x[r][j];
            EXPECT_EQ(c[k][j], e) << k << " " << j;
        }
}

TEST(LuSolve, SolvesWithRowExchanges)
{
    // R: solve(A, b); the zero in the corner needs an exchange.
    TarrayDD a = mat({{0, 2, 1, 3}, {1, 0, 4, 1}, {2, 5, 0, 2}, {1, 1, 1, 7}});
    TarrayD b = vec({1, 2, 3, 4});
    ASSERT_TRUE(lusolve(a, 4, b));
    const double x[] = {1.374149659863945772, -0.102040816326530726, 0.061224489795918303, 0.380952380952380987};
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(b[i], x[i - 1], 1e-15) << i;
    EXPECT_TRUE(messages().isEmpty());
}

// Many blocks of columns, with the updates spread over the cores: the
// solution of a system made from a known one.
TEST(LuSolve, LargeSystemAcrossBlocks)
{
    const int n = 301;
    TarrayDD a = numtest::patternMatrix(n, n);
    for (int i = 1; i <= n; ++i)
        a[i][i] += 5;
    const TarrayD x = knownsolution(n);
    TarrayD b = righthandside(a, x, n);
    ASSERT_TRUE(lusolve(a, n, b));
    for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(b[i], x[i], 1e-12) << i;
}

TEST(LuSolve, SingularMatricesAreRefused)
{
    // R: "system is computationally singular" (row 4 is a combination).
    TarrayDD a = mat({{0, 2, 1, 3}, {1, 0, 4, 1}, {2, 5, 0, 2}, {1, 1, 1, 0}});
    TarrayD b = vec({1, 2, 3, 4});
    EXPECT_FALSE(lusolve(a, 4, b));
    a = mat({{0, 0}, {0, 0}});
    b = vec({1, 1});
    EXPECT_FALSE(lusolve(a, 2, b));
    // Not a number on the diagonal is no pivot, whatever lies below it.
    a = mat({{std::numeric_limits<double>::quiet_NaN(), 1}, {1, 1}});
    b = vec({1, 1});
    EXPECT_FALSE(lusolve(a, 2, b));
    // A multiple of a row after rounding: 0.1 + 0.2 against 0.3.
    a = mat({{0.1, 0.2, 0.3}, {1, 2, 3}, {0.3, 0.3, 1}});
    a[1][3] = a[1][1] + a[1][2];
    a[2][3] = a[2][1] + a[2][2];
    a[3][3] = a[3][1] + a[3][2];
    b = vec({1, 2, 3});
    EXPECT_FALSE(lusolve(a, 3, b));
    EXPECT_TRUE(messages().isEmpty());
}

TEST(Varimax, OneFactorIsOnlyNormalisedAndBack)
{
    TarrayEE a = mat({{0.6}, {-0.8}, {0.3}}), t(2, 2);
    TarrayE h(4);
    EXPECT_TRUE(varimax(1, 3, 0, a, t, h));
    EXPECT_EQ(a, mat({{0.6}, {-0.8}, {0.3}}));
    EXPECT_NEAR(h[1], 0.36, 1e-15);
    EXPECT_NEAR(h[2], 0.64, 1e-15);
    EXPECT_NEAR(h[3], 0.09, 1e-15);
    EXPECT_EQ(t[1][1], 1);
}

// Loadings of simple structure are the varimax fixed point: the first pass
// rotates nothing. Turned by an angle, they are turned back (an angle whose
// quadruple is far from a right angle, which the method would round to it).
TEST(Varimax, SimpleStructureIsTheFixedPoint)
{
    const TarrayEE simple = mat({{0.9, 0}, {0.8, 0}, {0.7, 0}, {0, 0.85}, {0, 0.75}, {0, 0.6}});
    TarrayEE a = simple, t(3, 3);
    TarrayE h(7);
    EXPECT_TRUE(varimax(2, 6, 0, a, t, h));
    EXPECT_EQ(a, simple);
    EXPECT_EQ(t, mat({{1, 0}, {0, 1}}));
    EXPECT_NEAR(h[4], 0.7225, 1e-15);

    const double c = std::cos(0.25), s = std::sin(0.25);
    for (int i = 1; i <= 6; ++i) {
        a[i][1] = simple[i][1] * c - simple[i][2] * s;
        a[i][2] = simple[i][1] * s + simple[i][2] * c;
    }
    EXPECT_TRUE(varimax(2, 6, 0, a, t, h));
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_NEAR(std::fabs(a[i][j]), simple[i][j], 1e-12) << i << "," << j;
    EXPECT_NEAR(std::fabs(t[1][1]), c, 1e-12);
    EXPECT_NEAR(std::fabs(t[1][2]), s, 1e-12);
    EXPECT_TRUE(messages().isEmpty());
}

TEST(Varimax, GivesUpAfterThePassLimit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TarrayEE a = mat({{nan, 0.5}, {0.2, 0.9}, {0.7, 0.1}}), t(3, 3);
    TarrayE h(4);
    EXPECT_FALSE(varimax(2, 3, 0, a, t, h));
    EXPECT_EQ(messages(), QStringList{"No convergence after 10000 iterations"});
}

// A variable without loadings keeps them at zero instead of spreading an
// undefined value over the rotation.
TEST(Varimax, VariableWithoutLoadings)
{
    TarrayEE a = mat({{0.9, 0.1}, {0, 0}, {0.2, 0.8}, {0.1, 0.7}}), t(3, 3);
    TarrayE h(5);
    EXPECT_TRUE(varimax(2, 4, 0, a, t, h));
    EXPECT_EQ(a[2][1], 0);
    EXPECT_EQ(a[2][2], 0);
    EXPECT_EQ(h[2], 0);
    EXPECT_TRUE(std::isfinite(a[1][1]) && std::isfinite(t[1][2]));
}

} // namespace linsolve_test
