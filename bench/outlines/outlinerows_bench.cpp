// Speed of reading outlines from the selection.
#include "outlines/outlinerows.h"

#include <benchmark/benchmark.h>

namespace {

// 500 rows of 200 points with every tenth cell missing.
void BM_PresentRowValues(benchmark::State &state)
{
    Tmyarray a;
    a.numrows = 500;
    a.numcolumns = 400;
    a.arr = TarrayDD(501, 401);
    for (int i = 1; i <= 500; ++i)
        for (int j = 1; j <= 400; ++j)
            a.arr[i][j] = j % 10 == 0 ? missingcode : i + 0.5 * j;
    for (auto _ : state)
        for (int i = 1; i <= a.numrows; ++i)
            benchmark::DoNotOptimize(presentrowvalues(a, i));
}
BENCHMARK(BM_PresentRowValues)->Unit(benchmark::kMicrosecond);

} // namespace
