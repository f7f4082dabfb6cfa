// Speed of the curve fits' long runs: the logistic model's bootstrap on
// 10,000 pairs (target under 8 s on 8 cores) and the period search of eight
// free sinusoids on 5,000 pairs (target under 15 s on 8 cores).
#include "fitting/nonlinear.h"
#include "fitting/sinusoidal.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

void BM_LogisticBootstrap(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 gen(5);
    std::normal_distribution<double> noise(0, 0.3);
    TarrayD x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = 12.0 * i / n;
        y[i] = 20 / (1 + 40 * std::exp(-0.66 * x[i])) + noise(gen);
    }
    const NonlinearFit fit = nonlinearfit(x, y, n, curvemodel::Logistic, false);
    RuntimeRandom generator;
    generator.seed(1);
    for (auto _ : state) {
        const CurveBootstrap boot = nonlinearbootstrap(x, y, n, fit, generator);
        benchmark::DoNotOptimize(boot.conflo.data());
    }
}
BENCHMARK(BM_LogisticBootstrap)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SinusoidPeriodSearch(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 gen(3);
    std::normal_distribution<double> noise(0, 0.5);
    TarrayD x(n + 1), y(n + 1), periods(maxSinusoids + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = i;
        y[i] = 2 * std::cos(i / 40.0) + std::sin(i / 7.0) + 0.5 * std::cos(i / 3.0) + noise(gen);
    }
    for (int i = 1; i <= maxSinusoids; ++i)
        periods[i] = (n - 1.0) / i;
    for (auto _ : state) {
        const SinusoidRun run = sinusoidalfit(x, y, n, PhaseMode::Free, maxSinusoids, periods, true);
        benchmark::DoNotOptimize(run.fit.a.data());
    }
}
BENCHMARK(BM_SinusoidPeriodSearch)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
