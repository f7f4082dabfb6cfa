// Speed of the numeric library's hot loops: the shared generator with its
// lock, the permutation and Monte Carlo routines, sorting and hulls.
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "numlib/normality.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

TarrayD normalSample(int n)
{
    TarrayD v(size_t(n + 1));
    for (int i = 1; i <= n; ++i)
        v[i] = randomnormal();
    return v;
}

// 10^8 draws of randomuniform from one thread, lock included: target under 3 s.
void BM_RandomUniform100M(benchmark::State &state)
{
    setrandomseed(-2);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 100000000; ++i)
            sum += randomuniform();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RandomUniform100M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same generator drawn from several threads at once (the lock contended).
void BM_RandomUniformContended(benchmark::State &state)
{
    double sum = 0;
    for (auto _ : state)
        sum += randomuniform();
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomUniformContended)->Threads(1)->Threads(2)->Threads(4);

// Fisher-Yates passes over n labels (60,000: one round of the one-way
// permutation test; 2,000: of the correlation table's) and the draws alone:
// the serial part of a permutation test, in nanoseconds a draw.
void BM_ShuffleInts(benchmark::State &state)
{
    const int n = int(state.range(0));
    setrandomseed(-2);
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = i % 5;
    for (auto _ : state)
        shuffleints(v.data(), n);
    benchmark::DoNotOptimize(v.data());
    state.counters["ns_per_draw"] = benchmark::Counter(double(state.iterations()) * (n - 1),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShuffleInts)->Arg(2000)->Arg(60000);

void BM_RandomUniforms60000(benchmark::State &state)
{
    setrandomseed(-2);
    std::vector<double> u(59999);
    for (auto _ : state)
        randomuniforms(u.data(), u.size());
    benchmark::DoNotOptimize(u.data());
    state.counters["ns_per_draw"] = benchmark::Counter(double(state.iterations()) * 59999,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RandomUniforms60000);

void BM_RandomNormal(benchmark::State &state)
{
    double sum = 0;
    for (auto _ : state)
        sum += randomnormal();
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomNormal);

void BM_RandomBinomial(benchmark::State &state)
{
    const int64_t n = state.range(0);
    int64_t sum = 0;
    for (auto _ : state)
        sum += randombinomial(n, 0.3);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomBinomial)->Arg(50)->Arg(100000);

// 9999 permutations of two samples of 100: the two-sample dialog's default.
void BM_PermutationTestMeans(benchmark::State &state)
{
    setrandomseed(-2);
    const TarrayD a = normalSample(100), b = normalSample(100);
    for (auto _ : state) {
        double p;
        permtestmeans(a, b, 0.2, p, 9999);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PermutationTestMeans)->Unit(benchmark::kMillisecond);

// The normality dialog's Monte Carlo tests with 9999 samples of 100.
void BM_NormalityMonteCarlo(benchmark::State &state)
{
    setrandomseed(-2);
    const TarrayD x = normalSample(100);
    for (auto _ : state) {
        TarrayD work = x;
        double s, p, pmc;
        jarquebera(work, 100, 9999, s, p, pmc);
        lilliefors(work, 100, 9999, s, p, pmc);
        andersondarling(work, 100, 9999, s, p, pmc);
        benchmark::DoNotOptimize(pmc);
    }
}
BENCHMARK(BM_NormalityMonteCarlo)->Unit(benchmark::kMillisecond);

void BM_SortMillion(benchmark::State &state)
{
    setrandomseed(-2);
    TarrayD data(1000001);
    for (double &v : data)
        v = randomuniform();
    for (auto _ : state) {
        TarrayD v = data;
        sortvec(1000000, v);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_SortMillion)->Unit(benchmark::kMillisecond);

// Hull of 100,000 scattered points (gift wrapping, about 40 vertices).
void BM_ConvexHull(benchmark::State &state)
{
    setrandomseed(-2);
    const int n = 100000;
    TarrayD x = normalSample(n), y = normalSample(n);
    for (auto _ : state) {
        TarrayD hx, hy;
        convexhull(x, y, hx, hy);
        benchmark::DoNotOptimize(hx.data());
    }
}
BENCHMARK(BM_ConvexHull)->Unit(benchmark::kMillisecond);

} // namespace
