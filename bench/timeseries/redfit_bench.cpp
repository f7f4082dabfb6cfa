// Speed and memory of REDFIT: 6,000 unevenly spaced points of an AR(1)
// series, the defaults (Rectangle, Oversample 2, Segments 2) with "Monte
// Carlo" (targets under 10 s and under 300 MB).
#include "numlib/random.h"
#include "timeseries/redfit.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <sys/resource.h>

namespace {

void BM_RedfitMonteCarlo6000(benchmark::State &state)
{
    const int n = 6000;
    std::mt19937 gen(52);
    std::uniform_real_distribution<double> step(0.5, 1.5);
    std::normal_distribution<double> noise;
    TarrayD t(n + 1, 0.0), x(n + 1, 0.0);
    for (int j = 1; j <= n; ++j) {
        t[j] = t[j - 1] + step(gen);
        const double rho = std::exp(-(t[j] - t[j - 1]) / 3.0);
        x[j] = rho * x[j - 1] + std::sqrt(1 - rho * rho) * noise(gen);
    }
    redfit::Series series;
    QString message;
    redfit::prepare(TimeSeries{n, t, x}, true, series, message);
    redfit::Settings settings;
    settings.montecarlo = true;
    for (auto _ : state) {
        runtimegenerator().seed(1);
        benchmark::DoNotOptimize(redfit::compute(series, settings, runtimegenerator()).complete);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_RedfitMonteCarlo6000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
