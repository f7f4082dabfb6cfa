#pragma once
// The curve models fitted by nonlinear least squares, and the one call of
// the Levenberg-Marquardt minimiser (cminpack's lmdif) that every curve fit
// of the program makes.
//
// Parameters are par[0..npar-1], named a, b, c, d in this order; the data
// x[1..m], y[1..m] are indexed from 1 as everywhere in the library.

#include "numlib/arrays.h"

namespace curvemodel {
constexpr int Power = 2, Exponential = 3, Bertalanffy = 4, Michaelis = 5, Logistic = 6, Gompertz = 7,
              Gaussian = 8, Hill = 9, Umap = 99;
}

// fvec[i - 1] := y[i] - f(x[i]) for i = 1..m, f the model with the given id
// ("flag" drops the additive constant of the power and exponential models
// and the lower asymptote of the Hill model). Any other id leaves fvec as
// it is. The Gompertz exponents are capped from above at 70.
void evaluateCurveModel(const double *par, int m, double *fvec, const TarrayD &x, const TarrayD &y, int model,
                        bool flag);

// Least-squares fit of the model to the m pairs from the start values in
// par[0..npar-1], which receive the fitted values. Returns lmdif's outcome:
// 0 improper input (fewer points than parameters; par unchanged), 1 to 4
// converged, 5 evaluation limit reached, 6 to 8 tolerances too small to
// improve further, and a negative value when a residual was not finite
// (par holds the last parameters tried).
int lmmin(int npar, double *par, const TarrayD &x, const TarrayD &y, int m, int model, bool flag);

// lmdif's outcome for a fit stopped at its evaluation limit.
inline constexpr int lmEvaluationLimit = 5;
