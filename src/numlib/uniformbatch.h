#pragma once
// A run of draws from the shared generator (random.h) that no other
// thread's draw may come between: while a UniformBatch lives, its thread
// holds the shared generator, and lockeduniform (a UniformSource) draws the
// next deviate without taking the lock each time, so a batch draws what
// single draws would. Meanwhile that thread makes no other call of the
// shared generator; other threads wait for the batch to end, so keep it
// short (the diversity bootstrap holds one per replicate).

#include "numlib/arrays.h"

#include <cstdint>

class UniformBatch {
public:
    UniformBatch();
    ~UniformBatch();
    UniformBatch(const UniformBatch &) = delete;
    UniformBatch &operator=(const UniformBatch &) = delete;
};

double lockeduniform();
// A multinomial draw of n (at most 2147483647) over the categories
// 1..q.size() - 1 by conditional binomials, in category order:
// k[i - 1] := randombinomial(n - k[0] - ... - k[i - 2], q[i], lockeduniform),
// q[i] being category i's probability given that it is none of those before
// it. The generator's steps are inlined.
void lockedmultinomial(const TarrayD &q, int64_t n, int *k);
