// The landmark regression's computation: every coordinate on the first
// column after the missing cells take their column means, against R; the
// MANOVA refused for Procrustes-fitted shapes; the range of the value the
// deformation moves to.
#include "landmarks/landlinreg.h"
#include "landmarks/procrustes.h"
#include "landmarktest.h"

#include <gtest/gtest.h>

#include <random>

namespace landlinreg_test {

using namespace landmarktest;

namespace {

// x and three landmarks of nine specimens; x of row 4 and y1 of row 6 missing.
Rows specimens()
{
    const double na = missingcode;
    return {{19.1, 0.120, -0.482, 1.615, 0.094, 0.388, 1.393}, {12.0, 0.125, -0.242, 1.374, 0.050, 0.405, 1.303},
            {10.3, 0.148, -0.284, 1.304, 0.065, 0.345, 1.255}, {na, 0.145, -0.238, 1.298, 0.112, 0.457, 1.210},
            {16.9, 0.178, -0.254, 1.471, 0.109, 0.363, 1.303}, {17.4, 0.139, na, 1.470, 0.017, 0.403, 1.339},
            {10.3, 0.123, -0.213, 1.238, 0.071, 0.404, 1.186}, {12.1, 0.109, -0.267, 1.324, 0.124, 0.359, 1.273},
            {17.1, 0.156, -0.372, 1.559, 0.092, 0.284, 1.322}};
}

Landregresult computed(const Rows &rows)
{
    const Tmyarray a = selection(rows);
    return landlinregcompute(a.arr, a.numrows, a.numcolumns);
}

} // namespace

// Reference: R on the mean-filled table: summary(lm(y ~ x)), cor.test(x, y),
// R^2 and MSE from the traces of crossprod(resid) and of the centred fitted
// values, summary(manova(Y ~ x), test = "Wilks").
TEST(Landlinreg, AgreesWithLmCorTestAndManova)
{
    const Landregresult r = computed(specimens());
    ASSERT_TRUE(r.reg.error.isEmpty());
    EXPECT_NEAR(r.values[4][1], 14.4, 1e-13);
    EXPECT_NEAR(r.values[6][3], -0.294, 1e-15);
    const double expected[6][6] = {
        {0.00207614781634939, 0.00227945659892846, 0.10821458255568, 0.0336003208706533, 0.325505208878243,
         0.392679663103208},
        {-0.0174042553191489, 0.00683562828732756, -0.0433787234042553, 0.100760551402773, -0.693408292057529,
         0.0383206517092547},
        {0.0349641657334827, 0.00623260968479661, 0.902404902326738, 0.0918717581063626, 0.904457499528056,
         0.000807567275628642},
        {0.000569988801791714, 0.00384993040888704, 0.0733477168097549, 0.0567498837789233, 0.0558708819318111,
         0.886476435735751},
        {-0.00181075027995521, 0.00545266592017777, 0.404741470698022, 0.0803750001665195, -0.12453926537025,
         0.749547045903827},
        {0.0148689809630459, 0.00460985568350494, 1.07299778524325, 0.0679515592470519, 0.77316663114836,
         0.0145425985194422}};
    for (int j = 1; j <= 6; ++j) {
        const double *e = expected[j - 1];
        EXPECT_NEAR(r.reg.slopes[j], e[0], 1e-13) << j;
        EXPECT_NEAR(r.reg.errslopes[j], e[1], 1e-13) << j;
        EXPECT_NEAR(r.reg.intercepts[j], e[2], 1e-12) << j;
        EXPECT_NEAR(r.reg.errintercepts[j], e[3], 1e-12) << j;
        EXPECT_NEAR(r.reg.rs[j], e[4], 1e-12) << j;
        EXPECT_NEAR(r.reg.ps[j] / e[5], 1, 1e-8) << j;
    }
    EXPECT_NEAR(r.reg.R2, 0.615492742438036, 1e-12);
    EXPECT_NEAR(r.reg.MSE, 0.00233030521723932, 1e-15);
    ASSERT_FALSE(r.reg.manovaFailed);
    EXPECT_NEAR(r.reg.manova.lambda, 0.0574373165707788, 1e-10);
    EXPECT_NEAR(r.reg.manova.F, 5.47009470325632, 1e-8);
    EXPECT_EQ(r.reg.manova.df1, 6);
    EXPECT_EQ(r.reg.manova.df2, 2);
    EXPECT_NEAR(r.reg.manova.p, 0.16260430201906, 1e-9);

    // The reference shape at the middle of x's range, 14.7.
    EXPECT_EQ(r.minsco, 10.3);
    EXPECT_EQ(r.maxsco, 19.1);
    EXPECT_NEAR(r.score, 14.7, 1e-14);
    EXPECT_NEAR(r.meanshape[1], 0.138733955456016, 1e-13);
    EXPECT_NEAR(r.meanshape[2], -0.299221276595744, 1e-13);
}

// The centring, scaling and turning of a Procrustes fit leave the residual
// matrix singular up to rounding: no MANOVA, without a message. The same
// coordinates before the fit are tested.
TEST(Landlinreg, ProcrustesFittedShapesFailTheManova)
{
    std::mt19937 gen(63);
    std::uniform_real_distribution<double> unit(0, 1);
    Rows shapes(14, std::vector<double>(10));
    for (auto &row : shapes)
        for (double &v : row)
            v = unit(gen);
    const ProcrustesFit fit = procrustesfit(selection(shapes), {2, true, false});
    ASSERT_TRUE(fit.refusal.isEmpty());
    Rows raw, fitted;
    for (int i = 1; i <= 14; ++i) {
        std::vector<double> r{double(i)}, f{double(i)};
        for (int j = 1; j <= 10; ++j) {
            r.push_back(shapes[i - 1][j - 1]);
            f.push_back(fit.coords[i][j]);
        }
        raw.push_back(r);
        fitted.push_back(f);
    }
    const Landregresult before = computed(raw), after = computed(fitted);
    EXPECT_FALSE(before.reg.manovaFailed);
    EXPECT_TRUE(after.reg.manovaFailed);
    EXPECT_TRUE(std::isnan(after.reg.manova.lambda));
    EXPECT_TRUE(after.reg.manovaMessage.isEmpty());
    EXPECT_TRUE(std::isfinite(after.reg.R2));
}

TEST(Landlinreg, SmallAndFlatSelections)
{
    // Three rows and one landmark: both lines, no MANOVA.
    const Landregresult three = computed({{1, 2, 5}, {2, 3, 4}, {4, 3, 7}});
    EXPECT_TRUE(three.reg.error.isEmpty());
    EXPECT_EQ(three.reg.manovaMessage, "Need two more cases than variables for MANOVA");
    EXPECT_TRUE(three.reg.manovaFailed);
    EXPECT_NEAR(three.reg.slopes[1], 2.0 / 7, 1e-14); // R: lm(c(2, 3, 3) ~ c(1, 2, 4))

    const Landregresult flat = computed({{3, 2, 5}, {3, 3, 4}, {3, 3, 7}});
    EXPECT_EQ(flat.reg.error, "Zero variance on X");
    EXPECT_TRUE(flat.meanshape.empty());
}

// The spin runs over the middle of x's range plus or minus twice the range,
// in steps by four times the range.
TEST(Landlinreg, ScoreRange)
{
    const Landscorerange r = landscorerange(10, 20);
    EXPECT_EQ(r.minimum, -5);
    EXPECT_EQ(r.maximum, 35);
    EXPECT_EQ(r.value, 15);
    EXPECT_EQ(r.increment, 0.5f);
    for (const auto &[w, step] : {std::pair(20000.0, 500.0f), std::pair(10000.0, 100.0f), std::pair(60.0, 1.0f),
                                  std::pair(50.0, 0.5f), std::pair(2.0, 0.1f), std::pair(0.2, 0.01f),
                                  std::pair(0.05, 0.001f)})
        EXPECT_EQ(landscoreincrement(w), step) << w;
}

} // namespace landlinreg_test
