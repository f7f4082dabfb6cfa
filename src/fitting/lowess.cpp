#include "fitting/lowess.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "numlib/rounding.h"

#include <algorithm>
#include <cmath>

bool lowest(const TarrayD &x, const TarrayD &y, int n, double xs, double &ys, int nleft, int nright, TarrayD &w,
            bool userw, const TarrayD &rw)
{
    const double range = x[n] - x[1];
    const double h = std::max(xs - x[nleft], x[nright] - xs);
    const double h9 = 0.999 * h, h1 = 0.001 * h;
    double a = 0;
    int j = nleft;
    for (; j <= n; ++j) {
        w[j] = 0;
        const double r = std::fabs(x[j] - xs);
        if (r <= h9) {
            if (r <= h1)
                w[j] = 1;
            else {
                const double q = r / h;
                const double t = 1 - q * q * q;
                w[j] = t * t * t;
            }
            if (userw)
                w[j] *= rw[j];
            a += w[j];
        } else if (x[j] > xs)
            break;
    }
    const int nrt = j - 1;
    if (a <= 0)
        return false;
    for (j = nleft; j <= nrt; ++j)
        w[j] /= a;
    // The line is fitted on x - xs and y less a value of the window: the
    // weights sum to 1 only to rounding, which times an x or y far from 0
    // (a year, a coordinate) would outweigh the spread of the data.
    if (h > 0) {
        // Enough spread of the points for a slope: the weights become those
        // of the weighted least-squares line evaluated at xs.
        double centre = 0;
        for (j = nleft; j <= nrt; ++j)
            centre += w[j] * (x[j] - xs);
        double b = -centre, c = 0;
        for (j = nleft; j <= nrt; ++j)
            c += w[j] * (x[j] - xs - centre) * (x[j] - xs - centre);
        if (std::sqrt(c) > 0.001 * range) {
            b /= c;
            for (j = nleft; j <= nrt; ++j)
                w[j] *= b * (x[j] - xs - centre) + 1;
        }
    }
    const double origin = y[nleft];
    double sum = 0;
    for (j = nleft; j <= nrt; ++j)
        sum += w[j] * (y[j] - origin);
    ys = origin + sum;
    return true;
}

namespace {

// A point that gets its own local fit, with its neighbourhood.
struct LocalFit {
    int i, nleft, nright;
};

// Walks the points in the order of one pass: each point that gets a fit is
// handed to fitted(i, nleft, nright); with fill, the points between two
// fits are interpolated from ys and tied x share the fit. Which points are
// fitted depends on x alone, so the fits can be made before the walk that
// fills in the rest.
template <class Fitted>
void walkpass(const TarrayD &x, int n, int ns, double delta, bool fill, TarrayD &ys, const Fitted &fitted)
{
    int nleft = 1, nright = ns, last = 0, i = 1;
    for (;;) {
        while (nright < n && x[i] - x[nleft] > x[nright + 1] - x[i]) {
            ++nleft;
            ++nright;
        }
        fitted(i, nleft, nright);
        if (fill && last < i - 1)
            for (int j = last + 1; j < i; ++j) {
                const double alpha = (x[j] - x[last]) / (x[i] - x[last]);
                ys[j] = alpha * ys[i] + (1 - alpha) * ys[last];
            }
        last = i;
        const double cut = x[last] + delta;
        for (i = last + 1; i <= n; ++i) {
            if (x[i] > cut)
                break;
            if (x[i] == x[last]) {
                if (fill)
                    ys[i] = ys[last];
                last = i;
            }
        }
        i = std::max(last + 1, i - 1);
        if (last >= n)
            return;
    }
}

std::vector<LocalFit> localfits(const TarrayD &x, int n, int ns, double delta)
{
    std::vector<LocalFit> fits;
    TarrayD unused;
    walkpass(x, n, ns, delta, false, unused,
             [&](int i, int nleft, int nright) { fits.push_back({i, nleft, nright}); });
    return fits;
}

// One pass of local fits over every point: the fits are independent, so
// they run in slices over the cores, each slice with its own weights;
// then the points between them are filled in.
void lowesspass(const TarrayD &x, const TarrayD &y, int n, int ns, double delta, bool userw, TarrayD &ys,
                const TarrayD &rw, const std::vector<LocalFit> &fits, bool spread)
{
    const int count = static_cast<int>(fits.size());
    const int slices = std::min(count, 64);
    parallelpieces(slices, spread ? 3.0 * count * ns : 0.0, [&](int slice) {
        TarrayD w(n + 1);
        for (int k = slice * count / slices; k < (slice + 1) * count / slices; ++k) {
            const LocalFit &f = fits[k];
            if (!lowest(x, y, n, x[f.i], ys[f.i], f.nleft, f.nright, w, userw, rw))
                ys[f.i] = y[f.i];
        }
    });
    walkpass(x, n, ns, delta, true, ys, [](int, int, int) {});
}

// Bisquare robustness weights from the residuals: six times the median
// absolute residual is the scale.
// Residuals within rounding, the rounding that y's own digits leave in a
// fit, count as exact fits: beside an offset they are never exactly 0.
void robustnessweights(const TarrayD &res, int n, double rounding, TarrayD &rw)
{
    for (int i = 1; i <= n; ++i)
        rw[i] = std::fabs(res[i]);
    sortvec(n, rw);
    const double cmad = 3 * (rw[n / 2 + 1] + rw[n - n / 2]);
    const double c9 = 0.999 * cmad, c1 = std::max(0.001 * cmad, rounding);
    for (int i = 1; i <= n; ++i) {
        const double r = std::fabs(res[i]);
        if (r <= c1)
            rw[i] = 1;
        else if (r <= c9) {
            const double q = r / cmad;
            rw[i] = (1 - q * q) * (1 - q * q);
        } else
            rw[i] = 0;
    }
}

} // namespace

void lowess(const TarrayD &x, const TarrayD &y, int n, double f, int nsteps, double delta, TarrayD &ys, TarrayD &rw,
            TarrayD &res, bool spread)
{
    if (n < 2) {
        ys[1] = y[1];
        res[1] = 0;
        return;
    }
    // In floating point first, so that no factor overflows the integer.
    const int ns = static_cast<int>(std::clamp(f * n, 2.0, static_cast<double>(n)));
    const std::vector<LocalFit> fits = localfits(x, n, ns, delta);
    const double rounding = valuerounding(largestmagnitude(y));
    for (int iter = 1; iter <= nsteps + 1; ++iter) {
        lowesspass(x, y, n, ns, delta, iter > 1, ys, rw, fits, spread);
        for (int i = 1; i <= n; ++i)
            res[i] = y[i] - ys[i];
        if (iter > nsteps)
            break;
        robustnessweights(res, n, rounding, rw);
    }
}

LoessData loessdata(const TarrayD &xcolumn, const TarrayD &ycolumn)
{
    LoessData d;
    d.N = static_cast<int>(std::min(xcolumn.size(), ycolumn.size())) - 1;
    d.xorg = xcolumn;
    d.yorg = ycolumn;
    d.x.assign(1, 0.0);
    d.orgpos.assign(1, 0.0);
    for (int r = 1; r <= d.N; ++r)
        if (!ismissing(xcolumn[r]) && !ismissing(ycolumn[r])) {
            d.x.push_back(xcolumn[r]);
            d.orgpos.push_back(r);
        }
    d.nomiss = static_cast<int>(d.x.size()) - 1;
    sortvec2(d.nomiss, d.x, d.orgpos);
    d.y.assign(d.nomiss + 1, 0.0);
    for (int m = 1; m <= d.nomiss; ++m)
        d.y[m] = ycolumn[static_cast<int>(d.orgpos[m])];
    return d;
}

namespace {

constexpr int loessReplicates = 999;
constexpr int loessBlock = 40; // replicates drawn under one lock and smoothed in parallel

} // namespace

LoessResult loesssmooth(const LoessData &data, double f, bool bootstrap, const std::function<void(int)> &progress,
                        const std::function<bool()> &cancelled)
{
    const int n = data.nomiss;
    LoessResult r;
    r.ys.assign(n + 1, 0.0);
    r.res.assign(n + 1, 0.0);
    TarrayD rw(n + 1);
    lowess(data.x, data.y, n, f, 2, 0, r.ys, rw, r.res);
    if (!bootstrap)
        return r;

    double m = 0;
    for (int i = 1; i <= n; ++i)
        m += r.res[i];
    m /= n;

    // replicates[(j - 1) * 999 + b - 1]: replicate b's value at point j.
    std::vector<double> replicates(static_cast<size_t>(n) * loessReplicates);
    std::vector<double> draws(static_cast<size_t>(n) * loessBlock);
    struct Work {
        TarrayD ystar, ys, rw, res;
    };
    std::vector<Work> work(loessBlock, Work{TarrayD(n + 1), TarrayD(n + 1), TarrayD(n + 1), TarrayD(n + 1)});
    const double costPerReplicate = 3.0 * n * std::clamp(f * n, 2.0, static_cast<double>(n));
    for (int first = 1; first <= loessReplicates; first += loessBlock) {
        if (cancelled && cancelled()) {
            r.cancelled = true;
            return r;
        }
        if (progress)
            progress((first - 1) * 100 / loessReplicates);
        const int count = std::min(loessBlock, loessReplicates - first + 1);
        randomuniforms(draws.data(), static_cast<size_t>(count) * n);
        parallelpieces(count, count * costPerReplicate, [&](int piece) {
            if (cancelled && cancelled()) // on every thread, replicate by replicate
                return;
            Work &w = work[piece];
            const double *u = draws.data() + static_cast<size_t>(piece) * n;
            for (int j = 1; j <= n; ++j) {
                const int k = std::min(static_cast<int>(u[j - 1] * n) + 1, n);
                w.ystar[j] = r.ys[j] + r.res[k] - m; // the fit plus a resampled residual
            }
            lowess(data.x, w.ystar, n, f, 2, 0, w.ys, w.rw, w.res, false);
            const int b = first + piece - 1;
            for (int j = 1; j <= n; ++j)
                replicates[static_cast<size_t>(j - 1) * loessReplicates + b] = w.ys[j];
        });
    }
    if (cancelled && cancelled()) {
        r.cancelled = true;
        return r;
    }
    r.bootlo.assign(n + 1, 0.0);
    r.boothi.assign(n + 1, 0.0);
    parallelpieces(n, 10.0 * n * loessReplicates, [&](int piece) {
        double *s = replicates.data() + static_cast<size_t>(piece) * loessReplicates;
        std::sort(s, s + loessReplicates);
        const int j = piece + 1;
        r.bootlo[j] = 2 * r.ys[j] - s[974];
        r.boothi[j] = 2 * r.ys[j] - s[24];
    });
    r.bootstrapped = true;
    if (progress)
        progress(100);
    return r;
}
