// Speed of the data table: reading a large selection, whole-table undo
// states and the memory a large table of short numbers takes.
#include "table/maindata.h"
#include "benchtable.h"
#include "platform/modal.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using benchtable::fill;

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// getarray over 100,000 rows by 100 columns: target under 0.3 s.
void BM_GetArray100kBy100(benchmark::State &state)
{
    TmainData d;
    fill(d, 100, 100000);
    d.MainGrid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, d.MainGrid.colCount() - 1,
                            d.MainGrid.rowCount() - 1});
    for (auto _ : state) {
        TmyarrayP a;
        benchmark::DoNotOptimize(d.getarray(a, false));
    }
}
BENCHMARK(BM_GetArray100kBy100)->Unit(benchmark::kMillisecond);

// getcolumns over 100,000 rows by 2 columns, the selection of a large
// scatter or smoothing spline, the rows' names, symbols and colours with it.
void BM_GetColumns100kBy2(benchmark::State &state)
{
    TmainData d;
    fill(d, 2, 100000);
    d.MainGrid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + 1,
                            d.MainGrid.rowCount() - 1});
    for (auto _ : state) {
        TcolumnsP columns;
        benchmark::DoNotOptimize(d.getcolumns(columns));
    }
}
BENCHMARK(BM_GetColumns100kBy2)->Unit(benchmark::kMillisecond);

// A whole-table undo state of a 1000 by 1000 table: under 10 ms and under 1 MB.
void BM_UndoState1000By1000(benchmark::State &state)
{
    TmainData d;
    fill(d, 996, 997);
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        d.undosave();
        bytes = heapInUse() - before;
    }
    state.counters["new_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UndoState1000By1000)->Unit(benchmark::kMillisecond)->Iterations(9);

// A 100,000 by 50 table of short numbers: under 4 times the size of its text.
void BM_TableMemory100kBy50(benchmark::State &state)
{
    for (auto _ : state) {
        const size_t before = heapInUse();
        TmainData d;
        fill(d, 50, 100000);
        size_t text = 0;
        for (int c = TmainData::FirstDataCol; c < d.MainGrid.colCount(); ++c)
            for (int r = TmainData::FirstDataRow; r < d.MainGrid.rowCount(); ++r)
                text += d.MainGrid.cellView(c, r).size() + 1; // a separator per cell
        state.counters["bytes_per_text_byte"] = static_cast<double>(heapInUse() - before) / text;
    }
}
BENCHMARK(BM_TableMemory100kBy50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
