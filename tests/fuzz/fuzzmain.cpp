// The fuzzing program of every reader: VURN_FUZZ_TARGET=<stem> picks the
// target of <stem>_fuzz.cpp, whose seeds are in corpus/<stem>/.
#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

// The allocator's own work dominated small inputs: no filling of new blocks
// and a short quarantine of freed ones halve the time of an input. Each block
// keeps the 8 innermost calls that made and freed it: the store of whole
// call chains grew with every new one a long run met, until its lookups took
// a fifth of the time and its memory more than a gigabyte. A crash is run
// again with ASAN_OPTIONS=malloc_context_size=30 for the whole chains.
extern "C" const char *__asan_default_options()
{
    return "max_malloc_fill_size=0:quarantine_size_mb=8:malloc_context_size=8";
}

namespace fuzz {

namespace {

std::map<std::string, Target> &targets()
{
    static std::map<std::string, Target> all;
    return all;
}

Target chosen = nullptr;

} // namespace

bool addtarget(const char *name, Target target)
{
    targets()[name] = target;
    return true;
}

} // namespace fuzz

// Before the first input: the target named, or a list of the names and exit
// status 2.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *name = std::getenv("VURN_FUZZ_TARGET");
    const auto found = fuzz::targets().find(name ? name : "");
    if (found == fuzz::targets().end()) {
        std::fprintf(stderr, "VURN_FUZZ_TARGET names no target; the targets are:\n");
        for (const auto &[stem, target] : fuzz::targets())
            std::fprintf(stderr, "  %s\n", stem.c_str());
        std::exit(2);
    }
    fuzz::chosen = found->second;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return fuzz::chosen(data, size); }
