// Principal components of outline coefficients against R's prcomp on the
// coefficient matrix of the independent numpy transcription, and what the
// outline analysis adds to the shape engine: the coefficient variables, the
// component count, the failure of an outline, the group means.
#include "../landmarks/landmarktest.h"
#include "outlines/efapca.h"
#include "platform/numberformat.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace efapca_test {

using landmarktest::Rows;

// Six ten-point outlines, r = 1 + w cos(3t + phase) on ellipses (numpy,
// rounded to two decimals).
const Rows outlines = {
    {3.9, 0.0, 2.2, 1.07, 0.7, 1.44, -1.15, 2.36, -2.65, 1.28, -2.1, 0.0, -2.65, -1.28, -1.15, -2.36, 0.7, -1.44, 2.2, -1.07},
    {3.51, 0.0, 2.46, 1.01, 0.92, 1.6, -1.08, 1.87, -2.62, 1.07, -2.89, 0.0, -2.72, -1.11, -1.06, -1.83, 0.9, -1.56, 2.56, -1.05},
    {4.05, 0.0, 2.05, 1.12, 0.53, 1.22, -1.16, 2.67, -2.68, 1.46, -1.55, 0.0, -2.48, -1.35, -1.2, -2.77, 0.57, -1.33, 1.86, -1.01},
    {3.69, 0.0, 2.22, 1.25, 0.84, 2.01, -1.14, 2.71, -2.52, 1.41, -2.51, 0.0, -2.8, -1.57, -1.07, -2.56, 0.78, -1.85, 2.5, -1.41},
    {3.91, 0.0, 2.02, 0.86, 0.66, 1.19, -1.17, 2.11, -2.52, 1.07, -1.89, 0.0, -2.68, -1.14, -1.13, -2.04, 0.63, -1.13, 2.17, -0.92},
    {3.46, 0.0, 2.65, 1.17, 0.97, 1.82, -1.05, 1.97, -2.74, 1.2, -3.14, 0.0, -2.68, -1.18, -1.07, -1.99, 0.99, -1.84, 2.6, -1.15}};

// Groups 1 1 2 2 3 3, or as given.
Tmyarray grouped(const Rows &rows, const std::vector<int> &groups)
{
    Tmyarray a = landmarktest::selection(rows);
    a.group1nums.assign(a.numrows + 1, 0);
    for (int i = 1; i <= a.numrows; ++i)
        a.group1nums[i] = groups[i - 1];
    a.numgroups1 = *std::max_element(groups.begin(), groups.end());
    for (int g = 1; g <= a.numgroups1; ++g)
        a.group1names << QString::number(g);
    return a;
}

Tmyarray ungrouped(const Rows &rows) { return grouped(rows, std::vector<int>(rows.size(), 1)); }

void expectrelative(double got, double want, const char *what)
{
    EXPECT_NEAR(got, want, 2e-6 * std::fabs(want)) << what;
}

// R: prcomp(X) of the 6 x 16 coefficients (modes 4): sdev^2, x and rotation
// after the column-sum sign rule, colMeans.
TEST(Efapca, MatchesPrcompOfTheCoefficients)
{
    const Efapcaresult r = efapcacompute(ungrouped(outlines), 4, false, Pcaoptions{});
    ASSERT_TRUE(r.complete) << r.messages.join("; ").toStdString();
    const Landpcaresult &p = r.pca;
    EXPECT_EQ(p.N, 16);
    EXPECT_EQ(p.numcomp, 5);
    const double ev[] = {1.046409e-02, 5.530251e-03, 7.153999e-04, 2.876782e-05, 1.673521e-05};
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(p.d[k], ev[k - 1], 1e-5 * ev[k - 1]) << k;
    expectrelative(p.percent(1), 62.45263904, "percent 1");
    // As the summary writes them, 6 and 5 digits.
    EXPECT_EQ(numfmt::gen(p.d[1], 6, 2), "0.0104641");
    EXPECT_EQ(numfmt::gen(p.d[2], 6, 2), "0.00553025");
    EXPECT_EQ(numfmt::gen(p.percent(2), 5, 2), "33.006");
    expectrelative(p.scores(1, false)[1], 0.03432414, "score 1 1");
    expectrelative(p.scores(2, false)[2], -0.02642826, "score 2 2");
    expectrelative(p.V[4][1], 0.2614515, "siny 1 on PC 1");
    expectrelative(p.V[4][2], 0.9552040585, "siny 1 on PC 2");
    expectrelative(p.V[5][1], 0.6504465, "cosx 2 on PC 1");
    expectrelative(p.meanshape[4], 0.6827129, "mean siny 1");
    EXPECT_EQ(r.coefficients->colnames.value(3), "siny 1");
    EXPECT_EQ(r.coefficients->colnames.value(15), "siny 4");
    EXPECT_EQ(r.coefficients->rownames, landmarktest::selection(outlines).rownames);

    // Invariant to rotation and start: the first three coefficients are
    // constant and load on no component.
    const Efapcaresult rot = efapcacompute(ungrouped(outlines), 4, true, Pcaoptions{});
    ASSERT_TRUE(rot.complete);
    EXPECT_NEAR(rot.pca.d[1], 1.044216e-02, 1e-5 * 1.044216e-02);
    EXPECT_NEAR(rot.pca.d[3], 8.004745e-04, 1e-5 * 8.004745e-04);
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 4; ++k)
            EXPECT_NEAR(rot.pca.V[j][k], 0, 1e-9) << j << " " << k;
}

TEST(Efapca, VariablesAndComponents)
{
    for (const auto &[modes, variables] : {std::pair(4, 16), std::pair(40, 160)}) {
        const Efapcaresult r = efapcacompute(ungrouped(outlines), modes, false, Pcaoptions{});
        ASSERT_TRUE(r.complete);
        EXPECT_EQ(r.pca.N, variables);
        EXPECT_EQ(r.pca.numcomp, 5) << "M - 1 components for fewer outlines than variables";
        EXPECT_EQ(r.coefficients->colnames.back(), QStringLiteral("siny %1").arg(modes));
    }
    const Efapcaresult two = efapcacompute(ungrouped({outlines[0], outlines[1]}), 4, false, Pcaoptions{});
    ASSERT_TRUE(two.complete);
    EXPECT_EQ(two.pca.numcomp, 1);
}

TEST(Efapca, RepeatedPointIsAnErrorInEfa)
{
    testsupport::modal().clear();
    Rows rows = outlines;
    rows[3][2] = rows[3][0];
    rows[3][3] = rows[3][1];
    const Efapcaresult r = efapcacompute(ungrouped(rows), 4, false, Pcaoptions{});
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.messages, QStringList{"Error in EFA"});
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Consecutive points identical - can not compute"});
}

// Between groups each group is its mean: a group's rows given twice change
// neither eigenvalues nor coefficients.
TEST(Efapca, BetweenGroupTakesEachGroupsMean)
{
    Pcaoptions o;
    o.groups = Pcagroups::Between;
    const Efapcaresult once = efapcacompute(grouped(outlines, {1, 1, 2, 2, 3, 3}), 4, false, o);
    Rows twice = outlines;
    twice.push_back(outlines[0]);
    twice.push_back(outlines[1]);
    const Efapcaresult doubled = efapcacompute(grouped(twice, {1, 1, 2, 2, 3, 3, 1, 1}), 4, false, o);
    ASSERT_TRUE(once.complete && doubled.complete);
    ASSERT_EQ(once.pca.numcomp, 2);
    ASSERT_EQ(doubled.pca.numcomp, 2);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(doubled.pca.d[k], once.pca.d[k], 1e-12) << k;
        for (int j = 1; j <= 16; ++j)
            EXPECT_NEAR(doubled.pca.V[j][k], once.pca.V[j][k], 1e-9) << j << " " << k;
    }
}

} // namespace efapca_test
