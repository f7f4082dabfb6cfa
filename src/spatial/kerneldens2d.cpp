/*
 * Fills a matrix with the kernel density of a point set, one row of nodes at a time. kerneldensity
 * picks a row evaluator for the kernel, a Gaussian sum or a sliding window for the kernels of
 * finite radius, then hands blocks of rows to parallel pieces. Each piece writes only its own row,
 * and between blocks the caller may stop the run.
 */
#include "spatial/kerneldens2d.h"

#include "numlib/gaussiansum.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace kerneldens2d {

// A bounded kernel's row: the points within r of the row's height, in
// ascending x, are met by a window that slides along the row's nodes; only
// points inside the window are summed.
class BoundedRows {
public:
    // x and y are kept as references, so both arrays must outlive this object; byx_ holds point
    // numbers from 1, sorted by x once for all rows.
    BoundedRows(const TarrayD &x, const TarrayD &y, int n, const GridWindow &w, int N, double r,
                DensityKernel kernel)
        : x_(x), y_(y), w_(w), N_(N), r_(r), kernel_(kernel), byx_(n)
    {
        std::iota(byx_.begin(), byx_.end(), 1);
        std::stable_sort(byx_.begin(), byx_.end(), [&](int a, int b) { return x[a] < x[b]; });
    }

    void row(double yrow, double *values) const
    {
        // The window is a hair wider than r so that rounding cannot drop a point near its edge;
        // densitykernel still makes the exact test on R.
        const double r2 = r_ * r_, reach = r_ * (1 + 1e-9) + 1e-300;
        // Local to the call, which lets several rows be computed at the same time on one object.
        std::vector<int> near;
        for (int k : byx_)
            if ((yrow - y_[k]) * (yrow - y_[k]) < r2)
                near.push_back(k);
        const double norm = std::numbers::pi * r2;
        // Nodes ascend in x, so a point left behind by one node is out of reach of the later ones
        // and first never moves back.
        size_t first = 0;
        for (int j = 1; j <= N_; ++j) {
            const double xnode = w_.nodex(j, N_);
            while (first < near.size() && x_[near[first]] < xnode - reach)
                ++first;
            double sum = 0;
            for (size_t k = first; k < near.size() && x_[near[k]] <= xnode + reach; ++k) {
                const int p = near[k];
                const double R = (xnode - x_[p]) * (xnode - x_[p]) + (yrow - y_[p]) * (yrow - y_[p]);
                sum += densitykernel(kernel_, R, r_);
            }
            values[j - 1] = sum / norm;
        }
    }

private:
    const TarrayD &x_, &y_;
    GridWindow w_;
    int N_;
    double r_;
    DensityKernel kernel_;
    std::vector<int> byx_;
};

} // namespace kerneldens2d

double densitykernel(DensityKernel kernel, double R, double r)
{
    const double r2 = r * r;
    if (kernel == DensityKernel::Gaussian)
        return std::exp(-R / (2 * r2)) / 2;
    // Written as a negation so that a NaN distance also gives 0. With r = 2 and R = 1 the quotient
    // is 0.25: the paraboloid gives 1.5, the triangular 1.5 and the uniform 1.
    if (!(R < r2))
        return 0;
    switch (kernel) {
    case DensityKernel::Paraboloid: return 2 * (1 - R / r2);
    case DensityKernel::Triangular: return 3 * (1 - std::sqrt(R / r2));
    default: return 1;
    }
}

bool kerneldensity(const TarrayD &x, const TarrayD &y, int n, const GridWindow &window, int M, int N, double r,
                   DensityKernel kernel, TarrayDD &grid, const std::function<bool(int rowsdone)> &between)
{
    grid = TarrayDD(M + 1, N + 1);
    std::function<void(double, double *)> row;
    std::unique_ptr<GaussianKernelSum> gaussian;
    std::unique_ptr<kerneldens2d::BoundedRows> bounded;
    if (kernel == DensityKernel::Gaussian) {
        TarrayD gridx(N + 1);
        for (int j = 1; j <= N; ++j)
            gridx[j] = window.nodex(j, N);
        gaussian = std::make_unique<GaussianKernelSum>(x, y, n, gridx, N, r);
        row = [&](double yrow, double *values) { gaussian->row(yrow, values); };
    } else {
        bounded = std::make_unique<kerneldens2d::BoundedRows>(x, y, n, window, N, r, kernel);
        row = [&](double yrow, double *values) { bounded->row(yrow, values); };
    }
    // M = 100 gives 20 blocks of 5 rows; below 40 rows a block is a single row.
    const int block = std::max(1, M / 20);
    for (int first = 1; first <= M; first += block) {
        const int count = std::min(block, M - first + 1);
        parallelpieces(count, 2.0 * n * N * count, [&](int piece) {
            const int i = first + piece;
            row(window.nodey(i, M), &grid[i][1]);
        });
        // A stop leaves the rows after this block unfilled in grid.
        if (between && !between(first + count - 1))
            return false;
    }
    return true;
}
