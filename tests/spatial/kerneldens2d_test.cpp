// The kernel density grid against a numpy sum of every kernel at every node
// (the nodes on the window's edges, row 1 on top), and the bounded kernels'
// support. numpy summed exp(-R/(2r^2)), 1.5(1 - R/r^2), 2(1 - sqrt(R/r^2))
// and 1 over pi r^2; those kernels integrate to 2, 3/4, 2/3 and 1 times
// pi r^2 (closed form), so the figures below are numpy's times 1/2, 4/3, 3/2
// and 1, the kernels scaled to integrate to 1.
#include "../numlib/numlibtesthelpers.h"
#include "spatial/kerneldens2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kerneldens2d_test {

namespace {

const TarrayD X12 = numtest::vec({0, 1.5, 2.2, 3.1, 4.4, 5.0, 5.2, 6.8, 7.7, 8.1, 9.3, 10.0});
const TarrayD Y12 = numtest::vec({0, 1.2, 0.4, 2.0, 1.1, 0.9, 1.7, 0.3, 1.5, 0.8, 1.9, 1.0});

} // namespace

TEST(KernelDensity, GridMatchesNumpyForEveryKernel)
{
    const GridWindow w = boundgridding(X12, Y12, 12);
    EXPECT_DOUBLE_EQ(w.minx, -0.25);
    EXPECT_DOUBLE_EQ(w.maxy, 6.25);
    struct Case {
        DensityKernel kernel;
        double total, at68, at72;
        int zeros;
    };
    const Case cases[] = {
        {DensityKernel::Gaussian, 31.070135517497583 / 2, 0.6743873285096054 / 2, 0.3793056794651519 / 2, 0},
        {DensityKernel::Paraboloid, 12.198613710167585 * 4 / 3, 0.6929039363346575 * 4 / 3,
         0.23371851589919163 * 4 / 3, 130},
        {DensityKernel::Triangular, 10.832164710093975 * 1.5, 0.6707041427117388 * 1.5, 0.19381934475349724 * 1.5,
         130},
        {DensityKernel::Uniform, 15.44462169649162, 0.5650471352374983, 0.37669809015833217, 130},
    };
    for (const Case &c : cases) {
        TarrayDD grid;
        int reported = 0;
        ASSERT_TRUE(kerneldensity(X12, Y12, 12, w, 12, 15, 1.3, c.kernel, grid, [&](int rows) {
            reported = rows;
            return true;
        }));
        EXPECT_EQ(reported, 12);
        double total = 0;
        int zeros = 0;
        for (int i = 1; i <= 12; ++i)
            for (int j = 1; j <= 15; ++j) {
                total += grid[i][j];
                zeros += grid[i][j] == 0;
            }
        EXPECT_NEAR(total, c.total, 1e-12 * c.total);
        EXPECT_NEAR(grid[6][8], c.at68, 1e-13);
        EXPECT_NEAR(grid[7][2], c.at72, 1e-13);
        EXPECT_EQ(zeros, c.zeros);
    }
}

// One point: the Uniform value within r is 1 / (pi r^2); at r or beyond
// every bounded kernel is exactly 0.
TEST(KernelDensity, BoundedKernelsSupport)
{
    const double r = 2;
    EXPECT_EQ(densitykernel(DensityKernel::Uniform, 3.99, r), 1);
    for (DensityKernel k : {DensityKernel::Paraboloid, DensityKernel::Triangular, DensityKernel::Uniform}) {
        EXPECT_EQ(densitykernel(k, 4, r), 0);
        EXPECT_EQ(densitykernel(k, 40, r), 0);
    }
    EXPECT_GT(densitykernel(DensityKernel::Gaussian, 400, r), 0);
    // Nodes 1 apart on [0, 10] x [0, 10]: node (6, 1) lies at (0, 5).
    const GridWindow w{0, 10, 0, 10};
    TarrayDD grid;
    kerneldensity(numtest::vec({0, 9}), numtest::vec({5, 9}), 2, w, 11, 11, r, DensityKernel::Uniform, grid);
    EXPECT_DOUBLE_EQ(grid[6][2], 1 / (std::numbers::pi * r * r)); // (1, 5), 1 from the first point
    EXPECT_EQ(grid[6][3], 0);                                      // (2, 5), exactly r from it
}

// Points per unit area: on a fine grid well beyond the points' reach, the
// surface of every kernel integrates to the number of points (3).
TEST(KernelDensity, EveryKernelIntegratesToTheNumberOfPoints)
{
    const GridWindow w{-10, 10, -10, 10};
    const int nodes = 401;
    const double cell = 20.0 / (nodes - 1);
    for (DensityKernel k : {DensityKernel::Gaussian, DensityKernel::Paraboloid, DensityKernel::Triangular,
                            DensityKernel::Uniform}) {
        TarrayDD grid;
        ASSERT_TRUE(kerneldensity(numtest::vec({0, 1.3, -2}), numtest::vec({0, 0.4, 1.1}), 3, w, nodes, nodes, 1.5, k,
                                  grid));
        double integral = 0;
        for (int i = 1; i <= nodes; ++i)
            for (int j = 1; j <= nodes; ++j)
                integral += grid[i][j] * cell * cell;
        EXPECT_NEAR(integral, 3, 0.03) << int(k); // a disc counted in cells of 0.05
    }
}

TEST(KernelDensity, StoppedRunReturnsFalse)
{
    TarrayDD grid;
    EXPECT_FALSE(kerneldensity(X12, Y12, 12, boundgridding(X12, Y12, 12), 40, 10, 1, DensityKernel::Gaussian, grid,
                               [](int) { return false; }));
}

} // namespace kerneldens2d_test
