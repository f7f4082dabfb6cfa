#pragma once
// The sequency power spectrum of a two-valued (0/1) series by the Walsh
// functions in sequency order. walsh and WT evaluate every function value
// directly (the reference); walshspectrum uses the fast Walsh-Hadamard
// transform reordered into sequency order, which gives the same sums.

#include "numlib/arrays.h"

#include <QString>

#include <cstdint>

// The sign of the Walsh function of sequency index w at position Q in
// [0, 1): true for +1. Index w changes sign w times over [0, 1).
bool walsh(uint32_t w, double Q);
// y[i + 1] := sum over j = 0 .. n - 1 of x[j + 1] wal(i, j / n), i = 0 .. n - 1.
void WT(const TarrayI &x, TarrayD &y, int n);
// The same transform of y[1..n] in place (n a power of two), in O(n log n).
void fastwalsh(TarrayD &y, int n);

struct WalshSpectrum {
    int N = 0;                // transform length, the power of two not below n
    TarrayD xaxis, sequency;  // [1 .. N/2 + 1]: sequency k/N and its power
    double peakseq = 0, peakpower = 0; // largest power above sequency 0 (first of equals)
};

// The spectrum of vec[1..n]: each value v enters as trunc(2v - 1), the
// series is padded with zeros to N and the transform divided by N.
WalshSpectrum walshspectrum(const TarrayD &vec, int n);

// The refusal (empty to accept) of the present values vec[1..]: fewer than
// four, or a value other than 0 and 1, which the transform's -1/+1 coding
// would turn into a figure without meaning.
QString walshrefusal(const TarrayD &vec);
