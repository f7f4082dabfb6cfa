#pragma once
// The common allometric component (CAC) of shape variables without a window:
// one specimen per row, a size and N shape coordinates (landmarks or outline
// coefficients, used as given). The CAC is the pooled within-group
// regression direction of shape on size, scaled to unit length; the
// residual shape components (RSC) are the principal components of the
// group-centred shapes after that direction has been projected out. The 2D
// and 3D landmark dialogs and the outline dialog run it in their background
// task and draw from the record.
//
// Component numbering of every list and table: 0 is the CAC (loading vector
// a, never scaled), k >= 1 is RSC k (column k of v, eigenvalue d[k]).
//
// Arrays are indexed from 1.

#include "numlib/records.h"

#include <QStringList>

struct Landcacresult {
    // false: the computation stopped (messages say why); nothing else is valid.
    bool complete = false;
    int err = 0;          // positive after a failure
    QStringList messages; // shown in order when the computation returns

    int M = 0, N = 0;
    int numcomp = 0;   // components in the tables: the CAC and numcomp - 1 RSCs
    int namedcomp = 0; // list entries: the CAC and the RSCs up to the first eigenvalue that is rounding beside the largest
    TarrayD sizevec;   // M: the sizes, or their natural logarithms
    TarrayD meanshape; // N: grand mean of each coordinate
    TarrayDD landcenter; // M x N: coordinates minus the grand mean; every score comes from it
    TarrayDD X;        // M x N: coordinates centred on their group's mean, then on the column mean
    TarrayD a;         // N: the CAC, a unit vector
    TarrayD d;         // N: RSC eigenvalues, descending
    TarrayDD v;        // N x (at least numcomp - 1): RSC loadings, column sums not negative
    double total = 0;  // sum of |d[1..numcomp - 1]|
    double r2 = NaN;   // share of the variance of X that the lines of each coordinate on size explain

    int rsccount() const { return numcomp - 1; }
    // 1/sqrt(d[k]) (0 when d[k] is 0) for an RSC with the eigenvalue scale, else 1.
    double scalefactor(int k, bool eigenscale) const;
    // Scores of rows 1..M on component k (0: the CAC).
    TarrayD scores(int k, bool eigenscale) const;
    // Loading of coordinate j on component k (0: a[j]).
    double loading(int j, int k) const { return k == 0 ? a[j] : v[j][k]; }
    // The loading, for an RSC times sqrt(d[k]) with the eigenvalue scale (0
    // when d[k] is 0): the displacement of coordinate j per unit of score.
    double displacement(int j, int k, bool eigenscale) const;
    // The percentage of the listed RSCs' variance that RSC k holds.
    double percent(int k) const { return 100 * d[k] / total; }
};

// The whole computation. sizes[1..M] (all positive), shape M x N, groups[i]
// the group number of row i (a number outside 1..numgroups: no group, the
// row keeps a zero row in X but gets scores); logsizes takes the natural
// logarithm of the sizes. Needs 2 <= M and 1 <= N; a missing cell is refused.
// The tables hold N - spared components (3 for superimposed landmarks, whose
// fit took three degrees of freedom), at most M - 1.
Landcacresult landcaccompute(const TarrayD &sizes, const TarrayDD &shape, int M, int N, const TarrayI &groups,
                             int numgroups, bool logsizes, int spared = 3);

// The same for a selection whose first column holds the sizes and the
// others the shape coordinates; the first group column gives the groups.
Landcacresult landcaccompute(const Tmyarray &data, bool logsizes, int spared = 3);
