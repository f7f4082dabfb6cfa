#pragma once
// The rounding that values' own last digits leave in them, and values as
// they were recorded.
//
// A stored value lies within a unit in its last place of the decimal it
// records, and far from zero that unit is a large share of the values'
// spread: tenths beside 1e9 are each off by up to 6e-8, beside 1e13 by up to
// 1e-3; whole numbers beside 1.7e15 are held exactly, but no mean of them
// is. Two splits of such values whose sums are equal in the data come out
// apart as measured, by far more than any share of their own size, and sums
// about a mean of them hold that mean's rounding. So every permutation or
// exact test, and every figure whose ties must not move with the data's
// origin, reads its values as recorded: centred on a value the data hold
// (the difference of two doubles within a factor 2 of each other is exact)
// and moved onto the grid they lie on (decimal or not), so that a table and the same
// table shifted give the same doubles. Splits, orders and joins that are
// equal in the data are then equal as measured within the computation's own
// rounding (tieshare), at every offset where the doubles still tell the
// recorded decimals apart.

#include "numlib/arrays.h"

#include <vector>

// The present values of v[1..] less their lower median, moved onto the grid
// that holds them best: a grid of any step (a power of ten, a third, a
// multiple of a root) on which each lies within the rounding of the stored
// values (half a unit in the last place of each of the two, a unit in that
// of their difference), whose step exceeds four times the widest such
// rounding (so that a value has one nearest point), and which they miss by
// the least share of that rounding, the coarsest of such grids alike (a
// step fitted to the values, where a power of ten holds them too, only if
// they could not lie on it by chance). On a
// decimal step they become the doubles nearest the decimals, on a simple
// fraction (a third) the doubles nearest its multiples, so that every
// variable and offset holding the same grid gives the same doubles; whole
// differences stay as they are. When no grid holds them, the differences
// stay as they are: values on no grid are taken as stored. Missing values
// stay missing. ongrid, when given, tells whether a grid held them (or all
// were within their rounding of the centre, or whole). When every value
// reads back from 15 significant digits (as spreadsheets and text files
// write them), each may have been rounded there, and the grid is fitted
// within half a unit of that digit: the coarsest grid the values could not
// hold by chance (thirds written 1e9 + 0.33333 or 1e13 + 0.3 are thirds),
// else the grid of their stored rounding as above.
TarrayD recordedvalues(const TarrayD &v, bool *ongrid = nullptr);
// A location of the present values of v[1..] (meanvec, medianvec) as
// recorded, in their own origin: that of the recorded values plus the
// origin of their grid. A median of thirds written beside 1e13 (one
// decimal) is a third, not the tenth its readings hold.
double recordedlocation(const TarrayD &v, double (*location)(const TarrayD &));
// a[i] - b[i] (or a[i] - b) on their grid, missing where either is: the
// differences of pairs, or of values from a typed value. The readings of
// pairs are first recorded together (one centre, one grid for both sides)
// when a grid holds them.
TarrayD recordeddifferences(const TarrayD &a, const TarrayD &b);
TarrayD recordeddifferences(const TarrayD &a, double b);
// recordedvalues of each column 1..cols of rows 1..rows, on its own; ongrid
// tells whether every column lay on a grid. On a cancelled background task
// it stops between columns.
TarrayDD recordedcolumns(const TarrayDD &data, int rows, int cols, bool *ongrid = nullptr);
// The cells of rows 1..rows and columns 1..cols recorded together (one
// centre for the whole table), for tests that compare values across columns.
TarrayDD recordedtable(const TarrayDD &data, int rows, int cols);
// Samples (values from 1) pooled, recorded together and split again: one
// centre for all, so that differences between the samples stay.
std::vector<TarrayD> recordedsamples(const std::vector<TarrayD> &samples);

// Whether a and b are the same figure: within rounding of each other, or
// within tieshare (1e-9) of the larger of them, whichever is wider. An
// infinite figure equals only itself.
inline constexpr double tieshare = 1e-9;
bool equalwithinrounding(double a, double b, double rounding);

// The rounding of figures formed from values as stored (the distances of
// measures that a shift changes, smoothing weights, series times):
//
// x moved by 8 units in its last place, up or down by a sign taken from all
// the bits of x and pattern: equal values move alike (ties stay ties), other
// values move apart as their rounding may; the distances' rounding
// (distancerounding) takes the largest change over roundingpatterns
// patterns.
inline constexpr unsigned roundingpatterns = 4;
double movedbyrounding(double x, unsigned pattern = 0);

// The rounding of a figure formed from values of size up to |largest|, as a
// difference of two of them is: 8 units in the last place of largest.
double valuerounding(double largest);

// The largest |v[i]| over the present values v[1..].
double largestmagnitude(const TarrayD &v);
