// Speed of individual rarefaction: five samples of 10^6 individuals and 300
// taxa at the automatic step width (target under 2 s), and "Step by one" on
// one sample of 10^5 individuals and 300 taxa (target under 10 s).
#include "diversity/rarefaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace rarefactionbench {

// Log-normal abundances of taxa scaled to total individuals, at least 1 each
// (the most abundant taxon takes up the rounding).
std::vector<int64_t> lognormalsample(int taxa, double total, unsigned seed)
{
    std::mt19937 gen(seed);
    std::lognormal_distribution<double> abundance(0, 1.5);
    std::vector<double> a(static_cast<size_t>(taxa));
    double sum = 0;
    for (double &v : a)
        sum += v = abundance(gen);
    std::vector<int64_t> counts;
    int64_t n = 0;
    for (double v : a)
        n += counts.emplace_back(std::max<int64_t>(1, std::llround(v * total / sum)));
    *std::max_element(counts.begin(), counts.end()) += std::llround(total) - n;
    return counts;
}

void BM_RarefactionFiveMillionSamples(benchmark::State &state)
{
    RarefactionCounts samples;
    for (unsigned s = 0; s < 5; ++s)
        samples.push_back(lognormalsample(300, 1e6, 11 + s));
    for (auto _ : state) {
        const Rarefaction r = rarefy(samples, false);
        benchmark::DoNotOptimize(r.rfv[r.veclens[1]][1]);
    }
}
BENCHMARK(BM_RarefactionFiveMillionSamples)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RarefactionStepByOne(benchmark::State &state)
{
    const RarefactionCounts samples{lognormalsample(300, 1e5, 7)};
    for (auto _ : state) {
        const Rarefaction r = rarefy(samples, true);
        benchmark::DoNotOptimize(r.rfv[r.veclens[1]][1]);
    }
}
BENCHMARK(BM_RarefactionStepByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace rarefactionbench
