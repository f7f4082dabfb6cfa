#pragma once
// Cleveland's robust locally weighted regression (LOWESS) and the "LOESS
// smoothing" computation built on it: the smoothed curve of x-y data with
// its residuals and, on request, a residual-bootstrap band.

#include "numlib/arrays.h"

#include <functional>

// The local weighted straight-line fit at xs over the points nleft..nright
// of the ascending x[1..n] (and ties beyond nright), with tricube distance
// weights, multiplied by rw when userw; w is the work vector of weights.
// False, ys untouched, when every weight is zero.
bool lowest(const TarrayD &x, const TarrayD &y, int n, double xs, double &ys, int nleft, int nright, TarrayD &w,
            bool userw, const TarrayD &rw);

// LOWESS of y[1..n] on the ascending x[1..n]: each local fit takes the
// nearest f·n points (at least 2, at most n), nsteps robust refits follow
// the first fit, and points within delta of a fitted one are interpolated.
// ys receives the smoothed values, res the residuals y - ys, rw the last
// robustness weights; each holds at least n + 1 elements. The local fits of
// a pass are spread over the cores unless spread is false (a caller that
// already runs one smoothing per core).
void lowess(const TarrayD &x, const TarrayD &y, int n, double f, int nsteps, double delta, TarrayD &ys, TarrayD &rw,
            TarrayD &res, bool spread = true);

// The pairs of the dialog's two columns: the rows with both values present,
// sorted by x, with the row (1..N) each came from.
struct LoessData {
    int N = 0;          // rows of the selection
    TarrayD xorg, yorg; // both columns as they are, 1..N
    int nomiss = 0;     // rows with x and y present
    TarrayD x, y;       // those rows sorted by x, 1..nomiss
    TarrayD orgpos;     // the row of each sorted point, as a double
};
LoessData loessdata(const TarrayD &xcolumn, const TarrayD &ycolumn);

struct LoessResult {
    TarrayD ys, res;        // smoothed values and residuals at the sorted points
    TarrayD bootlo, boothi; // 95% band, only with the bootstrap
    bool bootstrapped = false;
    bool cancelled = false;
};

// LOWESS with two robust refits and delta 0 at the factor f; with bootstrap,
// 999 replicates that add resampled centred residuals (drawn in order from
// randomuniform) to the fitted values give the percentile band reflected
// about the fit. progress(percent) and cancelled() are polled between blocks
// of replicates.
LoessResult loesssmooth(const LoessData &data, double f, bool bootstrap,
                        const std::function<void(int)> &progress = {},
                        const std::function<bool()> &cancelled = {});
