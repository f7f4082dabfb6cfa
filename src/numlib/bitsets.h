#pragma once
// Sets of the elements 0..4095 (taxon and clique numbers of the
// biostratigraphy, taxa of tree groups): 16 sets of 256 bits, 512 bytes, a
// plain value. Element x is bit x mod 256 of set x div 256; within a set,
// bit v is bit v mod 64 of word v div 64, least significant bit first.

#include <array>
#include <cstdint>

struct setofbyte16 {
    std::array<std::array<uint64_t, 4>, 16> sets{};
    bool operator==(const setofbyte16 &) const = default;
};

// Empties s.
void clearset16(setofbyte16 &s);
// True when element x is in s; an element outside 0..4095 never is.
bool inset16(int x, const setofbyte16 &s);
// Adds element x to s; an element outside 0..4095 is ignored.
void includeset16(setofbyte16 &s, int x);

// Word-wise set algebra; every operation works on all 4096 elements.
// r may be the same object as a or b.
void unionset16(setofbyte16 &r, const setofbyte16 &a, const setofbyte16 &b);
void intersectset16(setofbyte16 &r, const setofbyte16 &a, const setofbyte16 &b);
void differenceset16(setofbyte16 &r, const setofbyte16 &a, const setofbyte16 &b); // a minus b
// True when every element of a is in b (stops at the first word that differs).
bool subsetset16(const setofbyte16 &a, const setofbyte16 &b);
bool emptyset16(const setofbyte16 &s);
bool equalset16(const setofbyte16 &a, const setofbyte16 &b);
int countset16(const setofbyte16 &s);
