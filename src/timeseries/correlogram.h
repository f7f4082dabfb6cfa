#pragma once
// The auto- and cross-correlograms of evenly spaced series (vectors from 1,
// missing cells as missingcode). Each lag compares two overlapping stretches
// of the series; a lag whose correlation is undefined (a stretch without a
// present value, or a sum of squares of 0) holds NaN.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>
#include <vector>

// r[k + 1] := the correlation at lag k, k = 0 .. rn - 1, of y[1 .. n] with
// itself k steps later; each stretch is centred on the mean of its own
// present values.
TarrayD autocorr(const TarrayD &y, int n, int rn);

// The correlograms of the selected columns: column j (from 1) has
// lengths[j] = nall div 2 lags, r[j] and band[j] hold its correlations and
// the half-widths 1.96 / sqrt(n - k) of the 95% band of white noise at lag k
// (from 1), n the rows the column spans.
struct Autocorrelograms {
    std::vector<int> lengths;
    std::vector<TarrayD> r, band;
    int cmax = 0;
};
// False with "Zero variance in column" when a column has no variance.
bool autocorrcolumns(const Tcolumns &columns, Autocorrelograms &result, QString &message);

// The cross-correlogram at lags -rn .. rn (entry rn + L + 1 holds lag L):
// the pairs (y1[t + L], y2[t]) without a missing value, centred on their
// own means, and the two-tailed p of r under no correlation. A lag without
// pairs has r = 0 and p = 1; one whose pairs have no variance in x or y has
// r = p = NaN.
struct Crosscorrelogram {
    TarrayD r, p;
};
Crosscorrelogram crosscorr(const TarrayD &y1, const TarrayD &y2, int nv1, int nv2, int rn);
