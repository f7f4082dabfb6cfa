#pragma once
// The partition of the sum of squares of an N x k table without replication
// (rows: subjects or blocks; columns: treatments) into columns, rows and
// error, for the repeated-measures ANOVA, the two-way ANOVA without
// replication and the intraclass correlation.

#include "numlib/arrays.h"

struct RowsColumnsPartition {
    int rows = 0, cols = 0;
    double grandmean = 0;
    TarrayD colmeans, colvariances; // [1..cols]
    TarrayD rowmeans;               // [1..rows]
    // within: the sum of squares inside the columns (rows + error).
    // error: 0 when only rounding is left of it.
    double sscols = 0, sswithin = 0, ssrows = 0, sserror = 0;
    int dfcols = 0, dfwithin = 0, dfrows = 0, dferror = 0;
    double mscols() const { return sscols / dfcols; }
    double mswithin() const { return sswithin / dfwithin; }
    double msrows() const { return ssrows / dfrows; }
    double mserror() const { return sserror / dferror; }
    double sstotal() const { return sscols + sswithin; }
};

// x[1..rows][1..cols], no missing values.
RowsColumnsPartition rowscolumnspartition(const TarrayDD &x, int rows, int cols);

// The upper tail of F with df1 and df2 degrees of freedom; NaN when any of
// them is NaN.
double fupper(double F, double df1, double df2);
