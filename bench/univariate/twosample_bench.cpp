// Speed of the two-sample and paired tests with the dialogs' default counts.
#include "numlib/random.h"
#include "univariate/pairedtests.h"
#include "univariate/twosampletests.h"

#include <benchmark/benchmark.h>

namespace {

TwoSamples normalSamples(int n1, int n2)
{
    TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
    for (int i = 1; i <= n1; ++i)
        s.x1.push_back(10 + randomnormal());
    for (int i = 1; i <= n2; ++i)
        s.x2.push_back(10.5 + randomnormal());
    return s;
}

// The whole opening computation of the two-sample dialog (Mood and the seven
// tabs of the task) with the default counts.
void openingComputation(benchmark::State &state, int n1, int n2)
{
    setrandomseed(-2);
    const TwoSamples samples = normalSamples(n1, n2);
    for (auto _ : state) {
        TwoSamples s = samples;
        benchmark::DoNotOptimize(moodtests(s));
        benchmark::DoNotOptimize(ttests(s, 9999, 9999));
        benchmark::DoNotOptimize(Ftests(s, 9999));
        benchmark::DoNotOptimize(manntests(s, 9999));
        benchmark::DoNotOptimize(kstests(s, 999));
        benchmark::DoNotOptimize(adtest(s));
        benchmark::DoNotOptimize(eppstest(s));
        benchmark::DoNotOptimize(cvartests(s, 999));
    }
}

// 13 and 13 values, every exact test at its largest: target under 2 s.
void BM_TwoSampleOpening13x13(benchmark::State &state) { openingComputation(state, 13, 13); }
BENCHMARK(BM_TwoSampleOpening13x13)->Unit(benchmark::kMillisecond);

// 2,000 and 2,000 values: target under 3 s.
void BM_TwoSampleOpening2000x2000(benchmark::State &state) { openingComputation(state, 2000, 2000); }
BENCHMARK(BM_TwoSampleOpening2000x2000)->Unit(benchmark::kMillisecond);

// 22 pairs, both exact tests at their largest: target under 0.2 s (the
// Wilcoxon Monte Carlo is not part of it).
void BM_PairedExact22(benchmark::State &state)
{
    setrandomseed(-2);
    PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), {0}, {0}};
    for (int k = 1; k <= 22; ++k) {
        s.x1.push_back(randomnormal());
        s.x2.push_back(randomnormal());
    }
    const TarrayD d = s.differences();
    TarrayD ranks{0};
    for (int k = 1; k <= 22; ++k)
        ranks.push_back(k);
    for (auto _ : state) {
        benchmark::DoNotOptimize(signflipexactp(d));
        benchmark::DoNotOptimize(wilcoxonexactp(ranks, 180));
    }
}
BENCHMARK(BM_PairedExact22)->Unit(benchmark::kMillisecond);

} // namespace
