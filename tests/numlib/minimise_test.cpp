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

// A tolerance of zero can never be met: the iterations run out, the flag
// says so and the best point found is the answer. A reachable tolerance
// clears a flag left set.
TEST(Minimise, BrentFlagsExhaustedIterations)
{
    const auto f = [](double x) { return (x - 0.3) * (x - 0.3) + 2; };
    double xmin = 0;
    bool exhausted = false;
    EXPECT_NEAR(brent(f, -1, 0, 1, 0, xmin, 0, &exhausted), 2, 1e-15);
    EXPECT_TRUE(exhausted);
    EXPECT_NEAR(xmin, 0.3, 1e-8);
    EXPECT_NEAR(brent(f, -1, 0, 1, 3e-8, xmin, 1e-18, &exhausted), 2, 1e-15);
    EXPECT_FALSE(exhausted);
    EXPECT_NEAR(xmin, 0.3, 1e-7);
}

} // namespace minimise_test
