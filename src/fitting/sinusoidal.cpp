/*
 * Fits a constant plus several sinusoids to data by linear least squares, which is possible
 * because the periods are fixed during each fit. When periods are to be found, sinusoidalfit calls
 * searchperiod for one sinusoid after another, and each search tries a coarse and then a fine grid
 * through stagechisq, which spreads the trial fits over threads. Trial fits and the final fit
 * share sinusoidsvdfit, and the fitted curve is evaluated with the same basis function. Arrays of
 * data, periods and coefficients are used from element 1, while the search grids count from 0.
 */
#include "fitting/sinusoidal.h"

#include "numlib/descriptive.h"
#include "numlib/designfit.h"
#include "numlib/parallel.h"
#include "numlib/specfunc.h"
#include "platform/cores.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sinusoidfitting {

constexpr double twopi = 6.283185307179586;
constexpr double sinusoidInfinity = std::numeric_limits<double>::infinity();
constexpr int stageSteps = 1000;

// The basis of the mode at the phase abscissa t into p[1..mma].
void sinusoidbasis(double t, PhaseMode mode, int count, const TarrayD &periods, double range, double *p)
{
    p[1] = 1;
    for (int i = 1; i <= count; ++i) {
        // As t already covers 2 pi over the x range, dividing by period / range gives 2 pi (x -
        // minx) / period. With range 10, period 5 and x 2.5 beyond minx, t is pi/2, the divisor
        // 0.5 and the argument pi, so the cosine is -1.
        const double arg = t / (periods[i] / range);
        switch (mode) {
        case PhaseMode::Free:
            p[2 * i] = std::cos(arg);
            p[2 * i + 1] = std::sin(arg);
            break;
        case PhaseMode::Cosines: p[i + 1] = std::cos(arg); break;
        case PhaseMode::Sines: p[i + 1] = std::sin(arg); break;
        }
    }
}

// The work arrays of one fit; one per thread in the search.
struct SinusoidWorkspace {
    TarrayDD design; // the basis at each point
    TarrayD a;
    void size(int n, int mma)
    {
        // The matrix is allocated anew only when its shape changes, so the trial fits of one stage
        // reuse it. Old entries need no clearing, since each fit rewrites rows 1..n and columns
        // 1..mma.
        if (design.rows() != n + 1 || design.cols() != mma + 1)
            design = TarrayDD(n + 1, mma + 1);
    }
};

// Holds references to t and y, so both arrays must outlive it.
struct SinusoidProblem {
    const TarrayD &t, &y;
    int n;
    PhaseMode mode;
    double range;
};

struct SinusoidStats {
    double chisq = 0, r2 = 0, F = 0;
};

// Least squares of the basis on the points (designfit): coefficients in
// ws.a; false when the decomposition did not converge (the coefficients it
// has are still solved for).
bool sinusoidsvdfit(const SinusoidProblem &pr, int count, const TarrayD &periods, SinusoidWorkspace &ws,
                    SinusoidStats &stats)
{
    const int mma = sinusoidcoefficients(pr.mode, count);
    ws.size(pr.n, mma);
    for (int j = 1; j <= pr.n; ++j)
        sinusoidbasis(pr.t[j], pr.mode, count, periods, pr.range, ws.design[j]);
    const DesignFit fit = designfit(ws.design, pr.n, mma, pr.y, true);
    ws.a = fit.coef;
    // The total is taken about the fitted constant a[1], not the mean of y. The two differ in
    // general when the sinusoids do not average to zero over the points.
    double sstot = 0;
    for (int j = 1; j <= pr.n; ++j)
        sstot += (pr.y[j] - ws.a[1]) * (pr.y[j] - ws.a[1]);
    const double ssres = fit.rss;
    stats.chisq = ssres;
    // Equal y (decimals too, whose total about the fitted constant is
    // rounding) have no total to explain.
    const bool flat = allequal(pr.y.data() + 1, pr.y.data() + pr.n + 1);
    stats.r2 = flat ? NaN : 1 - ssres / sstot;
    // F compares mma - 1 explained with n - mma residual degrees of freedom. For one free sinusoid
    // and 10 points mma is 3, so the divisors are 2 and 7. With as many coefficients as points no
    // residual freedom is left and F is set to 0.
    stats.F = flat ? NaN : pr.n - mma > 0 ? ((sstot - ssres) / (mma - 1)) / (ssres / (pr.n - mma)) : 0;
    return fit.converged;
}

// Maps minx to 0 and maxx to 2 pi. It needs maxx > minx, as equal x would divide by zero.
TarrayD phaseabscissae(const TarrayD &x, int n, double minx, double maxx)
{
    TarrayD t(n + 1);
    for (int j = 1; j <= n; ++j)
        t[j] = twopi * (x[j] - minx) / (maxx - minx);
    return t;
}

// chisq of each of the steps' periods in element harm, spread over the
// cores; each thread works on its own copy of the periods and workspace.
TarrayD stagechisq(const SinusoidProblem &pr, int harm, const TarrayD &periods,
                   const std::function<double(int)> &period, bool &svdFailed)
{
    TarrayD chisq(stageSteps);
    // One char per step, not vector<bool>: that packs several flags into one byte, and threads
    // setting neighbouring flags would then overwrite each other.
    std::vector<char> failed(stageSteps, 0);
    const int threads = platform::usablecores();
    const int mma = sinusoidcoefficients(pr.mode, harm);
    parallelpieces(threads, double(stageSteps) * pr.n * mma * mma * 4, [&](int piece) {
        TarrayD own = periods;
        SinusoidWorkspace ws;
        SinusoidStats stats;
        // Piece p takes steps p, p + threads, p + 2 * threads and so on; with 4 threads, piece 1
        // does 1, 5, 9. No step belongs to two pieces, so the results need no lock.
        for (int m = piece; m < stageSteps; m += threads) {
            own[harm] = period(m);
            failed[m] = !sinusoidsvdfit(pr, harm, own, ws, stats);
            chisq[m] = stats.chisq;
        }
    });
    // The flag is only raised, never cleared, so it gathers failures over all stages. The chisq of
    // a failed step still takes part in the search.
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        svdFailed = true;
    return chisq;
}

} // namespace sinusoidfitting

using namespace sinusoidfitting;

int sinusoidcoefficients(PhaseMode mode, int count) { return mode == PhaseMode::Free ? 2 * count + 1 : count + 1; }

double sinusoidvalue(const SinusoidFit &fit, double x)
{
    const double range = fit.maxx - fit.minx;
    TarrayD p(sinusoidcoefficients(fit.mode, fit.count) + 1);
    // The mapping must use the minx and range stored with the fit, as the coefficients hold only
    // for that origin of the phase.
    sinusoidbasis(twopi * (x - fit.minx) / range, fit.mode, fit.count, fit.periods, range, p.data());
    double v = 0;
    for (size_t l = 1; l < p.size(); ++l)
        v += fit.a[l] * p[l];
    return v;
}

double sinusoidamplitude(const SinusoidFit &fit, int i)
{
    // In Free mode the coefficients 3 (cosine) and 4 (sine) give the amplitude 5. The other modes
    // have one coefficient per sinusoid, which may be negative.
    return fit.mode == PhaseMode::Free ? std::hypot(fit.a[2 * i], fit.a[2 * i + 1]) : fit.a[i + 1];
}

// Only for Free mode: in the others the two indices do not address a cosine and sine pair and can
// pass the end of a. The result lies between -pi and pi.
double sinusoidphase(const SinusoidFit &fit, int i) { return std::atan2(fit.a[2 * i + 1], fit.a[2 * i]); }

double searchperiod(const TarrayD &x, const TarrayD &y, int n, PhaseMode mode, int harm, const TarrayD &periods,
                    bool &svdFailed)
{
    const auto [lo, hi] = std::minmax_element(x.begin() + 1, x.begin() + n + 1);
    const double minx = *lo, maxx = *hi, range = maxx - minx;
    const TarrayD t = phaseabscissae(x, n, minx, maxx);
    const SinusoidProblem pr{t, y, n, mode, range};
    const double top = n / 2.0 - 0.5;
    // The grid is even in frequency, not in period. For n = 21 top is 10, so step 0 tries the
    // whole range, step 500 range / 6 and step 999 range / 10.99.
    auto coarse = [&](int m) { return range / (1 + top * m / stageSteps); };

    double best = sinusoidInfinity, bestperiod = periods[harm], bracketlo = 0, brackethi = 0;
    bool bracketed = false;
    const TarrayD first = stagechisq(pr, harm, periods, coarse, svdFailed);
    for (int m = 0; m < stageSteps; ++m)
        if (first[m] < best) {
            best = first[m];
            bestperiod = coarse(m);
            // Periods fall as m grows, so the next step gives the lower end of the bracket. At the
            // last step this is one step beyond the grid, which the formula still covers.
            bracketlo = coarse(m + 1);
            // Before the grid's first period: the step m - 1 exists only
            // while its frequency stays positive.
            brackethi = m > 0 ? coarse(m - 1) : 1 - top / stageSteps > 0 ? coarse(-1) : 2 * range;
            bracketed = true;
        }
    if (!bracketed)
        return bestperiod;
    // The fine grid is even in period and stops one step short of brackethi. The best value of the
    // coarse stage carries over, so a fine step replaces it only with a strictly smaller chisq.
    auto fine = [&](int j) { return bracketlo + (double(j) / stageSteps) * (brackethi - bracketlo); };
    const TarrayD second = stagechisq(pr, harm, periods, fine, svdFailed);
    for (int j = 0; j < stageSteps; ++j)
        if (second[j] < best) {
            best = second[j];
            bestperiod = fine(j);
        }
    return bestperiod;
}

SinusoidRun sinusoidalfit(const TarrayD &x, const TarrayD &y, int n, PhaseMode mode, int count,
                          const TarrayD &periods, bool search, const std::function<void(int)> &progress,
                          const std::function<bool()> &cancelled)
{
    SinusoidRun run;
    SinusoidFit &fit = run.fit;
    fit.mode = mode;
    fit.count = count;
    fit.periods = periods;
    const auto [lo, hi] = std::minmax_element(x.begin() + 1, x.begin() + n + 1);
    fit.minx = *lo;
    fit.maxx = *hi;
    if (search)
        for (int harm = 1; harm <= count; ++harm) {
            if (cancelled && cancelled()) {
                run.cancelled = true;
                return run;
            }
            if (progress)
                progress(100 * (harm - 1) / count);
            // The period found is stored at once, so the search for the next sinusoid holds it
            // fixed. Earlier periods are not searched again after later ones are found.
            fit.periods[harm] = searchperiod(x, y, n, mode, harm, fit.periods, run.svdFailed);
        }
    const TarrayD t = phaseabscissae(x, n, fit.minx, fit.maxx);
    const SinusoidProblem pr{t, y, n, mode, fit.maxx - fit.minx};
    SinusoidWorkspace ws;
    SinusoidStats stats;
    // Without convergence of this last fit ok stays false. After a success svdFailed can still be
    // true, from a step of the search.
    if (!sinusoidsvdfit(pr, count, fit.periods, ws, stats)) {
        run.svdFailed = true;
        return run;
    }
    fit.a = ws.a;
    fit.chisq = stats.chisq;
    fit.r2 = stats.r2;
    fit.F = stats.F;
    const int k = sinusoidcoefficients(mode, count) - 1;
    // k leaves out the constant. The criterion adds its penalty to chisq itself, not to a
    // logarithm: with k = 2 and n = 10 it is chisq + 4 + 12/7. It needs n - k - 1 > 0 to avoid a
    // zero or negative divisor.
    fit.aic = n - k - 1 > 0 ? fit.chisq + 2 * k + 2.0 * k * (k + 1) / (n - k - 1) : NaN;
    const int df1 = k, df2 = n - 1 - k;
    // The upper tail of the F distribution, through the incomplete beta function. F = 0 makes the
    // last argument 1 and so p = 1; a NaN or infinite F gives NaN.
    fit.p = df2 > 0 && std::isfinite(fit.F) ? betai(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * fit.F)) : NaN;
    fit.ok = true;
    return run;
}
