/*
 * Tests the singular value decomposition and what is built on it: least squares, the
 * pseudoinverse, and the sorting of singular values with their vectors. Matrices and vectors are
 * indexed from 1, so arrays are allocated one larger than the problem. Most tests go through a
 * helper that decomposes a copy, then compare with reference numbers or rebuild the input as U W
 * V', a check that does not depend on axis signs or order. The modal message list and the pending
 * message handler are shared state, so tests clear or remove them where a later step would be
 * affected.
 */
#include "numlib/svd.h"
#include "numlibtesthelpers.h"
#include "platform/events.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace svd_test {

using numtest::mat;
using numtest::vec;

namespace {

QStringList messages() { return testsupport::modal().messages(); }

// Result of one decomposition A = U W V'. The singular values in w stay in the order the method
// leaves them, and column k of u and of v belongs to w[k].
struct Svd {
    TarrayDD u, v;
    TarrayD w;
    int err = 0;
};

// svd overwrites its input with U. Taking a by value keeps the caller's matrix intact for later
// comparison, and the overwritten copy is then moved into the result.
Svd svdOf(TarrayDD a, int m, int n, bool pump = false, bool silent = false)
{
    Svd r;
    r.w = TarrayD(n + 1);
    r.v = TarrayDD(n + 1, n + 1);
    svd(a, m, n, r.w, r.v, r.err, pump, silent);
    r.u = std::move(a);
    return r;
}

// With tol 0 the entries must be equal, though -0 still passes for 0.
void expectRows(const TarrayDD &x, int rows, int cols, std::initializer_list<std::initializer_list<double>> expected,
                double tol)
{
    int i = 1;
    for (const auto &row : expected) {
        int j = 1;
        for (double e : row) {
            EXPECT_NEAR(x[i][j], e, tol) << "[" << i << "][" << j << "]";
            ++j;
        }
        ++i;
    }
}

} // namespace

TEST(Svd, Hypot)
{
    EXPECT_EQ(svdhypot(3, -4), 5);
    EXPECT_EQ(svdhypot(0, 0), 0);
    // Squaring 1e200 would overflow a double, so a plain sqrt(a*a + b*b) would fail here. The
    // bound 1e186 is a relative 1e-14.
    EXPECT_NEAR(svdhypot(1e200, 1e200), std::sqrt(2.0) * 1e200, 1e186);
}

// Signs and orders as the worked examples of the method give them.
TEST(Svd, DiagonalMatricesKeepTheMethodsSigns)
{
    // Singular values are never negative here, so the sign of -2 moves into the vectors: -1 * 2 *
    // 1 = -2 for the second axis, and -1 * 3 * -1 = 3 for the first.
    Svd r = svdOf(mat({{3, 0}, {0, -2}}), 2, 2);
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.w, vec({3, 2}));
    expectRows(r.u, 2, 2, {{-1, 0}, {0, -1}}, 0);
    expectRows(r.v, 2, 2, {{-1, 0}, {0, 1}}, 0);

    // The result is not sorted: 2 stays ahead of 3.
    r = svdOf(mat({{2, 0}, {0, 3}}), 2, 2);
    EXPECT_EQ(r.w, vec({2, 3}));
    expectRows(r.u, 2, 2, {{-1, 0}, {0, -1}}, 0);
    expectRows(r.v, 2, 2, {{-1, 0}, {0, -1}}, 0);
}

// Singular values from R's svd(); vectors and the unsorted order from a
// line-by-line transcription of the method in Python.
TEST(Svd, WideAndRankDeficientMatrices)
{
    // Two rows allow at most two nonzero singular values, so w[3] vanishes and the third column of
    // u is 0.
    Svd r = svdOf(mat({{1, 2, 3}, {4, 5, 6}}), 2, 3);
    EXPECT_NEAR(r.w[1], 9.50803200069572, 1e-13);
    EXPECT_NEAR(r.w[2], 0.772869635673484, 1e-13);
    EXPECT_NEAR(r.w[3], 0, 1e-14);
    expectRows(r.u, 2, 3, {{-0.38631770311861113, -0.9223657800770577, 0}, {-0.922365780077058, 0.3863177031186115, 0}},
               1e-13);
    // The third column of v spans the null space: it is (1, -2, 1) / sqrt(6), and 1 - 2*2 + 3 = 0
    // for the first row.
    expectRows(r.v, 3, 3,
               {{-0.42866713354862657, 0.8059639085892975, 0.40824829046386385},
                {-0.5663069188480353, 0.11238241409659452, -0.8164965809277261},
                {-0.7039467041474444, -0.581199080396111, 0.4082482904638623}},
               1e-13);

    // Both columns equal (1, 2, 2), of length 3, so the rank is 1 and the one nonzero value is 3 *
    // sqrt(2).
    r = svdOf(mat({{1, 1}, {2, 2}, {2, 2}}), 3, 2);
    EXPECT_NEAR(r.w[1], 3 * std::sqrt(2.0), 1e-14);
    EXPECT_EQ(r.w[2], 0);
    expectRows(r.v, 2, 2, {{-0.7071067811865477, -0.7071067811865475}, {-0.7071067811865475, 0.7071067811865477}}, 1e-14);
}

TEST(Svd, SevenByFiveAndFiftyByThirtySeven)
{
    const TarrayDD m = mat({{2, -1, 0, 3, 1},
                            {1, 4, 2, -2, 0},
                            {0, 3, 5, 1, -1},
                            {2, 2, -1, 0, 4},
                            {1, 0, 1, 1, 1},
                            {-3, 1, 2, 0, 2},
                            {0.5, 1.5, -2, 1, 0}});
    Svd r = svdOf(m, 7, 5);
    // R: 7.54748562354407 5.7134429163616 4.51779745544391 3.97803969991935 2.15794742784043
    const double w[] = {7.54748562354407, 2.15794742784043, 5.7134429163616, 3.97803969991935, 4.51779745544391};
    // The first row of U and the last row of V, in the same column order as w, fix the signs as
    // well as the sizes.
    const double u1[] = {-0.1484142819291776, 0.04066254373431355, -0.3219077413879567, -0.021018480528065625,
                         0.7120317664853276};
    const double v5[] = {0.006979872599446611, -0.23254758851956395, -0.6794913320981695, 0.6939610291876626,
                         -0.05081850080911172};
    for (int j = 1; j <= 5; ++j) {
        EXPECT_NEAR(r.w[j], w[j - 1], 1e-13);
        EXPECT_NEAR(r.u[1][j], u1[j - 1], 1e-13);
        EXPECT_NEAR(r.v[5][j], v5[j - 1], 1e-13);
    }
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 5; ++j) {
            double s = 0;
            for (int k = 1; k <= 5; ++k)
                s += r.u[i][k] * r.w[k] * r.v[j][k];
            EXPECT_NEAR(s, m[i][j], 1e-13);
        }

    // Only the first four columns are compared, in the method's own order.
    r = svdOf(numtest::patternMatrix(50, 37), 50, 37);
    const double w50[] = {3.424706992449207, 3.0458441656515194, 3.025933384947289, 2.9996060167801697};
    const double u50[] = {0.06021102421570468, -0.1503269204887886, -0.24873731768245388, 0.1212708660821834};
    const double v50[] = {-0.38200390473898915, 0.16744439463553012, 0.29038678012647523, 0.20974581907674777};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(r.w[j], w50[j - 1], 1e-12);
        EXPECT_NEAR(r.u[1][j], u50[j - 1], 1e-12);
        EXPECT_NEAR(r.v[37][j], v50[j - 1], 1e-12);
    }
}

TEST(Svd, FailureOnUndefinedEntriesKeepsTheFlag)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Svd r = svdOf(mat({{1, nan}, {2, 3}}), 2, 2);
    EXPECT_EQ(r.err, 1);
    EXPECT_EQ(messages(), QStringList{"SVD did not converge"});

    // The list keeps earlier messages, so without this the check for silence below would see the
    // first failure.
    testsupport::modal().clear();
    // silent suppresses only the message; err is still set.
    r = svdOf(mat({{1, nan}, {2, 3}}), 2, 2, false, true);
    EXPECT_EQ(r.err, 1);
    EXPECT_TRUE(messages().isEmpty());

    // A good decomposition leaves an earlier failure standing.
    TarrayDD a = mat({{1, 2}, {3, 4}}), v(3, 3);
    TarrayD w(3);
    // err is passed in and out: svd sets it on failure but does not reset it, so a caller must
    // zero it before the first call.
    int err = 1;
    svd(a, 2, 2, w, v, err, false, false);
    EXPECT_EQ(err, 1);
}

TEST(Svd, PumpsMessagesWhenAsked)
{
    int pumps = 0;
    // The handler holds a reference to the local counter and must be removed before this test
    // returns, or a later pump would write to a dead variable.
    platform::setPendingMessageHandler([&] { ++pumps; });
    svdOf(mat({{1, 2}, {3, 4}, {5, 6}}), 3, 2, false);
    EXPECT_EQ(pumps, 0);
    svdOf(mat({{1, 2}, {3, 4}, {5, 6}}), 3, 2, true);
    platform::setPendingMessageHandler({});
    EXPECT_GE(pumps, 8); // every step of the four phases
}

// The quadratic fit of R's lm(y ~ x + I(x^2)).
TEST(Svd, LeastSquaresBySvdsolve)
{
    const double xs[] = {0, 1, 2, 3, 4, 5, 6};
    const TarrayD y = vec({1.1, 2.9, 9.2, 19.1, 32.8, 51.2, 72.9});
    TarrayEE a(8, 4);
    for (int i = 1; i <= 7; ++i) {
        // One row per observation: constant, x and x squared, so x[1] to x[3] are the coefficients
        // in that order.
        a[i][1] = 1;
        a[i][2] = xs[i - 1];
        a[i][3] = xs[i - 1] * xs[i - 1];
    }
    TarrayE w(4), x(4);
    TarrayEE v(4, 4);
    int err = 0;
    svdext(a, 7, 3, w, v, err, false);
    // Stops here on failure, because the solve below uses the factors. By then a holds U, not the
    // design matrix.
    ASSERT_EQ(err, 0);
    svdsolveext(a, w, v, 7, 3, 7, 3, y, x);
    EXPECT_NEAR(x[1], 1.0476190476190457, 1e-12);
    EXPECT_NEAR(x[2], 0.0142857142857146, 1e-12);
    EXPECT_NEAR(x[3], 1.9952380952380953, 1e-12);
}

// A zero singular value drops out: the minimum-norm solution.
TEST(Svd, SvdsolveSkipsZeroSingularValues)
{
    TarrayDD u = mat({{1, 0}, {0, 1}}), v = mat({{1, 0}, {0, 1}});
    // The first component is 4 / 2 = 2. The second would be 7 / 0 and is set to 0 instead.
    const TarrayD w = vec({2, 0}), b = vec({4, 7});
    TarrayD x(3);
    svdsolve(u, w, v, 2, 2, 2, 2, b, x);
    EXPECT_EQ(x, vec({2, 0}));
}

// R: MASS::ginv and qr()$rank of the same matrix.
TEST(Svd, PseudoinverseOfASingularMatrix)
{
    // Row 2 is twice row 1, hence rank 2. ainv goes in empty and is sized by the call.
    TarrayDD a = mat({{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}), ainv;
    int rank = 0;
    ASSERT_TRUE(pseudoinverse(a, 3, ainv, rank));
    EXPECT_EQ(rank, 2);
    expectRows(ainv, 3, 3,
               {{-0.0333333333333339, -0.0666666666666666, 0.833333333333334},
                {0.0666666666666671, 0.1333333333333332, -0.666666666666667},
                {0.0333333333333332, 0.0666666666666667, 0.166666666666667}},
               1e-13);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // ainv still holds the previous inverse here, so finding it empty afterwards shows that a
    // failure discards the old contents. The failure is reported by the return value alone, with
    // no message.
    a = mat({{nan, 1}, {1, 1}});
    EXPECT_FALSE(pseudoinverse(a, 2, ainv, rank));
    EXPECT_TRUE(ainv.empty());
    EXPECT_TRUE(messages().isEmpty());
}

// A matrix large enough for the steps to spread over the cores, whose
// pieces' sums are added afterwards: A = U W V' with orthonormal U and V.
TEST(Svd, TallMatrixOnSeveralCores)
{
    const int m = 1600, n = 420;
    TarrayDD a = numtest::patternMatrix(m, n);
    for (int i = 1; i <= m; ++i)
        a[i][1 + i % n] += 1; // full rank
    const Svd r = svdOf(a, m, n);
    ASSERT_EQ(r.err, 0);
    // The strides sample 44 rows by 39 columns, since each entry costs a sum over all 420 singular
    // values.
    for (int i = 1; i <= m; i += 37)
        for (int j = 1; j <= n; j += 11) {
            double s = 0;
            for (int k = 1; k <= n; ++k)
                s += r.u[i][k] * r.w[k] * r.v[j][k];
            EXPECT_NEAR(s, a[i][j], 1e-11) << i << " " << j;
        }
    // Each inner loop starts at q = p, so unit length is checked first and then orthogonality to
    // later columns.
    for (int p = 1; p <= n; p += 41)
        for (int q = p; q <= n; q += 53) {
            double uu = 0, vv = 0;
            for (int k = 1; k <= m; ++k)
                uu += r.u[k][p] * r.u[k][q];
            for (int k = 1; k <= n; ++k)
                vv += r.v[k][p] * r.v[k][q];
            EXPECT_NEAR(uu, p == q ? 1 : 0, 1e-12) << p << " " << q;
            EXPECT_NEAR(vv, p == q ? 1 : 0, 1e-12) << p << " " << q;
        }
}

TEST(Svd, ShellsortkeyOrdersAndFixesSigns)
{
    // Sorting is descending and moves the columns of u and v along with w. The equal values 5 and
    // 5 keep their order, giving columns 2, 3, 4, 1.
    TarrayD w = vec({1, 5, 5, 2});
    TarrayDD u = mat({{1, 2, 3, 4}, {1, 2, 3, 4}});
    TarrayDD v = mat({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
    shellsortkey(u, v, w, 2, 4);
    EXPECT_EQ(w, vec({5, 5, 2, 1}));
    EXPECT_EQ(u, mat({{2, 3, 4, 1}, {2, 3, 4, 1}}));

    // With m + n = 5, a column pair with more than 2 negative entries is
    // negated; the second pair has exactly 2 and stays.
    w = vec({3, 1});
    // w is already in order, so only the sign step acts. The first pair has two negatives in u and
    // two in v, 4 > 2, and flips. Both columns flip together, which leaves the product U W V'
    // unchanged.
    u = mat({{-1, 1}, {-1, -1}, {1, 1}});
    v = mat({{-1, 1}, {-1, -1}});
    shellsortkey(u, v, w, 3, 2);
    EXPECT_EQ(u, mat({{1, 1}, {1, -1}, {-1, 1}}));
    EXPECT_EQ(v, mat({{1, 1}, {1, -1}}));
}

} // namespace svd_test
