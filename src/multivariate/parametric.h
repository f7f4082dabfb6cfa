#pragma once
// What the parametric multivariate tests (multivariate normality, Box's M,
// MANOVA, paired Hotelling) share: the refusal of unknown groups, centred
// cross-products of a set of rows, and a covariance inversion that is only
// trusted when the inverse checks out.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>

#include <vector>

// "Group column can not contain unknown values" when a row of a has no
// label in the first group column, else empty.
QString unknowngrouprefusal(const Tmyarray &a);

// The row numbers 1..n.
std::vector<int> allrows(int n);
// The rows of a (1-based, in table order) whose first group label is g.
std::vector<int> grouprows(const Tmyarray &a, int g);

// The means m[1..p] of the given rows of x (1-based row numbers, p columns
// from 1; a column of one value has exactly that value); zeros for no rows.
TarrayD rowsmean(const TarrayDD &x, const std::vector<int> &rows, int p);
// Sum over the given rows of x of (x - m)(x - m)', m their mean: a
// (p + 1) x (p + 1) matrix, zero for no rows.
TarrayDD centredcrossproducts(const TarrayDD &x, const std::vector<int> &rows, int p);
// Whether column j of x takes one value over the rows (true for none): its
// variance there is 0, though with decimals (all 0.1) the centred sums come
// out as rounding.
bool constantover(const TarrayDD &x, const std::vector<int> &rows, int j);

// The inverse of the p x p covariance matrix c by Gauss-Jordan elimination,
// without messages. False when the elimination fails or the inverse does
// not reproduce the identity (invertedwell): elimination lets matrices that
// are singular up to rounding through with meaningless inverses.
bool invertcovariance(const TarrayDD &c, int p, TarrayDD &inverse);

// d' a d for the 1-based p-vector d and p x p matrix a.
double quadraticform(const TarrayDD &a, const TarrayD &d, int p);
