// Speed of "Evaluate expression": the formula is scanned and parsed again
// for every cell, so a large column shows the cost per cell.
#include "app/expressioneval.h"
#include "table/maindata.h"
#include "platform/scriptedmodal.h"

#include <benchmark/benchmark.h>

namespace {

// A formula with variables, a function and a column reference over a
// column of 200,000 values: target under 1 s.
void BM_Expression200kCells(benchmark::State &state)
{
    constexpr int rows = 200000;
    TmainData d;
    d.MainGrid.setRowCount(rows + TmainData::FirstDataRow);
    for (int r = 0; r < rows; ++r) {
        d.MainGrid.setCell(TmainData::FirstDataCol, r + TmainData::FirstDataRow, QString::number(r % 977 + 1));
        d.MainGrid.setCell(TmainData::FirstDataCol + 1, r + TmainData::FirstDataRow, QString::number(r % 13));
    }
    d.MainGrid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol,
                            d.MainGrid.rowCount() - 1});
    platform::ScopedScriptedModal answers; // 200,000 rows cannot be undone: the user goes on
    for (auto _ : state) {
        answers.modal.push(platform::Button::Yes);
        benchmark::DoNotOptimize(evaluateexpression(d, QStringLiteral("sqrt(x) * 2 + mean - (u mod 7) / (1 + %B)")));
    }
}
BENCHMARK(BM_Expression200kCells)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
