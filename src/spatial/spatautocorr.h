#pragma once
// Moran's I of z values at points, per distance class: class t of numbins
// holds the pairs at distances from (t - 1.5) w to below (t - 0.5) w, with
// w the largest distance over numbins, each pair weighted 1 both ways. The
// one-sided 5 % critical level of each class comes from the expectation and
// the variance of I under randomisation. An empty class has no I.

#include "numlib/records.h"

#include <QString>

struct MoranPoints {
    int n = 0;
    TarrayD x, y, z; // z scaled exactly to magnitudes below 1, then centred on its mean
    double denom = 0; // sum of z^2 / n
    double b2 = 0;    // the sample kurtosis n sum z^4 / (sum z^2)^2
    double maxx = 0;  // the largest distance between two points
};

// false with the message for a selection of other than three columns, fewer
// than four complete rows, equal z values, all points at one place or
// distances between them that overflow.
bool takemoranpoints(const Tmyarray &selection, MoranPoints &points, QString &message);

// The number of classes the dialog starts with.
constexpr int MoranDefaultBins = 10;
// The most classes the points are sorted into: as many as they make pairs,
// since a class without a pair has nothing to show (but the default number
// always), and at most 100,000.
int moranmostbins(int n);

struct MoranClasses {
    int numbins = 0;
    // 1..numbins. An empty class has the missing value as I and critical level
    // and its centre (t - 1) w as distance; a class whose variance is negative
    // has NaN as critical level.
    TarrayD bindvec, binsvec, bincrit, binNvec;
};
// numbins at most moranmostbins(points.n); below 1 it is 1.
MoranClasses moranclasses(const MoranPoints &points, int numbins);

// The critical level of a class of W pairs among n points: the expectation
// -1 / (n - 1) plus 1.6452 sqrt(V), at most 1; NaN when V < 0. V is Cliff and Ord's
// variance under randomisation with the class's weight sums S0 = 2W,
// S1 = 4W and S2 = sum over the points of (2 k_i)^2, k_i the pairs of point
// i in the class.
double morancritical(double n, double W, double S2, double b2);
