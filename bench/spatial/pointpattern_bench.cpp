// Speed of the point-pattern analyses, each a whole computation with its
// random patterns: Ripley's K of 1,000 points (target under 2 s) and of
// 5,000 (under 30 s), correlation length of 10,000 points (under 60 s), the
// spanning tree of 5,000 points (under 15 s), nearest neighbours of 50,000
// points with wrap-around (under 1 s) and the Gaussian kernel density of
// 10,000 points on 1000 x 1000 nodes (under 3 s).
#include "numlib/random.h"
#include "spatial/csrcurves.h"
#include "spatial/kerneldens2d.h"
#include "spatial/neighbours.h"
#include "spatial/ripley.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void uniformpoints(int n, TarrayD &x, TarrayD &y)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0, 1000);
    x.assign(n + 1, 0.0);
    y.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        x[i] = u(gen);
        y[i] = u(gen);
    }
}

// A uniform pattern of state.range(0) points with its rectangle.
struct BenchPattern {
    explicit BenchPattern(const benchmark::State &state) : n(int(state.range(0)))
    {
        uniformpoints(n, x, y);
        r = patternrectangle(x, y, n);
    }
    int n;
    TarrayD x, y;
    PatternRectangle r;
};

void BM_RipleyK(benchmark::State &state)
{
    const BenchPattern p(state);
    for (auto _ : state) {
        setrandomseed(-2);
        RipleyResult k = observedripley(p.x, p.y, p.n, p.r.A, p.r, 100);
        simulateripley(k, p.n, p.r);
        benchmark::DoNotOptimize(k.kdhi[100]);
    }
}
BENCHMARK(BM_RipleyK)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CsrCurves(benchmark::State &state, CsrCurveKind kind, int bins)
{
    const BenchPattern p(state);
    for (auto _ : state) {
        setrandomseed(-2);
        CsrCurves c = observedcurves(kind, p.x, p.y, p.n, p.r, bins);
        simulatecurves(kind, c, p.n, p.r);
        benchmark::DoNotOptimize(c.p);
    }
}
BENCHMARK_CAPTURE(BM_CsrCurves, CorrelationLength, CsrCurveKind::PairDistances, 100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CsrCurves, SpanningTree, CsrCurveKind::SpanningTree, 10)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_NearestNeighbours50000(benchmark::State &state)
{
    TarrayD x, y;
    uniformpoints(50000, x, y);
    for (auto _ : state) {
        NeighbourResult r;
        neighbouranalysis(x, y, 50000, NeighbourArea::ConvexHull, NeighbourEdge::WrapAround, r);
        benchmark::DoNotOptimize(r.R);
    }
}
BENCHMARK(BM_NearestNeighbours50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KernelDensity10000(benchmark::State &state)
{
    TarrayD x, y;
    uniformpoints(10000, x, y);
    const GridWindow w = boundgridding(x, y, 10000);
    for (auto _ : state) {
        TarrayDD grid;
        kerneldensity(x, y, 10000, w, 1000, 1000, 50, DensityKernel::Gaussian, grid);
        benchmark::DoNotOptimize(grid[500][500]);
    }
}
BENCHMARK(BM_KernelDensity10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
