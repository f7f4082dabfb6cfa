#pragma once
// Multivariate linear regression of several dependent variables on one
// independent variable: a least-squares line per dependent with its
// correlation, and a MANOVA of the regression with Wilks' lambda.

#include "linear/leastsquares.h"

#include <QString>

struct MultivarRegression {
    QString error;         // "Zero variance on X": nothing computed
    int m = 0;             // rows in which x is present
    int dependents = 0;    // p
    // Per dependent 1..p: the line y = slope x + intercept, its standard
    // errors, r with x and the two-sided p of r.
    TarrayD slopes, intercepts, errslopes, errintercepts, rs, ps;
    double R2 = notavailable, MSE = notavailable;
    QString manovaMessage; // shown to the user when the MANOVA could not run
    bool manovaFailed = false;
    WilksTest manova;      // lambda NaN when it could not be formed
};

// Replaces each missing cell of the dependent columns 2..N of arr[1..M] by
// the mean of that column; column 1 keeps its missing values. Returns the
// first dependent column without any value, or 0.
int filldependentmeans(TarrayDD &arr, int M, int N);

// arr[1..M][1..N]: x in column 1 (missing cells skip the row), the
// dependents, already mean-filled, in columns 2..N.
MultivarRegression multivarregression(const TarrayDD &arr, int M, int N);
