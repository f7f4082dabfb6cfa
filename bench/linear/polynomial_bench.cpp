// Speed of the polynomial bootstrap: order 5, 1999 resamples of 50,000
// pairs with the 95% band (target under 3 s on 8 cores).
#include "linear/polynomial.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

void BM_PolynomialBootstrap(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 1);
    TarrayE x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = 10.0 * i / n;
        y[i] = 1 + 0.5 * x[i] - 0.2 * x[i] * x[i] + 0.01 * std::pow(x[i], 5) + noise(gen);
    }
    RuntimeRandom generator;
    generator.seed(1);
    for (auto _ : state) {
        const PolynomialBootstrap boot = polynomialbootstrap(x, y, n, 5, 0, 10, generator);
        benchmark::DoNotOptimize(boot.conflo.data());
    }
}
BENCHMARK(BM_PolynomialBootstrap)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
