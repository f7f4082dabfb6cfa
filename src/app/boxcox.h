#pragma once
// The Box-Cox power transformation without its window: the maximum
// likelihood estimate of lambda for the selected values pooled into one
// sample, and the transformation written back into the table.

#include "numlib/records.h"

#include <functional>

class TmainData;

// The non-missing values of the numeric selected columns, in column order
// and within a column in row order. When the smallest value `minval` is 0 or
// less every value is shifted by 1 - minval, so the smallest becomes 1.
struct BoxcoxSample {
    TarrayD vec; // 1..N
    double minval = std::numeric_limits<double>::infinity(); // none yet
    int N = 0;
    bool shifted() const { return minval <= 0; }
    // The value the transformation takes for x as read from the table.
    double shift(double x) const { return shifted() ? x - minval + 1 : x; }
};
BoxcoxSample boxcoxsample(const Tcolumns &columns);

// (x^lambda - 1) / lambda, or ln(x) for lambda 0.
double boxcoxvalue(double x, double lambda);

// The value the estimate minimises, the negative log likelihood
// -(-(n/2) ln(s2) + (lambda - 1) sum(ln x)), with s2 the variance (divisor
// n - 1) of the transformed values. Outside -4 < lambda < 4, and where the
// transformation overflows, it is the penalty 1e100. tvec is work space of
// length N + 1.
double boxcoxfunc(const BoxcoxSample &sample, double lambda, TarrayD &tvec);
constexpr double boxcoxpenalty = 1e100;

// The lambda of maximum likelihood, searched from the bracket -4, 0; fmin
// receives the minimum of boxcoxfunc (the log likelihood is -fmin). fmin is
// boxcoxpenalty when no lambda gives a finite likelihood.
double optimizelambda(const BoxcoxSample &sample, double &fmin);

// Replaces every non-missing value of the numeric selected columns by its
// transformed value (after the sample's shift), in the cell it was read
// from, with one undo state. A value that overflows is reported and nothing
// is written. Returns true when written.
bool boxcoxtransform(TmainData &data, const Tcolumns &columns, const BoxcoxSample &sample, double lambda);
