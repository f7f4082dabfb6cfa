#pragma once
// Morisita's index of dispersion of counts of individuals in quadrats, with
// its F test, a permutation test that drops the individuals into quadrats
// at random, the uniform and clumped indices and the standardized index.

#include "numlib/records.h"

class RuntimeRandom;

struct QuadratCounts {
    int n = 0;
    double S1 = 0, S2 = 0;
    double Id = 0, F = 0, p = 0, ppermut = 0, Mu = 0, Mc = 0, Ip = 0;
};

// Morisita's index of n counts with sum S1 and sum of squares S2.
double morisitaindex(double n, double S1, double S2);
// The two-sided p of the F test of the index (F with n - 1 and 99999
// degrees of freedom) for whole counts summing to S1, continuity corrected.
double quadratrandomp(int n, double S1, double F);
// The index and its tests of counts[1..n] (n at least 3, the sum at least
// 2); the permutation rounds draw their quadrats from generator, in the
// order of one round after another, on all cores.
QuadratCounts quadratcounts(const TarrayD &counts, int n, RuntimeRandom &generator);
// Why the selection cannot be tested (empty when it can).
QString quadratcountrefusal(const Tmyarray &selection);
// The dialog's text of the one selected column, or its refusal. The
// permutation rounds take long on large counts: run in a background task,
// they stop when it is cancelled, the text then meaningless.
TableText quadratcounttext(const Tmyarray &selection);
