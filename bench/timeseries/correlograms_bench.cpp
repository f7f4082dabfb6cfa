// Speed of the correlograms and the series tests: auto- and cross-
// correlation of 50,000 values (under 1 s per column), the Mantel
// correlogram of 2,000 rows beyond its similarity matrix (under 2 s), the
// runs test of 10,000 values (under 1 s) and the point-event tests of
// 10,000 events (under 2 s).
#include "numlib/random.h"
#include "timeseries/correlogram.h"
#include "timeseries/mantelcorrelogram.h"
#include "timeseries/seriestests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace correlogramsbench {

TarrayD noisysine(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> noise;
    TarrayD y(size_t(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        y[size_t(i)] = std::sin(0.01 * i) + noise(gen);
    y[size_t(n / 3)] = missingcode;
    return y;
}

void BM_Autocorrelation50000(benchmark::State &state)
{
    const TarrayD y = noisysine(50000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(autocorr(y, 50000, 25000)[2]);
}
BENCHMARK(BM_Autocorrelation50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Crosscorrelation50000(benchmark::State &state)
{
    const TarrayD y1 = noisysine(50000, 2), y2 = noisysine(50000, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(crosscorr(y1, y2, 50000, 50000, 25000).r[2]);
}
BENCHMARK(BM_Crosscorrelation50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The views only: the matrix is made once outside the timing.
void BM_MantelViews2000(benchmark::State &state)
{
    const int M = 2000;
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> u(0, 1);
    TarrayDD data(M + 1, 6);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= 5; ++j)
            data[i][j] = u(gen) + std::sin(0.05 * i * j);
    MantelViews views;
    mantelcorrelogram(simindex::euclidean, data, M, 5, true, views);
    for (auto _ : state) {
        correlogramfrom(views);
        spectrumfrom(views);
        scalogramfrom(views);
        benchmark::DoNotOptimize(views.w2[10][10]);
    }
}
BENCHMARK(BM_MantelViews2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RunsTest10000(benchmark::State &state)
{
    const TarrayD y = noisysine(10001, 5);
    TarrayD values(1, 0.0);
    for (size_t i = 1; i < y.size(); ++i)
        if (!ismissing(y[i]))
            values.push_back(y[i]);
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(runstest(values, 10000, RunsPreprocessing::mean).montecarlo);
}
BENCHMARK(BM_RunsTest10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PointEvents10000(benchmark::State &state)
{
    std::mt19937 gen(6);
    std::exponential_distribution<double> wait(1.0);
    TarrayD t(10001, 0.0);
    for (int i = 1; i <= 10000; ++i)
        t[size_t(i)] = t[size_t(i) - 1] + wait(gen);
    setrandomseed(-2);
    PointEvents result;
    QString message;
    for (auto _ : state) {
        pointevents(t, 10000, result, message);
        benchmark::DoNotOptimize(result.mcPoisson);
    }
}
BENCHMARK(BM_PointEvents10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace correlogramsbench
