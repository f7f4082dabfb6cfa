#pragma once
// Multiple linear regression of one dependent variable (column 1) on the
// independent variables of the further columns, by ordinary least squares.

#include "linear/leastsquares.h"

#include <QString>

struct MultipleRegression {
    QString error; // empty when the fit stands
    int n = 0, p = 0, df1 = 0, df2 = 0;
    double R2 = notavailable, adjustedR2 = notavailable, multipleR = notavailable;
    double F = notavailable, pF = notavailable;
    // Per coefficient 1..p+1 (1 the constant): estimate, standard error, t, p.
    TarrayD coef, se, t, pt;
    // Per column 2..p+1: the squared correlation of the dependent with it alone.
    TarrayD r2;
};

// data[1..n][1..p+1] without missing values (the dialog fills them with
// column means first).
MultipleRegression multipleregression(const TarrayDD &data, int n, int p);
