#pragma once
// The points of a normal probability plot: a sample's sorted values against
// their normal order statistic medians, with the reference line of slope
// sd(y) / sd(x) through the two means.

#include "numlib/arrays.h"

// The median of the i-th of n normal order statistics: the normal quantile
// of Filliben's uniform order statistic median.
double normalordermedian(int i, int n);

// The plot of one sample.
struct Tnormprobsample {
    TarrayD x;    // normal order statistic medians, from 1
    TarrayD y;    // the present values, ascending
    TarrayD rows; // the index in the sample's vector of each value of y
    // A line needs two values and spread in both coordinates.
    bool zerox = false, zeroy = false;
    bool fitted = false;
    double slope = 0, intercept = 0, r = 0;
    int n() const { return static_cast<int>(y.size()) - 1; }
};
// The sample of the present values of v (missing values skipped).
Tnormprobsample normprobsample(const TarrayD &v);
