// Speed of the contingency table tests. Fisher's exact test on three tables,
// each beside the time R's fisher.test(x, workspace = 2e7) took for it on the
// same machine (target: within 3 times R), with the process's peak resident
// memory (target: under 300 MB); the goodness-of-fit Monte Carlo test of 20
// rows and 100,000 observations with N = 9999 (target: under 1 s).
#include "association/contingencytests.h"
#include "association/fisherexact.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <vector>

namespace {

TarrayII tableof(const std::vector<std::vector<int>> &rows)
{
    TarrayII t(int(rows.size()) + 1, int(rows[0].size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            t[int(i) + 1][int(j) + 1] = rows[i][j];
    return t;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

void runFisher(benchmark::State &state, const TarrayII &table, double rMilliseconds)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fexact(table));
    state.counters["R_ms"] = rMilliseconds;
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_Fisher3x3Total120(benchmark::State &state)
{
    runFisher(state, tableof({{20, 10, 10}, {10, 20, 15}, {5, 10, 20}}), 32.5);
}
BENCHMARK(BM_Fisher3x3Total120)->Unit(benchmark::kMillisecond);

void BM_Fisher2x6Total120(benchmark::State &state)
{
    runFisher(state, tableof({{12, 8, 10, 9, 11, 10}, {9, 11, 10, 12, 8, 10}}), 29.9);
}
BENCHMARK(BM_Fisher2x6Total120)->Unit(benchmark::kMillisecond);

void BM_Fisher5x5Total60(benchmark::State &state)
{
    runFisher(state,
              tableof({{3, 2, 3, 1, 2}, {2, 3, 1, 4, 3}, {1, 2, 3, 2, 4}, {3, 2, 1, 3, 2}, {2, 4, 3, 1, 3}}),
              92.9);
}
BENCHMARK(BM_Fisher5x5Total60)->Unit(benchmark::kMillisecond);

void BM_GoodnessOfFitMonteCarlo(benchmark::State &state)
{
    TarrayD observed(21), expected(21);
    for (int i = 1; i <= 20; ++i) {
        expected[size_t(i)] = 5000;
        observed[size_t(i)] = 5000 + (i % 2 ? 40 : -40);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(montecarl_exp(observed, expected, 9999));
}
BENCHMARK(BM_GoodnessOfFitMonteCarlo)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
