// Speed of the summary statistics with a BCa bootstrap: 10,000 values and
// B = 9999 replicates (target under 4 s).
#include "numlib/random.h"
#include "univariate/unisummary.h"

#include <benchmark/benchmark.h>

namespace {

void BcaBootstrap(benchmark::State &state)
{
    Tcolumns columns;
    Tcolumn column;
    column.name = "x";
    column.nall = column.n = 10000;
    column.vec.assign(column.nall + 1, 0);
    setrandomseed(-2);
    for (int i = 1; i <= column.nall; ++i)
        column.vec[i] = randomnormal() * 3 + 10;
    columns.columnlist.push_back(column);
    columns.numcolumns = 1;
    for (auto _ : state) {
        const SummaryResult r = unisummary(columns, {true, BootType::BCa, 9999});
        benchmark::DoNotOptimize(r.columns.data());
    }
}
BENCHMARK(BcaBootstrap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
