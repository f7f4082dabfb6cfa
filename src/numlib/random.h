#pragma once
// The program's random numbers.
//
// randomuniform is the one shared generator behind every permutation test,
// bootstrap and Monte Carlo loop: a multiplicative congruential generator
// (16807 modulo 2^31 - 1) with a 32-slot shuffle table. The main window seeds
// it with -2 at start-up, so these results repeat from one run of the program
// to the next. Its state is process-wide and each draw takes a short lock, so
// background computations may draw at the same time as the main thread.
//
// runtimerandom is the second, run-time generator (a 32-bit linear
// congruential generator seeded from the clock when the program loads). It
// feeds rcont2, the expression evaluator and the routines that want results
// that differ from run to run.

#include "numlib/arrays.h"

#include <atomic>
#include <cstdint>

// ---- The shared generator ----

// Stores the seed; a negative seed makes the next draw rebuild the shuffle
// table. A seed of 0 or 2^31 - 1 (0 modulo the generator's modulus) makes it
// start afresh from 1, as an unseeded generator does, so no draw is ever 0.
void setrandomseed(int32_t seed);
// Sets the flag that says randomnormal holds a second deviate; 0 empties it.
void resetgausscache(int32_t flag);

// Uniform deviate in (0, 0.9999999].
double randomuniform();
// out[0..count-1] := the next count deviates of randomuniform, drawn under
// one lock, so no other thread's draw comes between them.
void randomuniforms(double *out, size_t count);
// Standard normal deviate (polar method, the second deviate of a pair cached).
double randomnormal();
// out[0..count-1] := the next count deviates of randomnormal, drawn under one
// lock: Monte Carlo loops fill a block of samples at a time.
void randomnormals(double *out, size_t count);
// Gamma deviate of integer order (shape) with unit scale; 0 for order < 1.
double randomgamma(int order);
// A source of uniform deviates in (0, 1).
using UniformSource = double (*)();
// Binomial deviate: successes in n trials of probability p, drawn from the
// uniform deviates of uniform.
int64_t randombinomial(int64_t n, double p, UniformSource uniform = randomuniform);
// Hypergeometric deviate: the successes among draws taken without
// replacement from a population (at most 2^31) holding successes of them,
// drawn from the uniform deviates of uniform by a search outward from the
// mode, as rcont2's cells are: steps of the order of a standard deviation,
// not one per individual.
int64_t randomhypergeometric(int64_t draws, int64_t successes, int64_t population,
                             UniformSource uniform = randomuniform);
// One Fisher-Yates pass over v[1..n] with randomuniform: for j = n down to 2,
// v[j] is swapped with v[trunc(u j) + 1]. Permutation loops call it once per
// round on the order the previous round left.
void shufflevec(int n, TarrayD &v);
// The same pass over v[0..n-1]: a uniform permutation from any start.
void shuffleints(int *v, int n);

// ---- The run-time generator ----

// The run-time generator's sequence stepped in a local copy of its state:
// a loop of millions of draws takes them without the shared state's atomic
// update per draw, and a piece of work running in parallel starts where its
// draws begin in the sequence (advanced), so the draws are the generator's
// in order whichever thread takes them.
class RuntimeSequence {
public:
    static constexpr uint32_t Multiplier = 134775813u;
    explicit RuntimeSequence(uint32_t state) : state_(state) {}
    uint32_t next() { return state_ = state_ * Multiplier + 1u; }
    // As RuntimeRandom::integer.
    int32_t integer(int32_t range) { return inrange(next(), range); }
    // A drawn value as an integer in 0 .. range - 1 (0 when range < 1).
    static int32_t inrange(uint32_t value, int32_t range)
    {
        return range < 1 ? 0 : int32_t((uint64_t(value) * uint64_t(range)) >> 32);
    }
    uint32_t state() const { return state_; }
    // The state after steps further draws from state, in O(log steps).
    static uint32_t advanced(uint32_t state, uint64_t steps);

private:
    uint32_t state_;
};

// Binomial deviate as randombinomial, from the sequence's draws, each value v
// taken as the deviate (v + 1/2) / 2^32 in (0, 1).
int64_t randombinomial(int64_t n, double p, RuntimeSequence &sequence);

class RuntimeRandom {
public:
    // Seeds from the high-resolution clock (done once when the program loads).
    void seedFromClock();
    void seed(uint32_t value) { state_.store(value, std::memory_order_relaxed); }
    uint32_t state() const { return state_.load(std::memory_order_relaxed); }

    // The next value in [0, 1).
    double uniform() { return next() / 4294967296.0; }
    // The next value as an integer in 0 .. range - 1 (0 when range < 1).
    int32_t integer(int32_t range);

private:
    uint32_t next();
    std::atomic<uint32_t> state_{0};
};

// The one run-time generator of the program.
RuntimeRandom &runtimegenerator();
// The next value of the run-time generator, in [0, 1).
double runtimerandom();

// ---- Random contingency tables ----

// A random nrow x ncol table with the row totals nrowt[1..nrow] and column
// totals ncolt[1..ncol] (Patefield's algorithm AS 159), drawn from
// runtimerandom into matrix[1..nrow][1..ncol]. The first call of a run
// (key false) checks the margins (ifault 1 to 5 on failure; 5 for a total
// above Rcont2MaxTotal) and fills ntotal, nrowm, ncolm and the log-factorial
// table fact (sized by rcont2, at most a million entries: larger counts take
// lgamma, so memory does not grow with the total); later calls reuse them.
// jwork holds at least ncol elements.
constexpr int64_t Rcont2MaxTotal = 2147483647;
void rcont2(int nrow, int ncol, const TarrayI &nrowt, const TarrayI &ncolt, TarrayI &jwork, TarrayII &matrix,
            bool &key, int &ifault, int &ntotal, int &nrowm, int &ncolm, TarrayD &fact);
