#pragma once
// The one engine of the permutation tests. A test advances a label or index
// vector by its own shuffle, one round after the other, each round starting
// from the vector the previous one left; the draws are therefore taken in
// exactly the serial order. The engine runs the rounds in blocks: one
// thread advances the vector through the block and keeps each round's copy,
// then the rounds' statistics of the block are evaluated in parallel.
// Between blocks it reports the rounds done and asks whether to go on.
// Whatever evaluate writes per round, the result equals a serial run's as
// long as it does not depend on the order of evaluation (a count, or a
// value stored at the round's index).

#include <cstddef>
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

// The rounds of a Monte Carlo simulation whose rounds are drawn afresh
// (random patterns): each round draws width deviates in round order on one
// thread, and the block's rounds are then evaluated in parallel, so the
// result equals a serial run's under the same conditions as above.
struct DrawnRounds {
    size_t width = 0;
    // Fills one round's drawn values (serial, draws in order).
    std::function<void(double *drawn)> draw;
    // The statistic of round (0-based) from its drawn values; called from
    // several threads at once.
    std::function<void(int64_t round, const double *drawn)> evaluate;
    double cost = 0;
    std::function<bool(int64_t done)> between;
    int blocksize = 1000;
};

// Runs rounds rounds; false when between stopped the run.
bool rundrawnrounds(int64_t rounds, const DrawnRounds &how);
