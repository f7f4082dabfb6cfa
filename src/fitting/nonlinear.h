#pragma once
// The "Nonlinear fit" computation: ten curve models fitted to (x, y) pairs,
// the straight line and the quadratic by linear least squares, the others by
// the Levenberg-Marquardt minimiser from start values that a linearising
// transformation and a straight-line fit give; R^2, the corrected Akaike
// criterion on the residual sum of squares, the equation and the bootstrap
// of the parameters and of the curve.

#include "linear/curvebootstrap.h"
#include "numlib/curvemodels.h"

#include <QString>

namespace curvemodel {
constexpr int Linear = 0, Quadratic = 1;
constexpr int NonlinearCount = 10; // ids 0..9, the rows of the model list
} // namespace curvemodel

struct NonlinearModelText {
    const char *caption, *description, *formula;
};
// Caption, description and formula of model id 0..9, as the list shows them.
const NonlinearModelText &nonlinearmodeltext(int model);

// The number of fitted parameters k of the model; zero: "Zero constant".
int nonlinearparametercount(int model, bool zero);

// Which of a, b, c, d the model shows (the Hill c as -c).
struct ShownParameters {
    bool a = true, b = false, c = false, d = false;
};
ShownParameters shownparameters(int model, bool zero);

// The fitted curve at x (the Gompertz exponents uncapped; the Michaelis-
// Menten curve is the missing value where b + x = 0).
double nonlinearvalue(int model, bool zero, double a, double b, double c, double d, double x);

struct NonlinearFit {
    bool ok = false;
    QString message;              // why a fit was refused; empty when it stopped silently
    bool evaluationLimit = false; // the minimiser stopped at its evaluation limit
    int model = 0;
    bool zero = false;
    // The parameters of the model in u = x - centre, as shown. The centre is
    // 0 (the model in x itself) unless the parameters in x, as shown, cannot
    // give the fit back: far from x = 0 a quadratic's terms are huge and
    // cancel, and b e^(cx) of the growth curves under- or overflows. Only
    // the models with a line, a quadratic or e^(cx) in x are centred.
    double a = 0, b = 0, c = 0, d = 0;
    double centre = 0;
    double RSS = 0, R2 = 0, aicc = 0; // R2 NaN when all y are equal; aicc NaN when N - k - 1 < 1
    // The largest |u| and the standard deviations of x and y: the
    // resolution the parameters that move with the data are shown to.
    double far = 0, xspread = 0, yspread = 0;
    // The digits added to every shown parameter, the fewest at which the
    // shown curve gives the fit back (a Michaelis-Menten b near -x far from
    // x = 0 needs those of x).
    int extradigits = 0;
    bool centred() const { return centre != 0; }
};

NonlinearFit nonlinearfit(const TarrayD &x, const TarrayD &y, int n, int model, bool zero);

// The fitted curve at x.
double nonlinearfitvalue(const NonlinearFit &fit, double x);

// The significant digits of parameter index 1..4 (a..d), at least `usual`
// and beyond the fit's extradigits: the line's and the quadratic's
// coefficients as many as keep each term to
// its share of a thousandth of the spread of y wherever |u| <= far, so that
// the printed equation reproduces the fit (x in years: c of 1.6673E05 beside
// a spread of 2 gave the curve 7 units off), and the Gaussian centre to a
// thousandth of the spread of x (Unix seconds).
int nonlineardigits(const NonlinearFit &fit, int index, int usual);

// The graph title: the fitted equation with 5 significant digits, or the
// more that nonlineardigits asks; in u, followed by what u is, when centred:
// "y = 0.05u^2 + 0.82u + 6.1, u = x+7300000000".
QString nonlineartitle(const NonlinearFit &fit);

// The bootstrap of a, b, c, d (lo[1..4], hi[1..4]) and of the curve: each
// resample gets its start values as the data do (the Gaussian width about
// the b of the full fit) and is drawn again when they or its fit fail.
CurveBootstrap nonlinearbootstrap(const TarrayD &x, const TarrayD &y, int n, const NonlinearFit &fit,
                                  RuntimeRandom &generator, const std::function<void(int)> &progress = {},
                                  const std::function<bool()> &cancelled = {});

// The interval label of a parameter: "(lo, hi)" reflected about the
// estimate, to 4 significant digits of its width (of the parameter, as
// nonlineardigits asks, when it has none); index 1..4 for a..d (the Hill c
// as -c).
QString nonlinearinterval(const NonlinearFit &fit, const CurveBootstrap &boot, int index);
