#include "../numlib/numlibtesthelpers.h"
#include "app/boxcox.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace boxcox_test {

using namespace tabletest;

namespace {

BoxcoxSample sampleOf(std::initializer_list<double> values)
{
    Tcolumns cols;
    Tcolumn c;
    c.vec = numtest::vec(values);
    c.nall = static_cast<int>(values.size());
    cols.columnlist.push_back(c);
    return boxcoxsample(cols);
}

} // namespace

// Reference values: the log likelihood -(n/2) ln(s2) + (lambda - 1) sum(ln x)
// with s2 of divisor n - 1, the transform near lambda 0 formed with expm1,
// maximised over (-4, 4) by scipy.optimize.minimize_scalar (bounded, xatol
// 1e-12).
TEST(BoxCox, MaximumLikelihoodLambda)
{
    struct Case {
        std::initializer_list<double> values;
        double lambda, loglike;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.7219640765024858, -10.94504994271395},
        {{1, 2, 4, 8, 16, 32, 64}, 0, -17.38205799100222},
        {{1, 2, 4}, 0, -0.9799027799348423},
        {{3, 1, 4, 1, 5, 9, 2, 6}, 0.21766080541734423, -7.021637842312308},
    };
    for (const Case &c : cases) {
        const BoxcoxSample s = sampleOf(c.values);
        double fmin = 0;
        EXPECT_NEAR(optimizelambda(s, fmin), c.lambda, 1e-5);
        EXPECT_NEAR(-fmin, c.loglike, 1e-8);
    }
}

TEST(BoxCox, LogLikelihoodAtGivenLambdas)
{
    const BoxcoxSample s = sampleOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    TarrayD tvec(s.N + 1);
    // scipy, as above.
    EXPECT_NEAR(-boxcoxfunc(s, 1, tvec), -11.077868580022079, 1e-12);
    EXPECT_NEAR(-boxcoxfunc(s, 0.5, tvec), -11.037512212667519, 1e-12);
    EXPECT_EQ(boxcoxfunc(s, 4, tvec), boxcoxpenalty);
    EXPECT_EQ(boxcoxfunc(s, -4, tvec), boxcoxpenalty);
    // Overflow of x^lambda counts as the penalty.
    const BoxcoxSample huge = sampleOf({1e300, 2e300, 3e300});
    EXPECT_EQ(boxcoxfunc(huge, 3.5, tvec), boxcoxpenalty);
}

TEST(BoxCox, ValuesAtOrBelowZeroAreShifted)
{
    const BoxcoxSample s = sampleOf({-1, 0, missingcode, 2});
    EXPECT_TRUE(s.shifted());
    EXPECT_EQ(s.minval, -1);
    ASSERT_EQ(s.N, 3);
    EXPECT_EQ(s.vec, (TarrayD{0, 1, 2, 4}));
    EXPECT_FALSE(sampleOf({0.5, 1}).shifted());
}

TEST(BoxCox, TransformWritesEveryValueIntoItsCell)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "?", "3"});
    putColumn(d, 2, 2, {"2", "5"}); // B starts lower
    selectCells(d, 1, 1, 2, 4);
    TcolumnsP cols;
    ASSERT_TRUE(d.getcolumns(cols));
    const BoxcoxSample s = boxcoxsample(*cols);
    EXPECT_EQ(s.N, 4);
    ASSERT_TRUE(boxcoxtransform(d, *cols, s, 1));
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"0", "?", "2"}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"", "1", "4"}));
    EXPECT_TRUE(d.dirtyflag);
    // The values back and read again: a result goes only into the cells as they were read.
    putColumn(d, 1, 1, {"1", "?", "3"});
    putColumn(d, 2, 2, {"2", "5"});
    ASSERT_TRUE(d.getcolumns(cols));
    ASSERT_TRUE(boxcoxtransform(d, *cols, s, 0));
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"0", "?", "1.09861228866811"}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"", "0.693147180559945", "1.6094379124341"}));
}

TEST(BoxCox, ShiftedTransformAndOverflow)
{
    TmainData d;
    putColumn(d, 1, 1, {"-1", "0", "2"});
    selectCells(d, 1, 1, 1, 3);
    TcolumnsP cols;
    ASSERT_TRUE(d.getcolumns(cols));
    ASSERT_TRUE(boxcoxtransform(d, *cols, boxcoxsample(*cols), 1));
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"0", "1", "3"}));

    putColumn(d, 1, 1, {"1", "1e300", "2"});
    ASSERT_TRUE(d.getcolumns(cols));
    EXPECT_FALSE(boxcoxtransform(d, *cols, boxcoxsample(*cols), 2));
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"Numerical overflow in the transformation of row 2 column A"});
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"1", "1e300", "2"}));
}

// Values whose shift overflows give no finite likelihood at any lambda: the
// search ends (it used to run on for ever) and reports the penalty.
TEST(BoxCox, SearchEndsWhenNoLambdaHasAFiniteLikelihood)
{
    const BoxcoxSample s = sampleOf({1e308, -1e308, 3});
    double fmin = 0;
    optimizelambda(s, fmin);
    EXPECT_EQ(fmin, boxcoxpenalty);
}

} // namespace boxcox_test
