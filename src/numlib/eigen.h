#pragma once
// Eigenvalues and eigenvectors of real symmetric matrices: Householder
// reduction with the QL algorithm (eigensym) and cyclic Jacobi rotations
// (jacobieigen), neither sorted; eigsort and eigsort2 put eigenvalues (or
// singular values) in descending order and carry the vectors along.
//
// Matrices and vectors are addressed from 1. Eigenvalue j is d[j] and its
// eigenvector is column j of v (v[1..n][j]), of unit length, with the sign
// the method leaves it. No routine copies its input: the caller's matrices
// are changed as described. Inside a background task every routine polls the
// task's cancel flag between its steps; once it is set the routine returns
// at once, its results meaningless and no failure reported.

#include "numlib/arrays.h"

// |x| when y >= 0, else -|x|.
double signtransfer(double x, double y);

// Reduces the symmetric n x n matrix a to tridiagonal form: d[1..n] receives
// the diagonal, e[2..n] the subdiagonal (e[1] = 0), and a the orthogonal
// matrix of the transformation. d and e hold at least n + 1 elements.
void householder(TarrayDD &a, int n, TarrayD &d, TarrayD &e);

// Eigenvalues of the tridiagonal matrix (d, e) into d by the QL algorithm with
// implicit shifts; z, the matrix from householder, becomes the eigenvector
// matrix; e is destroyed. iter ends at 0; when one eigenvalue takes 100000
// iterations it stops there with iter = 100000 and, unless silent, the
// message "Eigenanalysis did not converge".
void tridiagql(TarrayD &d, TarrayD &e, int n, TarrayDD &z, int &iter, bool silent);

// Full decomposition of the symmetric n x n matrix a (destroyed; it ends up
// holding the eigenvectors too). d is resized to n + 1; v, sized by the
// caller, receives the eigenvectors, also after a failure. iter = 100000
// signals the failure.
void eigensym(TarrayDD &a, int n, TarrayD &d, TarrayDD &v, int &iter, bool silent);

// The eigenvalues alone of the symmetric n x n matrix a (destroyed) into
// d[1..n] (resized to n + 1), unsorted; iter and the failure as eigensym.
void eigenvaluessym(TarrayDD &a, int n, TarrayD &d, int &iter, bool silent);

// The eigenvalues of the symmetric n x n matrix a (destroyed) into d[1..n]
// (resized to n + 1) in descending order, and the unit eigenvectors of the
// first k of them into columns 1..k of v (sized by the caller, at least
// (n + 1) x (k + 1)). The values come from the QL iteration of eigensym, the
// vectors from inverse iteration on the tridiagonal form carried back through
// the Householder reduction, vectors of close eigenvalues made orthogonal: for
// a few vectors of a large matrix a fraction of eigensym's work. iter and the
// failure as eigensym (v is then left as it was).
void eigensymlargest(TarrayDD &a, int n, int k, TarrayD &d, TarrayDD &v, int &iter, bool silent);

// Eigenvalues or singular values d[1..count] that are rounding beside scale
// (|d| <= tolerance |scale|: the largest of them, or what the decomposed
// matrix was built from) are the rounding of true zeros and become 0, so that
// the figures shown do not depend on the data's unit. Returns the position
// of the last one left above 0 (0 when none is).
int zeronegligible(TarrayD &d, int count, double scale, double tolerance = 1e-12);

// The eigenvalues of the symmetric n x n matrix a into d[1..n], descending,
// and their unit eigenvectors into the columns of v, by Jacobi rotations.
void sortedeigen(TarrayDD a, int n, TarrayD &d, TarrayDD &v);

// D a D for the diagonal D = diag(scale), n x n.
TarrayDD scaledboth(const TarrayDD &a, const TarrayD &scale, int n);

// H = diag(w) V' B V diag(w) for the n x n B, the columns of V the
// eigenvectors of a matrix W and w_k = 1 / sqrt of its k-th eigenvalue (0
// for one that is rounding): for a regular W, H has the eigenvalues of
// W^-1 B; a direction that W leaves out gets no weight.
TarrayDD whitenedbetween(const TarrayDD &B, const TarrayDD &V, const TarrayD &w, int n);

// d[1..n] into descending order by selection (of equal largest values the
// last one is taken), swapping the columns of v (rows 1..n) along.
void eigsort(TarrayD &d, TarrayDD &v, int n);
// The same, also swapping the columns of w over its rows 1..m.
void eigsort2(TarrayD &d, TarrayDD &v, TarrayDD &w, int n, int m);

// Cyclic Jacobi rotations, at most 50 sweeps: d[1..n] the eigenvalues, v the
// eigenvectors (both sized by the caller), nrot the number of rotations. The
// elements of a above the diagonal are destroyed. After 50 sweeps without
// convergence it shows "Jacobi did not converge" and returns what it has.
// With pump set, pending window messages are processed once per sweep.
void jacobieigen(TarrayDD &a, int n, TarrayD &d, TarrayDD &v, int &nrot, bool pump);
