#include "numlib/bitsets.h"

namespace {

constexpr int SetCount = 16;
constexpr int SetBits = 256;

bool inRange(int x) { return x >= 0 && x < SetCount * SetBits; }

template <class Set> auto &wordOf(Set &s, int x) { return s.sets[x / SetBits][(x % SetBits) / 64]; }
uint64_t bitOf(int x) { return uint64_t(1) << (x % 64); }

} // namespace

void clearset16(setofbyte16 &s) { s = setofbyte16{}; }

bool inset16(int x, const setofbyte16 &s)
{
    return inRange(x) && (wordOf(s, x) & bitOf(x)) != 0;
}

void includeset16(setofbyte16 &s, int x)
{
    if (inRange(x))
        wordOf(s, x) |= bitOf(x);
}
