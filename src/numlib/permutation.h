#pragma once
// The one engine of the permutation tests. A test advances a label or index
// vector by its own shuffle, one round after the other, each round starting
// from the vector the previous one left; the draws are therefore taken in
// exactly the serial order. The engine runs the rounds in blocks: one
// thread advances the vector through the block and keeps each round's copy,
// then the rounds' statistics of the block are evaluated in parallel.
// Between blocks it reports the rounds done and asks whether to go on; it
// stops by itself, returning false, once its background task is cancelled.
// Whatever evaluate writes per round, the result equals a serial run's as
// long as it does not depend on the order of evaluation (a count, or a
// value stored at the round's index).

#include <cstdint>
#include <functional>
#include <vector>

struct PermutationRounds {
    // Advances the vector by one round's shuffle (serial, draws in order).
    std::function<void(std::vector<int> &)> advance;
    // The statistic of round (0-based) from its vector (v[0..size-1]); called
    // from several threads at once.
    std::function<void(int64_t round, const int *v)> evaluate;
    // Elementary operations of one evaluation (decides on threads).
    double cost = 0;
    // After each block: the rounds done; false stops the run.
    std::function<bool(int64_t done)> between;
    int blocksize = 1000;
};

// Runs rounds rounds from start (left as the last round's vector). False
// when between stopped the run.
bool runpermutations(int64_t rounds, std::vector<int> &start, const PermutationRounds &how);

// The rounds of a test that only counts: judge(v) looks at one round's
// vector and returns flag bits; the counts are of the rounds that raised bit
// 0 and bit 1. complete is false when the background task was cancelled.
struct RoundCounts {
    int64_t first = 0, second = 0;
    bool complete = true;
};
RoundCounts countpermutations(int64_t rounds, std::vector<int> &start,
                              const std::function<void(std::vector<int> &)> &advance,
                              const std::function<int(const int *v)> &judge, double cost, int blocksize = 1000);

// The rounds that advance v[0..size-1] by one Fisher-Yates pass each
// (shuffleints), the shuffles building on one another; a block holds up to
// 16 MB of rounds.
RoundCounts countshuffles(int64_t rounds, std::vector<int> &start, const std::function<int(const int *v)> &judge,
                          double cost);

// Rounds that draw fresh values instead of shuffling: draw fills one round's
// width values from the shared generator (serial, draws in order), then the
// block's rounds are evaluated in parallel as above.
struct DrawnRounds {
    int width = 0;
    std::function<void(double *round)> draw;
    std::function<void(int64_t round, const double *values)> evaluate;
    double cost = 0;
    std::function<bool(int64_t done)> between;
    int blocksize = 1000;
};

// Runs rounds drawn rounds; false when between stopped the run.
bool rundrawnrounds(int64_t rounds, const DrawnRounds &how);
