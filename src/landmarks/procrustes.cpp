#include "landmarks/procrustes.h"

#include "table/cellwrites.h"
#include "table/maindata.h"
#include "landmarks/orthogonalfit.h"
#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/principalaxes.h"
#include "platform/backgroundtask.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The reference value of the convergence tests before their first pass.
constexpr double startReference = std::numeric_limits<double>::infinity();
// The 2D passes end when the residual returns this close to its start.
constexpr double residualTolerance = 0.0001;
// The 3D sweeps and passes end when they improve the pairwise sum by less.
constexpr double pairwiseTolerance = 0.1;
// At most this many passes (2D), sweeps or passes (3D).
constexpr int passLimit = 1000;
// The power iteration for the scale factors: steps and tolerance.
constexpr int powerSteps = 100;
constexpr double powerTolerance = 0.01;

const QString &noConvergence()
{
    static const QString text = QStringLiteral("No convergence after %1 iterations").arg(passLimit);
    return text;
}

double sumsq(const double *v, int m) { return dense::dot(v, v, m); }

// The square root of the sum of squares of v[0..m-1], scaled by the largest
// magnitude first so that neither huge nor tiny coordinates over- or
// underflow.
double norm(const double *v, int m)
{
    double largest = 0;
    for (int p = 0; p < m; ++p)
        largest = std::max(largest, std::fabs(v[p]));
    if (largest == 0 || !std::isfinite(largest))
        return largest;
    double s = 0;
    for (int p = 0; p < m; ++p) {
        const double q = v[p] / largest;
        s += q * q;
    }
    return largest * std::sqrt(s);
}

// sum[p] := the sum over configurations 1..n of coordinate p.
void sumconfigurations(const TarrayDD &x, int n, int m, TarrayD &sum)
{
    std::fill(sum.begin(), sum.end(), 0.0);
    for (int i = 1; i <= n; ++i) {
        const double *xi = &x[i][1];
        for (int p = 0; p < m; ++p)
            sum[p + 1] += xi[p];
    }
}

void scaleconfiguration(double *xi, int m, double factor)
{
    for (int p = 0; p < m; ++p)
        xi[p] *= factor;
}

// ---- 2D ----

// One pass of the 2D superimposition: every configuration turned onto the
// consensus y and multiplied by its accumulated factor a[i], then scaled by
// a new factor; y becomes the factor-weighted mean. Returns the residual
// n (1 - |y|^2).
double consensuspass(TarrayDD &x, int n, int k, TarrayD &y, TarrayD &next, TarrayD &a, OrthogonalFit &fit)
{
    const int m = 2 * k;
    std::fill(next.begin(), next.end(), 0.0);
    for (int i = 1; i <= n; ++i) {
        double *xi = &x[i][1];
        fit.turnonto(&y[1], xi, k, a[i]);
        for (int p = 0; p < m; ++p)
            next[p + 1] += xi[p];
    }
    for (int p = 1; p <= m; ++p)
        y[p] = next[p] / n;
    const double s = sumsq(&y[1], m);

    std::fill(next.begin(), next.end(), 0.0);
    double betasum = 0;
    const double *yy = &y[1];
    for (int i = 1; i <= n; ++i) {
        double *xi = &x[i][1];
        double inner = 0, own = 0;
        for (int p = 0; p < m; ++p) {
            inner += xi[p] * yy[p];
            own += xi[p] * xi[p];
        }
        const double beta = std::sqrt(inner / (own * s));
        for (int p = 0; p < m; ++p) {
            xi[p] *= beta;
            next[p + 1] += beta * xi[p];
        }
        betasum += beta;
        a[i] *= beta;
    }
    for (int p = 1; p <= m; ++p)
        y[p] = next[p] / betasum;
    return n * (1 - sumsq(&y[1], m));
}

// ---- 3D ----

// n |X1|^2 + ... + n |Xn|^2 - |X1 + ... + Xn|^2: the sum over all pairs of
// configurations of their squared distance.
double pairwisesum(const TarrayDD &x, int n, int m, TarrayD &total)
{
    sumconfigurations(x, n, m, total);
    double own = 0;
    for (int i = 1; i <= n; ++i)
        own += sumsq(&x[i][1], m);
    return n * own - sumsq(&total[1], m);
}

// One sweep: each configuration in turn is turned onto the mean of the
// others, those already turned in this sweep entering with their new values.
void rotationsweep(TarrayDD &x, int n, int k, TarrayD &total, TarrayD &others, OrthogonalFit &fit)
{
    const int m = 3 * k;
    sumconfigurations(x, n, m, total);
    for (int i = 1; i <= n; ++i) {
        double *xi = &x[i][1];
        for (int p = 0; p < m; ++p) {
            total[p + 1] -= xi[p];
            others[p + 1] = total[p + 1] / (n - 1);
        }
        fit.turnonto(&others[1], xi, k, 1.0);
        for (int p = 0; p < m; ++p)
            total[p + 1] += xi[p];
    }
}

// The first eigenvector of the correlation matrix c (n x n) by power
// iteration from the equal vector.
TarrayD firsteigenvector(const TarrayDD &c, int n)
{
    TarrayD v(n + 1, std::sqrt(1.0 / n)), u(n + 1);
    for (int step = 1; step <= powerSteps; ++step) {
        for (int i = 1; i <= n; ++i)
            u[i] = dense::dot(&c[i][1], &v[1], n);
        const double length = std::sqrt(sumsq(&u[1], n));
        double change = 0;
        for (int i = 1; i <= n; ++i) {
            u[i] /= length;
            change += (v[i] - u[i]) * (v[i] - u[i]);
        }
        std::swap(u, v);
        if (std::sqrt(change) < powerTolerance)
            break;
    }
    return v;
}

// Scales each configuration by its share of the first eigenvector of the
// correlation matrix of the configurations (each taken as one variable of
// its m coordinates). False when a configuration has no variance.
bool scalebycorrelation(TarrayDD &x, int n, int m)
{
    TarrayDD centred(n + 1, m + 1);
    TarrayD sd(n + 1);
    for (int i = 1; i <= n; ++i) {
        const double *xi = &x[i][1];
        double mean = 0;
        for (int p = 0; p < m; ++p)
            mean += xi[p];
        mean /= m;
        double *zi = &centred[i][1];
        for (int p = 0; p < m; ++p)
            zi[p] = xi[p] - mean;
        // Decided on the values: equal decimals centre to rounding errors.
        if (allequal(xi, xi + m))
            return false;
        sd[i] = std::sqrt(sumsq(zi, m) / (m - 1));
    }
    TarrayDD corr(n + 1, n + 1);
    for (int i = 1; i <= n; ++i)
        for (int l = i; l <= n; ++l)
            corr[i][l] = corr[l][i] = dense::dot(&centred[i][1], &centred[l][1], m) / (m - 1) / (sd[i] * sd[l]);
    const TarrayD v = firsteigenvector(corr, n);
    double total = 0;
    for (int i = 1; i <= n; ++i)
        total += sumsq(&x[i][1], m);
    for (int i = 1; i <= n; ++i) {
        double *xi = &x[i][1];
        scaleconfiguration(xi, m, std::sqrt(total / sumsq(xi, m)) * v[i]);
    }
    return true;
}

// ---- Options ----

void rotatetomajoraxis2d(TarrayDD &x, int n, int k)
{
    const int points = n * k;
    TarrayD px(points + 1), py(points + 1);
    for (int i = 1, p = 1; i <= n; ++i)
        for (int j = 1; j <= k; ++j, ++p) {
            px[p] = x[i][2 * j - 1];
            py[p] = x[i][2 * j];
        }
    principalaxes2d(px, py, points);
    for (int i = 1, p = 1; i <= n; ++i)
        for (int j = 1; j <= k; ++j, ++p) {
            x[i][2 * j - 1] = px[p];
            x[i][2 * j] = py[p];
        }
}

// The sign of the determinant of the turn that took the points p onto q
// (q = p A for a 3 x 3 matrix A): det(pᵀq) = det(pᵀp) det(A), and pᵀp is
// positive definite unless the points lie in a plane through the origin.
bool turnmirrors(const std::array<TarrayD, 3> &p, const std::array<TarrayD, 3> &q, int points)
{
    double m[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            m[a][b] = dense::dot(&p[a][1], &q[b][1], points);
    return determinant(m, 3) < 0;
}

// The pooled landmarks onto their principal axes, major axis first, by a
// proper rotation: when the axes form a left-handed set the third is
// reversed, so that no specimen comes out mirrored.
void rotatetomajoraxis3d(TarrayDD &x, int n, int k)
{
    const int points = n * k;
    std::array<TarrayD, 3> p{TarrayD(points + 1), TarrayD(points + 1), TarrayD(points + 1)};
    for (int i = 1, q = 1; i <= n; ++i)
        for (int j = 1; j <= k; ++j, ++q)
            for (int a = 0; a < 3; ++a)
                p[a][q] = x[i][3 * j - 2 + a];
    std::array<TarrayD, 3> turned = p;
    principalaxes3d(turned[0], turned[1], turned[2], points);
    const double third = turnmirrors(p, turned, points) ? -1.0 : 1.0;
    for (int i = 1, q = 1; i <= n; ++i)
        for (int j = 1; j <= k; ++j, ++q) {
            x[i][3 * j - 2] = turned[0][q];
            x[i][3 * j - 1] = turned[1][q];
            x[i][3 * j] = third * turned[2][q];
        }
}

// Every configuration back to its centroid size as selected.
void restoresizes(TarrayDD &x, int n, int m, const TarrayD &size)
{
    for (int i = 1; i <= n; ++i) {
        double *xi = &x[i][1];
        scaleconfiguration(xi, m, size[i] / norm(xi, m));
    }
}

bool allfinite(const TarrayDD &x, int n, int m)
{
    for (int i = 1; i <= n; ++i)
        for (int p = 1; p <= m; ++p)
            if (!std::isfinite(x[i][p]))
                return false;
    return true;
}

} // namespace

void normaliseconfigurations(TarrayDD &x, int n, int k, int dims, TarrayD &size)
{
    const int m = k * dims;
    size.assign(n + 1, 0.0);
    TarrayD axis(k + 1);
    for (int i = 1; i <= n; ++i) {
        double *xi = &x[i][1];
        for (int a = 0; a < dims; ++a) {
            for (int j = 0; j < k; ++j)
                axis[j + 1] = xi[j * dims + a];
            // meanvec: coinciding landmarks (0.1, 0.7 three times) centre to
            // exactly 0 and so have no size, as whole numbers do.
            const double centre = meanvec(axis);
            for (int j = 0; j < k; ++j)
                xi[j * dims + a] -= centre;
        }
        size[i] = norm(xi, m);
        if (size[i] > 0)
            scaleconfiguration(xi, m, 1 / size[i]);
    }
}

int superimpose2d(TarrayDD &x, int n, int k)
{
    const int m = 2 * k;
    // A specimen that mirrors the reference is mirrored onto it in 2D.
    OrthogonalFit fit(2, false);
    for (int i = 2; i <= n; ++i)
        fit.turnonto(&x[1][1], &x[i][1], k, 1.0);
    TarrayD y(m + 1), next(m + 1), a(n + 1, 1.0);
    sumconfigurations(x, n, m, y);
    for (int p = 1; p <= m; ++p)
        y[p] /= n;
    const double g0 = n * (1 - sumsq(&y[1], m));
    int passes = 0;
    double g;
    do {
        g = consensuspass(x, n, k, y, next, a, fit);
        ++passes;
    } while (std::fabs(g0 - g) > residualTolerance && passes < passLimit && !platform::BackgroundTask::cancelled());
    return passes;
}

QString superimpose3d(TarrayDD &x, int n, int k)
{
    const int m = 3 * k;
    // Rotations only: the first sweeps turn each specimen onto a mean of
    // others that are still turned every way, onto which a reflection can fit
    // best; once one specimen is mirrored the rest follow, and the whole set
    // would come out mirrored.
    OrthogonalFit fit(3, true);
    TarrayD total(m + 1), others(m + 1);
    double outer = startReference;
    for (int pass = 1; pass <= passLimit; ++pass) {
        double inner = startReference;
        for (int sweep = 1;; ++sweep) {
            if (sweep > passLimit || platform::BackgroundTask::cancelled())
                return noConvergence(); // a cancelled fit is never shown
            rotationsweep(x, n, k, total, others, fit);
            const double d = pairwisesum(x, n, m, total);
            if (!std::isfinite(d))
                return noConvergence();
            if (inner - d < pairwiseTolerance)
                break;
            inner = d;
        }
        if (!scalebycorrelation(x, n, m))
            return QStringLiteral("Zero variance in column");
        const double d = pairwisesum(x, n, m, total);
        if (!std::isfinite(d))
            return noConvergence();
        if (outer - d < pairwiseTolerance)
            return {};
        outer = d;
    }
    return noConvergence();
}

ProcrustesFit procrustesfit(const Tmyarray &arr, const ProcrustesOptions &options)
{
    ProcrustesFit fit;
    const int d = options.dims, n = arr.numrows, c = arr.numcolumns, k = c / d;
    if (n < 2 || c < 4)
        fit.refusal = QStringLiteral("At least 2 rows and 4 columns required");
    else if (k * d != c)
        fit.refusal = QStringLiteral("Wrong number of columns");
    else if (hasmissing(arr))
        fit.refusal = QStringLiteral("Missing values not supported");
    if (!fit.refusal.isEmpty())
        return fit;

    fit.coords = arr.arr;
    TarrayDD &x = fit.coords;
    normaliseconfigurations(x, n, k, d, fit.size);
    for (int i = 1; i <= n; ++i)
        if (fit.size[i] == 0) {
            fit.refusal = QStringLiteral("All landmarks coincide in row ") + arr.rownames.value(i - 1);
            return fit;
        }
    if (d == 2) {
        superimpose2d(x, n, k);
        if (options.majoraxis)
            rotatetomajoraxis2d(x, n, k);
    } else {
        fit.refusal = superimpose3d(x, n, k);
        if (!fit.refusal.isEmpty())
            return fit;
        if (options.majoraxis)
            rotatetomajoraxis3d(x, n, k);
    }
    if (options.keepsize)
        restoresizes(x, n, c, fit.size);
    if (!allfinite(x, n, c))
        fit.refusal = noConvergence();
    return fit;
}

bool writeprocrustes(TmainData &data, const Tmyarray &arr, const ProcrustesFit &fit, bool addsize)
{
    if (!fit.refusal.isEmpty()) {
        platform::showError(fit.refusal);
        return false;
    }
    CellWrites writes(arr);
    if (addsize) {
        writes.insertColumn(TmainData::FirstDataCol, QStringLiteral("Size"));
        for (int i = 1; i <= arr.numrows; ++i)
            writes.addInserted(arr.firstrow + i - 1, numfmt::general(fit.size[i], 7, 2));
    }
    writes.addblock(arr, fit.coords, 7, 2);
    return writes.apply(data);
}
