// Speed of the ARMA dialog's computation: ARMA(2, 1) fitted to 5,000 of
// 10,000 values, with the residuals and the intervention grid of 1001 decays
// over the whole series (target under 2 s).
#include "timeseries/arma.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_Arma21Of10000(benchmark::State &state)
{
    const int n = 10000;
    std::mt19937 gen(55);
    std::normal_distribution<double> noise;
    TarrayD x(n + 1, 0.0);
    double e1 = 0, x1 = 0, x2 = 0;
    for (int t = 1; t <= n; ++t) {
        const double e = noise(gen);
        x[t] = 0.6 * x1 - 0.3 * x2 + e + 0.4 * e1 + (t > n / 2 ? 1.5 : 0.0);
        x2 = x1;
        x1 = x[t];
        e1 = e;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(arma::analyse(x, n, 1, n / 2, 2, 1, arma::Intervention::Step).lhood);
}
BENCHMARK(BM_Arma21Of10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
