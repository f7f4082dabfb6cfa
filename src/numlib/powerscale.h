#pragma once
// Exact rescaling of data whose squares, fourth powers or sums would
// overflow: dividing by a power of two changes no digit (short of values that
// fall below the smallest normal number) and leaves every magnitude at most 1
// (below 2 for magnitudes beyond 2^1023, the largest power of two).

#include "numlib/arrays.h"

// The power of two at or above the magnitude largest (2^1023 beyond it); 1
// when it is 0 or not finite.
double powerabove(double largest);

// The power of two at or above the largest magnitude of v[1..n], or of
// a[1..rows][1..cols]; 1 when all are 0 or one is not finite.
double powerscale(const TarrayD &v, int n);
double powerscale(const TarrayDD &a, int rows, int cols);
