// Speed of the script output window. Targets: textout of a 1000 by 1000
// matrix under 1 s; a script of 10,000 drawline calls followed by redraw
// under 300 ms.
#include "../graph/benchapp.h"
#include "platform/scripteditor.h"
#include "platform/scriptvalue.h"
#include "script/scriptUnit.h"

#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Owns both script windows and keeps the globals pointing at them for as long as it lives, so a
// benchmark needs just one local of this type, declared before its loop.
struct BenchWindows {
    BenchWindows()
    {
        // Comes first because widgets can't be constructed without the application object.
        app();
        output = new TscriptoutputForm;
        form = new TscriptForm;
        scriptForm = form;
        scriptoutputForm = output;
    }
    ~BenchWindows()
    {
        // Cleared before the deletes, so that the globals don't dangle while the windows are being
        // destroyed.
        scriptForm = nullptr;
        scriptoutputForm = nullptr;
        delete form;
        delete output;
    }
    TscriptoutputForm *output;
    TscriptForm *form;
};

script::Value sinematrix()
{
    script::Value m = script::Array::matrix(1000, 1000);
    double *cells = m.mutableArray().doubles();
    // Fills the million cells through one flat pointer, with values between -1000 and 1000; k = 0
    // gives 0.
    for (int k = 0; k < 1000 * 1000; ++k)
        cells[k] = std::sin(k) * 1000;
    return m;
}

// The text alone, without the memo.
void BM_TextoutLines1000(benchmark::State &state)
{
    const script::Value m = sinematrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(textoutlines(m));
}
BENCHMARK(BM_TextoutLines1000)->Unit(benchmark::kMillisecond);

void BM_TextoutMatrix1000(benchmark::State &state)
{
    BenchWindows w;
    const script::Value m = sinematrix();
    for (auto _ : state) {
        // Emptied in each round so that the text of earlier rounds doesn't pile up and slow the
        // later ones.
        w.output->cleartext();
        w.output->textout(m);
    }
    state.counters["lines"] = w.output->Memo1->blockCount();
}
BENCHMARK(BM_TextoutMatrix1000)->Unit(benchmark::kMillisecond);

void BM_DrawlineScriptAndRedraw(benchmark::State &state)
{
    BenchWindows w;
    // The script clears the graphic itself, so a run starts afresh. The last argument cycles
    // through 0 to 7: i = 9 gives 1, i = 10000 gives 0.
    w.form->TMSFMXMemo1->setPlainText(
        "cleargraphic;\nfor i := 1 to 10000 do\n  drawline(i, sin(i), i + 1, cos(i), i mod 8);\nredraw");
    for (auto _ : state)
        w.form->runSpeedButtonClick();
    state.counters["objects"] = double(w.output->graph()->grobjects.size());
}
BENCHMARK(BM_DrawlineScriptAndRedraw)->Unit(benchmark::kMillisecond);

} // namespace
