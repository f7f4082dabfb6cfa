#pragma once
// The bootstrap of a fitted curve shared by the polynomial and nonlinear
// fits: 1999 refits to resamples of the (x, y) pairs drawn with replacement
// from the run-time generator, the 50th and 1950th sorted values of each
// parameter and of the curve at 200 abscissae from minx to maxx.

#include "numlib/arrays.h"

#include <functional>
#include <utility>

class RuntimeRandom;

inline constexpr int bootstrapReplicates = 1999;
inline constexpr int bootstrapAttempts = 9999;
inline constexpr int curvepoints = 200;

// The k-th (1..200) of the plotted curve's abscissae from minx to maxx.
double curveabscissa(int k, double minx, double maxx);

// The limits of the estimate a reflected about it: (2a - hi, 2a - lo).
inline std::pair<double, double> reflectedinterval(double a, double lo, double hi) { return {2 * a - hi, 2 * a - lo}; }

// The model refitted to each resample. A fit fits the n pairs into
// coef[1..parameters] and returns false when the resample is to be drawn
// again; makefit gives each thread its own fit, which may keep work arrays
// from one resample to the next. value is the fitted curve at x; it may also
// read the extra values a fit writes after the parameters (no interval).
using CurveReplicateFit = std::function<bool(const TarrayD &x, const TarrayD &y, int n, TarrayD &coef)>;
struct CurveBootstrapModel {
    int parameters = 0;
    int extra = 0;
    double cost = 0; // elementary operations of one refit
    std::function<CurveReplicateFit()> makefit;
    std::function<double(const TarrayD &coef, double x)> value;
};

struct CurveBootstrap {
    bool ok = false;        // false: more than 9999 draws, or cancelled
    bool cancelled = false;
    // The 50th and 1950th sorted replicate values of each parameter
    // (lo[1..parameters], hi[...]) and of the curve at each abscissa
    // (conflo[1..200], confhi[...]).
    TarrayD lo, hi, conflo, confhi;
};

// Resamples are drawn in order on the calling thread, never more than the
// replicates still wanted, and fitted in parallel: the i-th accepted
// resample is replicate i, whatever the number of cores. progress(percent)
// is called at replicates 200, 400, ..., 1800; cancelled() is polled
// before every refit, on every thread.
CurveBootstrap curvebootstrap(const TarrayD &x, const TarrayD &y, int n, double minx, double maxx,
                              const CurveBootstrapModel &model, RuntimeRandom &generator,
                              const std::function<void(int)> &progress = {},
                              const std::function<bool()> &cancelled = {});

// True when the run gave its limits; otherwise "Bootstrapping failed" is
// shown, unless the run was cancelled.
bool bootstrapsucceeded(const CurveBootstrap &boot);
