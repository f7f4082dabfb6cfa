// Speed of the several-sample and repeated-measures windows' computations
// (everything their execute runs before the window shows).
#include "numlib/random.h"
#include "univariate/oneway.h"
#include "univariate/repmeas.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<TarrayD> normalSamples(int k, int n)
{
    setrandomseed(-2);
    std::vector<TarrayD> samples;
    for (int i = 0; i < k; ++i) {
        TarrayD x{0};
        for (int j = 0; j < n; ++j)
            x.push_back(10 + 0.1 * i + randomnormal());
        samples.push_back(std::move(x));
    }
    return samples;
}

void oneway(benchmark::State &state, int n)
{
    const std::vector<TarrayD> samples = normalSamples(5, n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(onewayanova(samples));
        benchmark::DoNotOptimize(kruskalwallis(samples));
    }
}

// 5 groups of 200: target under 1.5 s.
void BM_OnewayAnova5x200(benchmark::State &state) { oneway(state, 200); }
BENCHMARK(BM_OnewayAnova5x200)->Unit(benchmark::kMillisecond);

// 5 groups of 2,000: target under 8 s.
void BM_OnewayAnova5x2000(benchmark::State &state) { oneway(state, 2000); }
BENCHMARK(BM_OnewayAnova5x2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The permutation p alone, 99,999 label shuffles of 5 groups of 12,000
// (target: under 5 s on 8 cores; one round at a time took 34 s).
void BM_OnewayPermutation60000(benchmark::State &state)
{
    const std::vector<TarrayD> samples = normalSamples(5, 12000);
    for (auto _ : state)
        benchmark::DoNotOptimize(onewaypermp(samples, 99999));
    state.counters["target_s"] = 5;
}
BENCHMARK(BM_OnewayPermutation60000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

TarrayDD subjects(int N, int k)
{
    setrandomseed(-2);
    TarrayDD x(N + 1, k + 1, 0);
    for (int r = 1; r <= N; ++r)
        for (int j = 1; j <= k; ++j)
            x[r][j] = 10 + 0.05 * j + randomnormal();
    return x;
}

// 1,000 subjects by 5 treatments, all four tabs: target under 2 s.
void BM_RepeatedMeasures1000x5(benchmark::State &state)
{
    const TarrayDD x = subjects(1000, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(repmeasanova(x, 1000, 5));
        benchmark::DoNotOptimize(friedmantest(x, 1000, 5));
        benchmark::DoNotOptimize(pairwisewilcoxon(x, 1000, 5));
    }
}
BENCHMARK(BM_RepeatedMeasures1000x5)->Unit(benchmark::kMillisecond);

// 10 treatments and 19 subjects: 45 exact tests, target under 1 s.
void BM_PairwiseWilcoxon19x10(benchmark::State &state)
{
    const TarrayDD x = subjects(19, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(pairwisewilcoxon(x, 19, 10));
}
BENCHMARK(BM_PairwiseWilcoxon19x10)->Unit(benchmark::kMillisecond);

} // namespace
