#pragma once
// Principal components of shape variables (relative warps) without a window:
// one specimen per row, the landmark coordinates as columns (treated here as
// N generic variables). The selection and the options in, a result record
// out: the mean shape, the centred data, the eigenvalues and coefficients of
// the reported components and the bootstrap limits of their percentages of
// variance. The 2D and 3D landmark dialogs and the outline analyses run it
// in their background task and draw from the record.
//
// The computation is the shared core of numlib/pcacore.h on the
// variance-covariance matrix: imputation (column means, iterative rank 2, or
// none with "Pairwise deletion"), whole sample, within or between groups;
// eigenvalues are squared singular values over M - 1 (ng - 1 between
// groups). A bootstrap matches each replicate's axes among the reported
// components and keeps no coefficient limits.
//
// Arrays are indexed from 1.

#include "numlib/pcacore.h"

#include <QStringList>

struct Landpcaresult {
    // false: the computation stopped (messages say why); nothing else is valid.
    bool complete = false;
    // A decomposition failed, rows without a common known column, or the
    // total variance is zero.
    int err = 0;
    QStringList messages; // shown in order when the computation returns

    Pcaoptions options;     // as used (bootn reset to 0 with groups)
    bool bootreset = false; // bootstrap asked for with groups in effect
    int M = 0, N = 0;
    int numcomp = 0;   // components reported: those with an eigenvalue of at least 1e-12 of the largest
    int namedcomp = 0; // components up to the first eigenvalue that is 0 (rounding beside the largest)
    TarrayD meanshape; // N: column means after imputation
    TarrayDD arr;      // M x N: imputed (or not) and centred on the whole sample
    TarrayD d;         // N eigenvalues, descending
    TarrayDD V;        // N x (N, or numcomp for a wide matrix): coefficients, column sums not negative
    double total = 0;  // sum of |d[1..numcomp]|
    Pcabootstrap boot; // percentages' limits when boot.bootn > 0

    bool bootcolumns() const { return options.bootn > 0 || bootreset; }
    // 1/sqrt(d[c]) (0 when d[c] is 0) with the eigenvalue scale, else 1.
    double scalefactor(int c, bool eigenscale) const;
    // Scores of every row on component c (skipping missing cells).
    TarrayD scores(int c, bool eigenscale) const;
    // The percentage of variance of component c.
    double percent(int c) const { return 100 * d[c] / total; }
    // Euclidean distance of rows a and b over the columns present in both,
    // scaled to all N columns; NaN when they share none.
    double rowdistance(int a, int b) const;
    // Coefficient of coordinate j on component c times sqrt(d[c]) with the
    // eigenvalue scale (0 when d[c] is 0), else the coefficient.
    double displacement(int j, int c, bool eigenscale) const;
};

// The whole computation. data: the selection (2 <= M, 2 <= N); nmiss: its
// missing cells; options.matrix and envn are ignored; bootn >= 0. The
// bootstrap reports progress every 500 replicates and stops when cancelled.
Landpcaresult landpcacompute(const Tmyarray &data, int nmiss, const Pcaoptions &options,
                             const Pcaprogress &progress = {}, const Pcacancelled &cancelled = {});
