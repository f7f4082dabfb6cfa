#pragma once
// Polynomial fits of order 1 to 5 by least squares (a singular value
// decomposition on standardised x and centred y), with a bootstrap of the
// coefficients and of the fitted curve.

#include "linear/leastsquares.h"

#include <QString>
#include <functional>

class RuntimeRandom;

// The work arrays of one least-squares fit of ma basis functions to ndata
// points; one per thread when fits run in parallel.
struct PolynomialWorkspace {
    TarrayEE u, v;
    TarrayE w, b, a, xs, ys;
    void size(int ndata, int ma);
};

// The least-squares fit of 1, x, ..., x^(ma-1) to x[1..ndata], y[1..ndata]:
// coefficients in ws.a[1..ma]; chisq the residual sum of squares, r2 and the
// F of the regression (0 when ndata <= ma). False when the decomposition did
// not converge (its message shown unless quiet).
bool svdfit(const TarrayE &x, const TarrayE &y, int ndata, int ma, PolynomialWorkspace &ws, double &chisq,
            double &r2, double &F, bool quiet);

// Fits the polynomial of the order to the n pairs on standardised x and
// centred y and turns the coefficients back to raw units: a[k+1] multiplies
// x^k. False when x has no spread or the decomposition failed.
bool polynomialcoefficients(const TarrayE &x, const TarrayE &y, int n, int order, PolynomialWorkspace &ws, TarrayE &a,
                            double &chisq, double &r2, double &F, bool quiet);

// The value of the polynomial a[1] + a[2] x + ... at x.
double polynomialvalue(const TarrayE &a, int order, double x);

struct PolynomialFit {
    bool ok = false;       // false: the decomposition did not converge (message shown)
    int order = 0;
    TarrayE a;             // a[1..order+1]
    double chisq = 0, R2 = 0;
    double F = notavailable, p = notavailable;     // NaN when N - 1 - order <= 0
    double aic = notavailable, aicc = notavailable; // NaN when N - order - 2 <= 0
};

PolynomialFit polynomialfit(const TarrayE &x, const TarrayE &y, int n, int order);

// The fitted equation with 4 significant digits, highest power first:
// "1.5x2-0.3x+2".
QString polynomialequation(const TarrayE &a, int order);

// The 200 abscissae of the plotted curve from minx to maxx.
double curveabscissa(int k, double minx, double maxx);
inline constexpr int curvepoints = 200;

struct PolynomialBootstrap {
    bool ok = false;        // false: more than 9999 attempts, or cancelled
    bool cancelled = false;
    // The 50th and 1950th of the sorted replicate values of each coefficient
    // (lo[k+1], hi[k+1] for the coefficient of x^k) and of the curve at each
    // of its 200 abscissae.
    TarrayE lo, hi, conflo, confhi;
};

// The limits of the coefficient a reflected about it: (2a - hi, 2a - lo).
inline std::pair<double, double> reflectedinterval(double a, double lo, double hi) { return {2 * a - hi, 2 * a - lo}; }

inline constexpr int bootstrapReplicates = 1999;
inline constexpr int bootstrapAttempts = 9999;

// 1999 refits of the polynomial to resamples of the pairs drawn with
// replacement from the generator; a resample whose fit fails or whose x are
// all equal is replaced by a new one. Resamples are drawn in order on the
// calling thread and fitted in parallel: the i-th successful resample is
// replicate i, whatever the number of cores. progress(percent) is called at
// replicates 200, 400, ..., 1800; cancelled() is polled between batches.
PolynomialBootstrap polynomialbootstrap(const TarrayE &x, const TarrayE &y, int n, int order, double minx,
                                        double maxx, RuntimeRandom &generator,
                                        const std::function<void(int)> &progress = {},
                                        const std::function<bool()> &cancelled = {});
