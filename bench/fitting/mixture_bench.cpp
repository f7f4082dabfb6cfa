// Speed of the mixture analysis: a normal mixture of 4 groups on 20,000
// distinct values, five starts (target under 0.5 s on 8 cores).
#include "fitting/mixture.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_NormalMixtureFourGroups(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 gen(11);
    const double means[] = {0, 6, 12, 20}, sds[] = {1, 1.5, 1, 2};
    std::uniform_int_distribution<int> group(0, 3);
    TarrayD values(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const int g = group(gen);
        values[i] = std::normal_distribution<double>(means[g], sds[g])(gen);
    }
    runtimegenerator().seed(7);
    for (auto _ : state) {
        const MixtureFit fit = mixturefit(values, MixtureKind::Normal, 4, {});
        benchmark::DoNotOptimize(fit.logl);
    }
}
BENCHMARK(BM_NormalMixtureFourGroups)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
