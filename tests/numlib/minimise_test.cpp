// Bracketing and Brent's minimisation of one-dimensional functions.
#include "numlib/minimise.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace minimise_test {

TEST(Minimise, BracketAndMinimiseAParabola)
{
    int calls = 0;
    const auto f = [&](double x) {
        ++calls;
        return (x - 2) * (x - 2) + 1;
    };
    double ax = 0, bx = 0.5, cx = 0, fa = 0, fb = 0, fc = 0;
    mnbrak(f, ax, bx, cx, fa, fb, fc);
    EXPECT_LT(std::min(ax, cx), 2);
    EXPECT_GT(std::max(ax, cx), 2);
    EXPECT_LE(fb, std::min(fa, fc));
    double xmin = 0;
    EXPECT_NEAR(brent(f, ax, bx, cx, 1e-8, xmin), 1, 1e-14);
    EXPECT_NEAR(xmin, 2, 1e-6);
    EXPECT_LT(calls, 30);
}

} // namespace minimise_test
