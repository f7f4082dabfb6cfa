#pragma once
// The diversity t test: the Shannon index and the Simpson index of two
// samples of counts compared by t tests on their analytic variances, with
// degrees of freedom from those variances and the sample totals.

#include "numlib/records.h"

#include <QString>

// One sample's indices: H (natural logarithms) and D = sum p^2 with their
// variances (the variance of D is NaN below two individuals).
struct DivTtestSample {
    double N = 0, H = 0, varH = 0, D = 0, varD = 0;
};
DivTtestSample divttestsample(const TarrayD &x);

// A t test of two index values with their variances and sample totals;
// failed when the summed variance is not above 0 (or undefined); t, df and
// p NaN when it is infinite, p NaN when df comes out 0.
struct DivTtestResult {
    bool failed = true;
    double t = 0, df = 0, p = 1;
};
DivTtestResult divttest(double I1, double V1, double N1, double I2, double V2, double N2);

// The result markup of the two selected columns, or the message that
// refuses them: not two columns, fewer than three values in a column, or a
// column whose values sum to 0 or less.
TableText divttesttext(const Tcolumns &columns);
