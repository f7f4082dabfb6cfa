// Speed of the smoothing computations: "Optimize smoothing" on 500 points
// (target under 4 s on 8 cores), the spline bootstrap on 50 points (under
// 30 s), one LOWESS and the LOESS bootstrap on 5,000 points at factor 0.2
// (under 15 s), non-local means on 10,000 points (under 0.3 s) and the FIR
// design of 255 taps with its response (under 50 ms). Beside R, measured in
// the same run when Rscript is installed, on a sine with noise of the same
// size: the smoothing spline of 100,000 points as the dialog fits it on
// opening (smooth.spline(x, y)) and LOESS of 10,000 points at factor 0.2
// (loess(y ~ x, span = 0.2, degree = 1, family = "symmetric")), each at
// least as fast as R.
#include "../peer.h"
#include "fitting/firdesign.h"
#include "fitting/lowess.h"
#include "fitting/smoothers.h"
#include "fitting/smoothspline.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

struct Noisy {
    TarrayD x, y, dy;
    explicit Noisy(int n)
        : x(n + 1), y(n + 1), dy(n + 1, 0.3)
    {
        std::mt19937 gen(5);
        std::normal_distribution<double> noise(0, 0.3);
        for (int i = 1; i <= n; ++i) {
            x[i] = 10.0 * i / n;
            y[i] = std::sin(x[i]) + noise(gen);
        }
        dy[0] = 0;
    }
};

// The same sine with noise made in R (R's own normal draws).
QString noisyinr(int n)
{
    return QStringLiteral("set.seed(5); n <- %1; x <- 10 * (1:n) / n; y <- sin(x) + rnorm(n, 0, 0.3)").arg(n);
}

void BM_OptimizeSmoothing(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Noisy d(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(crossvalidate(d.x, d.y, d.dy, n, false));
}
BENCHMARK(BM_OptimizeSmoothing)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SplineBootstrap(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Noisy noisy(n);
    SplineData d;
    d.ncols = 3;
    d.npoints = d.npointsred = n;
    d.x = d.xred = noisy.x;
    d.y = d.yred = noisy.y;
    d.dy = d.dyred = noisy.dy;
    RuntimeRandom generator;
    generator.seed(1);
    for (auto _ : state) {
        const SplineBootstrap b = splinebootstrap(d, false, GaussState{}, [&] { return generator.uniform(); });
        benchmark::DoNotOptimize(b.conflo.data());
    }
}
BENCHMARK(BM_SplineBootstrap)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The dialog's intake (sorted, equal x merged) and its first fit, factor 1.
void BM_SmoothingSpline(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Noisy noisy(n);
    for (auto _ : state) {
        SplineData d;
        d.ncols = 3;
        d.npoints = n;
        d.x = d.xred = noisy.x;
        d.y = d.yred = noisy.y;
        d.dy = d.dyred = noisy.dy;
        TarrayD perm;
        d.npointsred = mergeequalx(d.xred, d.yred, d.dyred, n, perm);
        benchmark::DoNotOptimize(fitspline(d, 1).expy.data());
    }
    peer::report(state, "R_smooth_spline_s", peer::rseconds(noisyinr(n), QStringLiteral("smooth.spline(x, y)")));
}
BENCHMARK(BM_SmoothingSpline)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The "LOESS smoothing" dialog's computation without the bootstrap.
void BM_Loess(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Noisy noisy(n);
    const LoessData d = loessdata(noisy.x, noisy.y);
    for (auto _ : state)
        benchmark::DoNotOptimize(loesssmooth(d, 0.2, false).ys.data());
    peer::report(state, "R_loess_s",
                 peer::rseconds(noisyinr(n), QStringLiteral("loess(y ~ x, span = 0.2, degree = 1, family = \"symmetric\")")));
}
BENCHMARK(BM_Loess)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lowess(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Noisy d(n);
    TarrayD ys(n + 1), rw(n + 1), res(n + 1);
    for (auto _ : state) {
        lowess(d.x, d.y, n, 0.2, 2, 0, ys, rw, res);
        benchmark::DoNotOptimize(ys.data());
    }
}
BENCHMARK(BM_Lowess)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoessBootstrap(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Noisy noisy(n);
    const LoessData d = loessdata(noisy.x, noisy.y);
    setrandomseed(-2);
    for (auto _ : state) {
        const LoessResult r = loesssmooth(d, 0.2, true);
        benchmark::DoNotOptimize(r.bootlo.data());
    }
}
BENCHMARK(BM_LoessBootstrap)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_NonLocalMeans(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Noisy d(n);
    const SmootherOptions options{SmootherKind::NonLocalMeans, 5, 0.5, 0.2};
    for (auto _ : state)
        benchmark::DoNotOptimize(smoothseries(d.y, n, options).data());
}
BENCHMARK(BM_NonLocalMeans)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirDesign(benchmark::State &state)
{
    const FirSettings settings{FirType::Bandpass, 255, 0.1, 0.2, 0.02};
    for (auto _ : state)
        benchmark::DoNotOptimize(computefilter(settings).hspec.data());
}
BENCHMARK(BM_FirDesign)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
