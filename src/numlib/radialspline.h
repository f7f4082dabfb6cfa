#pragma once
// Radial-basis interpolation in the plane through points (x_k, y_k, z_k):
//     f(x, y) = a0 + a1 x + a2 y + sum_k w_k phi(|(x, y) - (x_k, y_k)|),
// with the weights summing to zero against 1, x and y. phi is r (the
// polyharmonic spline of the ternary map and the multiquadric of gridding)
// or r^2 ln r (the thin-plate spline).

#include "numlib/arrays.h"

enum class RadialBasis { linear, thinplate };

double radialbasis(RadialBasis phi, double r);

// The (n + 3) x (n + 3) system of points 1..n: phi of the distances, bordered
// by rows and columns of 1, x and y; the right-hand side z followed by three
// zeros. Its solution is w_1..w_n, a0, a1, a2.
void radialsystem(const TarrayD &x, const TarrayD &y, const TarrayD &z, int n, RadialBasis phi, TarrayDD &A,
                  TarrayD &rhs);

// f at (px, py) from the solution w[1..n + 3] of the system.
double radialvalue(const TarrayD &x, const TarrayD &y, int n, RadialBasis phi, const TarrayD &w, double px,
                   double py);
