// Speed of a recompute of the Two-way ANOVA window (a change of design or
// of post-hoc display): the table of 1,000,000 rows in 20 x 20 unbalanced
// cells with its Type II fit, and Tukey's comparisons. Target: under 0.5 s.
#include "numlib/random.h"
#include "univariate/twowayanova.h"

#include <benchmark/benchmark.h>

namespace {

TwowayData bigTwoway()
{
    setrandomseed(-2);
    const int N = 1000000;
    TwowayData d;
    d.aname = QStringLiteral("A");
    d.bname = QStringLiteral("B");
    d.x.assign(N + 1, 0);
    d.a.assign(N + 1, 0);
    d.b.assign(N + 1, 0);
    for (int t = 1; t <= N; ++t) {
        // Levels drawn at random: unequal cell counts.
        d.a[t] = 1 + int(randomuniform() * 20) % 20;
        d.b[t] = 1 + int(randomuniform() * 20) % 20;
        d.x[t] = 10 + 0.01 * d.a[t] + 0.02 * d.b[t] + randomnormal();
    }
    for (int k = 1; k <= 20; ++k) {
        d.anames << QStringLiteral("a%1").arg(k);
        d.bnames << QStringLiteral("b%1").arg(k);
    }
    return d;
}

void BM_TwowayRecomputeLevels(benchmark::State &state)
{
    const TwowayData d = bigTwoway();
    for (auto _ : state) {
        const TwowayAnova t = twowayanova(d, TwowayDesign::Fixed);
        TarrayDD Q, p;
        twowayleveltukey(t, false, Q, p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_TwowayRecomputeLevels)->Unit(benchmark::kMillisecond);

void BM_TwowayRecomputeInteractions(benchmark::State &state)
{
    const TwowayData d = bigTwoway();
    for (auto _ : state)
        benchmark::DoNotOptimize(twowaycelltukey(twowayanova(d, TwowayDesign::Fixed)));
}
BENCHMARK(BM_TwowayRecomputeInteractions)->Unit(benchmark::kMillisecond);

} // namespace
