// The common allometric component of outline coefficients against the R
// formula on the coefficient matrix of the independent numpy transcription
// with the logarithms of the sizes: a = X's / |X's| of the centred
// coefficients X, the residual components prcomp(X - X a a').
#include "../landmarks/landmarktest.h"
#include "outlines/efacac.h"

#include <gtest/gtest.h>

#include <cmath>

namespace efacac_test {

using landmarktest::Rows;

// The six outlines of the PCA tests scaled by 1, 1.3, 0.8, 1.6, 1.1 and 0.7.
const Rows scaled = {
    {3.9, 0.0, 2.2, 1.07, 0.7, 1.44, -1.15, 2.36, -2.65, 1.28, -2.1, 0.0, -2.65, -1.28, -1.15, -2.36, 0.7, -1.44, 2.2, -1.07},
    {4.57, 0.0, 3.2, 1.31, 1.2, 2.08, -1.4, 2.43, -3.4, 1.39, -3.75, 0.0, -3.53, -1.44, -1.37, -2.38, 1.17, -2.02, 3.33, -1.36},
    {3.24, 0.0, 1.64, 0.89, 0.42, 0.98, -0.92, 2.13, -2.14, 1.17, -1.24, 0.0, -1.99, -1.08, -0.96, -2.22, 0.46, -1.06, 1.48, -0.81},
    {5.91, 0.0, 3.55, 2.0, 1.35, 3.21, -1.82, 4.34, -4.02, 2.26, -4.01, 0.0, -4.48, -2.52, -1.72, -4.09, 1.24, -2.96, 4.0, -2.25},
    {4.3, 0.0, 2.22, 0.94, 0.73, 1.31, -1.28, 2.32, -2.77, 1.18, -2.08, 0.0, -2.94, -1.25, -1.24, -2.24, 0.69, -1.24, 2.39, -1.02},
    {2.42, 0.0, 1.86, 0.82, 0.68, 1.27, -0.74, 1.38, -1.91, 0.84, -2.2, 0.0, -1.88, -0.83, -0.75, -1.39, 0.69, -1.29, 1.82, -0.8}};

Tmyarray onegroup(const Rows &rows)
{
    Tmyarray a = landmarktest::selection(rows);
    a.group1nums.assign(a.numrows + 1, 1);
    a.numgroups1 = 1;
    return a;
}

TEST(Efacac, MatchesTheRFormula)
{
    const Efacacresult r = efacaccompute(onegroup(scaled), 4, false);
    ASSERT_TRUE(r.complete) << r.messages.join("; ").toStdString();
    const Landcacresult &c = r.cac;
    EXPECT_EQ(c.N, 16);
    EXPECT_EQ(c.numcomp, 5) << "the CAC and M - 2 residual components";
    EXPECT_NEAR(c.sizevec[1], std::log(2.9075510052228823), 1e-6);
    const double ev[] = {9.187667e-03, 2.821280e-03, 3.100693e-05, 2.089666e-05};
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(c.d[k], ev[k - 1], 1e-5 * ev[k - 1]) << k;
    EXPECT_NEAR(c.percent(1), 76.1776071, 1e-4);
    const double a[] = {-0.000259419, -0.105220161, 0.128538400, 0.465662892, -0.452171869};
    for (int j = 1; j <= 5; ++j)
        EXPECT_NEAR(c.a[j], a[j - 1], 2e-6 * std::max(0.01, std::fabs(a[j - 1]))) << j;
    const TarrayD cac = c.scores(0, false);
    EXPECT_NEAR(cac[1], -0.02652557, 1e-7);
    EXPECT_NEAR(cac[3], -0.08620879, 1e-7);
    EXPECT_NEAR(c.v[4][1], 0.6466168127, 1e-5);
    EXPECT_EQ(r.coefficients->colnames.value(4), "cosx 2");
}

// Two outlines leave no residual component; equal sizes no CAC; a repeated
// point no coefficients.
TEST(Efacac, Failures)
{
    const Efacacresult two = efacaccompute(onegroup({scaled[0], scaled[1]}), 4, false);
    EXPECT_FALSE(two.complete);
    EXPECT_EQ(two.cac.numcomp, 1);
    EXPECT_EQ(two.messages, QStringList{"Total variance is zero"});

    const Efacacresult equal = efacaccompute(onegroup({scaled[0], scaled[0], scaled[0]}), 4, false);
    EXPECT_FALSE(equal.complete);
    ASSERT_EQ(equal.messages.size(), 1);
    EXPECT_TRUE(equal.messages[0].contains("can not compute the CAC")) << equal.messages[0].toStdString();

    Rows repeated = scaled;
    repeated[2][2] = repeated[2][0];
    repeated[2][3] = repeated[2][1];
    EXPECT_EQ(efacaccompute(onegroup(repeated), 4, false).messages, QStringList{"Error in EFA"});
}

} // namespace efacac_test
