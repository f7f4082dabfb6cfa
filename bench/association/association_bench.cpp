// Speed of the association tests: the normality tests of one large sample
// with the default Monte Carlo count (target: under 8 s), and the outlier
// tests of the largest sample Dixon's test takes.
#include "association/normalitytests.h"
#include "association/outliertests.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>

namespace {

TarrayD normalSample(int n)
{
    setrandomseed(-2);
    TarrayD v(static_cast<size_t>(n + 1));
    for (int i = 1; i <= n; ++i)
        v[i] = randomnormal();
    return v;
}

void BM_Normality5000(benchmark::State &state)
{
    const TarrayD v = normalSample(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(testnormality(v, 9999));
}
BENCHMARK(BM_Normality5000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Outliers30(benchmark::State &state)
{
    const TarrayD v = normalSample(DixonLargestSample);
    for (auto _ : state) {
        benchmark::DoNotOptimize(grubbstest(v));
        benchmark::DoNotOptimize(dixontest(v));
        benchmark::DoNotOptimize(esdtest(v));
    }
}
BENCHMARK(BM_Outliers30)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
