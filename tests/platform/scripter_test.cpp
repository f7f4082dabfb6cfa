// The interpreter's host interface: registered routines and constants, their
// arguments and results, arrays crossing between script and program, the
// error events, the stop request and the memory bound.
#include "platform/numberformat.h"
#include "scripttest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace scripter_test {

using script::Array;
using script::Value;

namespace {

// ramp(n): [10, 20, ... 10n]; grid(m, n): element (i, j) = 10i + j;
// setfirst(a): a with element 1 set to 99; same(a): a itself.
void defineArrays(TatScripter &s)
{
    // The count goes to Array::vector unchecked, so ramp(-2) ends there with "Invalid array bounds
    // 1..-2", which the error table below expects at the call.
    s.DefineMethod("ramp", 1, tkVariant, [](TatVirtualMachine &vm) {
        const std::int64_t n = vm.GetInputArgAsInteger(0);
        Value v = Array::vector(n);
        for (std::int64_t i = 1; i <= n; ++i)
            v.mutableArray().setNumber(i, 10.0 * i);
        vm.ReturnOutputArg(v);
    });
    s.DefineMethod("grid", 2, tkVariant, [](TatVirtualMachine &vm) {
        Value v = Array::matrix(vm.GetInputArgAsInteger(0), vm.GetInputArgAsInteger(1));
        // The reference points into v, so v has to stay alive and unassigned until the loops are
        // done. The loop limits are read back from the array, whose indexes start at 1: grid(2, 3)
        // ends with element (2, 3) = 23.
        Array &a = v.mutableArray();
        for (std::int64_t i = 1; i <= a.high(1); ++i)
            for (std::int64_t j = 1; j <= a.high(2); ++j)
                a.setNumber(i, j, 10.0 * i + j);
        vm.ReturnOutputArg(v);
    });
    s.DefineMethod("setfirst", 1, tkVariant, [](TatVirtualMachine &vm) {
        // The value fetched here still shares its elements with the script's variable. The write
        // through mutableArray() is what splits them, so the caller's array keeps its first
        // element.
        Value v = vm.GetInputArg(0);
        v.mutableArray().setNumber(1, 99);
        vm.ReturnOutputArg(v);
    });
    s.DefineMethod("same", 1, tkVariant, [](TatVirtualMachine &vm) { vm.ReturnOutputArg(vm.GetInputArg(0)); });
}

} // namespace

TEST(Scripter, ArgumentsArriveConverted)
{
    const auto kinds = [](TatScripter &s) {
        s.DefineMethod("kinds", 4, tkString, [](TatVirtualMachine &vm) {
            // Each arg() fills the lowest-numbered marker left, so the order of the calls is the
            // order of the four fields.
            vm.ReturnOutputArg(Value::string(QStringLiteral("%1|%2|%3|%4")
                                                 .arg(vm.GetInputArgAsInteger(0))
                                                 .arg(numfmt::floattostr(vm.GetInputArgAsFloat(1)))
                                                 .arg(vm.GetInputArgAsString(2))
                                                 .arg(vm.GetInputArgAsBoolean(3) ? "yes" : "no")));
        });
    };
    // A real such as 3.0 passes as an integer because it is whole, while 2.5 is refused. Strings
    // convert too: '7' to 7 and 'False' to no. KINDS finds the routine whatever its case, but the
    // message uses the registered spelling; column 7 is where the name starts, just after
    // "print(".
    const ScriptRun r = runScript("print(kinds(3.0, 2, 2.5, 1)); print(kinds('7', '1.5', true, 'False'));\n"
                                  "print(KINDS(2.5, 0, '', true))",
                                  kinds);
    EXPECT_EQ(r.out, (QStringList{"3|2|2.5|yes", "7|1.5|True|no"})) << r;
    EXPECT_EQ(r.error, "kinds: 2.5 is not a whole number") << r;
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.col, 7);
}

TEST(Scripter, ArraysComeBackFromOne)
{
    // Both g[2, 3] and g[2][3] reach 10 * 2 + 3 = 23, and length(g) counts the first dimension, 2.
    // The bad index comes last, so the six earlier lines are still printed.
    const ScriptRun r = runScript("v := ramp(3); for i := 1 to 3 do print(v[i]);\n"
                                  "g := grid(2, 3); print(g[2, 3]); print(g[2][3]); print(length(g));\n"
                                  "print(v[0])",
                                  defineArrays);
    EXPECT_EQ(r.out, (QStringList{"10", "20", "30", "23", "23", "2"})) << r;
    EXPECT_EQ(r.error, "Index 0 out of range 1..3");
    EXPECT_EQ(r.line, 3);
}

TEST(Scripter, ErrorsOfRegisteredRoutinesReportTheCall)
{
    const auto failing = [](TatScripter &s) {
        defineArrays(s);
        s.DefineMethod("fail", 0, tkNone, [](TatVirtualMachine &vm) { vm.RaiseError("fail: bad input"); });
        // Declared to give a float but returns without ReturnOutputArg, which has to surface as an
        // error and not as some default value.
        s.DefineMethod("nothing", 0, tkFloat, [](TatVirtualMachine &) {});
    };
    const struct {
        const char *script;
        const char *error;
        int line, col;
        bool compile;
    } cases[] = {
        {"x := 1;\n\nv := ramp(1, 2)", "'ramp' expects 1 argument, 2 given", 3, 6, true},
        {"procedure p; begin\n  x := 1;\n    fail\nend;\np", "fail: bad input", 3, 5, false},
        {"x := nothing", "'nothing' gave no result", 1, 6, false},
        {"x := ramp(-2)", "Invalid array bounds 1..-2", 1, 6, false},
        {"x := fail", "'fail' is a procedure and has no value", 1, 6, true},
    };
    for (const auto &c : cases) {
        const ScriptRun r = runScript(c.script, failing);
        EXPECT_EQ(r.error, c.error) << c.script << "\n" << r;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_EQ(r.col, c.col) << c.script;
        EXPECT_EQ(r.compileError, c.compile) << c.script;
    }
}

// Left true, the flag has the interpreter show the message itself; set to
// false, the run ends quietly.
TEST(Scripter, ShowExceptionFlag)
{
    for (const bool show : {true, false}) {
        // Messages pile up across passes and tests; without this the quiet pass would still see
        // the message of the first one.
        testsupport::modal().clear();
        TatScripter s;
        int calls = 0;
        // The message comes by reference, so the row added here must show up in the text the
        // interpreter displays.
        s.OnRuntimeError = [&](QString &msg, int row, int, bool &showException) {
            ++calls;
            msg += QStringLiteral(" (row %1)").arg(row);
            showException = show;
        };
        s.SourceCode = "x := 1;\nx := x div 0;\nShowMessage('not reached')";
        EXPECT_FALSE(s.Execute());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(testsupport::modal().messages(),
                  show ? QStringList{"Division by zero (row 2)"} : QStringList{});
    }
}

TEST(Scripter, ArraysAreValuesAndCopiedAtMostOnce)
{
    // After c := a, the write to c[2] must leave a[2] at 20.
    const ScriptRun r = runScript("a := ramp(3); b := setfirst(a); c := a; c[2] := 0;\n"
                                  "print(a[1]); print(b[1]); print(a[2]); print(c[2])",
                                  defineArrays);
    EXPECT_EQ(r.out, (QStringList{"10", "99", "20", "0"})) << r;

    // A million elements through a registered routine and back.
    std::int64_t before = 0, passed = 0, written = 0;
    runScript("a := ramp(1000000); mark; a := same(a); mark; a := setfirst(a); mark; print(a[1])",
              [&](TatScripter &s) {
                  defineArrays(s);
                  // The counter n lives in the closure, hence mutable. The three calls store the
                  // copy count before same, after same and after setfirst, so the differences
                  // isolate each routine.
                  s.DefineMethod("mark", 0, tkNone, [&, n = 0](TatVirtualMachine &) mutable {
                      (n == 0 ? before : n == 1 ? passed : written) = Array::copies();
                      ++n;
                  });
              });
    EXPECT_EQ(passed - before, 0);
    // While setfirst runs, a still holds the old elements, so its write needs one copy; a second
    // would mean an extra one on the way in or out.
    EXPECT_EQ(written - passed, 1);
}

TEST(Scripter, ConstantsAndReplacedRoutines)
{
    const ScriptRun r = runScript("print(Answer + 1); print(tau / 2); print(abs(-3))", [](TatScripter &s) {
        s.AddConstant("answer", Value::integer(41));
        s.AddConstant("tau", Value::real(6.5));
        // A registered routine takes the place of the language's own.
        s.DefineMethod("abs", 1, tkString, [](TatVirtualMachine &vm) { vm.ReturnOutputArg(Value::string("own")); });
    });
    EXPECT_EQ(r.out, (QStringList{"42", "3.25", "own"})) << r;
}

TEST(Scripter, OptionExplicitWantsDeclarations)
{
    const ScriptRun r = runScript("var y: integer;\ny := 1;\nx := y", [](TatScripter &s) { s.OptionExplicit = true; });
    EXPECT_EQ(r.error, "Unknown identifier 'x'");
    EXPECT_EQ(r.line, 3);
}

TEST(Scripter, StopRequestEndsTheRun)
{
    int polls = 0;
    // The loop has no exit of its own, so the run can end only through the third poll.
    const ScriptRun r = runScript("x := 0;\nwhile true do\n  x := x + 1", [&](TatScripter &s) {
        s.setPollInterval(0);
        s.setPollHook([&] {
            if (++polls == 3)
                s.requestStop();
        });
    });
    EXPECT_EQ(r.error, "Script stopped");
    EXPECT_EQ(r.line, 3);
    // Once the stop is requested, the hook is not polled again.
    EXPECT_EQ(polls, 3);
}

// A registered routine that works long ends at its own check.
TEST(Scripter, RegisteredRoutinesCheckTheStopRequest)
{
    int steps = 0;
    const ScriptRun r = runScript("x := 1;\nwait;\nx := 2", [&](TatScripter &s) {
        s.DefineMethod("wait", 0, tkNone, [&](TatVirtualMachine &vm) {
            for (;; ++steps) {
                if (steps == 5)
                    s.requestStop(); // as Stop, pressed while the routine lets events through
                // CheckStop leaves the routine without returning here, so ++steps is skipped on
                // the last round and steps stays at 5.
                vm.CheckStop();
            }
        });
    });
    EXPECT_EQ(r.error, "Script stopped");
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(steps, 5);
}

TEST(Scripter, RunsNeverNest)
{
    // Starts as true so that false proves the inner Execute was reached and refused. The refusal
    // does not fail the outer run.
    bool inner = true;
    TatScripter s;
    s.DefineMethod("again", 0, tkNone, [&](TatVirtualMachine &) { inner = s.Execute(); });
    s.SourceCode = "again";
    EXPECT_TRUE(s.Execute());
    EXPECT_FALSE(inner);
    EXPECT_FALSE(s.running());
}

// Scripts cannot take more memory than the bound, however they try; a deep
// nest of arrays is freed without deep recursion.
TEST(Scripter, MemoryIsBounded)
{
    // The bound is 64 * 2^20 = 67108864 bytes. It outlives this test, so the old value is kept and
    // put back at the end.
    const std::size_t previous = script::setMemoryLimit(std::size_t(64) << 20);
    const auto cell = [](TatScripter &s) {
        s.DefineMethod("cell", 0, tkVariant,
                       [](TatVirtualMachine &vm) { vm.ReturnOutputArg(Array::vector(1, script::ElementType::Variant)); });
    };
    // The array would need 100000000 * 8 = 800000000 bytes, far over the bound, so the declaration
    // itself fails.
    const ScriptRun big = runScript("x := 1;\nvar a: array[1..100000000] of double;\nprint(1)");
    EXPECT_EQ(big.error, "Out of memory");
    EXPECT_EQ(big.line, 2);
    // From 2 characters, 25 doublings give 67108864, so the loop soon meets the bound.
    const ScriptRun doubling = runScript("s := 'ab'; while true do s := s + s");
    EXPECT_EQ(doubling.error, "Out of memory");
    // Each round wraps the previous value in a new one-element array, giving 200000 levels;
    // length(v) sees just the outermost, 1.
    const ScriptRun nest = runScript(
        "v := 0; for i := 1 to 200000 do begin w := cell; w[1] := v; v := w end; print(length(v))", cell);
    EXPECT_EQ(nest.out, QStringList{"1"}) << nest;
    script::setMemoryLimit(previous);
    // Even the runs that ended in an error must have given back what they held.
    EXPECT_EQ(script::memoryHeld(), 0u);
}

} // namespace scripter_test
