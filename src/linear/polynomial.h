#pragma once
// Polynomial fits of order 1 to 5 by least squares (designfit on the powers
// of standardised x, y centred), with a bootstrap of the coefficients and of
// the fitted curve.

#include "linear/curvebootstrap.h"
#include "linear/leastsquares.h"
#include "platform/resultnumber.h"

#include <QString>
#include <functional>

class RuntimeRandom;

// The work arrays of one least-squares fit of ma basis functions to ndata
// points; one per thread when fits run in parallel. rank: the coefficients
// the last fit determined (designfit), condition its design's.
struct PolynomialWorkspace {
    TarrayDD design;
    TarrayE a, xs, ys;
    int rank = 0;
    double condition = 1;
    void size(int ndata, int ma);
};

// The least-squares fit of 1, x, ..., x^(ma-1) to x[1..ndata], y[1..ndata]
// (designfit): coefficients in ws.a[1..ma]; chisq the residual sum of
// squares, r2 and the F of the regression (0 when ndata <= ma). False when
// the decomposition did not converge (its message shown unless quiet).
bool svdfit(const TarrayE &x, const TarrayE &y, int ndata, int ma, PolynomialWorkspace &ws, double &chisq,
            double &r2, double &F, bool quiet);

// A fitted polynomial in the basis it was fitted in: my + sum over k of
// c[k+1] ((x - mx) / sx)^k. Far from x = 0 the raw coefficients are huge and
// cancel, so values are always taken in this basis.
struct StandardPolynomial {
    int order = 0;
    double mx = 0, sx = 1, my = 0;
    TarrayE c; // c[1..order+1]
};

// Fits the polynomial of the order to the n pairs on standardised x and
// centred y (into basis) and turns the coefficients back to raw units:
// a[k+1] multiplies x^k. False when x has no spread or the decomposition
// failed.
bool polynomialcoefficients(const TarrayE &x, const TarrayE &y, int n, int order, PolynomialWorkspace &ws, TarrayE &a,
                            StandardPolynomial &basis, double &chisq, double &r2, double &F, bool quiet);

// The value of the fitted polynomial at x.
double polynomialvalue(const StandardPolynomial &p, double x);

// The fitted polynomial's coefficients in t = x - shift (a[k+1] multiplies
// t^k), expanded from its basis by the binomial theorem.
void shiftedcoefficients(const StandardPolynomial &p, double shift, TarrayE &a);

struct PolynomialFit {
    bool ok = false;       // false: the decomposition did not converge (message shown)
    int order = 0;
    TarrayE a;             // a[1..order+1], the raw coefficients as printed
    StandardPolynomial basis; // the fit itself, for its values
    double chisq = 0, R2 = 0;
    double F = notavailable, p = notavailable;     // NaN when N - 1 - order <= 0
    double aic = notavailable, aicc = notavailable; // NaN when N - order - 2 <= 0
    double xfar = 0, yspread = 0; // the largest |x| and the standard deviation of y
    // The coefficients the data determine (order + 1 but where the powers of
    // x are dependent to within their rounding: fewer distinct x than
    // coefficients, or a point so far out that the others' powers cannot be
    // told apart), and the condition number of the scaled design.
    int rank = 0;
    double condition = 1;
    // Far from x = 0 the raw coefficients, even at 15 digits, may not give the
    // fit back: the equation is then written in u = x - centre, centre the
    // mean of x rounded to about the spread of x, with the coefficients
    // ucoef[k+1] of u^k and ufar the largest |u|.
    bool centred = false;
    double centre = 0, ufar = 0;
    TarrayE ucoef;
};

PolynomialFit polynomialfit(const TarrayE &x, const TarrayE &y, int n, int order);

// The significant digits, at least `usual`, at which the coefficient a of
// x^k in a polynomial of the order keeps the sum of the rounded terms within
// a thousandth of yspread wherever |x| <= xfar: far from x = 0 the terms
// are huge and cancel, so a few digits of each would give values nowhere
// near the fit.
int coefficientdigits(double a, int k, double xfar, double yspread, int order, int usual);

// The coefficient of x^power (0 or 1) of a straight line at the digits of
// coefficientdigits, at least 5: the printed line gives the fitted one back
// wherever |x| <= xfar.
QString linecoefficient(double v, int power, double xfar, double yspread);

// The terms of the polynomial with coefficients c[1..order+1] in the
// variable var, highest power first, with 4 significant digits or the more
// that coefficientdigits asks (far the largest |var|): "1.5x2-0.3x+2".
QString polynomialterms(const TarrayE &c, int order, double far = 0, double yspread = numfmt::unknownspread, char var = 'x');

// The fitted equation: its terms in x, or in u followed by what u is:
// "1.5u2-0.3u+2, u = x-610005.6".
QString polynomialequation(const PolynomialFit &fit);

// The centre of an equation written in u = x - centre: the mean of x rounded
// to about one digit of its spread, a round figure near the data, where the
// powers of u stay of the size of that spread.
double equationcentre(double mean, double spread);

// What u is, after an equation in u: ", u = x-610005.6" (", u = x+7300000000"
// for a negative centre).
QString centredvariable(double centre);

using PolynomialBootstrap = CurveBootstrap;

// The bootstrap of the polynomial's coefficients (lo[k+1], hi[k+1] for the
// coefficient of x^k) and curve; a resample whose fit fails or whose x are
// all equal is drawn again.
PolynomialBootstrap polynomialbootstrap(const TarrayE &x, const TarrayE &y, int n, int order, double minx,
                                        double maxx, RuntimeRandom &generator,
                                        const std::function<void(int)> &progress = {},
                                        const std::function<bool()> &cancelled = {});
