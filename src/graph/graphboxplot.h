#pragma once
// The box plot of one sample at one position of the category axis: a box
// from the first to the third quartile, a median line, whiskers with caps,
// optionally notches around the median and outliers as symbols.

#include "graph/graphrecord.h"

// Quartile methods: interpolation between neighbouring sorted values, or the
// sorted value of the nearest rank (any other number).
constexpr int interpolatedQuartiles = 1;

// The quartile at p (0.25, 0.5, 0.75) of the ascending values[1..n].
double boxquartile(const TarrayD &values, double p, int method);

// values[1..n] (all present) are sorted in place. The box spans position -
// width/4 to position + width/4; flip lays it horizontally. Outliers beyond
// 1.5 IQR from the box are Circles, beyond 3 IQR Stars (layer 1, black).
void plotboxplot(grcontextP grc, TarrayD &values, double position, double width, int method, bool notch,
                 bool outliers, bool flip, TAlphaColor colour);
