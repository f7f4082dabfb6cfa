// Speed of the diversity bootstrap: 20 samples of 300 taxa and 100,000
// individuals each, 9999 replicates (target under 5 s).
#include "diversity/divbootstrap.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_DiversityBootstrap(benchmark::State &state)
{
    // Log-normal abundances scaled to 100,000 individuals, at least 1 each.
    std::mt19937 gen(5);
    std::lognormal_distribution<double> abundance(0, 1.5);
    std::vector<TarrayD> samples(20);
    for (TarrayD &x : samples) {
        x.assign(301, 0);
        double total = 0;
        for (int i = 1; i <= 300; ++i)
            total += x[size_t(i)] = abundance(gen);
        for (int i = 1; i <= 300; ++i)
            x[size_t(i)] = std::max(1.0, std::round(x[size_t(i)] * 100000 / total));
    }
    for (auto _ : state) {
        setrandomseed(-2);
        const DiversityRun run = computesamples(samples, {}, DivCI::Percentiles, 9999);
        benchmark::DoNotOptimize(run.results.back().boot[ShannonRow].lo);
    }
}
BENCHMARK(BM_DiversityBootstrap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
