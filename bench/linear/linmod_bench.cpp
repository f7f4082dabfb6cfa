// Speed of the bivariate regression: the full computation of one pair by
// ordinary least squares (20,000 points: 1999 bootstrap fits and 9999
// permutations, target under 4 s) and by least trimmed squares (10,000
// points, target under 40 s on 8 cores), one LTS search of 10,000 points
// (target about 0.12 s) and the residual diagnostics of 400 points (target
// under 0.1 s).
#include "linear/linmod.h"
#include "linear/lts.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// A noisy line with a tenth of the points far off it.
void linedata(int n, TarrayD &x, TarrayD &y)
{
    std::mt19937 gen(5);
    std::normal_distribution<double> noise(0, 1);
    x.assign(n + 1, 0.0);
    y.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        x[i] = 20.0 * i / n + 0.1 * noise(gen);
        y[i] = 3 + 1.5 * x[i] + noise(gen) + (i % 10 == 0 ? 30 : 0);
    }
}

void BM_LinearFitPair(benchmark::State &state, LinMethod method)
{
    const int n = static_cast<int>(state.range(0));
    TarrayD x, y;
    linedata(n, x, y);
    LinOptions options;
    options.method = method;
    setrandomseed(-2);
    for (auto _ : state) {
        const LinPair pair = oneregress(x, y, n, options);
        benchmark::DoNotOptimize(pair.pperm);
    }
}
BENCHMARK_CAPTURE(BM_LinearFitPair, OLS, LinMethod::OLS)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LinearFitPair, Robust, LinMethod::Robust)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_FastLts(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    TarrayD x, y;
    linedata(n, x, y);
    for (auto _ : state) {
        const LtsFit fit = fastlts(x, y, n, false);
        benchmark::DoNotOptimize(fit.slope);
    }
}
BENCHMARK(BM_FastLts)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ResidualStats(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    TarrayD x, y;
    linedata(n, x, y);
    for (auto _ : state) {
        const ResidualStats d = residualstats(x, y, n, 1.5, 3);
        benchmark::DoNotOptimize(d.durbinp);
    }
}
BENCHMARK(BM_ResidualStats)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
