#pragma once
// Removal of the size component from measured distances (rows: specimens,
// columns: distances) without the window: Burnaby's projection on the raw
// values or on their base-10 logarithms, or an allometric correction of
// every column against the first column as the size standard.

#include "numlib/records.h"

class TmainData;

enum class SizeMethod { IsoBurnaby, AlloBurnaby, AlloStandard };

// The sample covariance matrix (divisor M - 1) of the first M rows and N
// columns of x into carr, sized N + 1 by N + 1.
void covar(const TarrayDD &x, TarrayDD &carr, int M, int N);

// Replaces the n by p block x by its size-free values. Logarithms of values
// of 0 or less, a block of one row for Burnaby's methods, and a failed
// eigenanalysis refuse the computation (after a message) and return false;
// x may then hold partial results.
bool removesize(TarrayDD &x, int n, int p, SizeMethod method);

// Computes on a copy of the selected block (missing values already filled
// with column means) and writes the results with 7 significant digits and
// one undo state. Returns true when written.
bool remsizedisttransform(TmainData &data, const Tmyarray &arr, SizeMethod method);
