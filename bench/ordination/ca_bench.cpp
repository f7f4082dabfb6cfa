// Speed and memory of correspondence analysis (target: 5,000 x 1,000 under
// 10 s) and detrended correspondence analysis (target: 5,000 samples by
// 2,000 species with 2 million positive cells under 10 s, memory in
// proportion to the positive cells). Peak memory is the process's peak
// resident size: run one benchmark per process (--benchmark_filter); the
// DCA's table itself takes 80 MB.
#include "ordination/ca.h"
#include "ordination/dca.h"

#include <benchmark/benchmark.h>
#include <random>
#include <sys/resource.h>

namespace {

void reportpeakmemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}

// Counts of species along a gradient: each sample holds the species near
// its position, with Poisson noise; about `presence` of the cells are positive.
TarrayDD gradienttable(int rows, int cols, double presence)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    TarrayDD x(rows + 1, cols + 1, 0.0);
    const double reach = presence * cols / 2;
    for (int i = 1; i <= rows; ++i) {
        const double centre = double(i) / rows * cols;
        for (int j = 1; j <= cols; ++j) {
            const double d = std::abs(j - centre);
            const double shifted = std::min(d, double(cols) - d); // wrap so every sample has its share
            if (shifted < reach)
                x[i][j] = 1 + std::floor(5 * u(gen) * (1 - shifted / reach));
        }
    }
    return x;
}

void BM_CaTall(benchmark::State &state)
{
    const TarrayDD x = gradienttable(5000, 1000, 0.3);
    for (auto _ : state) {
        const Caresult r = cacompute(x, 5000, 1000);
        benchmark::DoNotOptimize(r.sigma.data());
    }
    reportpeakmemory(state);
}

void BM_DcaLarge(benchmark::State &state)
{
    const TarrayDD x = gradienttable(5000, 2000, 0.2);
    for (auto _ : state) {
        const Dcaresult r = dcacompute(x, 5000, 2000, 26, true);
        benchmark::DoNotOptimize(r.eig.data());
    }
    reportpeakmemory(state);
}

BENCHMARK(BM_CaTall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DcaLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
