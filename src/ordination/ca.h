#pragma once
// Correspondence analysis without a window: a table of non-negative counts
// or abundances in, the singular values and the row and column coordinates
// out. The standardised residuals from independence,
//     S[i][j] = (x_ij / t - r_i c_j) / sqrt(r_i c_j),
// are decomposed as S = U diag(sigma) V' (always in the taller orientation,
// so the right singular vectors are only K x K, K = min(M, N)). The standard
// coordinates are U / sqrt(r) and V / sqrt(c); the principal coordinates are
// those times sigma_k. Axis K is the trivial one and is never reported.
//
// Arrays are indexed from 1.

#include "numlib/records.h"

#include <QString>
#include <QStringList>

struct Caresult {
    bool complete = false; // false: stopped (messages say why), nothing else valid
    QStringList messages;  // shown in order when the computation returns
    bool zeroinertia = false; // decomposed, but axes 1..K-1 carry no inertia
    int M = 0, N = 0, K = 0;
    TarrayD sigma;         // K singular values, descending
    TarrayDD rowstd;       // M x K: standard coordinates of the rows, U / sqrt(r)
    TarrayDD colstd;       // N x K: standard coordinates of the columns, V / sqrt(c)
    double inertia = 0;    // sum of sigma_k^2 over k = 1..K - 1

    int axes() const { return K - 1; }
    double eigenvalue(int k) const { return sigma[k] * sigma[k]; }
    // Axes 1.. up to the first with an eigenvalue below 1e-30: those a plot may show.
    int plottable() const;
    // Coordinate of row i / column j on axis k: principal or standard.
    double rowscore(int i, int k, bool principal) const { return principal ? sigma[k] * rowstd[i][k] : rowstd[i][k]; }
    double colscore(int j, int k, bool principal) const { return principal ? sigma[k] * colstd[j][k] : colstd[j][k]; }
};

// The refusal of a selected table before any decomposition, or an empty
// text: too small, a negative cell (named), an all-zero table, row or column
// (missing cells as catable fills them).
QString carefusal(const Tmyarray &data);

// The table with its missing cells (and cells of a column without any
// value) as the analysis sees them: column means, else 0.
TarrayDD catable(const Tmyarray &data);

// The whole analysis of an M x N table that carefusal accepted.
Caresult cacompute(const TarrayDD &x, int M, int N);
