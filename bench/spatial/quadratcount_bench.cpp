// Speed of the quadrat counts' permutation test (9999 rounds, every
// individual dropped into a quadrat): 50 quadrats of about 2,000 individuals
// each, and 50 of about 500,000. Reported, not asserted.
#include "numlib/random.h"
#include "spatial/quadratcount.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_QuadratCounts(benchmark::State &state)
{
    std::mt19937 gen(11);
    std::poisson_distribution<int> individuals(double(state.range(0)));
    TarrayD counts(1);
    for (int i = 0; i < 50; ++i)
        counts.push_back(individuals(gen));
    RuntimeRandom generator;
    for (auto _ : state) {
        generator.seed(1);
        benchmark::DoNotOptimize(quadratcounts(counts, 50, generator).ppermut);
    }
}
BENCHMARK(BM_QuadratCounts)->Arg(2000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
