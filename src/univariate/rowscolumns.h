#pragma once
// The partition of the sum of squares of an N x k table without replication
// (rows: subjects or blocks; columns: treatments) into columns, rows and
// error, for the repeated-measures ANOVA, the two-way ANOVA without
// replication and the intraclass correlation.

#include "numlib/arrays.h"

#include <vector>

struct RowsColumnsPartition {
    int rows = 0, cols = 0;
    // Means of the values as recorded (numlib/rounding.h: the values less one
    // centre for the whole table), whose differences are those of the data.
    double grandmean = 0;
    TarrayD colmeans; // [1..cols]
    TarrayD rowmeans; // [1..rows]
    // The error's residuals, each value less its row's and its column's
    // means plus the grand mean, [1..rows][1..cols]; all 0 when the error is.
    TarrayDD residuals;
    // within: the sum of squares inside the columns (rows + error).
    // error: 0 when it is none but the rounding the values carry.
    double sscols = 0, sswithin = 0, ssrows = 0, sserror = 0;
    int dfcols = 0, dfwithin = 0, dfrows = 0, dferror = 0;
    double mscols() const { return sscols / dfcols; }
    double mswithin() const { return sswithin / dfwithin; }
    double msrows() const { return ssrows / dfrows; }
    double mserror() const { return sserror / dferror; }
    double sstotal() const { return sscols + sswithin; }
};

// x[1..rows][1..cols], no missing values. The columns' and the error's sums
// of squares come from the deviations about the rows' and columns' means,
// so that rows far apart (subjects from 0 to 8000 m measured to the mm)
// leave them their digits.
RowsColumnsPartition rowscolumnspartition(const TarrayDD &x, int rows, int cols);

// The upper tail of F with df1 and df2 degrees of freedom; NaN when any of
// them is NaN.
double fupper(double F, double df1, double df2);
