// Speed of the correlation table's permutation p values, 1000 rows by 10
// columns, 45 pairs of 9999 rounds (targets: linear r and Spearman under 6 s,
// Kendall under 20 s), Kendall's of 20 columns of 2,000 rows, and of survival analysis of two groups of 100000
// subjects (target: under 0.5 s).
#include "association/correlation.h"
#include "association/survival.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

TarrayDD correlatedColumns(int rows, int columns)
{
    setrandomseed(-2);
    TarrayDD m(rows + 1, columns + 1);
    for (int i = 1; i <= rows; ++i) {
        const double common = randomnormal();
        for (int j = 1; j <= columns; ++j)
            m[i][j] = std::round((common + randomnormal()) * 10) / 10; // with ties
    }
    return m;
}

void BM_CorrelationPermutation(benchmark::State &state)
{
    const TarrayDD data = correlatedColumns(1000, 10);
    const auto statistic = static_cast<CorrStatistic>(state.range(0));
    for (auto _ : state) {
        CorrelationMatrices m;
        QString message;
        computecorrelation(data, 1000, 10, statistic, true, m, message);
        benchmark::DoNotOptimize(m.ppvals[2][1]);
    }
}

// Kendall's permutation p of 20 columns of 2,000 rows: 190 pairs of 9999
// rounds (target: under 10 s on 8 cores).
void BM_KendallPermutation20x2000(benchmark::State &state)
{
    const TarrayDD data = correlatedColumns(2000, 20);
    for (auto _ : state) {
        CorrelationMatrices m;
        QString message;
        computecorrelation(data, 2000, 20, CorrStatistic::Kendall, true, m, message);
        benchmark::DoNotOptimize(m.ppvals[2][1]);
    }
    state.counters["target_s"] = 10;
}
BENCHMARK(BM_KendallPermutation20x2000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CorrelationPermutation)
    ->Arg(int(CorrStatistic::Pearson))
    ->Arg(int(CorrStatistic::SpearmanRs))
    ->Arg(int(CorrStatistic::SpearmanD))
    ->Arg(int(CorrStatistic::Kendall))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_Survival100000(benchmark::State &state)
{
    setrandomseed(-2);
    Tcolumns columns;
    for (int g = 0; g < 2; ++g) {
        Tcolumn t, c;
        t.nall = c.nall = 100000;
        t.vec.assign(100001, 0.0);
        c.vec.assign(100001, 0.0);
        for (int k = 1; k <= 100000; ++k) {
            t.vec[k] = std::round(randomuniform() * 5000 * (1 + g)) / 10;
            c.vec[k] = randomuniform() < 0.7 ? 1 : 0;
        }
        columns.columnlist.push_back(t);
        columns.columnlist.push_back(c);
    }
    for (auto _ : state) {
        SurvivalResult r;
        QString message;
        computesurvival(columns, r, message);
        benchmark::DoNotOptimize(r.logrank.chi2);
    }
}
BENCHMARK(BM_Survival100000)->Unit(benchmark::kMillisecond);

} // namespace
