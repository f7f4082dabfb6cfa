#pragma once
// Singular value decomposition A = U diag(w) V' of a real m x n matrix by
// Householder bidiagonalisation and implicit-shift QR, and what is built on
// it: least-squares back-substitution, the Moore-Penrose pseudo-inverse and a
// descending reordering of the singular triplets with a sign convention.
//
// A is a[1..m][1..n]; the caller sizes a (m + 1 by n + 1), w (n + 1) and
// v (n + 1 by n + 1). U replaces a, w[1..n] receives the singular values
// (>= 0, unsorted) and v[k][j] is component k of right singular vector j.
// err is set to 1 on failure and otherwise left alone: callers clear it.

#include "numlib/arrays.h"

// After 100 QR passes for one singular value: err := 1, "SVD did not
// converge" unless silent, and a, w, v left partly transformed. With pump
// set, pending window messages are processed once per outer step.
void svd(TarrayDD &a, int m, int n, TarrayD &w, TarrayDD &v, int &err, bool pump, bool silent);
// The same for the TarrayEE / TarrayE types, without message processing.
void svdext(TarrayEE &a, int m, int n, TarrayE &w, TarrayEE &v, int &err, bool silent);

// sqrt(x^2 + y^2) without overflow: p sqrt(1 + (q/p)^2) with p the larger of
// |x| and |y|, 0 when both are 0.
double svdhypot(double x, double y);

// x[1..n] := V diag(1/w) U' b, zero singular values skipped (the minimum-norm
// solution in their directions). mp is not used; np >= n sizes the work
// vector; x is sized by the caller.
void svdsolve(const TarrayDD &u, const TarrayD &w, const TarrayDD &v, int m, int n, int mp, int np, const TarrayD &b,
              TarrayD &x);
void svdsolveext(const TarrayEE &u, const TarrayE &w, const TarrayEE &v, int m, int n, int mp, int np, const TarrayE &b,
                 TarrayE &x);

// The pseudo-inverse of the n x n matrix a (overwritten with U) into ainv,
// singular values below n * machine epsilon of the largest counting as zero;
// rank is the number kept. False, with ainv empty, when the decomposition failed.
bool pseudoinverse(TarrayDD &a, int n, TarrayDD &ainv, int &rank);

// The singular triplets into descending order of w[1..n] (Shell sort with
// gaps 3h + 1) with the columns of u (rows 1..m) and v (rows 1..n); then every
// column pair of u and v with more than (m + n) div 2 negative entries is
// negated.
void shellsortkey(TarrayDD &u, TarrayDD &v, TarrayD &w, int m, int n);
