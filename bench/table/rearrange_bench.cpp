// Speed of the rearrange commands on a large table: sorting and
// transposing 100,000 rows by 50 columns, each under 1 s.
#include "table/maindata.h"
#include "benchtable.h"
#include "table/rearrangeCommands.h"
#include "platform/scriptedmodal.h"

#include <benchmark/benchmark.h>

namespace {

using benchtable::fill;

void BM_Sort100kBy50(benchmark::State &state)
{
    TmainData d;
    fill(d, 50, 100000);
    d.MainGrid.selectCell(TmainData::FirstDataCol, TmainData::FirstDataRow);
    bool ascending = true;
    platform::ScopedScriptedModal answers; // 100,000 rows cannot be undone: the user goes on
    for (auto _ : state) {
        answers.modal.push(platform::Button::Yes);
        sortRows(d, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_Sort100kBy50)->Unit(benchmark::kMillisecond);

void BM_Transpose100kBy50(benchmark::State &state)
{
    TmainData d;
    fill(d, 50, 100000);
    platform::ScopedScriptedModal answers;
    for (auto _ : state) {
        answers.modal.push(platform::Button::Yes);
        transposeTable(d);
    }
}
BENCHMARK(BM_Transpose100kBy50)->Unit(benchmark::kMillisecond);

} // namespace
