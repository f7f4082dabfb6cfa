#include "linear/linmod.h"

#include "linear/curvebootstrap.h"
#include "linear/lts.h"
#include "linear/polynomial.h"
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/eigen.h"
#include "numlib/geometry.h"
#include "numlib/linsolve.h"
#include "numlib/parallel.h"
#include "numlib/powerscale.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/resultnumber.h"
#include "numlib/runningrange.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

// ---- Residual diagnostics ----

double GRADSOL(const TarrayD &A, int M, double C, int N)
{
    const double x = A[0];
    int h, k, e;
    if (A[1] > A[M]) {
        h = M;
        k = -1;
        e = 1;
    } else {
        h = 1;
        k = 1;
        e = M;
    }
    int nu = h;
    while (A[nu] < x && nu != e)
        nu += k;
    if (A[nu] < x) {
        if (C >= 0)
            return 1;
        nu = e + k;
    }
    if (nu == h && C <= 0)
        return 0;
    if (k == 1)
        --nu;
    h = M - nu;
    const double g = C == 0 ? double(h - nu) : C * (A[1] - A[M]);
    int delta, j1, j2, j3, j4;
    if (g >= 0) {
        delta = 2;
        h = nu;
        k = -k;
        j1 = 0;
        j2 = 2;
        j3 = 3;
        j4 = 1;
    } else {
        delta = -2;
        ++nu;
        j1 = M - 2;
        j2 = M - 1;
        j3 = M + 1;
        j4 = M;
    }
    const double pin = 2 * std::atan(1.0) / N;
    double sum = 0.5 * (k + 1);
    double s = double(k) / N;
    const int N2 = 2 * N - 1;
    for (int l1 = h - 2 * (h / 2); l1 >= 0; --l1) {
        for (int l2 = j2; delta > 0 ? l2 <= nu : l2 >= nu; l2 += delta) {
            const double u = (A[j4] + A[l2]) / 2, v = (A[j4] - A[l2]) / 2;
            double t = 0;
            for (int i = 1; i <= N2; i += 2) {
                const double z = u - v * std::cos(i * pin);
                const double w = z - x;
                double q = std::exp(-C / w);
                for (int m = 1; m <= j1; ++m)
                    q *= w / (z - A[m]);
                for (int m = j3; m <= M; ++m)
                    q *= w / (z - A[m]);
                t += std::sqrt(std::fabs(q));
            }
            s = -s;
            sum += s * t;
            j1 += delta;
            j3 += delta;
            j4 += delta;
        }
        if (delta == 2)
            --j3;
        else
            ++j1;
        j2 = 0;
        nu = 0;
    }
    return sum;
}

namespace linmod {

// M A M for the residual projection M = I - H of the design (1, x) and the
// Durbin-Watson form A (tridiagonal), in O(n^2): H = U U' with the
// orthonormal columns U = (1/sqrt n, centred x / its norm).
TarrayDD projectedform(const TarrayD &x, int n)
{
    const double mean = meanvec(x);
    double norm = 0;
    for (int i = 1; i <= n; ++i)
        norm += (x[i] - mean) * (x[i] - mean);
    norm = std::sqrt(norm);
    TarrayDD U(n + 2, 3, 0.0), B(3, n + 2, 0.0);
    for (int i = 1; i <= n; ++i) {
        U[i][1] = 1 / std::sqrt(double(n));
        U[i][2] = (x[i] - mean) / norm;
    }
    // B = U'A: A has 1 at both ends of its diagonal, 2 inside, -1 beside it.
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= n; ++j) {
            const double diagonal = (j == 1 || j == n) ? 1 : 2;
            B[k][j] = diagonal * U[j][k] - U[j - 1][k] - U[j + 1][k];
        }
    double C[3][3] = {};
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 2; ++l)
            for (int j = 1; j <= n; ++j)
                C[k][l] += B[k][j] * U[j][l];
    TarrayDD mam(n + 1, n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) {
            double v = i == j ? ((i == 1 || i == n) ? 1 : 2) : (i - j == 1 ? -1 : 0);
            for (int k = 1; k <= 2; ++k) {
                v -= U[i][k] * B[k][j] + B[k][i] * U[j][k];
                for (int l = 1; l <= 2; ++l)
                    v += U[i][k] * C[k][l] * U[j][l];
            }
            mam[i][j] = mam[j][i] = v;
        }
    return mam;
}

// P(d' <= d) of the Durbin-Watson statistic under independent errors, from
// the n - 2 nonzero eigenvalues of M A M; NaN when the eigenanalysis fails.
double durbinp(const TarrayD &x, int n, double d)
{
    TarrayDD mam = projectedform(x, n);
    TarrayD lambda;
    int iter = 0;
    eigenvaluessym(mam, n, lambda, iter, true);
    if (iter == 100000)
        return notavailable;
    std::sort(lambda.begin() + 1, lambda.end(), std::greater<double>());
    lambda[0] = d;
    return GRADSOL(lambda, n - 2, 0, 12);
}

constexpr int durbinLimit = 400;

} // namespace linmod

ResidualStats residualstats(const TarrayD &x, const TarrayD &y, int n, double a, double b)
{
    ResidualStats rs;
    TarrayD e(n + 1), u(n + 1);
    double rss = 0;
    for (int i = 1; i <= n; ++i) {
        e[i] = y[i] - (a * x[i] + b);
        u[i] = e[i] * e[i];
        rss += u[i];
    }
    rs.see = n > 2 ? std::sqrt(rss / (n - 2)) : notavailable;
    // Points on the line leave residuals of rounding only: neither test has
    // residuals to look at.
    const bool exactfit = pointsonline(x, y, n, a, b);
    const double su = stdevvec(u);
    if (exactfit || su == 0) {
        rs.breusch = rs.breuschp = notavailable;
    } else {
        // r of x and the squared residuals, on both divided (exactly) by a
        // power of two at their largest: their covariance has the data's
        // unit cubed, beyond the doubles in a unit of 1e150 or 1e-150.
        TarrayD xs(x.begin(), x.begin() + n + 1), us(u.begin(), u.begin() + n + 1);
        const double xunit = powerscale(xs, n), uunit = powerscale(us, n);
        for (int i = 1; i <= n; ++i) {
            xs[i] /= xunit;
            us[i] /= uunit;
        }
        const double r = correlationofsums(covariancevec(xs, us, n), variancevec(xs), variancevec(us));
        rs.breusch = n * r * r;
        rs.breuschp = std::isfinite(rs.breusch) ? GAMMQ(0.5, rs.breusch / 2) : notavailable;
    }
    if (exactfit) {
        rs.durbin = rs.durbinp = notavailable;
        return rs;
    }
    double diff = 0;
    for (int i = 2; i <= n; ++i)
        diff += (e[i] - e[i - 1]) * (e[i] - e[i - 1]);
    rs.durbin = diff / rss;
    // A statistic beyond the doubles (residuals near 1e308) has no p.
    const bool tested = std::isfinite(rs.durbin) && n > 2 && n <= linmod::durbinLimit;
    rs.durbinp = tested ? linmod::durbinp(x, n, rs.durbin) : notavailable;
    if (!std::isfinite(rs.durbin))
        rs.durbin = notavailable;
    return rs;
}

// ---- Bootstrap ----

namespace linmod {

constexpr int maxTries = 9999;
constexpr int lowerRank = 50, upperRank = 1950;
constexpr int progressStep = 200;

// The slope of the major axis, the direction of the larger eigenvalue of the
// covariances: (d + sqrt(d^2 + 4 sxy^2)) / (2 sxy) with d = syy - sxx, which
// for d < 0 cancels to nothing when sxy is small beside d, and is there the
// same number as 2 sxy / (sqrt(d^2 + 4 sxy^2) - d).
double majoraxisslope(double sxx, double syy, double sxy)
{
    const double d = syy - sxx, root = std::hypot(d, 2 * sxy);
    return d >= 0 ? (d + root) / (2 * sxy) : 2 * sxy / (root - d);
}

// The line of one resample by RMA, MA or ordinary least squares; false when
// the resample has no line.
bool quickfit(const TarrayD &x, const TarrayD &y, int n, const LinOptions &o, double &alpha, double &beta)
{
    if (o.method == LinMethod::OLS) {
        double sa, sb, chi2, q;
        bool err;
        linefit(x, y, n, {}, 0, alpha, beta, sa, sb, chi2, q, o.zero, err);
        return !err;
    }
    // A resample of equal values (with decimals, their sums of squares about
    // the mean are rounding errors) has no line.
    if (!o.zero && (allequal(&x[1], &x[n] + 1) || allequal(&y[1], &y[n] + 1)))
        return false;
    const double mx = o.zero ? 0 : meanvec(x), my = o.zero ? 0 : meanvec(y);
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    sxx /= n - 1;
    syy /= n - 1;
    sxy /= n - 1;
    if (o.method == LinMethod::RMA) {
        if (sxx == 0 || syy == 0)
            return false;
        beta = std::sqrt(syy) / std::sqrt(sxx);
        if (covariancevec(x, y, n) < 0)
            beta = -beta;
    } else {
        if (sxx == 0 || syy == 0 || negligible(correlationofsums(sxy, sxx, syy), 1, 1e-10))
            return false;
        beta = majoraxisslope(sxx, syy, sxy);
    }
    alpha = o.zero ? 0 : my - beta * mx;
    return true;
}

// One resample: n indices from one block of uniforms.
void resample(const TarrayD &x, const TarrayD &y, int n, TarrayD &u, TarrayD &rx, TarrayD &ry)
{
    randomuniforms(u.data(), size_t(n));
    for (int j = 1; j <= n; ++j) {
        const int i = int(u[j - 1] * n) + 1;
        rx[j] = x[i];
        ry[j] = y[i];
    }
}

// The replicates collected so far.
struct Replicates {
    TarrayD intercept, slope;
    int made = 0, tries = 0;
    Replicates() : intercept(linReplicates + 1), slope(linReplicates + 1) {}
    bool full() const { return made >= linReplicates; }
    bool exhausted() const { return tries >= maxTries - 1; }
    void add(double alpha, double beta)
    {
        ++made;
        intercept[made] = alpha;
        slope[made] = beta;
    }
};

void reportprogress(const Replicates &reps, const LinHooks &hooks)
{
    if (reps.made % progressStep == 0 && reps.made > 0 && !reps.full() && hooks.progress)
        hooks.progress((reps.made - 1) * 100 / linReplicates);
}

// RMA, MA and ordinary least squares, one replicate after the other.
void quickreplicates(const TarrayD &x, const TarrayD &y, int n, const LinOptions &o, const LinHooks &hooks,
                     Replicates &reps, bool &cancelled)
{
    TarrayD u(n), rx(n + 1), ry(n + 1);
    while (!reps.full() && !reps.exhausted()) {
        if (reps.tries % 256 == 0 && hooks.stop()) {
            cancelled = true;
            return;
        }
        resample(x, y, n, u, rx, ry);
        ++reps.tries;
        double alpha, beta;
        if (quickfit(rx, ry, n, o, alpha, beta)) {
            reps.add(alpha, beta);
            reportprogress(reps, hooks);
        }
    }
}

// "Robust": resamples and search plans drawn in replicate order on this
// thread, never more than still wanted, the plans evaluated in parallel.
void ltsreplicates(const TarrayD &x, const TarrayD &y, int n, const LinOptions &o, const LinHooks &hooks,
                   bool parallel, Replicates &reps, bool &cancelled)
{
    TarrayD u(n), rx(n + 1), ry(n + 1);
    while (!reps.full() && !reps.exhausted()) {
        if (hooks.stop()) {
            cancelled = true;
            return;
        }
        const int wanted = std::min(linReplicates, (reps.made / progressStep + 1) * progressStep) - reps.made;
        const int count = std::min(wanted, maxTries - 1 - reps.tries);
        std::vector<LtsPlan> plans(count);
        for (auto &plan : plans) {
            resample(x, y, n, u, rx, ry);
            plan = drawltsplan(rx, ry, n, o.zero, runtimegenerator());
        }
        reps.tries += count;
        std::vector<LtsFit> fits(count);
        // Each plan asks first, on whichever thread evaluates it: a closed
        // window's run ends within one plan's time.
        const auto evaluate = [&](int r) {
            if (plans[r].ok && !hooks.stop())
                fits[r] = evaluateltsplan(plans[r]);
        };
        if (parallel)
            parallelpieces(count, double(count) * n * 1000, evaluate);
        else
            for (int r = 0; r < count; ++r)
                evaluate(r);
        if (hooks.stop()) {
            cancelled = true;
            return;
        }
        for (const LtsFit &fit : fits)
            if (fit.ok) {
                reps.add(fit.intercept, fit.slope);
                reportprogress(reps, hooks);
            }
    }
}

// The 50th and the 1950th of v[1..1999] sorted.
void ranks(TarrayD &v, double &lo, double &hi)
{
    sortvec(linReplicates, v);
    lo = v[lowerRank];
    hi = v[upperRank];
}

} // namespace linmod

LinBootstrap linbootstrap(const TarrayD &x, const TarrayD &y, int n, const LinOptions &options, double minx,
                          double maxx, double obsIntercept, double obsSlope, const LinHooks &hooks, bool parallel)
{
    using namespace linmod;
    LinBootstrap boot;
    Replicates reps;
    if (options.method == LinMethod::Robust)
        ltsreplicates(x, y, n, options, hooks, parallel, reps, boot.cancelled);
    else
        quickreplicates(x, y, n, options, hooks, reps, boot.cancelled);
    if (!reps.full())
        return boot;
    boot.bandlo.assign(linBandPoints + 1, 0.0);
    boot.bandhi.assign(linBandPoints + 1, 0.0);
    TarrayD v(linReplicates + 1);
    for (int j = 0; j < linBandPoints; ++j) {
        const double xj = minx + j * (maxx - minx) / (linBandPoints - 1);
        for (int k = 1; k <= linReplicates; ++k)
            v[k] = reps.intercept[k] + reps.slope[k] * xj;
        ranks(v, boot.bandlo[j + 1], boot.bandhi[j + 1]);
    }
    // The limits reflected about the estimate suit replicates spread
    // symmetrically about it. Those of least trimmed squares are skewed and
    // lumpy (a resample keeps or loses whole clusters of points), and their
    // reflection missed a null slope in a quarter of sets of 25 points: the
    // robust limits are the percentiles themselves, which held it in all.
    const bool percentile = options.method == LinMethod::Robust;
    const auto limits = [percentile](TarrayD &v, double estimate, double &lo, double &hi) {
        ranks(v, lo, hi);
        if (!percentile)
            std::tie(lo, hi) = reflectedinterval(estimate, lo, hi);
    };
    limits(reps.intercept, obsIntercept, boot.alo, boot.ahi);
    limits(reps.slope, obsSlope, boot.blo, boot.bhi);
    boot.ok = true;
    return boot;
}

// ---- Prais-Winsten ----

bool praislinreg(const TarrayD &xs, const TarrayD &ys, int n, double rho, bool zero, double &beta0, double &beta1,
                 double &sig0, double &sig1)
{
    if (zero) {
        double sxy = 0, sxx = 0;
        for (int i = 1; i <= n; ++i) {
            sxy += xs[i] * ys[i];
            sxx += xs[i] * xs[i];
        }
        beta0 = 0;
        beta1 = sxy / sxx;
        double rss = 0;
        for (int i = 1; i <= n; ++i)
            rss += (ys[i] - beta1 * xs[i]) * (ys[i] - beta1 * xs[i]);
        sig0 = 0;
        sig1 = std::sqrt(rss / ((n - 1) * sxx));
        return true;
    }
    const double first = std::fabs(rho) < 1 ? std::sqrt(1 - rho * rho) : 0;
    const auto column = [&](int i) { return i == 1 ? first : 1 - rho; };
    // x* and y* less their projections on the intercept column, as values
    // less their mean: uncentred, an offset of x of 1e9 left the columns
    // collinear but for rounding.
    double cc = 0, cx = 0, cy = 0;
    for (int i = 1; i <= n; ++i) {
        const double c = column(i);
        cc += c * c;
        cx += c * xs[i];
        cy += c * ys[i];
    }
    const double xm = cc > 0 ? cx / cc : 0, ym = cc > 0 ? cy / cc : 0;
    TarrayD u(n + 1), v(n + 1);
    TarrayDD M(3, 3, 0.0), rhs(3, 2, 0.0);
    for (int i = 1; i <= n; ++i) {
        const double c = column(i);
        u[i] = xs[i] - xm * c;
        v[i] = ys[i] - ym * c;
        M[1][1] += c * c;
        M[1][2] += c * u[i];
        M[2][2] += u[i] * u[i];
        rhs[1][1] += c * v[i];
        rhs[2][1] += u[i] * v[i];
    }
    M[2][1] = M[1][2];
    int err = 0;
    gaussjordan(M, 2, rhs, 1, err, true);
    if (err != 0)
        return false;
    beta1 = rhs[2][1];
    beta0 = rhs[1][1] + ym - beta1 * xm;
    double sse = 0;
    for (int i = 1; i <= n; ++i) {
        const double r = v[i] - (rhs[1][1] * column(i) + beta1 * u[i]);
        sse += r * r;
    }
    // The intercept's variance through the centring: var(g) + xm^2 var(b1) - 2 xm cov(g, b1).
    sig0 = std::sqrt((M[1][1] + xm * xm * M[2][2] - 2 * xm * M[1][2]) * sse / (n - 2));
    sig1 = std::sqrt(M[2][2] * sse / (n - 2));
    return true;
}

namespace linmod {

// Replaces the ordinary least-squares line by the Prais-Winsten iteration;
// false, with the reason, when there is no line.
bool praiswinsten(const TarrayD &x, const TarrayD &y, int n, bool zero, LinPair &p, QString &message)
{
    TarrayD e(n), f(n), xs(n + 1), ys(n + 1);
    double rho = 0, previous = missingcode;
    for (int count = 0; std::fabs(rho - previous) > 0.001 && count < 10; ++count) {
        previous = rho;
        for (int i = 1; i < n; ++i) {
            e[i] = y[i] - p.slope * x[i] - p.intercept;
            f[i] = y[i + 1] - p.slope * x[i + 1] - p.intercept;
        }
        double a0, b0, sa, sb, chi2, q;
        bool err;
        linefit(e, f, n - 1, {}, 0, a0, b0, sa, sb, chi2, q, true, err);
        if (!err)
            rho = b0;
        // An autocorrelation of 1 or more in size is no stationary process:
        // the first point's weight sqrt(1 - rho^2) does not exist, and a line
        // fitted without it went the wrong way, with a small p.
        if (!(std::fabs(rho) < 1)) {
            p.rho = rho;
            message = QStringLiteral("The residuals' autocorrelation rho reached %1, not below 1 in size: they are not "
                                     "those of a stationary series, and Prais-Winsten regression has no line for them")
                          .arg(numfmt::result(rho));
            return false;
        }
        const double factor = std::sqrt(1 - rho * rho);
        xs[1] = factor * x[1];
        ys[1] = factor * y[1];
        for (int i = 2; i <= n; ++i) {
            xs[i] = x[i] - rho * x[i - 1];
            ys[i] = y[i] - rho * y[i - 1];
        }
        if (!praislinreg(xs, ys, n, rho, zero, p.intercept, p.slope, p.seIntercept, p.seSlope)) {
            p.rho = rho;
            message = QStringLiteral("Matrix not invertible - regression failed");
            return false;
        }
    }
    p.rho = rho;
    return true;
}

double sumof(const TarrayD &a, const TarrayD &b, int n)
{
    double s = 0;
    for (int i = 1; i <= n; ++i)
        s += a[i] * b[i];
    return s;
}

// The variance of v[1..n] about its mean, or about 0 when zero.
double spread(const TarrayD &v, int n, bool zero)
{
    const double m = zero ? 0 : meanvec(v);
    double s = 0;
    for (int i = 1; i <= n; ++i)
        s += (v[i] - m) * (v[i] - m);
    return s / (n - 1);
}

void rma(LinPair &p, bool zero)
{
    const int n = p.n;
    // s2x, s2y are uncentred with a zero intercept: sqrt(sum y^2 / sum x^2).
    p.slope = std::sqrt(p.s2y) / std::sqrt(p.s2x);
    if (p.r < 0)
        p.slope = -p.slope;
    p.intercept = zero ? 0 : p.meany - p.slope * p.meanx;
    if (zero) {
        const double sxy = sumof(p.x, p.y, n);
        const double r0 = correlationofsums(sxy, sumof(p.x, p.x, n), sumof(p.y, p.y, n)), r0sq = r0 * r0;
        p.seSlope = std::fabs(p.slope) * std::sqrt((1 - r0sq) / (n - 1));
    } else {
        p.seSlope = std::fabs(p.slope) * std::sqrt((1 - p.r * p.r) / (n - 2));
    }
    TarrayD e(n + 1);
    for (int i = 1; i <= n; ++i)
        e[i] = p.y[i] - p.slope * p.x[i];
    p.seIntercept = zero ? 0 : std::sqrt(spread(e, n, false) / n + p.meanx * p.meanx * p.seSlope * p.seSlope);
}

// False when the covariance is 0 (no major axis).
bool ma(LinPair &p, bool zero)
{
    const int n = p.n;
    // Without covariance the major axis has no direction; a covariance of
    // rounding errors (decimals) is none either.
    if (negligible(correlationofsums(p.sxy, p.s2x, p.s2y), 1, 1e-10))
        return false;
    p.slope = majoraxisslope(p.s2x, p.s2y, p.sxy);
    p.intercept = zero ? 0 : p.meany - p.slope * p.meanx;
    TarrayD e(n + 1), f(n + 1);
    for (int i = 1; i <= n; ++i) {
        e[i] = p.y[i] - p.slope * p.x[i];
        f[i] = p.slope * p.y[i] + p.x[i];
    }
    const double ve = spread(e, n, zero), vf = spread(f, n, zero);
    const double m = zero ? n - 1 : n - 2;
    const double a2 = p.slope * p.slope + 1;
    p.seSlope = std::sqrt(a2 * a2 / m / (vf / ve + ve / vf - 1));
    p.seIntercept = zero ? 0 : std::sqrt(spread(e, n, false) / n + p.meanx * p.meanx * p.seSlope * p.seSlope);
    return true;
}

bool ordinary(LinPair &p, bool zero)
{
    double chi2, q, intercept, seIntercept;
    bool err;
    linefit(p.xr, p.yr, p.n, {}, 0, intercept, p.slope, seIntercept, p.seSlope, chi2, q, zero, err);
    if (zero || err) {
        p.intercept = intercept;
        p.seIntercept = seIntercept;
        return !err;
    }
    // Moved from the origin of the recorded values to x = 0: s^2 / n stays,
    // the slope's share grows with the mean of x.
    const double mx = meanvec(p.xr);
    p.intercept = p.meany - p.slope * p.meanx;
    p.seIntercept = std::sqrt(seIntercept * seIntercept + (p.meanx - mx) * (p.meanx + mx) * p.seSlope * p.seSlope);
    return true;
}

// Whether the points lie on the line y = intercept + slope x in the origin
// of the recorded values but for rounding: the arithmetic's (pointsonline),
// or what the readings carry: the least-squares residuals of points each
// within b = |slope| times its x's rounding and its y's of a line have a
// sum of squares of at most that of the b (thirds beside 1e9 on a line miss
// it by 1e-7).
bool onrecordedline(const LinPair &p, double slope, double intercept)
{
    if (pointsonline(p.xr, p.yr, p.n, slope, intercept))
        return true;
    if (p.xrounding.empty() || !std::isfinite(slope) || !std::isfinite(intercept))
        return false;
    double rss = 0, carried = 0;
    for (int i = 1; i <= p.n; ++i) {
        const double e = p.yr[i] - intercept - slope * p.xr[i];
        const double b = std::fabs(slope) * p.xrounding[i] + p.yrounding[i] +
                         arithmeticshare * (std::fabs(p.yr[i]) + std::fabs(slope * p.xr[i]) + std::fabs(intercept));
        rss += e * e;
        carried += b * b;
    }
    return rss <= carried;
}

// Pearson's r of the pair with its t and uncorrected p. Points on a line
// have r = +-1 but for rounding, which is all that 1 - r^2 holds then: their
// t is infinite, of p 0, in any unit (as in the correlation window), where
// its formula would give noise.
void correlation(LinPair &p, double cov, double sx, double sy)
{
    const int n = p.n;
    p.r = std::clamp(cov / (sx * sy), -1.0, 1.0);
    const double slope = cov / (sx * sx);
    if (n > 2 && onrecordedline(p, slope, meanvec(p.yr) - slope * meanvec(p.xr))) {
        p.t = std::copysign(std::numeric_limits<double>::infinity(), slope);
        p.p = 0;
        return;
    }
    p.t = n > 2 ? correlationt(p.xr, p.yr, n) : 0;
    const double d = n - 2, q = d + p.t * p.t;
    p.p = q == 0 ? 1 : betai(d / 2, 0.5, d / q);
}

// Permutation p of r: 9999 shuffles of y, each counted when its squared
// covariance reaches the observed one; false when cancelled.
bool permutation(LinPair &p, const LinHooks &hooks)
{
    // No r (values beyond the doubles), no p of it.
    if (!std::isfinite(p.r)) {
        p.pperm = notavailable;
        return true;
    }
    const int n = p.n;
    // Both as recorded (recordedvalues) and centred: products of x about its
    // mean with y far from zero would hold the rounding of y's offset, and
    // orders whose cross products are equal in the data are equal as
    // measured at any offset.
    const Readings x = readings(TarrayD(p.x.begin(), p.x.begin() + n + 1)),
                   y = readings(TarrayD(p.y.begin(), p.y.begin() + n + 1));
    const double mx = meanvec(x.value), my = meanvec(y.value);
    TarrayD dx(n + 1), shuffled(n + 1);
    double sumx = 0, sumy = 0;
    for (int i = 1; i <= n; ++i) {
        dx[i] = x.value[i] - mx;
        shuffled[i] = y.value[i] - my;
        sumx += std::fabs(dx[i]);
        sumy += std::fabs(shuffled[i]);
    }
    // The rounding a reading carries moves a cross product about the means
    // by at most its size times the other's absolute deviations (the means'
    // moves cancel there): that much for the observed and for each
    // permuted one.
    const double carried = 2 * (largestmagnitude(x.rounding) * sumy + largestmagnitude(y.rounding) * sumx);
    const double c0 = std::fabs(sumof(dx, shuffled, n)),
                 scale = std::sqrt(sumof(dx, dx, n)) * std::sqrt(sumof(shuffled, shuffled, n));
    int count = 0;
    for (int k = 1; k <= linPermutations; ++k) {
        if (k % 256 == 0 && hooks.stop())
            return false;
        shufflevec(n, shuffled);
        if (reachesobserved(std::fabs(sumof(dx, shuffled, n)), c0, scale, carried))
            ++count;
    }
    p.pperm = (count + 1) / double(linPermutations + 1);
    return true;
}

// Steps 1 to 4: the values as fitted, their spread and r; false when the
// pair stops (message added).
bool prepare(const TarrayD &x, const TarrayD &y, int n, const LinOptions &o, LinPair &p)
{
    p.n = n;
    p.x.assign(x.begin(), x.begin() + n + 1);
    p.y.assign(y.begin(), y.begin() + n + 1);
    if (o.loglog) {
        for (int i = 1; i <= n; ++i) {
            if (p.x[i] <= 0 || p.y[i] <= 0) {
                p.messages << QStringLiteral("Cannot logplot zero or negative values");
                return false;
            }
            p.x[i] = std::log10(p.x[i]);
            p.y[i] = std::log10(p.y[i]);
        }
    }
    RunningRange xs;
    for (int i = 1; i <= n; ++i)
        xs.add(p.x[i]);
    p.minx = xs.lo;
    p.maxx = xs.hi;
    if (o.zero) {
        p.xr = p.x;
        p.yr = p.y;
    } else {
        Readings x = readings(p.x), y = readings(p.y);
        p.xr = std::move(x.value);
        p.yr = std::move(y.value);
        p.xrounding = std::move(x.rounding);
        p.yrounding = std::move(y.rounding);
    }
    p.meanx = recordedlocation(p.x, meanvec);
    p.meany = recordedlocation(p.y, meanvec);
    const double sx = stdevvec(p.xr);
    if (sx == 0) {
        p.messages << QStringLiteral("Zero variance on X");
        return false;
    }
    const double sy = stdevvec(p.yr);
    if (sy == 0) {
        p.messages << QStringLiteral("Zero variance on Y");
        return false;
    }
    const double cov = covariancevec(p.xr, p.yr, n);
    p.sx = sx;
    p.sxx = sumof(p.x, p.x, n);
    p.s2x = o.zero ? p.sxx / (n - 1) : sx * sx;
    p.s2y = o.zero ? sumof(p.y, p.y, n) / (n - 1) : sy * sy;
    p.sxy = o.zero ? sumof(p.x, p.y, n) / (n - 1) : cov;
    correlation(p, cov, sx, sy);
    return true;
}

// Step 5: the line by the method; false when it cannot be fitted.
bool fitline(const LinOptions &o, LinPair &p)
{
    switch (o.method) {
    case LinMethod::OLS:
        return ordinary(p, o.zero);
    case LinMethod::RMA:
        rma(p, o.zero);
        return true;
    case LinMethod::MA:
        return ma(p, o.zero);
    case LinMethod::Robust: {
        const LtsFit fit = fastlts(p.x, p.y, p.n, o.zero);
        if (fit.toofew)
            p.messages << QString::fromLatin1(ltsrowsmessage(o.zero));
        p.slope = fit.slope;
        p.intercept = fit.intercept;
        p.throughmeans = false;
        p.seSlope = p.seIntercept = 0;
        return fit.ok;
    }
    case LinMethod::PraisWinsten:
        if (!ordinary(p, o.zero))
            return false;
        // Residuals of rounding only have no autocorrelation to estimate
        // (rho stays undefined): the line is the least-squares one.
        if (p.n > 2 && pointsonline(p.x, p.y, p.n, p.slope, p.intercept))
            return true;
        QString message;
        if (praiswinsten(p.x, p.y, p.n, o.zero, p, message)) {
            p.throughmeans = false;
            return true;
        }
        p.messages << message;
        return false;
    }
    return false;
}

// The standard errors of a line through every point: those that the
// rounding of the stored values leaves, as if a unit in the last place of
// the largest term (|y| + |a x|) were the residuals' scatter. Far from x = 0
// that fixes the intercept only to many units (tens at x near 1e9). Each is
// 0 where it stays below the digits its coefficient prints (its term's share
// of a thousandth of the spread of y wherever the x lie, and no finer than
// the rounding of that term): near x = 0 it is rounding beside them.
void roundingerrors(bool zero, LinPair &p)
{
    double largest = 0, sxx = 0;
    for (int i = 1; i <= p.n; ++i) {
        largest = std::max(largest, std::fabs(p.y[i]) + std::fabs(p.slope * p.x[i]));
        const double d = zero ? p.x[i] : p.x[i] - p.meanx;
        sxx += d * d;
    }
    const double e = DBL_EPSILON * largest, resolution = std::max(p.yspread() / 2000, 16 * e);
    const double slope = e / std::sqrt(sxx), intercept = zero ? 0 : e * std::sqrt(1.0 / p.n + p.meanx * p.meanx / sxx);
    p.seSlope = slope * std::max(std::fabs(p.minx), std::fabs(p.maxx)) > resolution ? slope : 0;
    p.seIntercept = intercept > resolution ? intercept : 0;
}

// Step 10: t and p of the slope; undefined with an undefined error. A line
// through every point (with a degree of freedom left) has no error of its
// own: its t is infinite and its p 0, in any unit (the method's standard
// errors would hold rounding of its residuals), and its standard errors are
// those of roundingerrors.
void slopetest(const LinOptions &o, LinPair &p)
{
    double df = o.zero ? p.n - 1 : p.n - 2;
    if (o.method == LinMethod::PraisWinsten)
        df -= 1;
    p.exact = onrecordedline(p, p.slope, p.recordedintercept());
    if (df > 0 && p.exact) {
        roundingerrors(o.zero, p);
        p.tSlope = std::numeric_limits<double>::infinity();
        p.pSlope = 0;
    } else if (std::isnan(p.seSlope)) {
        p.tSlope = p.pSlope = notavailable;
    } else if (p.seSlope > 0) {
        p.tSlope = std::fabs(p.slope) / p.seSlope;
        p.pSlope = betai(df / 2, 0.5, df / (df + p.tSlope * p.tSlope));
    } else {
        p.tSlope = p.pSlope = 0;
    }
}

// A pair that stopped keeps only its messages.
LinPair stopped(LinPair &p)
{
    LinPair failed;
    failed.messages = p.messages;
    failed.n = p.n;
    return failed;
}

// Steps 1 to 5: the values as fitted and the line; false when the pair
// stops (message added).
bool pairline(const TarrayD &x, const TarrayD &y, int n, const LinOptions &o, LinPair &p)
{
    if (!prepare(x, y, n, o, p))
        return false;
    if (fitline(o, p))
        return true;
    p.messages << QStringLiteral("Error in regression");
    return false;
}

} // namespace linmod

LinPair fittedline(const TarrayD &x, const TarrayD &y, int n, const LinOptions &options)
{
    LinPair p;
    return linmod::pairline(x, y, n, options, p) ? p : linmod::stopped(p);
}

LinPair oneregress(const TarrayD &x, const TarrayD &y, int n, const LinOptions &options, const LinHooks &hooks)
{
    using namespace linmod;
    LinPair p;
    if (!pairline(x, y, n, options, p))
        return stopped(p);
    if (options.method != LinMethod::PraisWinsten) {
        p.boot = linbootstrap(p.x, p.y, n, options, p.minx, p.maxx, p.intercept, p.slope, hooks);
        if (p.boot.cancelled) {
            p.cancelled = true;
            return p;
        }
        if (!p.boot.ok)
            p.messages << QStringLiteral("Bootstrapping failed");
    }
    p.rss = 0;
    const double intercept = p.recordedintercept();
    for (int i = 1; i <= n; ++i) {
        const double e = p.yr[i] - intercept - p.slope * p.xr[i];
        p.rss += e * e;
    }
    p.s2 = p.rss / (options.zero ? n - 1 : n - 2);
    slopetest(options, p);
    p.diag = residualstats(p.xr, p.yr, n, p.slope, p.recordedintercept());
    if (!permutation(p, hooks)) {
        p.cancelled = true;
        return p;
    }
    p.fitted = true;
    return p;
}

// ---- Bands ----

void linband(const LinPair &pair, bool zero, bool forecast, TarrayD &xs, TarrayD &lo, TarrayD &hi)
{
    constexpr int points = 11;
    xs.assign(points + 1, 0.0);
    lo.assign(points + 1, 0.0);
    hi.assign(points + 1, 0.0);
    const int n = pair.n;
    double t;
    tinv(0.025, zero ? n - 1 : n - 2, t);
    t = std::fabs(t);
    for (int j = 0; j < points; ++j) {
        const double x = pair.minx + j * (pair.maxx - pair.minx) / (points - 1);
        const double fit = zero ? pair.slope * x : pair.meany + pair.slope * (x - pair.meanx);
        const double dx = x - pair.meanx;
        // s2 has the divisor of t's degrees of freedom (n - 1 through the
        // origin); a forecast adds one point's variance.
        const double mean = zero ? x * x / pair.sxx : 1.0 / n + dx * dx / ((n - 1) * pair.sx * pair.sx);
        const double half = t * std::sqrt(pair.s2 * ((forecast ? 1 : 0) + mean));
        xs[j + 1] = x;
        lo[j + 1] = fit - half;
        hi[j + 1] = fit + half;
    }
}

// ---- Texts ----

namespace linmod {

QString num(double v) { return numfmt::result(v); }

// A t statistic: that of points on a line is infinite, of p 0.
QString tstatistic(double t) { return std::isinf(t) ? QStringLiteral("Infinite") : num(t); }

QString methodtitle(LinMethod m)
{
    switch (m) {
    case LinMethod::OLS:
        return QStringLiteral("Ordinary Least Squares Regression");
    case LinMethod::RMA:
        return QStringLiteral("RMA Regression");
    case LinMethod::MA:
        return QStringLiteral("MA regression");
    case LinMethod::Robust:
        return QStringLiteral("Robust Regression");
    case LinMethod::PraisWinsten:
        return QStringLiteral("Prais-Winsten Regression");
    }
    return {};
}

QString tab(int x) { return QStringLiteral("<ind x=\"%1\">").arg(x); }

// The bounds with as many digits as it takes to tell them apart, and those
// of an intercept far from zero to a thousandth of the spread of y.
QString interval(double lo, double hi, bool ok, double spread = numfmt::unknownspread)
{
    const QStringList bounds = ok ? numfmt::spreadtexts({lo, hi}, spread, 5, 2) : QStringList{"NA", "NA"};
    return QStringLiteral("(") + bounds[0] + QStringLiteral(", ") + bounds[1] + QStringLiteral(")<br>");
}

} // namespace linmod

double LinPair::recordedintercept() const
{
    // The recorded values lie about their centres: the line moves with them.
    if (x == xr && y == yr)
        return intercept;
    // A line through the means is formed there, not from the intercept at
    // x = 0, which far from it holds the rounding of a large number.
    if (throughmeans)
        return meanvec(yr) - slope * meanvec(xr);
    return intercept - (meany - meanvec(yr)) + slope * (meanx - meanvec(xr));
}

TarrayD LinPair::residuals() const
{
    const double b = recordedintercept();
    TarrayD e(size_t(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        e[size_t(i)] = yr[i] - b - slope * xr[i];
    return e;
}

double LinPair::yspread() const
{
    // A pair that stopped early may hold no values.
    return n > 1 && int(y.size()) > n ? stdevvec(y, n) : 0;
}

namespace linmod {

// The coefficient of x^power of the pair's line at the digits that give it back.
QString linecoefficient(const LinPair &pair, double v, int power)
{
    return ::linecoefficient(v, power, std::max(std::fabs(pair.minx), std::fabs(pair.maxx)), pair.yspread());
}

} // namespace linmod

QString linslopetext(const LinPair &pair) { return linmod::linecoefficient(pair, pair.slope, 1); }

QString linintercepttext(const LinPair &pair) { return linmod::linecoefficient(pair, pair.intercept, 0); }

QString linstatstext(const LinPair &pair, const LinOptions &options, const QString &name)
{
    using namespace linmod;
    const bool robust = options.method == LinMethod::Robust;
    QString s = QStringLiteral("<b>") + methodtitle(options.method) + QStringLiteral(": ") + name +
                (options.loglog ? QStringLiteral(", log-log transformed") : QString()) + QStringLiteral("</b><br><br>");
    s += QStringLiteral("<b>Slope <i>a</i>:</b>") + tab(100) + linslopetext(pair);
    if (!robust)
        s += tab(200) + QStringLiteral("<b>Std. error <i>a</i>:</b>") + tab(300) + num(pair.seSlope) +
             QStringLiteral("<br>") + tab(50) + QStringLiteral("<b><i>t</i>:</b>") + tab(100) + tstatistic(pair.tSlope) +
             tab(200) + QStringLiteral("<b><i>p</i> (slope):</b>") + tab(300) + num(pair.pSlope);
    s += QStringLiteral("<br><b>Intercept <i>b</i>:</b>") + tab(100) + linintercepttext(pair);
    if (!robust)
        s += tab(200) + QStringLiteral("<b>Std. error <i>b</i>:</b>") + tab(300) + num(pair.seIntercept);
    s += QStringLiteral("<br><br>");
    if (!robust && std::isinf(pair.tSlope) && (pair.seSlope > 0 || pair.seIntercept > 0))
        s += QStringLiteral("The points lie on the line within the rounding of the stored values: the standard "
                            "errors are what that rounding leaves in the slope and the intercept.<br><br>");
    if (options.method == LinMethod::PraisWinsten) {
        s += QStringLiteral("<b><i>rho</i>:</b>") + tab(100) + num(pair.rho) + QStringLiteral("<br><br>");
    } else {
        const bool ok = pair.fitted && pair.boot.ok;
        s += QStringLiteral("<b>95% bootstrapped confidence intervals (<i>N</i>=1999):</b><br>");
        s += QStringLiteral("<b>Slope <i>a</i>:</b>") + tab(100) + interval(pair.boot.blo, pair.boot.bhi, ok);
        s += QStringLiteral("<b>Intercept <i>b</i>:</b>") + tab(100) + interval(pair.boot.alo, pair.boot.ahi, ok, pair.yspread()) +
             QStringLiteral("<br>");
    }
    s += QStringLiteral("<b>Correlation:</b><br>");
    s += QStringLiteral("<b><i>r</i>:</b>") + tab(100) + num(pair.r) + QStringLiteral("<br>");
    s += QStringLiteral("<b><i>r</i><sup>2</sup>:</b>") + tab(100) + num(pair.r * pair.r) + QStringLiteral("<br>");
    s += QStringLiteral("<b><i>t</i>:</b>") + tab(100) + tstatistic(pair.t) + QStringLiteral("<br>");
    s += QStringLiteral("<b><i>p</i> (uncorr.):</b>") + tab(100) + num(pair.p) + QStringLiteral("<br>");
    s += QStringLiteral("<b>Permutation <i>p</i>:</b>") + tab(100) + num(pair.pperm) + QStringLiteral("<br>");
    return s;
}

QString linresidualtext(const LinPair &pair)
{
    using namespace linmod;
    const ResidualStats &d = pair.diag;
    const auto value = [](double v, const char *end) {
        return (std::isnan(v) ? QStringLiteral("Not available") : num(v)) + QLatin1String(end);
    };
    if (!pair.fitted)
        return QStringLiteral("<b>Std. error of estimate:</b><br>NA<br><br>");
    QString s = QStringLiteral("<b>Std. error of estimate:</b><br>") + num(d.see) + QStringLiteral("<br><br>");
    s += QStringLiteral("<b>Durbin-Watson statistic:</b><br>") + value(d.durbin, "<br>");
    s += QStringLiteral("<b><i>p</i> (no pos. autocorr.):</b><br>") + value(d.durbinp, "<br><br>");
    s += QStringLiteral("<b>Breusch-Pagan statistic:</b><br>") + value(d.breusch, "<br>");
    s += QStringLiteral("<b><i>p</i> (homoskedastic):</b><br>") + value(d.breuschp, "<br>");
    return s;
}

namespace linmod {

// The residual variance, fitted-axis variance and their covariance of one
// pair at the common slope b.
struct AxisTerms {
    double r, f, c;
};

AxisTerms axisterms(const LinPair &p, double b, bool rma)
{
    const double g = (p.n - 1.0) / (p.n - 2.0);
    AxisTerms t;
    t.r = g * (p.s2y - 2 * b * p.sxy + b * b * p.s2x);
    if (rma) {
        t.f = g * (p.s2y + 2 * b * p.sxy + b * b * p.s2x);
        t.c = g * (p.s2y - b * b * p.s2x);
    } else {
        t.f = g * (b * b * p.s2y + 2 * b * p.sxy + p.s2x);
        t.c = g * (p.sxy + b * p.s2y - b * p.s2x - b * b * p.sxy);
    }
    return t;
}

double axisslope(double A, double B, double C, bool rma)
{
    if (rma) {
        const double b = std::sqrt(B / A);
        return C > 0 ? b : -b;
    }
    return majoraxisslope(A, B, C);
}

QString commonslopetext(const std::vector<const LinPair *> &pairs, bool rma)
{
    double A0 = 0, B0 = 0, C0 = 0;
    for (const LinPair *p : pairs) {
        A0 += (p->n - 1) * p->s2x;
        B0 += (p->n - 1) * p->s2y;
        C0 += (p->n - 1) * p->sxy;
    }
    const double b0 = axisslope(A0, B0, C0, rma);
    double b = b0, change = 0;
    for (int pass = 0; pass < 500; ++pass) {
        double A = 0, B = 0, C = 0;
        for (const LinPair *p : pairs) {
            const AxisTerms t = axisterms(*p, b, rma);
            const double w = p->n * (rma ? 1 / t.r + 1 / t.f : 1 / t.r - 1 / t.f);
            A += w * p->s2x;
            B += w * p->s2y;
            C += w * p->sxy;
        }
        const double next = axisslope(A, B, C, rma);
        change = std::fabs(b - next);
        b = next;
    }
    const bool converged = std::isfinite(b) && change <= 0.0001 * std::fabs(b); // in the slope's own unit
    if (!converged)
        b = b0;
    double chi2 = 0;
    for (const LinPair *p : pairs) {
        const AxisTerms t = axisterms(*p, b, rma);
        double R2 = t.c * t.c / (t.r * t.f);
        if (R2 >= 1)
            R2 = 0.999999999999999;
        chi2 -= (p->n - 2.5) * std::log(1 - R2);
    }
    const double k = double(pairs.size());
    const double p = chi2 < 0 ? 1 : GAMMQ((k - 1) / 2, chi2 / 2);
    QString s = QStringLiteral("<b>Common slope, initial estimate:</b> ") + num(b0) + QStringLiteral("<br>");
    s += converged ? QStringLiteral("<b>Common slope, max likelihood:</b> ") + num(b) + QStringLiteral("<br>")
                   : QStringLiteral("Iteration did not converge; using initial estimate<br>");
    s += QStringLiteral("<b>chi<sup>2</sup>:</b> ") + num(chi2) + QStringLiteral("<br>");
    s += QStringLiteral("<b>p(same slope):</b> ") + num(std::isfinite(chi2) ? p : notavailable) +
         QStringLiteral("<br>");
    return s;
}

// The sums about the means come from the pairs' variances, the residual sum
// of squares about the separate lines from their residuals, and the sum of
// squares between the slopes is sum Sxx_i (b_i - b)^2 about the pooled slope
// b: as differences of raw sums, or of the separate and the common fits, they
// cancelled to rounding for points near their lines (F 0, or negative).
QString slopeFtext(const std::vector<const LinPair *> &pairs)
{
    double N = 0, sxy = 0, sxx = 0, rss = 0;
    bool exact = true;
    for (const LinPair *p : pairs) {
        N += p->n;
        sxx += (p->n - 1) * p->s2x;
        sxy += (p->n - 1) * p->sxy;
        rss += p->rss;
        exact = exact && p->exact;
    }
    const double pooled = sxy / sxx;
    double between = 0;
    for (const LinPair *p : pairs)
        between += (p->n - 1) * p->s2x * (p->sxy / p->s2x - pooled) * (p->sxy / p->s2x - pooled);
    const double k = double(pairs.size());
    const double df2 = N - 2 * k;
    // Lines through all their points leave no error variance, so no test.
    const double F = df2 > 0 && !exact ? (between / (k - 1)) / (rss / df2) : notavailable;
    const double p = std::isfinite(F) ? betai(df2 / 2, (k - 1) / 2, df2 / (df2 + (k - 1) * F)) : notavailable;
    return QStringLiteral("<b><i>F</i></sup>:</b> ") + num(F) + QStringLiteral("<br>") +
           QStringLiteral("<b>p(same slope):</b> ") + num(p) + QStringLiteral("<br>");
}

} // namespace linmod

QString compareslopes(const std::vector<LinPair> &pairs, const QStringList &names, const LinOptions &options)
{
    using namespace linmod;
    std::vector<const LinPair *> fitted;
    for (const LinPair &p : pairs)
        if (p.fitted)
            fitted.push_back(&p);
    if (pairs.size() < 2)
        return QStringLiteral("Only one x-y pair given");
    if (fitted.size() < 2) {
        QString text = QStringLiteral("Slopes not compared: fewer than two x-y pairs could be fitted");
        for (size_t i = 0; i < pairs.size(); ++i)
            if (!pairs[i].fitted)
                text += QStringLiteral("<br>") + names.value(int(i)).toHtmlEscaped() + QStringLiteral(": ") +
                        pairs[i].messages.join(QStringLiteral("; ")).toHtmlEscaped();
        return text;
    }
    switch (options.method) {
    case LinMethod::RMA:
    case LinMethod::MA:
        return commonslopetext(fitted, options.method == LinMethod::RMA);
    case LinMethod::OLS:
        return options.zero ? QStringLiteral("Comparison of slopes not implemented for OLS with zero intercept")
                            : slopeFtext(fitted);
    case LinMethod::Robust:
        return QStringLiteral("Comparison of slopes not implemented for robust regression");
    case LinMethod::PraisWinsten:
        return QStringLiteral("Comparison of slopes not implemented for Prais-Winsten regression");
    }
    return {};
}
