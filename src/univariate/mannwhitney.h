#pragma once
// The Mann-Whitney U test of two samples: the tie-corrected normal
// approximation, and the resampling p values of the two-sample dialog.

#include "numlib/arrays.h"

#include <vector>

// The two samples ranked together (ties get their mean rank) and the normal
// approximation of U with a continuity correction of 0.5.
struct MannWhitneyRanks {
    int n1 = 0, n2 = 0;
    TarrayD rank;                      // ranks of the sorted pool, [1..n1 + n2]
    std::vector<int> place1, place2;   // where the members of each sample stand in the sorted pool
    double sum1 = 0, sum2 = 0;         // rank sums of the two samples
    double ties = 0;                   // sum of t^3 - t over the runs of t tied values
    double u = 0;                      // min(U1, n1 n2 - U1)
    double z = 0, p = 1;               // never negative; two-sided p
    bool nospread = false;             // every value of both samples is the same
};

// x1[1..n1] and x2[1..n2] are not changed. When nothing varies, both mean
// ranks are (N + 1)/2, U = n1 n2 / 2, z = 0 and p = 1.
MannWhitneyRanks mannwhitneyranks(const TarrayD &x1, int n1, const TarrayD &x2, int n2);

// The share of permn rounds of random exchanges between the samples whose U
// is at most the observed one, (count + 1)/(permn + 1). Each exchange draws
// two uniforms from the shared generator (randomuniform); 1 without spread,
// NaN once the task running it is cancelled.
double mannwhitneypermp(const MannWhitneyRanks &r, int permn);

// The share of all C(N, n1) assignments of the ranks to sample 1 whose U is
// at most the observed one (counted over rank sums, ranks being multiples of
// one half); 1 without spread. For the small samples of the exact test
// (at most 26 values in all): its table grows with n1 (n1 + n2)^2.
double mannwhitneyexactp(const MannWhitneyRanks &r);
