// Speed of the 2D deformation views at 5,000 landmarks: the thin-plate
// spline system of the mean shape (5,003 unknowns) factorised once, then the
// spline of one moved shape by back substitution (target: under 3 s; a
// serial elimination took 38 s).
#include "graph/tpsspline.h"
#include "landmarks/landdeform.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

constexpr double TargetSeconds = 3;

// The mean shape: points round a wavy ellipse; the moved shape bends it.
Landshape2d wavyoutline(int n)
{
    TarrayD mean(2 * n + 1);
    for (int k = 1; k <= n; ++k) {
        const double t = 2 * std::numbers::pi * k / n, r = 1 + 0.1 * std::sin(7 * t);
        mean[2 * k - 1] = 2 * r * std::cos(t);
        mean[2 * k] = r * std::sin(t);
    }
    return deformedshape2d(mean, 2 * n, 0.05, [](int j) { return std::sin(0.01 * j); });
}

void BM_DeformationSpline5000(benchmark::State &state)
{
    const Landshape2d shape = wavyoutline(5000);
    for (auto _ : state) {
        TpsFactor factor;
        factorspline(shape.mx, shape.my, shape.n, factor);
        TpsSpline spline;
        splinefromfactor(factor, shape.tx, shape.ty, spline);
        benchmark::DoNotOptimize(spline.W[1][1]);
    }
    state.counters["target_s"] = TargetSeconds;
}
BENCHMARK(BM_DeformationSpline5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
