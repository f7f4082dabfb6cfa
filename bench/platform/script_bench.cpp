// Speed of the script interpreter. Targets: a loop of 10^7 rounds adding
// i * 0.5 to a Double under 2 s; reading and writing every element of a
// 1000 by 1000 variant array in a double loop under 2 s; a 10^6-element
// array through a registered routine and back copied at most once.
#include "platform/scripter.h"

#include <benchmark/benchmark.h>

namespace {

using script::Array;
using script::Value;

void run(benchmark::State &state, const QString &source, const std::function<void(TatScripter &)> &setUp = {})
{
    TatScripter s;
    s.OnRuntimeError = s.OnCompileError = [&state](QString &msg, int, int, bool &show) {
        static std::string error; // the report reads it after the run
        error = msg.toStdString();
        state.SkipWithError(error.c_str());
        show = false;
    };
    if (setUp)
        setUp(s);
    s.SourceCode = source;
    for (auto _ : state)
        s.Execute();
}

void defineMatrix(TatScripter &s)
{
    s.DefineMethod("matrix", 2, tkVariant, [](TatVirtualMachine &vm) {
        vm.ReturnOutputArg(Array::matrix(vm.GetInputArgAsInteger(0), vm.GetInputArgAsInteger(1)));
    });
    s.DefineMethod("touch", 1, tkVariant, [](TatVirtualMachine &vm) {
        Value v = vm.GetInputArg(0);
        v.mutableArray().setNumber(1, 1, 1.0);
        vm.ReturnOutputArg(v);
    });
}

void BM_ScriptLoopTenMillion(benchmark::State &state)
{
    run(state, "var i: integer; x: double;\n"
               "begin x := 0; for i := 1 to 10000000 do x := x + i * 0.5 end.");
}
BENCHMARK(BM_ScriptLoopTenMillion)->Unit(benchmark::kMillisecond);

// The same loop with undeclared (Variant) variables.
void BM_ScriptLoopTenMillionVariants(benchmark::State &state)
{
    run(state, "x := 0; for i := 1 to 10000000 do x := x + i * 0.5");
}
BENCHMARK(BM_ScriptLoopTenMillionVariants)->Unit(benchmark::kMillisecond);

void BM_ScriptVariantMatrixReadWrite(benchmark::State &state)
{
    run(state,
        "v := matrix(1000, 1000);\n"
        "for i := 1 to 1000 do for j := 1 to 1000 do v[i, j] := v[i, j] + i * j",
        defineMatrix);
}
BENCHMARK(BM_ScriptVariantMatrixReadWrite)->Unit(benchmark::kMillisecond);

void BM_ScriptArrayThroughRoutine(benchmark::State &state)
{
    std::int64_t copies = Array::copies();
    run(state, "v := matrix(1000, 1000); v := touch(v)", defineMatrix);
    state.counters["copies per run"] = double(Array::copies() - copies) / double(state.iterations());
}
BENCHMARK(BM_ScriptArrayThroughRoutine)->Unit(benchmark::kMillisecond);

} // namespace
