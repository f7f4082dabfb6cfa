#pragma once
// Discriminant analysis without a window: canonical variates of rows in
// groups, the scores of every row, the loadings, the classification of every
// row to the nearest group centroid by Mahalanobis distance, and the same
// classification with each grouped row left out (its group's scatter and mean
// downdated by that row, not rebuilt).
//
// Arrays are indexed from 1. A row without a group has the group number
// missinggroup; it is centred, scored and classified but takes no part in the
// means, the scatter or the leave-one-out pass.

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>

struct Discrimresult {
    int errtype = 0; // 0 success, 1 the classification failed, 2 the cross-validation failed
    int axes = 0;    // min(groups - 1, variables): the discriminant axes
    TarrayD eigen;   // the discriminant eigenvalues, descending (1..variables), in no unit; 0 where rounding
    // The eigenvalue table's texts of axes 1..min(axes, 4).
    QStringList eigentexts, percenttexts;
    TarrayDD Gmeans;     // groups x variables: group means of the centred rows
    TarrayDD covW;       // variables x variables: pooled within-group covariance
    TarrayDD CV;         // variables x (groups - 1): canonical coefficients, columns 1..axes
    TarrayDD CVscores;   // rows x (groups - 1): scores
    TarrayDD CVvis;      // variables x (groups - 1): covW times CV ("WcovC")
    TarrayI classified;  // rows: group assigned (empty when errtype = 1)
    TarrayI jackknifed;  // rows: group assigned when left out, missinggroup for none
    QStringList messages; // to show when the computation returns
};

// The whole computation. B: n rows by mk variables without missing cells,
// centred in place on the grand mean of the grouped rows; groups[1..n] in
// 1..ng or missinggroup; ng >= 2 and at least ng + 2 grouped rows.
Discrimresult cva(TarrayDD &B, int n, int mk, const TarrayI &groups, int ng);

// The group g (1..ng) with the smallest (x - means[g])' inverse (x - means[g]):
// the running minimum starts from +infinity and only a strictly smaller
// distance replaces it, so ties go to the lower group number. x[1..mk].
int nearestgroup(const double *x, const TarrayDD &means, const TarrayDD &inverse, int mk, int ng);
