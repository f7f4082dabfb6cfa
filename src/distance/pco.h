#pragma once
// Principal coordinates analysis (classical metric scaling) of the rows of a
// table: the distance matrix of the chosen index raised to the power c,
// Gower's double centring, and the eigenvalues and unit eigenvectors of the
// centred matrix in descending order of eigenvalue.

#include "distance/distanceinput.h"
#include "numlib/arrays.h"

#include <functional>
#include <limits>

// A(i, j) += g - r(i) - k(j), i, j = 1..n, with r the row means, k the column
// means and g the mean of the row means.
void transform(TarrayDD &A, int n);

// Eigenvalues d (descending) and eigenvectors v (column k for d[k]) of the
// symmetric n x n matrix A: Jacobi rotations up to 500 rows, above that
// Householder and QL, with Jacobi on the matrix rebuilt by remake when QL
// does not converge. Above 500 rows only the eigenvectors of the first wanted
// eigenvalues are found (v then has wanted + 1 columns); Jacobi finds all.
// A is destroyed; d and v are cleared first.
void pcoeigen(TarrayDD &A, int n, TarrayD &d, TarrayDD &v, const std::function<void(TarrayDD &)> &remake,
              int wanted = std::numeric_limits<int>::max());

enum class Pcooutcome { done, distancefailed, allzero, cancelled };

struct Pcoresult {
    Pcooutcome outcome = Pcooutcome::done;
    int M = 0, N = 0;
    int K = 0;       // eigenvalues listed in the summary: min(M, N)
    int ncoords = 0; // coordinates offered: 1.. up to K, before the first eigenvalue not above 0
    double S = 0;    // the sum of the absolute eigenvalues
    TarrayDD carr;   // the distance matrix
    TarrayD d;       // eigenvalues 1..M, descending; those within rounding of 0 beside the largest are 0
    TarrayDD v;      // unit eigenvectors, v[i][k] for row i on coordinate k (k up to K at least)

    double percent(int k) const { return 100 * d[k] / S; }
    // Row i on coordinate k, times sqrt(d[k]) when scaled (0 for d[k] <= 0).
    double score(int i, int k, bool scaled) const;
};

// The analysis of in's rows with the exponent c (1, 2, 4 or 6). cancelled is
// polled between the steps.
Pcoresult pcocompute(Distanceinput in, int c, const std::function<bool()> &cancelled);
