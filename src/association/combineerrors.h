#pragma once
// Measurements with their standard deviations combined: the inverse-variance
// weighted mean and its standard error, and the curve drawn over their
// histogram, the average of the measurements' normal densities scaled to the
// histogram's area.

#include "numlib/records.h"

#include <QString>

// The rows of a two-column selection (value, standard deviation) where both
// are present, into v[1..n] and s[1..n]. Returns the message that refuses
// the selection, or an empty text.
QString measurements(const Tmyarray &arr, TarrayD &v, TarrayD &s);

struct WeightedMean {
    double mean = 0, se = 0;
};
// Weights 1 / s^2; s > 0, n >= 1.
WeightedMean weightedmean(const TarrayD &v, const TarrayD &s);

// The area of the histogram of v in bins of equal width over start..end:
// the values the bars count (start <= v <= end) times the bin width; 0
// without such a value or without a range.
double histogramarea(const TarrayD &v, int bins, double start, double end);

constexpr int errorcurvepoints = 101;
// The curve over the range widened by a tenth at each end, points
// [1..errorcurvepoints]: A times the mean of the normal densities of all
// measurements.
void errorcurve(const TarrayD &v, const TarrayD &s, double A, double start, double end, TarrayD &x, TarrayD &y);
