#pragma once
// Pieces the linear model dialogs share: the least-squares fit of several
// dependent variables on one design matrix, Rao's F approximation of Wilks'
// lambda and the p values of t and F.
//
// Matrices are indexed from 1. A value that cannot be computed is NaN; the
// dialogs write it as "NA".

#include "numlib/arrays.h"

#include <limits>
#include <vector>

inline constexpr double notavailable = std::numeric_limits<double>::quiet_NaN();

// The least-squares fit of the n x d responses Y on the n x k design X (its
// first column the constant 1), worked on the other columns and the
// responses centred on their means, so that an offset or a unit of 1e9 in
// any of them changes nothing but the constant: inverse = (X'X)^-1, coef =
// (X'X)^-1 X'Y (k x d), explained and resid (n x d) the fitted values about
// each response's mean and the residuals, sse[j] the residual sum of squares
// of response j. A response whose values are all equal gets exactly that
// value as its constant, 0 for the other coefficients and residuals of 0.
struct LeastSquaresFit {
    TarrayDD inverse, coef, explained, resid;
    TarrayD sse;
    // The sample standard deviation of each response: the resolution its
    // constant, which moves with it, is shown to.
    TarrayD yspread;
    // exact[j]: response j is fitted but for rounding (fittedexactly), so it
    // has no error variance and no F or t.
    std::vector<bool> exact;
};

// False when the centred columns' cross-products are singular to working
// precision (gaussjordan; no message shown).
bool leastsquares(const TarrayDD &X, int n, int k, const TarrayDD &Y, int d, LeastSquaresFit &fit);

// Whether the points x[1..n], y[1..n] lie on the line y = intercept + slope
// x but for rounding (fittedexactly: residuals beside the spread of y about
// its mean and beside the size of y and slope x), worked on the values
// divided by their largest term, so that values near the largest double do
// not overflow.
bool pointsonline(const TarrayD &x, const TarrayD &y, int n, double slope, double intercept);

// The t of Pearson's r of x[1..n] and y[1..n], r sqrt((n - 2) / (1 - r^2)),
// worked as the least-squares slope over its standard error from the
// residuals about the line, all centred: 1 - r^2 by subtraction from 1 keeps
// no digit of a near-exact fit. 0 when x or y does not vary, +-infinity when
// the residuals are exactly 0.
double correlationt(const TarrayD &x, const TarrayD &y, int n);

// The two-sided p of Student's t with df degrees of freedom; NaN when t is not finite.
double tprob(double t, double df);
// The upper tail of F with df1 and df2 degrees of freedom; NaN when F is
// negative or not a number.
double fprob(double F, double df1, double df2);

// Rao's F approximation for Wilks' lambda with d responses, h hypothesis and
// nu error degrees of freedom. F and p are NaN when F <= 0 (no test).
struct WilksTest {
    double lambda = notavailable, F = notavailable, df1 = 0, df2 = 0, p = notavailable;
};
WilksTest raotest(double lambda, int d, int h, double nu);

// Pearson's r of the first n values of x and y (sample covariance over the
// sample deviations), 0 when either has no spread, clamped into [-1, 1].
double clampedcorrelation(const TarrayD &x, const TarrayD &y, int n);
