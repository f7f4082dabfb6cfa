// Speed of the script vocabulary's array traffic. Targets: spreadsheet_array
// of a 100,000 by 50 selection into a script array under 1 s (the run's copy
// of the selection included); arrmult of two 500 by 500 matrices under 1 s.
#include "../graph/benchapp.h"
#include "platform/scripteditor.h"
#include "platform/scripter.h"
#include "platform/scriptvalue.h"
#include "script/scriptUnit.h"
#include "table/maindata.h"
#include "table/tablecommand.h"

#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Filling and selecting the sheet happens once, ahead of the timed loop, so a round costs just the
// click that runs the two-line script.
void BM_SpreadsheetArray100000x50(benchmark::State &state)
{
    app();
    constexpr int rows = 100000, cols = 50;
    TmainData table;
    GridModel &g = table.MainGrid;
    widenTo(g, TmainData::FirstDataCol + cols);
    lengthenTo(g, TmainData::FirstDataRow + rows);
    // Values repeat down the rows every 977 and rise by 0.25 per column: r = 978, c = 3 gives 1 +
    // 0.75 = 1.75.
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            g.setCell(TmainData::FirstDataCol + c, TmainData::FirstDataRow + r, QString::number(r % 977 + c * 0.25));
    // The corners are inclusive, hence the - 1 on both: 50 columns end at FirstDataCol + 49.
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + cols - 1,
                   TmainData::FirstDataRow + rows - 1});
    TscriptoutputForm output;
    TscriptForm form;
    // The globals point at locals of this function, so they are set before the first click and
    // cleared again before the two forms go out of scope.
    scriptoutputForm = &output;
    scriptForm = &form;
    form.TMSFMXMemo1->setPlainText("a := spreadsheet_array;\nn := nrows(a) * ncols(a)");
    for (auto _ : state)
        form.runSpeedButton->click();
    scriptForm = nullptr;
    scriptoutputForm = nullptr;
}
BENCHMARK(BM_SpreadsheetArray100000x50)->Unit(benchmark::kMillisecond);

void BM_Arrmult500(benchmark::State &state)
{
    app();
    script::Value a = script::Array::matrix(500, 500), b = script::Array::matrix(500, 500);
    for (int k = 0; k < 500 * 500; ++k) {
        a.mutableArray().doubles()[k] = std::sin(k);
        b.mutableArray().doubles()[k] = std::cos(k);
    }
    // Declared before the scripter that is given it, so the form is destroyed after it.
    TscriptForm form;
    TatScripter s;
    definevocabulary(s, form);
    // Hands the script the matrices filled above, which keeps their sines and cosines out of the
    // timing. The argument 1 gives a, any other number b; both are captured by reference and
    // outlive s.
    s.DefineMethod("operand", 1, tkVariant,
                   [&](TatVirtualMachine &vm) { vm.ReturnOutputArg(vm.GetInputArgAsInteger(0) == 1 ? a : b); });
    s.SourceCode = "c := arrmult(operand(1), operand(2))";
    for (auto _ : state)
        s.Execute();
}
BENCHMARK(BM_Arrmult500)->Unit(benchmark::kMillisecond);

} // namespace
