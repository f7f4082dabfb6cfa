#pragma once
// One-dimensional minimisation: bracketing a minimum, then Brent's method
// inside the bracket; and the bisection for a root of a function. Brent's
// method answers with the best point found when it stops without
// converging: it sets the caller's flag, or, when there is none, writes
// "pause in routine BRENT - too many iterations" to the log.

#include <functional>

// Downhill bracketing of a minimum of func, starting from ax and bx, by
// golden-ratio steps with parabolic extrapolation.
void mnbrak(const std::function<double(double)> &func, double &ax, double &bx, double &cx, double &fa, double &fb,
            double &fc);
// Brent's minimisation inside the bracket (ax, bx, cx), f(bx) below both
// ends, to the tolerance tol |x| + zeps, in at most 100 iterations. Returns
// the minimum and sets xmin to its position; *exhausted (when given) tells
// whether the iterations ran out.
double brent(const std::function<double(double)> &func, double ax, double bx, double cx, double tol, double &xmin,
             double zeps = 1e-10, bool *exhausted = nullptr);

// A root of f between x1 and x2 by bisection: from the end where f is below 0,
// halving the step at most 100 times, until the step is below xacc or a
// probe hits 0. The result is the last probe where f was below 0 (with
// zeroisbelow: at most 0), or that end; 0 when f(x1) and f(x2) do not have
// opposite signs.
double bisectroot(const std::function<double(double)> &f, double x1, double x2, double xacc, bool zeroisbelow);
