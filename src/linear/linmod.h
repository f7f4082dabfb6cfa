#pragma once
// Bivariate linear regression of the "Linear fit" dialog: one straight line
// y = a x + b per x-y pair by ordinary least squares, reduced major axis,
// major axis, least trimmed squares or Prais-Winsten regression, with
// standard errors, bootstrapped limits and band, Pearson's r with its
// permutation p, the residual diagnostics and the comparison of the slopes
// of several pairs. a is the slope, b the intercept throughout.

#include "linear/leastsquares.h"

#include <QStringList>
#include <functional>
#include <vector>

enum class LinMethod { OLS, RMA, MA, Robust, PraisWinsten };

struct LinOptions {
    LinMethod method = LinMethod::OLS;
    bool zero = false;   // the line through the origin
    bool loglog = false; // both variables as base-10 logarithms
};

// Progress (percent of a bootstrap) and cancellation of a long computation.
struct LinHooks {
    std::function<void(int)> progress;
    std::function<bool()> cancelled;
    bool stop() const { return cancelled && cancelled(); }
};

// ---- Residual diagnostics ----

// NaN marks a value that is not available.
struct ResidualStats {
    double see = 0;                  // standard error of estimate (NaN for n <= 2)
    double durbin = 0, durbinp = 0;  // Durbin-Watson d and P(d' <= d) (p for n <= 400)
    double breusch = 0, breuschp = 0; // studentised Breusch-Pagan n r^2 and its p
};

ResidualStats residualstats(const TarrayD &x, const TarrayD &y, int n, double a, double b);

// Pan's procedure (Applied Statistics algorithm AS 153): the probability
// that sum (A[j] - A[0]) u_j^2 < C, j = 1..M, for independent standard
// normal u_j, with A[1..M] monotone, by N terms.
double GRADSOL(const TarrayD &A, int M, double C, int N);

// ---- Bootstrap ----

inline constexpr int linReplicates = 1999;
inline constexpr int linBandPoints = 21;

struct LinBootstrap {
    bool ok = false;        // false: fewer than 1999 replicates in 9998 tries, or cancelled
    bool cancelled = false;
    // Limits of the intercept and the slope: the 50th and 1950th replicates
    // reflected about the estimate, or for "Robust" those replicates.
    double alo = 0, ahi = 0;
    double blo = 0, bhi = 0;
    TarrayD bandlo, bandhi;  // [1..21]: the band at 21 even x from minx to maxx
};

// 1999 refits of the line to resamples of the points drawn with replacement
// from randomuniform (each resample's indices in one block draw); "Robust"
// draws each replicate's search plan from the run-time generator in
// replicate order and, with parallel, evaluates the plans on all cores.
LinBootstrap linbootstrap(const TarrayD &x, const TarrayD &y, int n, const LinOptions &options, double minx,
                          double maxx, double obsIntercept, double obsSlope, const LinHooks &hooks = {},
                          bool parallel = true);

// ---- One pair ----

struct LinPair {
    bool fitted = false;          // false: the pair stopped (messages say why)
    bool cancelled = false;
    QStringList messages;         // in the order they arose
    int n = 0;
    TarrayD x, y;                 // [1..n] the values as fitted
    // [1..n] the same as recorded about their centres (recordedvalues), or
    // as they are through the origin: sums of squares and products, r and
    // the least-squares line are worked on them, as far from zero the doubles
    // hold a mean of the values only to a share of their spread.
    TarrayD xr, yr;
    TarrayD xrounding, yrounding; // [1..n] what each of xr, yr carries (empty through the origin)
    double slope = notavailable, intercept = notavailable, seSlope = notavailable, seIntercept = notavailable, tSlope = notavailable, pSlope = notavailable;
    LinBootstrap boot;            // not run for Prais-Winsten
    double r = notavailable, t = notavailable, p = notavailable, pperm = notavailable, rho = notavailable;
    double minx = notavailable, maxx = notavailable, meanx = notavailable, meany = notavailable, sx = notavailable, sxx = notavailable, s2 = notavailable;
    // For the comparison of slopes: variances and covariance (uncentred
    // with a zero intercept) and the residual sum of squares about the line.
    double s2x = notavailable, s2y = notavailable, sxy = notavailable, rss = notavailable;
    bool exact = false; // the line passes through every point but for rounding (pointsonline)
    bool throughmeans = true; // the line passes through the means (all but the robust line)
    ResidualStats diag;
    // The standard deviation of y: the resolution of the intercept and the
    // line's values, which move with y.
    double yspread() const;
    // The intercept of the line in the origin of xr and yr.
    double recordedintercept() const;
    // [1..n] y less the line at x, formed in the origin of xr and yr: far
    // from x = 0 the intercept at 0 holds a rounding of many residuals' size.
    TarrayD residuals() const;
};

inline constexpr int linPermutations = 9999;

// Fits x[1..n], y[1..n] (complete points) by the method: line, tests,
// bootstrap, diagnostics and the permutation test of r (9999 shuffles of y
// with randomuniform).
LinPair oneregress(const TarrayD &x, const TarrayD &y, int n, const LinOptions &options, const LinHooks &hooks = {});
// The pair's line alone, as oneregress fits it before its bootstrap, tests
// and diagnostics (so fitted stays false): its values, spread, r and the
// line, or, where the pair stops, only its messages. The Robust line's
// bootstrap searches 1999 times; its line, once.
LinPair fittedline(const TarrayD &x, const TarrayD &y, int n, const LinOptions &options);

// Prais-Winsten step: least squares of the transformed y* on x* with the
// transformed intercept column (sqrt(1 - rho^2) for the first point, 1 - rho
// for the others); false for a singular system.
bool praislinreg(const TarrayD &xs, const TarrayD &ys, int n, double rho, bool zero, double &beta0, double &beta1,
                 double &sig0, double &sig1);

// ---- Bands ----

// The 95% regression (forecast false) or forecast band of an ordinary
// least-squares pair at 11 even x from minx to maxx: xs, lo, hi [1..11].
void linband(const LinPair &pair, bool zero, bool forecast, TarrayD &xs, TarrayD &lo, TarrayD &hi);

// ---- Texts ----

// The slope and the intercept as printed, each with the digits that keep its
// term of the printed line within its share of a thousandth of the spread
// of y wherever the pair's x lie: far from x = 0 a slope of 5 digits beside
// its intercept misses the line by many units.
QString linslopetext(const LinPair &pair);
QString linintercepttext(const LinPair &pair);

// The "Statistics" markup of a pair; name is its x-y label.
QString linstatstext(const LinPair &pair, const LinOptions &options, const QString &name);
// The residual statistics markup of a pair.
QString linresidualtext(const LinPair &pair);
// The "Compare regressions" markup over the fitted pairs; with fewer than
// two fitted, which pairs (names in the pairs' order) failed and why.
QString compareslopes(const std::vector<LinPair> &pairs, const QStringList &names, const LinOptions &options);
