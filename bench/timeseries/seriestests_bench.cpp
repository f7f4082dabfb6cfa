// Speed of the tests on one series at the sizes that once froze the
// program: Mann-Kendall of 200,000 values (S by a merge count), the runs
// test of 200,000 values with its 9,999 simulated series, and the point
// event tests of 20,000 events with 9,999 simulated processes. Reported, not
// asserted.
#include "numlib/random.h"
#include "timeseries/seriestests.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

TarrayD uniformseries(int n)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> value(0, 100);
    TarrayD x(1, 0.0);
    for (int i = 0; i < n; ++i)
        x.push_back(std::round(value(gen) * 100) / 100); // two decimals: ties, as in a table
    return x;
}

void BM_MannKendall200k(benchmark::State &state)
{
    const TarrayD x = uniformseries(200000);
    for (auto _ : state)
        benchmark::DoNotOptimize(mannkendall(x, 200000).S);
}
BENCHMARK(BM_MannKendall200k)->Unit(benchmark::kMillisecond);

void BM_RunsTest200k(benchmark::State &state)
{
    const TarrayD x = uniformseries(200000);
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(runstest(x, 200000, RunsPreprocessing::mean).montecarlo);
}
BENCHMARK(BM_RunsTest200k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PointEvents20k(benchmark::State &state)
{
    TarrayD t = uniformseries(20000);
    std::sort(t.begin() + 1, t.end());
    setrandomseed(-2);
    for (auto _ : state) {
        PointEvents r;
        QString message;
        benchmark::DoNotOptimize(pointevents(t, 20000, r, message));
    }
}
BENCHMARK(BM_PointEvents20k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
