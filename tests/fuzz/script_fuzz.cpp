// The script compiler and interpreter on any source text. A run stops after
// a few thousand statements and scripts may hold 64 MB, so that every input
// ends soon and within bounded memory.
#include "fuzzsupport.h"
#include "platform/scripter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool bounded = (script::setMemoryLimit(std::size_t(64) << 20), true);
    (void)bounded;
    fuzz::setUpOnce();
    TatScripter s;
    s.OnCompileError = s.OnRuntimeError = [](QString &, int, int, bool &show) { show = false; };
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
