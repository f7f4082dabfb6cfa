#pragma once
// The distance curves of a point pattern against complete spatial
// randomness: the counts of pair distances (correlation length) or of
// minimal-spanning-tree edge lengths in distance classes, with their mean,
// for the observed pattern and for 999 patterns of uniform random points in
// the pattern's rectangle, giving a 95% envelope, the mean curve, the
// expected mean and a two-sided Monte Carlo probability.
//
// Points are held interleaved, xy[2j] and xy[2j + 1] the x and y of point j
// (from 0), the order in which a random pattern draws them.

#include "numlib/arrays.h"

#include <cstdint>
#include <functional>
#include <vector>

// The data's bounding box and the rectangle random points are drawn in: the
// box enlarged about its centre by 0.1%.
struct PatternRectangle {
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
    double rangex = 0, rangey = 0; // of the data, not enlarged
    double A = 0;                  // area of the enlarged rectangle
};
PatternRectangle patternrectangle(const TarrayD &x, const TarrayD &y, int n);

// The points 1..n of x and y interleaved.
std::vector<double> interleavedpoints(const TarrayD &x, const TarrayD &y, int n);

// One uniform random pattern of n points in the rectangle r, drawn from the
// shared generator x then y for each point, into xy[0 .. 2n - 1].
void randompattern(double *xy, int n, const PatternRectangle &r);

enum class CsrCurveKind {
    PairDistances, // every pair; classes over half the diagonal of the data's box
    SpanningTree   // the tree's edges; classes over an eighth of that diagonal
};

// The length classes of n points (counts[1..bins], zeroed first): a length
// e falls in class trunc(bins * e / width + 1), lengths of width or more in
// none, width being the kind's fraction of the diagonal of the observed
// ranges. Returns the mean length over every pair or edge.
double csrclasses(CsrCurveKind kind, const double *xy, int n, double rangex, double rangey, int bins,
                  double *counts);
// The class width's base (half or an eighth of the diagonal).
double csrclassbase(CsrCurveKind kind, double rangex, double rangey);

struct CsrCurves {
    int bins = 0;
    TarrayD dist;             // class centres 1..bins
    TarrayD observed;         // counts of the observed pattern
    TarrayD lo, hi, mean;     // 25th and 974th of the sorted 999, and their mean
    double observedmean = 0;  // mean length of the observed pattern
    double csrmean = 0;       // mean of the 999 simulated means
    double p = 0;             // (count + 1) / 1000
};

constexpr int CsrPatterns = 999;

// The observed classes only (the envelope left at zero).
CsrCurves observedcurves(CsrCurveKind kind, const TarrayD &x, const TarrayD &y, int n, const PatternRectangle &r,
                         int bins);
// Completes curves with the 999 random patterns, drawn from the shared
// generator (x then y for each point, pattern after pattern) and evaluated
// in blocks over the cores. between(patterns done) after each block; false
// stops the run and leaves curves as they were, returning false.
bool simulatecurves(CsrCurveKind kind, CsrCurves &curves, int n, const PatternRectangle &r,
                    const std::function<bool(int done)> &between = {});
