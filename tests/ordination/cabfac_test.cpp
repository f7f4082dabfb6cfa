// CABFAC factor analysis, its cross-validation and its transfer-function
// file, computed without a window.
#include "ordination/cabfac.h"

#include "numlib/random.h"
#include "platform/numberformat.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace cabfac_test {

namespace {

// Ten samples: the environmental variable, then five abundances.
const double cabrows[10][6] = {{12.1, 5, 2, 8, 1, 3}, {14.3, 3, 4, 6, 2, 5}, {9.8, 8, 1, 9, 0, 2},
                               {16.2, 1, 6, 3, 4, 7}, {11.0, 6, 2, 7, 1, 4}, {13.7, 2, 5, 5, 3, 6},
                               {15.5, 1, 7, 2, 5, 6}, {10.4, 7, 1, 8, 1, 3}, {12.9, 4, 3, 6, 2, 5},
                               {17.0, 0, 8, 1, 6, 8}};

TarrayDD cabdata()
{
    TarrayDD d(11, 7, 0.0);
    for (int s = 1; s <= 10; ++s)
        for (int j = 1; j <= 6; ++j)
            d[s][j] = cabrows[s - 1][j - 1];
    return d;
}

TarrayD cabenv()
{
    TarrayD env(11, 0);
    for (int s = 1; s <= 10; ++s)
        env[s] = cabrows[s - 1][0];
    return env;
}

Cabfacaxes cabaxes() { return cabfacaxes(cabfacscaled(cabdata(), 10, 5, 2), 10, 5); }

} // namespace

// numpy: np.linalg.eigh(A.T @ A) of the row-scaled abundances.
TEST(Cabfac, EigenvaluesOfTheScaledCrossProducts)
{
    const Cabfacaxes x = cabaxes();
    const double expected[5] = {8.028102325984584, 1.906384391335244, 0.04272305345909776, 0.019007546892022283,
                                0.0037826823290502505};
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(x.lambda[k], expected[k - 1], 1e-12) << k;
    EXPECT_NEAR(x.eigtotal, 10, 1e-12); // every row of unit length
    EXPECT_EQ(x.eigensretain, 5);
    for (int j = 1; j <= 5; ++j)
        EXPECT_NEAR(x.abund[1][j], cabrows[0][j] / std::sqrt(103.0), 1e-15);
}

// R: F = P %*% varimax(P, normalize = TRUE)$rotmat with P the scaled rows on
// the first two axes; lm(env ~ I(F1^2) + I(F2^2) + I(F1 * F2) + F1 + F2).
// The fitted values do not depend on the rotation. Columns of F are compared
// up to their sign, which flips the coefficients of odd terms.
TEST(Cabfac, TransferFunctionAgreesWithLm)
{
    const Cabfacmodel m = cabfacmodel(cabaxes(), 2, cabenv(), false);
    ASSERT_TRUE(m.hasfunction);
    ASSERT_EQ(m.b.size(), 7u);
    const double F1[2] = {-0.942766816790, 0.320856178034};
    const double sign1 = m.F[1][1] * F1[0] > 0 ? 1 : -1, sign2 = m.F[1][2] * F1[1] > 0 ? 1 : -1;
    // The rotations stop at slightly different points.
    EXPECT_NEAR(sign1 * m.F[1][1], F1[0], 1e-6);
    EXPECT_NEAR(sign2 * m.F[1][2], F1[1], 1e-6);
    const double b[6] = {-6.958246262999761, 33.006488291584830, 25.085864057319309,
                         -7.873297026213448, 16.922912034755981, -0.185152749508441};
    const double signs[6] = {1, 1, 1, sign1 * sign2, sign1, sign2};
    for (int a = 1; a <= 6; ++a)
        EXPECT_NEAR(signs[a - 1] * m.b[a], b[a - 1], 5e-5) << a;
    const double fitted[10] = {11.32862973589586, 13.50006048352486, 9.74997047159708, 15.59469167283825,
                               11.69435234936771, 14.41720109022198, 15.85493561478099, 10.61321174811259,
                               13.18426555108296, 16.96268128257771};
    for (int s = 1; s <= 10; ++s)
        EXPECT_NEAR(m.fitted[s], fitted[s - 1], 1e-9) << s;
    const Cabfacfit fit = cabfacfitmeasures(cabenv(), m.fitted, 10);
    EXPECT_NEAR(fit.r2, 0.948715032466533, 1e-12);
    EXPECT_NEAR(fit.rmse, 0.534224405869848, 1e-12);
    // Each row scaled by any positive factor keeps its estimate.
    const TarrayDD d = cabdata();
    double doubled[6];
    for (int j = 1; j <= 5; ++j)
        doubled[j] = 2 * d[4][j + 1];
    EXPECT_NEAR(cabfacpredict(cabaxes(), m, doubled), fitted[3], 1e-9);
}

// An environmental variable far from zero moves the intercept only: the
// residuals of env + 1.23e11 and env - 4.2e7 as the doubles hold them
// (numpy: lstsq of those doubles less the offset, exactly, on the quadratic
// terms of the first two axes of eigh) within a few units of their last
// place.
TEST(Cabfac, TransferResidualsFarFromZero)
{
    struct Case {
        double offset, residuals[10];
    };
    const Case cases[] = {
        {1.23e11,
         {-0.7713753561544436, -0.7999420850385608, -0.05003140487897184, -0.6053105472848479, 0.6943514220320797,
          0.7172019841285096, 0.35493792041228645, 0.21321801275248475, 0.2842693710209332, -0.037319316989506746}},
        {-4.2e7,
         {-0.7713702660207069, -0.799939515104402, -0.0500295283687322, -0.6053083263788928, 0.6943523495419104,
          0.7172010877958748, 0.35493561554823216, 0.2132117490379528, 0.28426555194748815, -0.037318717998687134}}};
    for (const Case &c : cases) {
        TarrayD env = cabenv();
        for (int s = 1; s <= 10; ++s)
            env[s] += c.offset;
        const Cabfacmodel m = cabfacmodel(cabaxes(), 2, env, false);
        ASSERT_TRUE(m.hasfunction);
        for (int s = 1; s <= 10; ++s)
            EXPECT_NEAR(m.fitted[s] - env[s], c.residuals[s - 1], 4 * DBL_EPSILON * std::fabs(c.offset))
                << c.offset << " row " << s;
    }
}

// R: for each row, the first two axes and lm of the other nine rows, and
// predict() of the left-out row's coordinates.
TEST(Cabfac, LeaveOneOutAgreesWithR)
{
    setrandomseed(-2);
    const Cabfacfolds folds = cabfacfolds(1, 10);
    const Cabfacvalidation v = cabfaccrossvalidate(cabdata(), 10, 5, 2, folds);
    const double loo[10] = {10.68192523190222, 12.81189223860449, 9.32331810737238, 12.64157505901141,
                            11.97048927057766, 14.95407552460012, 18.21269648342878, 10.50537965251623,
                            13.42507192034780, 16.36810329501474};
    for (int s = 1; s <= 10; ++s)
        EXPECT_NEAR(v.predicted[s], loo[s - 1], 1e-8) << s;
    const Cabfacfit fit = cabfacfitmeasures(cabenv(), v.predicted, 10);
    EXPECT_NEAR(fit.r2, 0.616524667380434, 1e-10);
    EXPECT_NEAR(fit.rmse, 1.66356215213732, 1e-10);
}

// The partition takes M - 2 draws whatever the folds; 10 folds of 5 rows
// leave every other fold empty.
TEST(Cabfac, FoldsAndDraws)
{
    setrandomseed(-2);
    const Cabfacfolds ten = cabfacfolds(2, 5);
    EXPECT_EQ(ten.bounds, (TarrayI{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}));
    TarrayI sorted = ten.perm;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (TarrayI{0, 1, 2, 3, 4, 5}));
    const double next = randomuniform();
    setrandomseed(-2);
    for (int i = 0; i < 3; ++i)
        randomuniform();
    EXPECT_EQ(randomuniform(), next);

    setrandomseed(-2);
    EXPECT_EQ(cabfacfolds(4, 7).bounds, (TarrayI{0, 1, 4, 8}));
    EXPECT_EQ(cabfacfolds(1, 4).K, 4);
    setrandomseed(-2);
    const Cabfacfolds two = cabfacfolds(1, 2);
    const double first = randomuniform();
    setrandomseed(-2);
    EXPECT_EQ(first, randomuniform()); // no draw for two rows
    EXPECT_EQ(two.perm, (TarrayI{0, 1, 2}));
}

// Folds too small for the polynomial give their rows no prediction and show
// the library's message once; the measures are then NA.
TEST(Cabfac, FailingFoldsReportOnce)
{
    testsupport::modal().clear();
    setrandomseed(-2);
    const Cabfacvalidation v = cabfaccrossvalidate(cabdata(), 10, 5, 2, cabfacfolds(4, 10));
    EXPECT_EQ(v.failures, 2);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Error in Gauss - singular matrix"});
    for (int s = 1; s <= 10; ++s)
        EXPECT_TRUE(std::isnan(v.predicted[s])) << s;
    const Cabfacfit fit = cabfacfitmeasures(cabenv(), v.predicted, 10);
    EXPECT_TRUE(std::isnan(fit.r2));
    EXPECT_TRUE(fit.error.isEmpty());
    testsupport::modal().clear();

    // Constant observations or predictions, in whole numbers or decimals.
    for (const double value : {3.0, 0.1}) {
        TarrayD flat(11, value);
        EXPECT_EQ(cabfacfitmeasures(flat, cabenv(), 10).error, "Zero variance on X") << value;
        EXPECT_EQ(cabfacfitmeasures(cabenv(), flat, 10).error, "Zero variance on Y") << value;
    }
}

// The file of a model with N = 3, M = 5, r = 3 and k = 2: 19 lines.
TEST(Cabfac, TransferFileByteForByte)
{
    Cabfacaxes x;
    x.N = 3;
    x.M = 5;
    x.eigensretain = 3;
    x.Fpca = TarrayDD(4, 4, 0.0);
    const double fpca[3][3] = {{0.5, -0.25, 0.00001}, {0.125, 1, -2e20}, {0, 0.1, 1.5e-7}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            x.Fpca[i][j] = fpca[i - 1][j - 1];
    x.abund = TarrayDD(6, 4, 0.0);
    for (int s = 1; s <= 5; ++s)
        for (int j = 1; j <= 3; ++j)
            x.abund[s][j] = s == j ? 1 : 0;
    x.abund[5][1] = 0.6;
    x.abund[5][2] = 0.8;
    Cabfacmodel m;
    m.k = 2;
    m.b = {0, -2.5, 1.5, -0.0025, 0, 123456.789012345678, 1e-300};
    const char *expected = "3\r\n5\r\n3\r\n2\r\n"
                           "0#5\t-0#25\t1E-5\t\r\n0#125\t1\t-2E20\t\r\n0\t0#1\t1#5E-7\t\r\n"
                           "1\t0\t0\t\r\n0\t1\t0\t\r\n0\t0\t1\t\r\n0\t0\t0\t\r\n0#6\t0#8\t0\t\r\n"
                           "6\r\n"
                           "-2.50000000000000E+0000\r\n"
                           " 1.50000000000000E+0000\r\n"
                           "-2.50000000000000E-0003\r\n"
                           " 0.00000000000000E+0000\r\n"
                           " 1.23456789012346E+0005\r\n"
                           " 1.00000000000000E-0300\r\n";
    for (char sep : {'.', ','}) {
        const numfmt::SeparatorGuard guard(sep);
        const QByteArray file = cabfactransferfile(x, m);
        EXPECT_EQ(file, QByteArray(expected).replace('#', sep)) << sep;
        EXPECT_EQ(file.count("\r\n"), 19);
    }
}

} // namespace cabfac_test
