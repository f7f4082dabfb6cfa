#pragma once
// The Epps-Singleton two-sample test: the empirical characteristic functions
// of the two samples at the points 0.4 / s and 0.8 / s (s the semi-
// interquartile range of the pooled sample) compared through the Moore-
// Penrose pseudo-inverse of their covariance matrix.

#include "numlib/arrays.h"

// W and its chi-square p (degrees of freedom the rank of the pseudo-inverse)
// for the samples x[1..na] and y[1..nb], which are not changed; when both
// samples are smaller than 25, W carries the small-sample correction. When no
// statistic can be formed (the pseudo-inverse fails or has rank 0, or the
// pooled quartiles coincide), W = missingcode and p = 1.
void eppssingleton(int na, int nb, const TarrayD &x, const TarrayD &y, double &W, double &p);
