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
#include <memory>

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

// The deviates of randomuniform in order for a loop that cannot tell how
// many it needs: it draws them ahead in blocks (drawn fast, side by side)
// and says at the end how many it used; the generator then continues after
// the last one used, as if they had been drawn one by one. The generator's
// lock is held from construction to destruction, so other threads that draw
// wait: a lookahead lasts no more than a millisecond or so.
class UniformLookahead {
public:
    UniformLookahead();
    ~UniformLookahead();
    UniformLookahead(const UniformLookahead &) = delete;
    UniformLookahead &operator=(const UniformLookahead &) = delete;
    // The next count deviates after those drawn ahead so far, into out.
    void drawahead(double *out, size_t count);
    // How many of the deviates drawn ahead the loop used, from the first.
    void setused(size_t used) { used_ = used; }

private:
    struct Marks;
    std::unique_ptr<Marks> marks_;
    size_t used_ = 0;
};
