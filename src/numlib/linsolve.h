#pragma once
// Dense linear systems: inversion and solving by Gauss-Jordan elimination,
// LU decomposition for determinants, and the varimax rotation of loadings.
// Matrices are addressed from 1 and changed in place.

#include "numlib/arrays.h"

// Inverts the n x n matrix a in place by Gauss-Jordan elimination with full
// pivoting and solves for the m right-hand columns of b (rows 1..n) at the
// same time: on success a holds A^-1 and b holds A^-1 B. The system is
// eliminated with its rows and columns scaled by powers of two that balance
// the magnitudes of its entries about 1: unknowns and equations in any units
// (a bordered kriging system's semivariances of 1e13 or 1e-18 beside its
// ones) are solved alike. A pivot column met twice ("Error in Gauss -
// singular matrix") or a pivot within 4 n ulps of the geometric mean of the
// largest magnitudes of its scaled row and column ("Error in Gauss - ill
// conditioned matrix") sets err to 1, shows the message unless silent, and
// leaves a and b partly reduced; so does the cancel of the background task
// running it, without a message. err is never cleared: callers set it to 0
// first.
void gaussjordan(TarrayDD &a, int n, TarrayDD &b, int m, int &err, bool silent);
// True when c times its computed inverse is the identity to within 1e-6 in
// every entry, measured on the columns standardised to unit variance so that
// columns in very different units are judged alike: entry (i, j) of the
// product is scaled by sqrt(c[j][j] / c[i][i]). gaussjordan lets nearly
// singular matrices through; this tells whether its inverse can be used.
bool invertedwell(const TarrayDD &c, const TarrayDD &inverse, int n);

// The natural logarithm of the determinant of the symmetric p x p matrix c,
// a covariance or cross-product matrix: worked on c scaled to unit diagonal
// (log det c = sum of log c_jj + log det of the scaled matrix), so neither
// the units of its variables (one in 1e-9, another in 1e9) nor its size (a
// determinant beyond the doubles) matter. NaN when c is not positive
// definite to working precision: a diagonal entry not above 0, or the scaled
// matrix singular for ludecomp or with a determinant not above 0.
double logdeterminant(const TarrayDD &c, int p);

// LU decomposition of the n x n matrix a in place, with implicit scaled
// partial pivoting (each row judged against its largest entry, the last of
// equal candidates taken): L below the diagonal (unit diagonal implied), U
// on and above it, of the row-permuted matrix. indx[j] (resized to n + 1) is
// the row exchanged with row j at step j, d = +1 or -1 the parity of the
// exchanges, so the determinant is d times the product of the diagonal.
// Systems of more than a few hundred unknowns are worked in blocks of columns
// as lusolve is, on the cores. False, with a not decomposed, when a row is all
// zero, when the matrix is singular (a pivot within 4 n ulps of its row's
// largest entry), or when the background task running it is cancelled.
bool ludecomp(TarrayDD &a, int n, TarrayI &indx, double &d);
// Solves a x = b in place in b[1..n] from the factors and row exchanges
// that ludecomp left in a and indx (forward substitution skipping the
// leading zeros of b, then back substitution).
void lubksb(const TarrayDD &a, int n, const TarrayI &indx, TarrayD &b);

// Solves a x = b for the n x n matrix a by LU decomposition with partial
// pivoting, worked in blocks of columns whose updates of the rest of the
// matrix are matrix products spread over the cores, so that systems of
// thousands of unknowns take seconds: a receives the factors and b the
// solution. False, with b not solved, when a pivot is no larger than
// n * 2^-52 times the largest |entry| of a: the matrix is singular to
// working precision (an all-zero matrix included), or when the background
// task running it is cancelled. Shows no message.
bool lusolve(TarrayDD &a, int n, TarrayD &b);

// The sum of squares that the rounding of its values alone leaves in each of
// columns 1..d of Y[1..n]: n (16 eps max|y|)^2, the floor below which a
// column's residuals are no residuals.
TarrayD roundingsquares(const TarrayDD &Y, int n, int d);
// Whether the d x d error matrix E of a multivariate test (the sums of
// squares and cross-products of the residuals) has full rank beside its
// total T, free of the data's units and offsets: every variable's error sum
// of squares stands above the rounding of its values (rounding, from
// roundingsquares) and above 1e-20 of its total (a constant variable, or one
// fitted exactly, has none but rounding), and with E scaled to unit diagonal,
// the residuals' own correlations, no variable's errors are a combination of
// the others' but for 1e-7 of their sum of squares. How well the variables
// are fitted (1 - R^2 near 0 for a dependent measured to 1e-4 on a value of
// 1e6) is no part of it.
bool errorfullrank(const TarrayDD &E, const TarrayDD &T, const TarrayD &rounding, int d);
// Wilks' lambda det(E) / det(T), E and T the cross-products of the n x d
// residuals of the full model and of the reduced one (for the whole model
// the responses about their means), each determinant from a QR of the rows
// themselves: lambda keeps its relative accuracy where the responses lie
// close to a line and T is singular but for 1e-13 of its diagonal. NaN when
// E is not of full rank (errorfullrank).
double wilkslambda(const TarrayDD &resid, const TarrayDD &total, int n, int d, const TarrayD &rounding);

// Kaiser-normalised varimax rotation of the n x k loadings a[1..n][1..k]:
// a is rotated in place, t[1..k][1..k] receives the accumulated rotation and
// h[1..n] the communalities (row sums of squared loadings). The third
// argument is not used. After 10000 passes without settling it shows "No
// convergence after 10000 iterations" and returns false with the rotation
// reached so far.
bool varimax(int k, int n, int unused, TarrayEE &a, TarrayEE &t, TarrayE &h);
