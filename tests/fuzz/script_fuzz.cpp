// The script compiler and interpreter on any source text. A run stops after
// a few thousand statements and scripts may hold 64 MB, so that every input
// ends soon and within bounded memory. One class without widgets, TThing,
// lets scripts make, link, free and fire objects.
#include "fuzzsupport.h"
#include "platform/scripter.h"

namespace {

// TThing.Create(AOwner): Value, Parent (another thing), Fire (runs OnEvent).
struct Thing : script::Object {
    script::Value value;
};

void defineThing(TatScripter &s)
{
    TatClass &c = s.DefineClass("TThing", 1, [](TatVirtualMachine &vm) {
        auto t = std::make_unique<Thing>();
        t->setOwner(vm.GetInputArgAsObject(0));
        return t;
    });
    c.DefineProp(
        "Value", [](TatVirtualMachine &vm) { vm.ReturnOutputArg(vm.CurrentObject<Thing>().value); },
        [](TatVirtualMachine &vm) { vm.CurrentObject<Thing>().value = vm.GetInputArg(0); });
    c.DefineProp(
        "Parent", [](TatVirtualMachine &vm) { vm.ReturnOutputArg(vm.CurrentObject<Thing>().parent()); },
        [](TatVirtualMachine &vm) { vm.CurrentObject<Thing>().setParent(vm.GetInputArgAsObject(0)); });
    const int event = c.DefineEvent("OnEvent");
    c.DefineMethod("Fire", 0, tkVariant, [event](TatVirtualMachine &vm) {
        vm.ReturnOutputArg(script::Value::boolean(vm.CurrentObject<Thing>().fire(event)));
    });
}

} // namespace

FUZZ_TARGET(script)
{
    static const bool bounded = (script::setMemoryLimit(std::size_t(64) << 20), true);
    (void)bounded;
    fuzz::setUpOnce();
    TatScripter s;
    s.OnCompileError = s.OnRuntimeError = [](QString &, int, int, bool &show) { show = false; };
    defineThing(s);
    int polls = 0;
    s.setPollInterval(0); // the hook every 1024 statements
    s.setPollHook([&] {
        if (++polls == 4)
            s.requestStop();
    });
    s.SourceCode = QString::fromUtf8(fuzz::bytes(data, size));
    s.Execute();
    return 0;
}
