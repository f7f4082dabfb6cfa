#pragma once
// The kernel density of a point pattern on a grid of nodes over the square
// window of boundgridding: node (i, j) at (nodex(j, N), nodey(i, M)), row 1
// on the window's top edge. Every kernel integrates to 1 over the plane, so
// the surface is points per unit area and integrates to the number of points.

#include "spatial/boundgridding.h"

#include <functional>

enum class DensityKernel { Gaussian, Paraboloid, Triangular, Uniform };

// The kernel of squared distance R at radius r, before the division by
// pi r^2, each integrating to pi r^2: Gaussian exp(-R / (2 r^2)) / 2; the
// others 0 from R = r^2 on, and below it 2 (1 - R / r^2),
// 3 (1 - sqrt(R / r^2)) or 1.
double densitykernel(DensityKernel kernel, double R, double r);

// grid[1..M][1..N] (M, N at least 2; r above 0) of the points 1..n. Rows
// run over the cores in blocks; between(rows done) follows each block, and
// false stops the run (returning false).
bool kerneldensity(const TarrayD &x, const TarrayD &y, int n, const GridWindow &window, int M, int N, double r,
                   DensityKernel kernel, TarrayDD &grid, const std::function<bool(int rowsdone)> &between = {});
