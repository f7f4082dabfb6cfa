// Speed of the Lomb periodogram: 20,000 unevenly spaced points, 160,000
// frequencies (target under 3 s on 8 cores).
#include "timeseries/lomb.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

void BM_LombUneven20000(benchmark::State &state)
{
    const int n = 20000;
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> jitter(0, 1);
    TarrayD x(n + 1, 0.0), y(n + 1, 0.0);
    double t = 0;
    for (int j = 1; j <= n; ++j) {
        t += 0.2 + 1.6 * jitter(gen);
        x[j] = t;
        y[j] = std::sin(0.05 * t) + jitter(gen);
    }
    QString message;
    lombprepare(x, y, n, message);
    for (auto _ : state)
        benchmark::DoNotOptimize(period(x, y, n, 8.0, 2.0).jmax);
}
BENCHMARK(BM_LombUneven20000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
