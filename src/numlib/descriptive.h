#pragma once
// Sorting, ranks and descriptive statistics of vectors indexed from 1.
//
// The sorting, ranking and covariance routines take an explicit count n and
// use elements 1..n. The summary routines (sumvec .. percentilevec) take the
// vector alone and use every element from 1 to the end. Only sumvec, meanvec,
// variancevec, stdevvec and covariancevec skip the missing code; the others
// treat it as a number, so callers hand them present values only.

#include "numlib/arrays.h"

#include <functional>
#include <span>

// The present values of v[1..] in their order, indexed from 1: the working
// vector of a column. rows, when given, receives the index in v of each.
TarrayD presentvalues(const TarrayD &v, TarrayD *rows = nullptr);

// Heapsort of a[1..n] into ascending order (does nothing for n < 2).
void sortvec(int n, TarrayD &a);
// The same order as sortvec (equal values are alike), sorted in pieces of a
// few milliseconds each and merged, with stop() asked after each piece and
// each merge: false, a[1..n] partly sorted, when it answered true. For
// the long sorts of a background task.
bool sortvecstoppable(int n, std::span<double> a, const std::function<bool()> &stop);
// Sorts a[1..n] ascending and moves b[1..n] along with it. Equal keys end in
// the order of this heapsort, which callers rely on.
void sortvec2(int n, TarrayD &a, TarrayD &b);
// The k-th smallest of a[1..n]; a is rearranged.
double selectkth(int k, int n, std::span<double> a);
// Replaces the sorted w[1..n] by ranks (ties get their mean rank) and sets
// s to the sum of t^3 - t over the tie groups of size t. Values within
// tolerance above the first of a run are tied with it (computed values that
// are equal but for rounding).
void rankties(int n, TarrayD &w, double &s, double tolerance = 0);

// Whether the present values of v[1..] are all equal (so also for fewer than
// two). Decided on the values themselves: the variance of equal values with
// decimals (ten of 0.1) comes out a rounding error above 0, never 0.
bool allequal(const TarrayD &v);
// Whether every value of [first, last) equals *first (true when empty).
bool allequal(const double *first, const double *last);
// Whether a computed value (a sum of squares, a pivot, a determinant) is
// rounding noise beside the scale it was built from: |value| <= tolerance *
// |scale|. NaN is not negligible.
bool negligible(double value, double scale, double tolerance = 1e-12);
// Whether a spread (a standard deviation, a scale, a distance) of values of
// size up to |largest| is nothing but the rounding those values carry: no
// more than valuerounding(largest), a few units in their last place. A
// share of the values' size is no such test: readings at 2^40 spread by 4
// are held to 2^-12, yet 1e-12 of 2^40 is 1.1. NaN is not within rounding.
bool spreadwithinrounding(double spread, double largest);
// A figure formed from n terms of at most |scale| each (a sum of sines and
// cosines, a value between two others) that is 0 but for the rounding of
// those terms: exactly 0, so that it neither prints as a figure (2.4E-16) nor
// carries a sign. Any other value, NaN included, as it is.
double zerowithinrounding(double value, double scale, int n = 1);
// Whether a least-squares fit passes through its points but for rounding,
// alike at any offset and in any unit. rss is its residual sum of squares
// summed from the residuals themselves, spread the sum of squares of the
// values fitted about their mean, n the number of points and largest the
// largest size of the terms a residual is formed from (|y| and each
// |coefficient x| of a point). Exact when rss is within 1e-20 of the spread,
// or no more than the rounding of such terms leaves: 16 units in the last
// place of largest in each residual (values of 1e9 + tenths carry 1e-7). A
// line through scattered values far from zero (times in days since 4713 BC,
// to 1e-4 days) is not exact: its residuals are small beside the values,
// not beside their spread or their rounding. An exact fit has no error
// variance, so no F, t or p of its own.
bool fittedexactly(double rss, double spread, int n, double largest);

// The sum and the moments below are formed on the values divided by a power
// of two near the largest of them: the same figures, but values near the
// largest double do not overflow on the way. The sum is compensated, so that
// a small value beside large ones that cancel survives in any order (the sum
// of -1e308, -1e308, 5, 1e308, 1e308 is 5). The mean of equal values is that
// value, and their variance, standard deviation, skewness and kurtosis are
// exactly 0. A figure beyond the doubles (the variance of values near 1e308)
// is infinite.
double sumvec(const TarrayD &v);      // sum of the present values (0 if none)
double meanvec(const TarrayD &v);     // mean of the present values (0 if none)
// Mean of the present values v[i] weighted by w[i] (w indexed as v): the
// value itself when they are all equal (0 if none).
double weightedmeanvec(const TarrayD &v, const TarrayD &w);
double variancevec(const TarrayD &v); // sample variance (divisor count - 1; 0 below two values)
double stdevvec(const TarrayD &v);    // square root of variancevec
double stdevvec(const TarrayD &v, int n); // stdevvec of v[1..n], the first n values of a longer v
double medianvec(const TarrayD &v);   // median of all elements (no overflow); v is unchanged
double skewvec(const TarrayD &v);     // sample skewness (0 when constant or n <= 2)
double kurtvec(const TarrayD &v);     // sample excess kurtosis (0 when constant)
double geomeanvec(const TarrayD &v);  // geometric mean, NaN if any element <= 0
// Interpolated percentile of the ascending v at the fraction p (0 <= p < 1),
// also between values whose difference is beyond the doubles.
double percentilevec(const TarrayD &v, double p);
// a + f (b - a) for f in [0, 1], also where b - a is beyond the doubles.
double interpolate(double a, double b, double f);
// Pearson's r (or any ratio of a cross-product to the root of two sums of
// squares) from the sums about the means, free of the data's unit: no
// absolute guard in the denominator, and each sum's root taken apart, as the
// product of two sums overflows in a unit of 1e150 and vanishes in one of
// 1e-150 where the sums themselves do neither. Within [-1, 1] against the
// rounding of the sums; `undefined` when either sum of squares is 0, as it is
// exactly for equal values centred on themselves (pcacolumnmean), or is not
// a number.
double correlationofsums(double sxy, double sxx, double syy, double undefined = 0);
// Sample covariance over the indexes 1..n where both x and y are present
// (NaN below two), each centred on its mean and scaled as the moments above
// are: exactly 0 when the values of either are all equal.
double covariancevec(const TarrayD &x, const TarrayD &y, int n);
// Filliben's plotting position: the median of the i-th of n uniform order statistics.
double normscoremedian(int i, int n);
