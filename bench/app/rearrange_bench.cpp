// Speed of the rearrange commands on a large table: sorting and
// transposing 100,000 rows by 50 columns, each under 1 s.
#include "app/maindata.h"
#include "app/rearrangeCommands.h"

#include <benchmark/benchmark.h>

namespace {

// Scrambled but repeatable values with one decimal: row 1, column 1 gives 7936, stored as 793.6.
// No value repeats within a column up to 100,003 rows, and the int product holds for the 100,000
// used here.
void fill(TmainData &d, int cols, int rows)
{
    d.MainGrid.setColCount(cols + TmainData::FirstDataCol);
    d.MainGrid.setRowCount(rows + TmainData::FirstDataRow);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            d.MainGrid.setCell(c + TmainData::FirstDataCol, r + TmainData::FirstDataRow,
                               QString::number((r * 7919 + c * 17) % 100003 / 10.0));
}

void BM_Sort100kBy50(benchmark::State &state)
{
    TmainData d;
    fill(d, 50, 100000);
    d.MainGrid.selectCell(TmainData::FirstDataCol, TmainData::FirstDataRow);
    bool ascending = true;
    for (auto _ : state) {
        sortRows(d, ascending);
        // The table is not refilled between passes, so the flip keeps a pass from sorting rows
        // already in the order asked for.
        ascending = !ascending;
    }
}
BENCHMARK(BM_Sort100kBy50)->Unit(benchmark::kMillisecond);

void BM_Transpose100kBy50(benchmark::State &state)
{
    TmainData d;
    fill(d, 50, 100000);
    // Each pass transposes what the last one left, so tall and wide tables alternate in the mean
    // time.
    for (auto _ : state)
        transposeTable(d);
}
BENCHMARK(BM_Transpose100kBy50)->Unit(benchmark::kMillisecond);

} // namespace
