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
#include <vector>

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

// Categories 1..n by nondecreasing cumulative bounds upper[1..n]: a deviate
// u falls in the first category k with u <= upper[k], the last one at the
// latest. A drawn value's category is mostly one look-up in a table of 2^b
// equal slices of the generator's range, fine enough that most slices lie
// within one category; a slice that straddles a bound is resolved on the
// deviate itself, so the category is always the one u gives.
class DeviateBins {
public:
    DeviateBins(const TarrayD &upper, int n);
    // The category of the deviate of a value the generator picked.
    int ofpicked(uint32_t picked) const
    {
        const int c = slice_[picked >> shift_];
        return c > 0 ? c : scan(picked, -c);
    }

private:
    int scan(uint32_t picked, int from) const;
    std::vector<double> upper_;
    int n_;
    int shift_ = 31;
    // Per slice: its category when the slice lies within one, otherwise
    // minus the first category it reaches.
    std::vector<int> slice_;
};

// The categories (in bins) of the shared generator's next draws in order,
// for a loop that cannot tell how many it needs. They are made ahead in
// blocks, each draw turned into its category as it is made, the processor
// overlapping both; at the end the generator continues after the last draw
// taken, as if the draws had been made one by one. The generator's lock is
// held from construction to destruction, so other threads that draw wait
// meanwhile: a lookahead serves a loop of a millisecond or so (one pair of
// Raup-Crick's trials). bins must outlive the lookahead.
class CategoryLookahead {
public:
    explicit CategoryLookahead(const DeviateBins &bins);
    ~CategoryLookahead();
    CategoryLookahead(const CategoryLookahead &) = delete;
    CategoryLookahead &operator=(const CategoryLookahead &) = delete;
    // The category of the next draw.
    int next()
    {
        if (position_ == end_)
            takeblock();
        return *position_++;
    }

private:
    static constexpr size_t Block = 1024;
    void takeblock();
    const DeviateBins &bins_;
    std::vector<int> block_;
    const int *position_ = nullptr, *end_ = nullptr;
    struct States;
    std::unique_ptr<States> states_;
};
