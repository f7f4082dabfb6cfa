#pragma once
// Histograms of one sample as bars, with an optional fitted normal curve, a
// Gaussian kernel density curve and 95 % confidence bars on the bin counts;
// several samples share a graph as series, shifted a little sideways, and the
// second of a pair can hang downwards. The curves are in count units.

#include "graph/graphrecord.h"

#include <vector>

// The default bin count of the present values (at least 2, at most
// maxdefaultbins): their range over 3.49 min(s, IQR / 1.349) N^(-1/3).
int histbins(const TarrayD &values);
constexpr int maxdefaultbins = 10000;
// The most bins a histogram or rose is drawn with; more draw nothing.
constexpr int maxbins = 1000000;
// The Gaussian kernel bandwidth 0.9 B N^(-1/5) of the present values, B the
// smaller spread of s and IQR / 1.34; 0 without spread or values.
double kernelbandwidth(const TarrayD &values);

// The present values from min to max, sorted, from 1: the values that a
// histogram over min..max counts.
TarrayD histogramvalues(const TarrayD &values, double min, double max);
// The counts of bins 1..bins (entry 0 unused) of equal width over min..max
// (min < max) of such values; a value at max goes in the last bin.
std::vector<int> histogramcounts(const TarrayD &counted, int bins, double min, double max);
// The Clopper-Pearson 95 % limits of a count x out of N, in counts.
void countlimits(double x, double N, double &lower, double &upper);

// Series k of m (colour 0: the series colour of the graph's discrete
// scheme). A range end that is missing (the missing value or NaN) is taken
// from the present values and written back (NaN where there are none); only values from min to max are counted
// (the largest in the last bin), and the curves and confidence bars are made
// from the counted values. An empty range shows "No spread in data".
// bins from 1 to maxbins.
void plothistogram(grcontextP grc, const TarrayD &values, int k, int m, TAlphaColor colour, int bins, double &min,
                   double &max, bool normal, bool kernel, bool flip, bool confidence, bool downward);
