#include "numlib/principalaxes.h"
#include "numlibtesthelpers.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace principalaxes_test {

using numtest::vec;

namespace {

void expectPoints(const TarrayD &x, const TarrayD &y, std::initializer_list<std::pair<double, double>> expected)
{
    int i = 1;
    for (const auto &[ex, ey] : expected) {
        EXPECT_NEAR(x[i], ex, 1e-6) << "point " << i;
        EXPECT_NEAR(y[i], ey, 1e-6) << "point " << i;
        ++i;
    }
}

} // namespace

// Worked by hand: the eigenvector signs follow the Jacobi rotation of the
// 2 x 2 covariance matrix.
TEST(PrincipalAxes, TwoDimensionalCases)
{
    TarrayD x = vec({-2, 2, 0, 0}), y = vec({0, 0, -1, 1});
    principalaxes2d(x, y, 4);
    expectPoints(x, y, {{-2, 0}, {2, 0}, {0, -1}, {0, 1}});

    x = vec({-2, 2, -1, 1});
    y = vec({-2, 2, 1, -1});
    principalaxes2d(x, y, 4);
    expectPoints(x, y, {{-2.828427, 0}, {2.828427, 0}, {0, 1.414214}, {0, -1.414214}});

    x = vec({-2, 2, -1, 1});
    y = vec({2, -2, -1, 1});
    principalaxes2d(x, y, 4);
    expectPoints(x, y, {{-2.828427, 0}, {2.828427, 0}, {0, -1.414214}, {0, 1.414214}});

    // Collinear points at 45 degrees: every covariance entry equal.
    x = vec({0, 1, 2});
    y = vec({0, 1, 2});
    principalaxes2d(x, y, 3);
    expectPoints(x, y, {{0, 0}, {1.414214, 0}, {2.828427, 0}});
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());

    // No major axis (a zero or a round covariance matrix): nothing turns.
    x = vec({1, 1, 1});
    y = vec({2, 2, 2});
    principalaxes2d(x, y, 3);
    expectPoints(x, y, {{1, 2}, {1, 2}, {1, 2}});
    x = vec({-1, 1, 1, -1});
    y = vec({-1, -1, 1, 1});
    principalaxes2d(x, y, 4);
    expectPoints(x, y, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
}

// Variances 0.4, 1.6 and 3.6 along x, y and z: the axes come out as z, y, x.
TEST(PrincipalAxes, ThreeDimensionalOrderOfVariance)
{
    TarrayD x = vec({1, -1, 0, 0, 0, 0}), y = vec({0, 0, 2, -2, 0, 0}), z = vec({0, 0, 0, 0, 3, -3});
    principalaxes3d(x, y, z, 6);
    EXPECT_EQ(x, vec({0, 0, 0, 0, 3, -3}));
    EXPECT_EQ(y, vec({0, 0, 2, -2, 0, 0}));
    EXPECT_EQ(z, vec({1, -1, 0, 0, 0, 0}));

    // Points on the line x = y = z lie along the first axis afterwards.
    x = vec({1, 2, 3});
    y = vec({1, 2, 3});
    z = vec({1, 2, 3});
    principalaxes3d(x, y, z, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(std::fabs(x[i]), i * std::sqrt(3.0), 1e-12);
        EXPECT_NEAR(y[i], 0, 1e-12);
        EXPECT_NEAR(z[i], 0, 1e-12);
    }
}

} // namespace principalaxes_test
