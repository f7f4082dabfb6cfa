// Objects of program-defined classes in scripts: creation, properties,
// methods, events bound to script procedures (also while a method of the
// object runs), freeing with owners, and the run-time errors of misuse.
#include "scripttest.h"

#include <gtest/gtest.h>

namespace scriptobjects_test {

using script::Value;

namespace {

// One count for the whole process, not per run. An object leaked by one test would also shift the
// numbers that scripts of later tests print through live().
int live = 0; // Counter objects not yet destroyed

// TCounter.Create(AOwner): Count (read and write), Label (read-only),
// Add(n), Twice (a function), Trigger (fires OnTick, then marks itself) and
// the event OnTick.
struct Counter : script::Object {
    Counter() { ++live; }
    ~Counter() override { --live; }
    // Signed 64 bits, the width of the script's own Integer.
    std::int64_t count = 0;
    bool triggered = false;
};

// Handed to runScript as setUp, which calls it before the source is set and executed, so the class
// is known when the script compiles. Every run has a new TatScripter and needs the definitions
// again.
void defineCounter(TatScripter &s)
{
    // The 1 is the number of arguments Create takes; TCounter.Create() is refused by the compiler
    // for that reason.
    TatClass &c = s.DefineClass("TCounter", 1, [](TatVirtualMachine &vm) {
        auto o = std::make_unique<Counter>();
        // Argument 0 is the owner: nil for none, and anything else that is not an object, such as
        // 5, is a run-time error. The counter already exists at this point, so holding it in a
        // unique_ptr matters if reading the argument throws.
        o->setOwner(vm.GetInputArgAsObject(0));
        return o;
    });
    // The first function reads, the second writes and finds the assigned value as argument 0.
    // Label below has only the first, which is what makes assigning to it fail as read-only.
    c.DefineProp(
        "Count", [](TatVirtualMachine &vm) { vm.ReturnOutputArg(Value::integer(vm.CurrentObject<Counter>().count)); },
        [](TatVirtualMachine &vm) { vm.CurrentObject<Counter>().count = vm.GetInputArgAsInteger(0); });
    c.DefineProp("Label", [](TatVirtualMachine &vm) { vm.ReturnOutputArg(Value::string("counter")); });
    c.DefineMethod("Add", 1, tkNone,
                   [](TatVirtualMachine &vm) { vm.CurrentObject<Counter>().count += vm.GetInputArgAsInteger(0); });
    // With no parameters it can be called with or without parentheses, as c.Twice() or c.twice.
    c.DefineMethod("Twice", 0, tkInteger,
                   [](TatVirtualMachine &vm) { vm.ReturnOutputArg(Value::integer(2 * vm.CurrentObject<Counter>().count)); });
    // The event must be defined before Trigger, whose function needs the number returned here. It
    // is captured by value because defineCounter has long returned when a script calls Trigger.
    const int tick = c.DefineEvent("OnTick");
    c.DefineMethod("Trigger", 0, tkNone, [tick](TatVirtualMachine &vm) {
        // This reference is used again after the handler has run, so it relies on the object not
        // being destroyed before the method returns.
        Counter &self = vm.CurrentObject<Counter>();
        self.fire(tick);
        self.triggered = true; // the object outlives a handler that frees it
    });
    // A routine of the interpreter rather than of the class, so scripts can watch objects come and
    // go during the run.
    s.DefineMethod("live", 0, tkInteger, [](TatVirtualMachine &vm) { vm.ReturnOutputArg(Value::integer(live)); });
}

} // namespace

TEST(ScriptObjects, PropertiesMethodsAndEvents)
{
    // Count is 5 + 2 = 7, so Twice gives 14. OnTick reads as empty while unbound, and after being
    // set to 'tick' it reads as 'Tick', the spelling of the declaration. The handler prints 7 and
    // raises Count to 8. With the event emptied again, Trigger calls nothing and Count stays 8.
    const ScriptRun r = runScript("var c: TCounter;\n"
                                  "procedure Tick(Sender: TObject);\n"
                                  "begin\n"
                                  "  print('tick ' + IntToStr(Sender.Count));\n"
                                  "  Sender.count := Sender.Count + 1;\n"
                                  "end;\n"
                                  "begin\n"
                                  "  c := TCounter.Create(nil);\n"
                                  "  c.Count := 5; c.Add(2); print(c.Count); print(c.Twice()); print(c.twice);\n"
                                  "  print(c.Label); print(c.OnTick);\n"
                                  "  c.OnTick := 'tick'; print(c.OnTick);\n"
                                  "  c.Trigger; print(c.Count);\n"
                                  "  d := c; if (d = c) and (c <> nil) then print('same');\n"
                                  "  c.OnTick := ''; c.Trigger; print(c.Count);\n"
                                  "  c.Free; print(live);\n"
                                  "end.",
                                  defineCounter);
    EXPECT_TRUE(r.error.isEmpty()) << r;
    EXPECT_EQ(r.out, (QStringList{"7", "14", "14", "counter", "", "Tick", "tick 7", "8", "same", "8", "0"})) << r;
    EXPECT_EQ(live, 0);
}

TEST(ScriptObjects, FreeingTakesOwnedObjectsAndTheRunEndFreesTheRest)
{
    // part is owned by form, so form.Free takes both and live drops from 3 to 1. The second
    // other.Free must fail: the variable still refers to the freed object and has not turned into
    // nil.
    const ScriptRun r = runScript("form := TCounter.Create(nil); part := TCounter.Create(form);\n"
                                  "other := TCounter.Create(nil); print(live);\n"
                                  "form.Free; print(live); other.Free; other.Free",
                                  defineCounter);
    EXPECT_EQ(r.out, (QStringList{"3", "1"})) << r;
    EXPECT_EQ(r.error, "The object has been freed: it cannot be freed") << r;
    EXPECT_EQ(r.line, 3);
    // An empty error means the script ran to its end, so Free on nil does nothing. a and b are
    // left for the end of the run to free, owner and owned alike, each once.
    EXPECT_EQ(runScript("a := TCounter.Create(nil); b := TCounter.Create(a); nothing := nil; nothing.Free",
                        defineCounter)
                  .error,
              "");
    EXPECT_EQ(live, 0); // what the scripts left was freed at their end
}

// A handler may free the object whose method fired it; the object goes only
// once the method has returned (the sanitizers check).
TEST(ScriptObjects, AHandlerFreesTheObjectWhoseMethodRuns)
{
    const ScriptRun r = runScript("procedure Drop(Sender: TObject); begin Sender.Free; print(live) end;\n"
                                  "c := TCounter.Create(nil); c.OnTick := 'Drop'; c.Trigger; print(live);\n"
                                  "c.Count := 1",
                                  defineCounter);
    // Inside the handler live is still 1 although Free was called, because Trigger has not
    // returned yet. The next statement of the script already sees 0.
    EXPECT_EQ(r.out, (QStringList{"1", "0"})) << r;
    EXPECT_EQ(r.error, "The object has been freed: 'Count' cannot be used") << r;
    EXPECT_EQ(r.line, 3);
}

// The variables are undeclared and hence Variants, so the compiler cannot tell what they hold and
// the members are looked up only during the run.
TEST(ScriptObjects, MisuseIsARunTimeErrorOnItsLine)
{
    struct Case {
        const char *script;
        const char *error;
        int line;
    };
    const Case cases[] = {
        {"c := TCounter.Create(nil);\nc.Colour := 1", "TCounter has no member 'Colour'", 2},
        {"x := 5;\nx.Add(1)", "Integer is not an object: 'Add' cannot be used", 2},
        {"c := nil;\nprint(c.Count)", "The object is nil: 'Count' cannot be used", 2},
        {"c := TCounter.Create(nil);\nc.Add(1, 2)", "'Add' expects 1 argument, 2 given", 2},
        {"c := TCounter.Create(nil);\nc.Count", "'Count' is a property, not a method", 2},
        {"c := TCounter.Create(nil);\nc.Label := 'x'", "'Label' is read-only", 2},
        {"c := TCounter.Create(nil);\nx := c.Add", "'Add' expects 1 argument, 0 given", 2},
        {"c := TCounter.Create(nil);\nc.OnTick := 'Nowhere'", "Unknown procedure 'Nowhere' for OnTick", 2},
        {"function F: Integer; begin Result := 1 end;\nc := TCounter.Create(nil);\nc.OnTick := 'F'",
         "'F' cannot handle OnTick: a handler is a procedure with no parameter or one (Sender: TObject)", 3},
        {"c := TCounter.Create(5)", "TCounter: Integer is not an object", 1},
        {"for i := 0 to 100000 do c := TCounter.Create(nil)", "Too many objects: a run holds at most 100000", 1},
        {"c := TCounter.Create(nil);\nprint(c)", "print: object cannot be converted to String", 2},
        // A handler's error ends the run on the handler's line; the method that fired it does not go on.
        {"procedure Bad; begin x := 1 div 0 end;\nc := TCounter.Create(nil); c.OnTick := 'Bad';\nc.Trigger; "
         "print('after')",
         "Division by zero", 1},
        {"procedure Again(Sender: TObject); begin Sender.Trigger end;\n"
         "c := TCounter.Create(nil); c.OnTick := 'Again'; c.Trigger",
         "Event handlers are nested too deeply", 1},
    };
    for (const Case &c : cases) {
        const ScriptRun r = runScript(QString::fromUtf8(c.script), defineCounter);
        EXPECT_EQ(r.error, c.error) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_FALSE(r.compileError) << c.script;
        // No case may print anything. This is what proves that 'after' is not reached once a
        // handler has failed.
        EXPECT_TRUE(r.out.isEmpty()) << r;
    }
    // Runs that ended in an error must free their objects too, including the 100000 of the
    // overfull one.
    EXPECT_EQ(live, 0);
}

// Here a class name, a declared type or the form of the statement tells the compiler enough to
// refuse the script before it runs. Declaring c as TCounter makes c := 3 a compile error, for
// instance.
TEST(ScriptObjects, ClassesAreCheckedWhereTheCompilerKnows)
{
    struct Case {
        const char *script;
        const char *error;
    };
    const Case cases[] = {
        {"c := TCounter.Make(nil)", "'TCounter' is a class: only TCounter.Create(...) is used of it"},
        {"c := TCounter.Create()", "'Create' expects 1 argument, 0 given"},
        {"c := TCounter", "'TCounter' is a class: make an object with TCounter.Create(...)"},
        {"var i: Integer; begin i.Add(1) end.", "Integer is not an object: it has no member 'Add'"},
        {"var c: TCounter; begin c := 3 end.", "Incompatible types: Integer given, object expected"},
        {"c := TCounter.Create(nil); c.Add(1) := 2", "Cannot assign to this expression"},
    };
    for (const Case &c : cases) {
        const ScriptRun r = runScript(QString::fromUtf8(c.script), defineCounter);
        EXPECT_EQ(r.error, c.error) << c.script;
        // Checked besides the text because a wrong number of arguments gives the same wording at
        // run time, as with c.Add(1, 2) on a Variant.
        EXPECT_TRUE(r.compileError) << c.script;
    }
}

} // namespace scriptobjects_test
