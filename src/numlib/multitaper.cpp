/*
 * Estimates a spectrum by the multitaper method. mtmtapers runs first: it sets up a tridiagonal
 * matrix, tridiagbisect finds its lowest eigenvalues, and tridiaginvit turns them into the tapers.
 * mtmspectrum then multiplies the series by each taper, transforms the products through
 * mtmeigenspectrum and realfft, combines the powers with hires or mtmadaptive, and tests for lines
 * with mtmftest. The matrix arrays, the retention factors and the final spectra are addressed from
 * 1; tapers, their sums and the eigenspectra from 0, one taper after another.
 */
#include "numlib/multitaper.h"

#include "numlib/fourierkernel.h"
#include "numlib/numericmessage.h"
#include "numlib/powerscale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
// The relative machine precision the tridiagonal routines are written with.
constexpr double machep = 1.25e-15;
// Halvings allowed to one bisection: far more than an interval of doubles
// can take before its midpoint stops moving, so only undefined entries reach
// the limit.
constexpr int bisectionLimit = 4000;

void reportBisectionLimit()
{
    shownumericerror(QStringLiteral("No convergence after %1 iterations").arg(bisectionLimit));
}

// The number of eigenvalues below x of the submatrix p..q (Sturm sequence),
// plus p - 1.
int sturmCount(const TarrayD &d, const TarrayD &e, const TarrayD &e2, int p, int q, double x)
{
    // Starting at p - 1 makes the count an index among p..q, so the roots of different submatrices
    // use separate parts of rv4 and rv5.
    int s = p - 1;
    double u = 1;
    for (int i = p; i <= q; ++i) {
        double v;
        // A zero u would divide by 0, so a huge v stands in. With d = (2, 2), e2[2] = 1 and x = 2,
        // the first u is 0 and the second about -8e14, giving the count 1: of the eigenvalues 1
        // and 3, one lies below 2.
        if (u != 0)
            v = e2[i] / u;
        else
            v = e2[i] == 0 ? 0.0 : std::fabs(e[i]) / machep;
        u = d[i] - x - v;
        if (u < 0)
            ++s;
    }
    return s;
}

// Moves the bound (lower or upper) of [lower, upper] by bisection until the
// Sturm count of the whole matrix at the midpoint equals target. x carries
// the last midpoint in and out. False when the midpoint stops moving first.
bool bisectToCount(const TarrayD &d, const TarrayD &e, const TarrayD &e2, int n, int target, double &lower,
                   double &upper, double &x)
{
    for (int step = 0; step < bisectionLimit; ++step) {
        const double previous = x;
        x = lower + (upper - lower) * 0.5;
        // The interval has shrunk to neighbouring doubles and no point has exactly target
        // eigenvalues below it, as when eigenvalues target and target + 1 coincide.
        if (x == previous)
            return false;
        const int s = sturmCount(d, e, e2, 1, n, x);
        if (s < target)
            lower = x;
        else if (s > target)
            upper = x;
        else
            return true;
    }
    reportBisectionLimit();
    return false;
}

// The eigenvalues m1 .. m2 of the submatrix p..q inside [lb, ub] by
// bisection into rv5[m1 .. m2]. False when a bisection does not settle.
bool bisectRoots(const TarrayD &d, const TarrayD &e, const TarrayD &e2, int p, int q, int m1, int m2, double lb,
                 double ub, double eps1, TarrayD &rv4, TarrayD &rv5)
{
    double x0 = ub;
    for (int i = m1; i <= m2; ++i) {
        rv5[i] = ub;
        rv4[i] = lb;
    }
    // The roots are taken from the highest down. The counts made for one root also tighten the
    // bounds rv4 and rv5 of the lower ones, which saves later halvings.
    for (int k = m2; k >= m1; --k) {
        double xu = lb;
        // A lower bound of root i also bounds root k from below when i <= k, so the first one
        // above lb can be used.
        for (int i = k; i >= m1; --i)
            if (xu < rv4[i]) {
                xu = rv4[i];
                break;
            }
        // x0 still holds the upper bound of root k + 1, which bounds root k as well, unless its
        // own bound is tighter.
        if (x0 > rv5[k])
            x0 = rv5[k];
        double x1 = (xu + x0) * 0.5;
        int step = 0;
        // Stops at rounding level plus the absolute tolerance; eps1 may come in negative, hence
        // its absolute value.
        while (x0 - xu > 2 * machep * (std::fabs(xu) + std::fabs(x0)) + std::fabs(eps1)) {
            if (++step > bisectionLimit) {
                reportBisectionLimit();
                return false;
            }
            const int s = sturmCount(d, e, e2, p, q, x1);
            // With s roots below x1, root k is below x1 when s >= k. Otherwise x1 is a lower bound
            // for root s + 1 and an upper bound for root s: with k = 5 and s = 3, root 4 gains the
            // one and root 3 the other.
            if (s >= k) {
                x0 = x1;
            } else {
                xu = x1;
                if (s >= m1) {
                    rv4[s + 1] = x1;
                    if (rv5[s] > x1)
                        rv5[s] = x1;
                } else {
                    rv4[m1] = x1;
                }
            }
            x1 = (xu + x0) * 0.5;
        }
        rv5[k] = x1;
    }
    return true;
}

// Merges the roots rv5[m1 .. m2] of submatrix tag into the ascending list
// w[1 .. r] with their tags; r grows by their number.
void mergeRoots(const TarrayD &rv5, int m1, int m2, int tag, TarrayD &w, TarrayI &ind, int &r)
{
    const int s = r;
    r += m2 - m1 + 1;
    int j = 1, k = m1;
    for (int l = 1; l <= r; ++l) {
        if (j <= s) {
            // The new roots are all placed and the remaining old ones have already been shifted to
            // their final positions.
            if (k > m2)
                return;
            // An old root no larger than the new one keeps its place, so equal roots stay in the
            // order of their tags.
            if (rv5[k] >= w[l]) {
                ++j;
                continue;
            }
            // Shifts the old roots still waiting up by one, from the last so that none is
            // overwritten. Merging 2 and 3 into 1, 4 moves the 4 twice and leaves 1, 2, 3, 4.
            for (int i = s + l - j; i >= l; --i) {
                w[i + 1] = w[i];
                ind[i + 1] = ind[i];
            }
        }
        w[l] = rv5[k];
        ind[l] = tag;
        ++k;
    }
}

} // namespace

// Finds eigenvalues m11 to m11 + m - 1, in ascending order, of the symmetric tridiagonal matrix
// with diagonal d and off-diagonal e[2..n]; e2 holds the squares of e. An interval with just the
// wanted roots is found first, then each submatrix is bisected inside it. ierr is 0 on success, 3n
// + 1 or 3n + 2 when the lower or upper limit can't be isolated, and 3n + 5 when a bisection does
// not settle.
void tridiagbisect(int n, double &eps1, const TarrayD &d, const TarrayD &e, TarrayD &e2, double &lb, double &ub, int m11,
                   int m, TarrayD &w, TarrayI &ind, int &ierr)
{
    ierr = 0;
    TarrayD rv4(n + 1), rv5(n + 1);
    double xu = d[1], x0 = d[1], u = 0;
    for (int i = 1; i <= n; ++i) {
        const double x1 = u;
        u = i != n ? std::fabs(e[i + 1]) : 0.0;
        // Gershgorin's bounds: every eigenvalue lies within the sum of the neighbouring |e| of
        // some diagonal entry.
        xu = std::min(d[i] - (x1 + u), xu);
        x0 = std::max(d[i] + (x1 + u), x0);
        // A coupling lost in the rounding of its neighbours is set to 0, which splits the matrix
        // here. tridiaginvit reads the same zeros, so e2 must reach it as it is left here.
        if (i == 1 || std::fabs(e[i]) <= machep * (std::fabs(d[i]) + std::fabs(d[i - 1])))
            e2[i] = 0;
    }
    // Widens the interval by the rounding of n terms, so that an eigenvalue on its edge is not
    // missed.
    double x1 = std::max(std::fabs(xu), std::fabs(x0)) * machep * n;
    xu -= x1;
    double t1 = xu;
    x0 += x1;
    double t2 = x0;

    // An interval holding exactly the wanted eigenvalues.
    const auto intervalFailure = [&](int step) {
        ierr = 3 * n + step;
        lb = t1;
        ub = t2;
    };
    const int m1 = m11 - 1;
    if (m1 != 0) {
        if (!bisectToCount(d, e, e2, n, m1, xu, x0, x1))
            return intervalFailure(1);
        xu = x1;
        t1 = x1;
    }
    const int m22 = m1 + m;
    if (m22 != n) {
        // The search for the lower limit may have pulled x0 down below the upper limit sought now,
        // so it starts again from the full bound.
        x0 = t2;
        if (!bisectToCount(d, e, e2, n, m22, xu, x0, x1))
            return intervalFailure(2);
        t2 = x1;
    }

    // Submatrix by submatrix, the roots inside the interval.
    int q = 0, r = 0, tag = 0;
    while (r != m && q < n) {
        ++tag;
        const int p = q + 1;
        xu = d[p];
        x0 = d[p];
        u = 0;
        // Ends with q at the last row of the submatrix: v stays 0 at q = n, so the loop breaks
        // there at the latest.
        for (q = p; q <= n; ++q) {
            const double x = u;
            u = 0;
            double v = 0;
            if (q != n) {
                u = std::fabs(e[q + 1]);
                v = e2[q + 1];
            }
            xu = std::min(d[q] - (x + u), xu);
            x0 = std::max(d[q] + (x + u), x0);
            if (v == 0)
                break;
        }
        x1 = std::max(std::fabs(xu), std::fabs(x0)) * machep;
        // A tolerance of 0 or less is replaced by the rounding level of this submatrix. The
        // negative sign lets the next submatrix replace it by its own; the caller's eps1 is
        // changed too.
        if (eps1 <= 0)
            eps1 = -x1;
        if (p == q) {
            // A submatrix of one row has its diagonal entry as eigenvalue, counted only inside
            // [t1, t2).
            if (t1 > d[p] || d[p] >= t2)
                continue;
            rv5[p] = d[p];
            mergeRoots(rv5, p, p, tag, w, ind, r);
            continue;
        }
        x1 *= q - p + 1;
        lb = std::max(t1, xu - x1);
        ub = std::min(t2, x0 + x1);
        // The Sturm counts at the two ends give the indices of the roots between them; first >
        // last means there are none.
        const int first = sturmCount(d, e, e2, p, q, lb) + 1;
        const int last = sturmCount(d, e, e2, p, q, ub);
        if (first > last)
            continue;
        if (!bisectRoots(d, e, e2, p, q, first, last, lb, ub, eps1, rv4, rv5)) {
            ierr = 3 * n + 5;
            break;
        }
        mergeRoots(rv5, first, last, tag, w, ind, r);
    }
    lb = t1;
    ub = t2;
}

// Computes the eigenvectors of the roots w by inverse iteration, one submatrix at a time, into the
// columns of z, each nm entries long. d, e, e2, w and ind must be as tridiagbisect left them. A
// vector that does not converge is left zero and sets ierr to -r, while the other roots are still
// worked; the last such r is kept.
void tridiaginvit(int nm, int n, const TarrayD &d, const TarrayD &e, const TarrayD &e2, int m, const TarrayD &w,
                  const TarrayI &ind, TarrayD &z, int &ierr)
{
    ierr = 0;
    if (m == 0)
        return;
    TarrayD rv1(n + 1), rv2(n + 1), rv3(n + 1), rv4(n + 1), rv6(n + 1);
    const auto zat = [&](int i, int r) -> double & { return z[size_t(r - 1) * nm + i - 1]; };
    // tridiagbisect leaves e2[1] at 0, so order is 1: the roots ascend and equal ones are pushed
    // apart upwards.
    const double order = 1 - e2[1];
    int tag = 0, q = 0;
    double x0 = 0, eps2 = 0, eps3 = 0, eps4 = 0, uk = 0;
    while (q < n) {
        const int p = q + 1;
        // Splits at the same zeros and in the same order as tridiagbisect, so tag matches the tags
        // in ind.
        for (q = p; q < n; ++q)
            if (e2[q + 1] == 0)
                break;
        ++tag;
        int s = 0, group = 0;
        for (int r = 1; r <= m; ++r) {
            if (ind[r] != tag)
                continue;
            double x1 = w[r];
            double xu = 1;
            // s is 0 until the first root of the submatrix has set the thresholds, which the later
            // roots share; from then on it is the row where a vanished vector is restarted.
            if (s == 0) {
                if (p == q) { // isolated root
                    for (int i = 1; i <= n; ++i)
                        zat(i, r) = 0;
                    zat(p, r) = 1;
                    x0 = x1;
                    continue;
                }
                double norm = std::fabs(d[p]);
                for (int i = p + 1; i <= q; ++i)
                    norm = std::max(norm, std::fabs(d[i]) + std::fabs(e[i]));
                // eps2 groups close roots, eps3 replaces zero pivots and
                // separates equal roots, eps4 keeps the start vector small.
                eps2 = 1e-3 * norm;
                eps3 = machep * norm;
                const double len = q - p + 1;
                eps4 = len * eps3;
                uk = eps4 / std::sqrt(len);
                s = p;
                group = 0;
            } else if (std::fabs(x1 - x0) >= eps2) {
                group = 0;
            } else {
                // group is the number of preceding vectors with close roots, which this one must
                // be made orthogonal to. A root not above the previous one is moved by eps3, as
                // the same shift would repeat the same elimination.
                ++group;
                if (order * (x1 - x0) <= 0)
                    x1 = x0 + order * eps3;
            }

            // Elimination with interchanges; the start vector is uk throughout.
            double u = 0, v = 0;
            for (int i = p; i <= q; ++i) {
                rv6[i] = uk;
                if (i != p) {
                    // The larger of e[i] and the current pivot u becomes the pivot. Neither
                    // division meets 0: e[i] is not 0 inside a submatrix, and without the
                    // interchange u is larger in size than e[i]. rv1, rv2 and rv3 hold the upper
                    // triangle, rv4 the multipliers.
                    if (std::fabs(e[i]) >= std::fabs(u)) {
                        xu = u / e[i];
                        rv4[i] = xu;
                        rv1[i - 1] = e[i];
                        rv2[i - 1] = d[i] - x1;
                        rv3[i - 1] = i != q ? e[i + 1] : 0.0;
                        u = v - xu * rv2[i - 1];
                        v = -xu * rv3[i - 1];
                        continue;
                    }
                    xu = e[i] / u;
                    rv4[i] = xu;
                    rv1[i - 1] = u;
                    rv2[i - 1] = v;
                    rv3[i - 1] = 0;
                }
                u = d[i] - x1 - xu * v;
                if (i != q)
                    v = e[i + 1];
            }
            // The shift is an eigenvalue, so the last pivot can vanish exactly; eps3 makes the
            // solution large instead of infinite.
            if (u == 0)
                u = eps3;
            rv1[q] = u;
            // With these zeros the first row solved ignores what u and v still hold from earlier
            // work.
            rv2[q] = 0;
            rv3[q] = 0;

            double scale = 0; // 0 leaves a vector that did not converge zero
            for (int its = 1;; ++its) {
                for (int i = q; i >= p; --i) { // back substitution
                    rv6[i] = (rv6[i] - u * rv2[i] - v * rv3[i]) / rv1[i];
                    v = u;
                    u = rv6[i];
                }
                // Orthogonal to the earlier vectors of the group.
                for (int j = r, jj = 1; jj <= group; ++jj) {
                    do
                        --j;
                    while (ind[j] != tag);
                    double dotp = 0;
                    for (int i = p; i <= q; ++i)
                        dotp += rv6[i] * zat(i, j);
                    for (int i = p; i <= q; ++i)
                        rv6[i] -= dotp * zat(i, j);
                }
                double norm = 0;
                for (int i = p; i <= q; ++i)
                    norm += std::fabs(rv6[i]);
                // Growth from the tiny start vector to a norm of 1 shows that the shift is close
                // enough to an eigenvalue; the vector is then scaled to unit length.
                if (norm >= 1) {
                    double ss = 0;
                    for (int i = p; i <= q; ++i)
                        ss += rv6[i] * rv6[i];
                    scale = 1 / std::sqrt(ss);
                    break;
                }
                if (its == 5) {
                    ierr = -r;
                    break;
                }
                // A vector that vanished is restarted with a single entry, at another row each
                // time; any other is shrunk to the norm eps4 so that its growth can be judged
                // afresh.
                if (norm == 0) {
                    rv6[s] = eps4;
                    if (++s > q)
                        s = p;
                } else {
                    for (int i = p; i <= q; ++i)
                        rv6[i] *= eps4 / norm;
                }
                // The elimination applied to the new vector.
                for (int i = p + 1; i <= q; ++i) {
                    double ui = rv6[i];
                    // Equality marks an interchange, since without one the pivot kept is strictly
                    // larger in size than e[i]. The vector's entries must be swapped just as the
                    // rows were.
                    if (rv1[i - 1] == e[i]) {
                        ui = rv6[i - 1];
                        rv6[i - 1] = rv6[i];
                    }
                    rv6[i] = ui - rv4[i] * rv6[i - 1];
                }
            }
            for (int i = 1; i <= n; ++i)
                zat(i, r) = 0;
            for (int i = p; i <= q; ++i)
                zat(i, r) = rv6[i] * scale;
            // Keeps the shifted value, so that a run of equal roots is spread out step by step.
            x0 = x1;
        }
    }
}

// Computes ntapers Slepian tapers of count points, the retention factor of each (the share of its
// power inside the band) and the sum of its values. bandwidth is the product of the length and the
// half-bandwidth W in cycles per sample. On failure the tapers are zeroed, a message is shown and
// the result is false.
bool mtmtapers(int count, int ntapers, TarrayD &retention, double bandwidth, TarrayD &tapers, TarrayD &tapersums)
{
    const int n = count;
    const double W = bandwidth / n;
    bool ok = n >= 1 && ntapers >= 1 && ntapers <= n && std::isfinite(bandwidth) && bandwidth > 0;
    if (ok) {
        TarrayD d(n + 1), e(n + 1), e2(n + 1), w(ntapers + 1);
        TarrayI ind(ntapers + 1);
        const double c = std::cos(2 * pi * W);
        // The Slepian sequences are eigenvectors of this tridiagonal matrix. It is taken with
        // negative signs so that the best concentrated tapers have the lowest eigenvalues, which
        // tridiagbisect returns first. For n = 4 the off-diagonal entries are -1.5, -2 and -1.5.
        for (int i = 0; i < n; ++i) {
            const double half = (n - 1) / 2.0 - i;
            d[i + 1] = -c * half * half;
            e[i + 1] = -i * (n - i) / 2.0;
            e2[i + 1] = e[i + 1] * e[i + 1];
        }
        // The absolute tolerance 1e-13 is too coarse for the inverse iteration
        // of the small matrices of a few points; they get eigenvalues to
        // machine precision (tolerance 0) instead.
        int ierr = 0;
        for (const double tolerance : {1e-13, 0.0}) {
            double eps1 = tolerance, lb = 0, ub = 0;
            tridiagbisect(n, eps1, d, e, e2, lb, ub, 1, ntapers, w, ind, ierr);
            if (ierr == 0)
                tridiaginvit(n, n, d, e, e2, ntapers, w, ind, tapers, ierr);
            if (ierr == 0)
                break;
        }
        ok = ierr == 0;
    }
    if (!ok) {
        std::fill_n(tapers.begin(), std::min(tapers.size(), size_t(std::max(n, 0)) * std::max(ntapers, 0)), 0.0);
        shownumericerror(QStringLiteral("Could not compute the tapers"));
        return false;
    }

    // Retention factors from their asymptotic forms.
    double q = n * pi * W;
    const double r = 8 * q;
    q = 4 * std::sqrt(pi * q) * std::exp(-2 * q);
    // Here q is the estimated leakage 1 - retention, multiplied by r / (k + 1) from taper to
    // taper. For bandwidth 4 it starts near 3.1e-10, but by the eighth taper it is about 6.3 and
    // the factor would be -5.3.
    for (int k = 0; k < ntapers; ++k) {
        retention[k + 1] = 1 - q;
        q = q * r / (k + 1);
    }
    const double g = std::log(8 * n * std::sin(2 * pi * W)) + 0.5772156649;
    for (int k = 0; k < ntapers; ++k) {
        const double h = -2 * pi * (n * W - k / 2.0 - 0.25) / g;
        // The logistic form stays between 0 and 1, so the maximum replaces factors that the first
        // form drives too low.
        retention[k + 1] = std::max(1 / (1 + std::exp(pi * h)), retention[k + 1]);
    }

    // Unit mean square.
    for (int k = 0; k < ntapers; ++k) {
        double *t = &tapers[size_t(k) * n];
        double s = 0, ss = 0;
        for (int i = 0; i < n; ++i) {
            s += t[i];
            ss += t[i] * t[i];
        }
        // Dividing by the root mean square gives the taper's squares the sum n, so tapering keeps
        // the average power of the series. The sum s is scaled alike, as mtmftest needs it for the
        // final taper.
        const double a = std::sqrt(ss / n);
        tapersums[k] = s / a;
        for (int i = 0; i < n; ++i)
            t[i] /= a;
    }
    return true;
}

void realfftcore(TarrayD &data, int pairs, int direction) { radix2fft(data, pairs, direction, 6.28318530717959); }

// Transforms n real values in data[1..n] in place, as n / 2 complex pairs. Forward, the
// half-length spectrum is unravelled afterwards: data[1] receives the zero frequency, data[2] the
// highest, and the real and imaginary parts of the others follow in pairs. Backward, the same
// steps run in reverse order. An n below 2 or too short an array leaves data unchanged.
void realfft(TarrayD &data, int n, int direction)
{
    if (n < 2 || data.size() < size_t(n) + 1)
        return;
    double theta = pi / (n / 2);
    const double c1 = 0.5;
    double c2;
    if (direction == 1) {
        c2 = -0.5;
        realfftcore(data, n / 2, 1);
    } else {
        c2 = 0.5;
        theta = -theta;
    }
    const double wtemp = std::sin(0.5 * theta);
    // wpr is cos(theta) - 1 written through the half angle, which keeps its digits when theta is
    // small.
    const double wpr = -2 * wtemp * wtemp, wpi = std::sin(theta);
    double wr = 1 + wpr, wi = wpi;
    double *x = data.data();
    // Each pass unravels a frequency together with its mirror image. For n = 8 only i = 2 runs, on
    // entries 3, 4 and 7, 8; the middle pair 5, 6 is its own mirror and is already right.
    for (int i = 2; i <= n / 4; ++i) {
        const int i1 = 2 * i - 1, i2 = i1 + 1, i3 = n + 3 - i2, i4 = i3 + 1;
        const double h1r = c1 * (x[i1] + x[i3]), h1i = c1 * (x[i2] - x[i4]);
        const double h2r = -c2 * (x[i2] + x[i4]), h2i = c2 * (x[i1] - x[i3]);
        x[i1] = h1r + wr * h2r - wi * h2i;
        x[i2] = h1i + wr * h2i + wi * h2r;
        x[i3] = h1r - wr * h2r + wi * h2i;
        x[i4] = -h1i + wr * h2i + wi * h2r;
        // The update of wi needs the value of wr from before this step.
        const double wrOld = wr;
        wr = wr + wr * wpr - wi * wpi;
        wi = wi + wi * wpr + wrOld * wpi;
    }
    const double h1r = x[1];
    if (direction == 1) {
        x[1] = h1r + x[2];
        x[2] = h1r - x[2];
    } else {
        x[1] = c1 * (h1r + x[2]);
        x[2] = c1 * (h1r - x[2]);
        realfftcore(data, n / 2, -1);
    }
}

void zerorange(TarrayD &v, int start, int stop)
{
    for (int i = start; i < stop; ++i)
        v[i] = 0;
}

// Pads count values with zeros to fftlength and transforms them. realfft addresses from 1, so the
// data pass through work shifted by one place. packed needs fftlength + 1 entries: [0] and [1]
// receive the zero and highest frequencies, [2f] and [2f + 1] the parts of frequency f.
void mtmeigenspectrum(const TarrayD &series, int count, int fftlength, TarrayD &packed)
{
    std::copy_n(series.begin(), count, packed.begin());
    zerorange(packed, count, fftlength);
    TarrayD work(fftlength + 2);
    std::copy_n(packed.begin(), fftlength + 1, work.begin() + 1);
    realfft(work, fftlength, 1);
    std::copy_n(work.begin() + 1, fftlength + 1, packed.begin());
}

// Averages the eigenspectra, each divided by its retention factor, and stores the square root of
// that mean. A sum not above 0 is stored as it is, and one message covers all such frequencies.
void hires(const TarrayD &eigenspectra, const TarrayD &retention, int ntapers, int nfreq, TarrayD &result)
{
    bool problem = false;
    for (int f = 0; f < nfreq; ++f) {
        double sum = 0;
        for (int k = 0; k < ntapers; ++k)
            sum += eigenspectra[size_t(k) * nfreq + f] / (retention[k + 1] * ntapers);
        result[f] = sum;
        if (sum > 0)
            result[f] = std::sqrt(sum);
        else
            problem = true;
    }
    if (problem)
        shownumericerror(QStringLiteral("The high-resolution spectrum could not be computed: a negative power"));
}

// Combines the eigenspectra with weights that depend on the spectrum itself, found by iteration at
// each frequency. Dividing by variance, which must be above 0, makes 1 - retention the expected
// leakage into a taper.
void mtmadaptive(const TarrayD &eigenspectra, TarrayD &weights, const TarrayD &retention, int ntapers, int nfreq,
                 TarrayD &result, TarrayD &freedom, double variance)
{
    TarrayD b(ntapers), p(ntapers), a(ntapers);
    for (int f = 0; f < nfreq; ++f) {
        for (int k = 0; k < ntapers; ++k) {
            b[k] = 1 - retention[k + 1];
            p[k] = eigenspectra[size_t(k) * nfreq + f] / variance;
        }
        double s = ntapers >= 2 ? (p[0] + p[1]) / 2 : p[0];
        for (int round = 1; round <= 20; ++round) {
            double num = 0, den = 0;
            for (int k = 0; k < ntapers; ++k) {
                // Where the spectrum is low, leaky tapers lose weight: with a retention of 0.99
                // the weight is 0.995 at s = 1 but 0.5 at s = 0.01.
                a[k] = std::sqrt(retention[k + 1]) * s / (retention[k + 1] * s + b[k]);
                num += a[k] * a[k] * p[k];
                den += a[k] * a[k];
            }
            const double next = num / den;
            // Stops when a round changes s by less than 3e-4 of itself; the last update is then
            // not taken.
            if (std::fabs(next - s) / s < 3e-4)
                break;
            s = next;
        }
        double dsum = 0;
        for (int k = 0; k < ntapers; ++k) {
            const double wk = std::sqrt(retention[k + 1]) * s / (retention[k + 1] * s + b[k]);
            weights[size_t(k) * nfreq + f] = wk;
            dsum += wk * wk;
        }
        freedom[f] = 2 * dsum / (weights[f] * weights[f]);
        result[f] = s * variance;
    }
}

// Tests each frequency for a sinusoid. A line would make the coefficients proportional to the
// tapers' sums, so its amplitude is fitted by least squares, and F compares the power explained
// with the power left over.
void mtmftest(const TarrayD &re, const TarrayD &im, int nfreq, int ntapers, TarrayD &fstat, const TarrayD &tapersums)
{
    double u = 0;
    for (int k = 0; k < ntapers; ++k)
        u += tapersums[k] * tapersums[k];
    for (int f = 0; f < nfreq; ++f) {
        // F has no unit: the coefficients are divided (exactly) by a power
        // of two at their largest, as their squares would overflow in a unit
        // of 1e150 and vanish in one of 1e-150.
        double largest = 0;
        for (int k = 0; k < ntapers; ++k)
            largest = std::max({largest, std::fabs(re[size_t(k) * nfreq + f]), std::fabs(im[size_t(k) * nfreq + f])});
        const double unit = powerabove(largest);
        const auto real = [&](int k) { return re[size_t(k) * nfreq + f] / unit; };
        const auto imaginary = [&](int k) { return im[size_t(k) * nfreq + f] / unit; };
        double mr = 0, mi = 0;
        for (int k = 0; k < ntapers; ++k) {
            mr += real(k) * tapersums[k];
            mi += imaginary(k) * tapersums[k];
        }
        mr /= u;
        mi /= u;
        double v = 0;
        for (int k = 0; k < ntapers; ++k) {
            const double dr = real(k) - mr * tapersums[k];
            const double di = imaginary(k) - mi * tapersums[k];
            v += dr * dr + di * di;
        }
        fstat[f] = (ntapers - 1) * (mr * mr + mi * mi) * u / v;
    }
}

// Runs the whole estimate for one series with tapers from mtmtapers. weighting 1 selects hires and
// 2 mtmadaptive; with any other value the outputs stay untouched. The two unnamed arguments are
// not used.
void mtmspectrum(const TarrayD &series, int count, int weighting, int ntapers, double, int normalisation,
                 double interval, TarrayD &spectrum, TarrayD &freedom, TarrayD &fstat, const TarrayD &retention,
                 const TarrayD &tapers, const TarrayD &tapersums, int fftlength, int)
{
    const int nf = fftlength / 2 + 1;
    const size_t cells = size_t(ntapers) * nf;
    if (count < 1 || count > fftlength || ntapers < 1 || series.size() < size_t(count) ||
        tapers.size() < size_t(count) * ntapers || spectrum.size() < size_t(nf) + 1 ||
        freedom.size() < size_t(nf) + 1 || fstat.size() < size_t(nf) + 1) {
        shownumericerror(QStringLiteral("Error in index"));
        return;
    }
    double A = 1;
    switch (normalisation) {
    case 1: A = count; break;
    case 2: A = 1 / interval; break;
    case 3: A = std::sqrt(double(count)); break;
    default: break;
    }
    // Powers are divided by A squared: by count squared for normalisation 1, by count for 3, and
    // multiplied by interval squared for 2.
    const double scale = 1 / (A * A);

    TarrayD S(cells), re(cells), im(cells), tapered(count), packed(fftlength + 1);
    for (int k = 0; k < ntapers; ++k) {
        for (int i = 0; i < count; ++i)
            tapered[i] = series[i] * tapers[size_t(k) * count + i];
        mtmeigenspectrum(tapered, count, fftlength, packed);
        const size_t base = size_t(k) * nf;
        for (int f = 1; f <= nf - 2; ++f) {
            re[base + f] = packed[2 * f];
            im[base + f] = packed[2 * f + 1];
            S[base + f] = scale * (packed[2 * f] * packed[2 * f] + packed[2 * f + 1] * packed[2 * f + 1]);
        }
        // The zero and highest frequencies are purely real, and the packed form keeps both in the
        // first two places, so they are handled outside the loop.
        S[base] = scale * packed[0] * packed[0];
        S[base + nf - 1] = scale * packed[1] * packed[1];
        re[base] = packed[0];
        re[base + nf - 1] = packed[1];
        im[base] = 0;
        im[base + nf - 1] = 0;
    }

    TarrayD result(nf), dof(nf), F(nf);
    if (weighting == 1) {
        hires(S, retention, ntapers, nf, result);
        std::fill(dof.begin(), dof.end(), double(ntapers - 1));
    } else if (weighting == 2) {
        double variance = 0;
        for (int i = 0; i < count; ++i)
            variance += series[i] * series[i];
        // For normalisations 1, 2 and 3 the sum of squares is scaled by the same factor as the
        // eigenspectra, so that their ratio in mtmadaptive has no unit.
        switch (normalisation) {
        case 1: variance /= double(count) * count; break;
        case 2: variance *= interval * interval; break;
        case 0:
        case 3: variance /= count; break;
        default: break;
        }
        TarrayD weights(cells);
        mtmadaptive(S, weights, retention, ntapers, nf, result, dof, variance);
    } else {
        return;
    }
    // The coefficients go in without the normalisation, which would cancel in F.
    mtmftest(re, im, nf, ntapers, F, tapersums);
    for (int f = 0; f < nf; ++f) {
        spectrum[f + 1] = result[f];
        freedom[f + 1] = dof[f];
        fstat[f + 1] = F[f];
    }
}
