#pragma once
// Line fit, missing values, convex hulls and the complex FFT.
//
// Polygons and hulls are two parallel vectors of x and y, vertices 1..n in
// counter-clockwise order, the first vertex not repeated at the end. The
// Fourier data are the exception to the library's indexing: consecutive
// (real, imaginary) pairs from index 0.

#include "numlib/arrays.h"

// Least-squares line y = a + b x over the points 1..ndata where neither x
// nor y is missing. With mwt nonzero sig[i] are the points' standard
// deviations (sig is not read otherwise). zero fits through the origin
// (unweighted: sigb from the scatter with m - 1 degrees of freedom, as R's
// lm(y ~ 0 + x)).
// err is set when there is no complete point or all complete x are equal.
void linefit(const TarrayD &x, const TarrayD &y, int ndata, const TarrayD &sig, int mwt, double &a, double &b,
             double &siga, double &sigb, double &chi2, double &q, bool zero, bool &err);

// Replaces every missing cell of column j of m[1..rows] by the mean of its
// present cells, as meanvec forms it (so a column of one value and gaps
// stays of one value); false, the column unchanged, when none is present.
bool fillcolumnmean(TarrayDD &m, int rows, int j);
// The same for every column of m (NaN in a column without any). Returns true.
bool fillcolmeans(TarrayDD &m);
// Fills the missing values of v[1..]: leading and trailing runs take the
// nearest present value, inner runs are interpolated linearly. A vector
// without any present value is left unchanged.
void interpmissing(TarrayD &v);
// Replaces y[1..n] by its residuals from the least-squares line on x; all 0
// when they are rounding beside the largest |y| (a constant or linear
// series in decimals). Returns the largest |y| + |slope x|, whose rounding
// the residuals carry (times of 1e11 carry theirs through the slope).
double detrendvec(const TarrayD &x, TarrayD &y, int n);

// True when (x, y) lies inside or on the convex polygon px, py given
// counter-clockwise.
bool insideconvex(double x, double y, const TarrayD &px, const TarrayD &py);
// The convex hull of the points x[1..], y[1..] by gift wrapping: hx and hy
// are resized to the hull's vertices plus one, counter-clockwise from the
// lowest point. Missing points are skipped and repeated points taken once.
void convexhull(const TarrayD &x, const TarrayD &y, TarrayD &hx, TarrayD &hy);

// Bit-reversal reordering of the n doubles (n / 2 complex points) of data.
void bitreverse(TarrayD &data, int n);
// Radix-2 complex FFT of the nn points (nn a power of two) in data[0..2nn-1],
// in place. flag true: exponent sign +, result scaled by 1 / (2 nn); flag
// false: sign -, scaled by 2. The two directions undo each other.
void fftcomplex(TarrayD &data, int nn, bool flag);

// The convex hull of the same points in O(n log n) (Andrew's monotone chain)
// for large point sets: hx, hy as for convexhull, counter-clockwise from the
// first lowest point. Points on an edge between two corners are left out,
// except the start when it lies on the bottom edge. Points that are not
// finite are left out.
void convexhullsorted(const TarrayD &x, const TarrayD &y, TarrayD &hx, TarrayD &hy);
