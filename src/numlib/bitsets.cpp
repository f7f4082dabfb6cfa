/*
 * Keeps a fixed 4096-bit set as 64 words: single-element calls check the range and then locate one
 * word and bit, while whole-set operations visit the words directly and need no range check.
 */
#include "numlib/bitsets.h"

#include <bit>

namespace {

constexpr int SetCount = 16;
constexpr int SetBits = 256;

bool inRange(int x) { return x >= 0 && x < SetCount * SetBits; }

// Does no range check, so callers test inRange first. Element 700 is in set 2 at position 188,
// hence word 2, bit 60.
template <class Set> auto &wordOf(Set &s, int x) { return s.sets[x / SetBits][(x % SetBits) / 64]; }
// The one must be 64 bits wide, since shifts reach 63.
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

namespace {

// Both input words are read before the same word of r is written, which is what lets r alias a or
// b.
template <class Op> void combine(setofbyte16 &r, const setofbyte16 &a, const setofbyte16 &b, Op op)
{
    for (int s = 0; s < SetCount; ++s)
        for (int w = 0; w < 4; ++w)
            r.sets[s][w] = op(a.sets[s][w], b.sets[s][w]);
}

} // namespace

void unionset16(setofbyte16 &r, const setofbyte16 &a, const setofbyte16 &b)
{
    combine(r, a, b, [](uint64_t x, uint64_t y) { return x | y; });
}

void intersectset16(setofbyte16 &r, const setofbyte16 &a, const setofbyte16 &b)
{
    combine(r, a, b, [](uint64_t x, uint64_t y) { return x & y; });
}

void differenceset16(setofbyte16 &r, const setofbyte16 &a, const setofbyte16 &b)
{
    combine(r, a, b, [](uint64_t x, uint64_t y) { return x & ~y; });
}

bool subsetset16(const setofbyte16 &a, const setofbyte16 &b)
{
    // A bit surviving a & ~b is an element b lacks; an empty a passes for every b.
    for (int s = 0; s < SetCount; ++s)
        for (int w = 0; w < 4; ++w)
            if ((a.sets[s][w] & ~b.sets[s][w]) != 0)
                return false;
    return true;
}

bool emptyset16(const setofbyte16 &s) { return s == setofbyte16{}; }

bool equalset16(const setofbyte16 &a, const setofbyte16 &b) { return a == b; }

int countset16(const setofbyte16 &s)
{
    int n = 0;
    for (const auto &part : s.sets)
        for (uint64_t w : part)
            n += std::popcount(w);
    return n;
}
