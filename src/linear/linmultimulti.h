#pragma once
// Multivariate multiple linear regression: d dependent variables (the first
// columns) on q independent variables (the rest) by least squares, with the
// overall MANOVA, a partial Wilks' lambda test of each independent, the
// univariate test of each dependent and every coefficient's statistics.

#include "linear/leastsquares.h"

#include <QString>
#include <vector>

// A Wilks' lambda test whose parts may be impossible ("error").
struct LambdaTest {
    bool lambdaValid = false;    // lambda (and so F) could be formed
    WilksTest test;              // F and p NaN when F <= 0
};

struct IndependentTest {
    bool reducedSingular = false; // the model without it could not be fitted
    LambdaTest partial;
};

struct DependentTest {
    double R2 = notavailable, F = notavailable, p = notavailable; // F, p NaN when F <= 0
    double yspread = 0; // the standard deviation, the resolution of its constant
};

struct CoefficientStats {
    double coef = 0, se = notavailable, t = notavailable, p = notavailable;
    double r2 = notavailable; // not for the constant
};

struct MultiMultiRegression {
    QString error;          // "Matrix not invertible - ...": nothing else is set
    QString manovaMessage;  // shown when the MANOVA needs more cases
    int d = 0, q = 0, n = 0;
    double nu = 0;          // residual degrees of freedom n - q - 1
    LambdaTest overall;
    std::vector<IndependentTest> independents; // 1..q at 0..q-1
    std::vector<DependentTest> dependents;     // 1..d at 0..d-1
    // coefficients[j][k]: dependent j (0-based), coefficient k (0 the constant).
    std::vector<std::vector<CoefficientStats>> coefficients;
};

// data[1..n][1..d+q] without missing values; d >= 1, q >= 1, n >= q + 2.
MultiMultiRegression multimultiregression(const TarrayDD &data, int n, int d, int q);
