#pragma once
// Turning 2-D and 3-D point clouds onto their principal axes, so that the
// direction of largest spread lies along the first coordinate. The points are
// turned about the origin (the centroid only enters the covariance matrix):
// callers that want them turned about their centroid centre them first.

#include "numlib/arrays.h"

// A proper rotation bringing the major axis onto the positive x axis (as the
// sign of its eigenvector comes out). x and y hold points 1..n, n >= 2.
void principalaxes2d(TarrayD &x, TarrayD &y, int n);

// The coordinates along the three eigenvectors of the covariance matrix in
// descending order of variance; no determinant test is made, so the result
// can be a mirror image of the input.
void principalaxes3d(TarrayD &x, TarrayD &y, TarrayD &z, int n);
