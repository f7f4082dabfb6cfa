/*
 * Fits a spiral in two nested stages: a simplex moves the centre, and at each trial centre a
 * straight-line fit gives a and b and the radial error that the simplex lowers. logspiralfit first
 * brings the points into a centred frame of unit size, gets a start from spiralstartcentre, runs
 * spiralamoeba, evaluates the vertex in row 1 once more and scales the lengths back. The curve and
 * the result text are then made from the LogSpiralFit alone. Arrays count from 1 with slot 0
 * unused, and an infinite error marks a centre that cannot be used.
 */
#include "fitting/logspiral.h"

#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "numlib/runningrange.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace logspiralfitting {

constexpr double spiralPi = 3.14159265358979323846;
constexpr double spiralInfinity = std::numeric_limits<double>::infinity();

// Refers to the coordinate arrays without copying them, so they must outlive the search. The a and
// b of a trial are dropped, as the error alone steers the simplex.
struct SpiralObjective {
    const TarrayD &x, &y;
    int n;
    SpiralType type;
    double operator()(const TarrayD &centre) const
    {
        double a, b;
        return eval_logspiral(x, y, n, type, centre[1], centre[2], a, b);
    }
};

// One trial point on the line through the worst vertex ihi and the centroid
// of the others, replacing that vertex when it is better.
double spiralamotry(TarrayDD &p, TarrayD &yv, TarrayD &psum, int ndim, int ihi, double fac, const SpiralObjective &f)
{
    // The trial is centroid + fac · (worst - centroid), rewritten for psum, the sum over all
    // vertices including the worst. With ndim 2 and fac -1, fac1 is 1 and fac2 is 2: the sum less
    // twice the worst vertex, which is its mirror image.
    const double fac1 = (1 - fac) / ndim, fac2 = fac1 - fac;
    TarrayD ptry(ndim + 1);
    for (int j = 1; j <= ndim; ++j)
        ptry[j] = psum[j] * fac1 - p[ihi][j] * fac2;
    const double ytry = f(ptry);
    if (ytry < yv[ihi]) {
        yv[ihi] = ytry;
        for (int j = 1; j <= ndim; ++j) {
            // psum follows the one changed vertex instead of being summed anew; it must keep
            // matching p, or the next trial point goes astray.
            psum[j] += ptry[j] - p[ihi][j];
            p[ihi][j] = ptry[j];
        }
    }
    return ytry;
}

void spiralsimplexsums(const TarrayDD &p, int mpts, int ndim, TarrayD &psum)
{
    for (int j = 1; j <= ndim; ++j) {
        psum[j] = 0;
        for (int i = 1; i <= mpts; ++i)
            psum[j] += p[i][j];
    }
}

// The downhill simplex of Nelder and Mead on the ndim + 1 vertices of p
// (values in yv); row 1 and yv[1] hold the result.
void spiralamoeba(TarrayDD &p, TarrayD &yv, int ndim, double ftol, const SpiralObjective &f)
{
    const int mpts = ndim + 1;
    TarrayD psum(ndim + 1);
    int nfunk = 0;
    spiralsimplexsums(p, mpts, ndim, psum);
    for (;;) {
        int ilo = 1, ihi, inhi;
        // The first two vertices seed the highest and second highest, so the two indices differ
        // from the start.
        if (yv[1] > yv[2]) {
            ihi = 1;
            inhi = 2;
        } else {
            ihi = 2;
            inhi = 1;
        }
        for (int i = 1; i <= mpts; ++i) {
            if (yv[i] <= yv[ilo])
                ilo = i;
            if (yv[i] > yv[ihi]) {
                inhi = ihi;
                ihi = i;
            } else if (yv[i] > yv[inhi] && i != ihi)
                inhi = i;
        }
        // The gap between worst and best relative to their mean size: 1.00 and 1.02 give 2 · 0.02
        // / 2.02, about 0.0198.
        const double rtol = 2 * std::fabs(yv[ihi] - yv[ilo]) / (std::fabs(yv[ihi]) + std::fabs(yv[ilo]));
        if (rtol < ftol) {
            std::swap(yv[1], yv[ilo]);
            for (int j = 1; j <= ndim; ++j)
                std::swap(p[1][j], p[ilo][j]);
            return;
        }
        if (nfunk > 5000)
            return;
        // Two evaluations are charged in advance, for a reflection and the expansion or
        // contraction after it; the last branch gives one back when the reflection alone was
        // enough.
        nfunk += 2;
        double ytry = spiralamotry(p, yv, psum, ndim, ihi, -1, f);
        // A reflection that beats the best vertex already stands in row ihi, so a factor of 2
        // carries it on to twice its distance from the centroid. One no better than the second
        // worst is followed by a step halfway in.
        if (ytry <= yv[ilo])
            spiralamotry(p, yv, psum, ndim, ihi, 2, f);
        else if (ytry >= yv[inhi]) {
            const double ysave = yv[ihi];
            ytry = spiralamotry(p, yv, psum, ndim, ihi, 0.5, f);
            if (ytry >= ysave) {
                // Even the halfway point did not help, so the other vertices move halfway to the
                // best one. Their values must be computed again, and psum rebuilt, because several
                // rows have changed.
                for (int i = 1; i <= mpts; ++i)
                    if (i != ilo) {
                        TarrayD point(ndim + 1);
                        for (int j = 1; j <= ndim; ++j)
                            point[j] = p[i][j] = (p[i][j] + p[ilo][j]) / 2;
                        yv[i] = f(point);
                    }
                nfunk += ndim;
                spiralsimplexsums(p, mpts, ndim, psum);
            }
        } else
            --nfunk;
    }
}

// The polar angles of the points about (xc, yc), unwrapped.
TarrayD spiralpolarangles(const TarrayD &x, const TarrayD &y, int n, double xc, double yc)
{
    TarrayD theta(n + 1);
    for (int i = 1; i <= n; ++i)
        theta[i] = std::atan2(y[i] - yc, x[i] - xc);
    // atan2 jumps by 2 pi across the negative x axis, while the line fit needs an angle that runs
    // on through successive turns.
    unwrapangles(theta, n);
    return theta;
}

// The points about their centroid in units of their root mean square
// distance from it: the search then takes the same steps, judged by the same
// tolerances, wherever the points lie and in whatever unit.
struct SpiralFrame {
    // The centroid and the unit of length; a frame point goes back to the data as x = mx + scale ·
    // u, y = my + scale · v.
    double mx = 0, my = 0, scale = 1;
    TarrayD u, v;
};

SpiralFrame spiralframe(const TarrayD &x, const TarrayD &y, int n)
{
    SpiralFrame f;
    for (int i = 1; i <= n; ++i) {
        f.mx += x[i];
        f.my += y[i];
    }
    f.mx /= n;
    f.my /= n;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (x[i] - f.mx) * (x[i] - f.mx) + (y[i] - f.my) * (y[i] - f.my);
    const double scale = std::sqrt(ss / n);
    if (scale > 0 && std::isfinite(scale))
        f.scale = scale; // points all alike keep their unit
    f.u.assign(n + 1, 0.0);
    f.v.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        f.u[i] = (x[i] - f.mx) / f.scale;
        f.v[i] = (y[i] - f.my) / f.scale;
    }
    return f;
}

QString spiralline(const char *caption, double v, double spread = numfmt::unknownspread)
{
    return QStringLiteral("<b>") + QString::fromUtf8(caption) + QStringLiteral(":</b><ind x=\"130\">") +
           (std::isnan(v) ? QStringLiteral("NA") : numfmt::spreadresult(v, spread)) + QStringLiteral("<br>");
}

} // namespace logspiralfitting

using namespace logspiralfitting;

// Goes in order, comparing with the predecessor already corrected, so a shift carries on: 3.0,
// -3.0, -2.9 become 3.0, 3.283, 3.383. A real turn of more than half a circle between neighbours
// cannot be told from the shorter way round.
void unwrapangles(TarrayD &theta, int n)
{
    for (int m = 2; m <= n; ++m) {
        while (theta[m] - theta[m - 1] < -spiralPi)
            theta[m] += 2 * spiralPi;
        while (theta[m] - theta[m - 1] > spiralPi)
            theta[m] -= 2 * spiralPi;
    }
}

double eval_logspiral(const TarrayD &x, const TarrayD &y, int n, SpiralType type, double xc, double yc,
                      double &afit, double &bfit)
{
    // The search minimises, so infinity turns a centre down without ending it. The returns before
    // the line fit's results are used leave afit and bfit as the caller had them.
    if (!std::isfinite(xc) || !std::isfinite(yc))
        return spiralInfinity;
    const TarrayD theta = spiralpolarangles(x, y, n, xc, yc);
    TarrayD r(n + 1);
    for (int i = 1; i <= n; ++i) {
        r[i] = std::hypot(x[i] - xc, y[i] - yc);
        if (type == SpiralType::Logarithmic) {
            // ln 0 is not finite; for the Archimedes spiral a radius of 0 is an ordinary value.
            if (r[i] == 0)
                return spiralInfinity;
            r[i] = std::log(r[i]);
        }
    }
    double A, B, siga, sigb, chi2, q;
    bool err = false;
    linefit(theta, r, n, {}, 0, A, B, siga, sigb, chi2, q, false, err);
    if (err)
        return spiralInfinity;
    const bool logarithmic = type == SpiralType::Logarithmic;
    // The logarithmic line was fitted to ln r = ln a + b · theta, so its intercept goes back
    // through exp: A = 0 means a = 1.
    afit = logarithmic ? std::exp(A) : A;
    bfit = B;
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        // The error is measured in radii for both types, although the logarithmic line was fitted
        // to ln r; the rms is therefore a length that scales with the points.
        const double radius = logarithmic ? std::exp(r[i]) : r[i];
        const double fitted = logarithmic ? afit * std::exp(bfit * theta[i]) : afit + bfit * theta[i];
        s += (radius - fitted) * (radius - fitted);
    }
    const double rms = std::sqrt(s / n);
    return std::isfinite(rms) ? rms : spiralInfinity;
}

void spiralstartcentre(const TarrayD &x, const TarrayD &y, int n, double &xc, double &yc)
{
    // n points give n - 1 steps and n - 2 turns, so n must be at least 3 for the division by n - 2
    // below.
    TarrayD s(n), phi(n);
    for (int i = 1; i <= n - 1; ++i) {
        const double dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
        s[i] = std::hypot(dx, dy);
        phi[i] = std::atan2(dy, dx);
    }
    unwrapangles(phi, n - 1);
    xc = yc = 0;
    for (int i = 1; i <= n - 2; ++i) {
        // A step s followed by a turn d puts the centre at s / tan d along the step's left normal:
        // s = 1 and d = 45 degrees give 1. A right turn makes rho negative and so places the
        // centre on the other side.
        const double rho = s[i] * std::tan(spiralPi / 2 - (phi[i + 1] - phi[i]));
        xc += x[i] + rho * std::cos(phi[i] + spiralPi / 2);
        yc += y[i] + rho * std::sin(phi[i] + spiralPi / 2);
    }
    xc /= n - 2;
    yc /= n - 2;
    // A start far beyond the points (nearly straight steps), judged by their
    // own extent and not by the size of the numbers, gives way to their centroid.
    double mx = 0, my = 0;
    RunningRange xs, ys;
    for (int i = 1; i <= n; ++i) {
        mx += x[i];
        my += y[i];
        xs.add(x[i]);
        ys.add(y[i]);
    }
    mx /= n;
    my /= n;
    const double extent = std::max(xs.hi - xs.lo, ys.hi - ys.lo);
    // Written as a negated <= so that a centre that is NaN also gives way to the centroid; a plain
    // > would let it pass.
    if (!(std::hypot(xc - mx, yc - my) <= spiralFarCentre * extent))
        xc = mx, yc = my;
}

LogSpiralFit logspiralfit(const TarrayD &x, const TarrayD &y, int n, SpiralType type)
{
    const SpiralFrame frame = spiralframe(x, y, n);
    double uc, vc;
    spiralstartcentre(frame.u, frame.v, n, uc, vc);
    const SpiralObjective f{frame.u, frame.v, n, type};
    // The first simplex spans a tenth of the frame's unit about the start.
    TarrayDD p(4, 3);
    // The vertices (uc, vc), (uc + 0.1, vc) and (uc, vc + 0.1) do not lie on one line, so the
    // simplex can move in both directions.
    p[1][1] = p[3][1] = uc;
    p[2][1] = uc + 0.1;
    p[1][2] = p[2][2] = vc;
    p[3][2] = vc + 0.1;
    TarrayD yv(4);
    for (int i = 1; i <= 3; ++i)
        yv[i] = f(TarrayD{0, p[i][1], p[i][2]});
    spiralamoeba(p, yv, 2, 1e-8, f);

    LogSpiralFit fit;
    fit.spirtype = type;
    // In the frame the centroid is the origin and the unit is the root mean square distance, so
    // the limit applies without a factor.
    fit.centred = std::hypot(p[1][1], p[1][2]) <= spiralFarCentre;
    fit.xfit = frame.mx + frame.scale * p[1][1];
    fit.yfit = frame.my + frame.scale * p[1][2];
    // a and b of the reported centre, not of the last trial point; the
    // radii, a and the Archimedes b scale back, the logarithmic b is a rate
    // per radian and the angles are the same in any unit.
    fit.rms = frame.scale * eval_logspiral(frame.u, frame.v, n, type, p[1][1], p[1][2], fit.afit, fit.bfit);
    fit.afit *= frame.scale;
    if (type == SpiralType::Archimedes)
        fit.bfit *= frame.scale;
    const TarrayD theta = spiralpolarangles(frame.u, frame.v, n, p[1][1], p[1][2]);
    // The smallest and largest angles are taken instead of the first and last, as the points may
    // run either way round.
    const auto [lo, hi] = std::minmax_element(theta.begin() + 1, theta.begin() + n + 1);
    fit.th_min = *lo;
    fit.th_max = *hi;
    // Computed from x and y and not from the frame, because the centre it gives digits to is in
    // the data's unit.
    fit.spread = std::sqrt(std::min(covariancevec(x, x, n), covariancevec(y, y, n)));
    return fit;
}

void spiralcurve(const LogSpiralFit &fit, bool extrapolate, TarrayD &xs, TarrayD &ys)
{
    double start = fit.th_min, end = fit.th_max;
    const double range = fit.th_max - fit.th_min;
    const bool logarithmic = fit.spirtype == SpiralType::Logarithmic;
    if (extrapolate) {
        // With b > 0 the logarithmic radius shrinks towards smaller angles, with b < 0 towards
        // larger ones, so the end to prolong depends on the sign. It approaches 0 without reaching
        // it, hence one more range: angles 2 to 8 then start at -4. The Archimedes curve with b >
        // 0 starts at angle 0, where r = a.
        if (fit.bfit > 0)
            start = logarithmic ? fit.th_min - range : 0;
        else
            end = fit.th_max + range;
    }
    // Slot 0 and 201 points, which make 200 equal steps with k = 1 at start and k = 201 at end.
    xs.assign(202, 0.0);
    ys.assign(202, 0.0);
    for (int k = 1; k <= 201; ++k) {
        const double t = start + (k - 1) * (end - start) / 200;
        const double r = logarithmic ? fit.afit * std::exp(fit.bfit * t) : fit.afit + fit.bfit * t;
        xs[k] = r * std::cos(t) + fit.xfit;
        ys[k] = r * std::sin(t) + fit.yfit;
    }
}

double spiralexpansion(const LogSpiralFit &fit)
{
    if (!fit.centred)
        return std::numeric_limits<double>::quiet_NaN();
    // The sign of b tells the sense of turning, not the growth. For the logarithmic type |b| = 0.1
    // gives e^0.628, about 1.87 times the radius per turn.
    const double b = std::fabs(fit.bfit);
    return fit.spirtype == SpiralType::Logarithmic ? std::exp(2 * spiralPi * b) : b;
}

QString logspiraltext(const LogSpiralFit &fit)
{
    // Without a centre every figure is NA.
    const auto shown = [&fit](double v) { return fit.centred ? v : std::numeric_limits<double>::quiet_NaN(); };
    QString s;
    if (fit.spirtype == SpiralType::Logarithmic) {
        s += spiralline("Scale <i>a</i>", shown(fit.afit));
        s += spiralline("Exponent <i>b</i>", shown(std::fabs(fit.bfit)));
        s += spiralline("Expansion ratio <i>W</i>", spiralexpansion(fit));
    } else {
        s += spiralline("Inner radius <i>a</i>", shown(fit.afit));
        s += spiralline("Expansion factor <i>b</i>", shown(std::fabs(fit.bfit)));
    }
    // The centre moves with the points: it shows a thousandth of their spread.
    s += spiralline("Center <i>x</i>", shown(fit.xfit), fit.spread);
    s += spiralline("Center <i>y</i>", shown(fit.yfit), fit.spread);
    // The fit keeps the root, so it is squared here for the mean square.
    s += spiralline("MSE", shown(fit.rms * fit.rms));
    // The whole angle covered, not reduced to one circle: two full turns show as 720.
    s += spiralline("Angle (degrees)", shown((fit.th_max - fit.th_min) * 180 / spiralPi));
    return s;
}
