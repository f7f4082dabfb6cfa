#pragma once
// One-dimensional minimisation: bracketing a minimum, then Brent's method
// inside the bracket. Brent's method writes "pause in routine BRENT - too
// many iterations" to the log when it stops without converging and answers
// with the best point found.

#include <functional>

// Downhill bracketing of a minimum of func, starting from ax and bx, by
// golden-ratio steps with parabolic extrapolation.
void mnbrak(const std::function<double(double)> &func, double &ax, double &bx, double &cx, double &fa, double &fb,
            double &fc);
// Brent's minimisation inside the bracket (ax, bx, cx), f(bx) below both
// ends, to the relative tolerance tol, in at most 100 iterations. Returns
// the minimum and sets xmin to its position.
double brent(const std::function<double(double)> &func, double ax, double bx, double cx, double tol, double &xmin);
