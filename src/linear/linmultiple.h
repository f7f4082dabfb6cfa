#pragma once
// Multiple linear regression of one dependent variable (column 1) on the
// independent variables of the further columns, by ordinary least squares.

#include "linear/leastsquares.h"

#include <QString>

struct MultipleRegression {
    QString error; // empty when the fit stands
    int n = 0, p = 0, df1 = 0, df2 = 0;
    int leftout = 0, filled = 0; // rows without the dependent, independent cells filled
    double R2 = notavailable, adjustedR2 = notavailable, multipleR = notavailable;
    double F = notavailable, pF = notavailable;
    double yspread = 0; // the dependent's standard deviation: with the constant's standard error, its resolution
    // Per coefficient 1..p+1 (1 the constant): estimate, standard error, t, p.
    TarrayD coef, se, t, pt;
    // Per column 2..p+1: the squared correlation of the dependent with it alone.
    TarrayD r2;
};

// data[1..n][1..p+1] without missing values (see regressionrows).
MultipleRegression multipleregression(const TarrayDD &data, int n, int p);

// The rows a regression uses, from data[1..n][1..p+1] with missing values:
// a row whose dependent (column 1) is missing is left out, since a filled
// dependent would be an invented observation; a missing independent takes
// the mean of its column over the rows kept. A column without any value
// among them is refused ("No valid data in column" and its name).
struct RegressionRows {
    QString error;
    TarrayDD data; // [1..n][1..p+1]
    int n = 0, leftout = 0, filled = 0;
};
RegressionRows regressionrows(const TarrayDD &data, int n, int p, const QStringList &colnames);
