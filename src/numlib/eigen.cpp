#include "numlib/eigen.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/numericmessage.h"
#include "platform/backgroundtask.h"
#include "platform/events.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The QL iterations allowed for one eigenvalue; iter ends at this value when
// they do not suffice.
constexpr int qlIterationLimit = 100000;
constexpr int jacobiSweeps = 50;

// Row j (columns 1..j) of the lower triangle after the rank-two update of a
// Householder step: a[j][k] - u[j] q[k] - q[j] u[k].
inline void applyRankTwo(double *aj, int j, const double *u, const double *q)
{
    const double f = u[j], g = q[j];
    for (int k = 1; k <= j; ++k)
        aj[k] = aj[k] - f * q[k] - g * u[k];
}

void swapColumns(TarrayDD &v, int rows, int i, int k)
{
    for (int r = 1; r <= rows; ++r)
        std::swap(v[r][i], v[r][k]);
}

// Selection sort into descending order; the last of equal largest values is
// taken. swapAlong(i, k) is told every exchange of positions i and k.
template <class SwapAlong> void selectDescending(TarrayD &d, int n, SwapAlong swapAlong)
{
    for (int i = 1; i <= n - 1; ++i) {
        int k = i;
        double p = d[i];
        for (int j = i + 1; j <= n; ++j)
            if (d[j] >= p) {
                k = j;
                p = d[j];
            }
        if (k != i) {
            d[k] = d[i];
            d[i] = p;
            swapAlong(i, k);
        }
    }
}

// The orthogonal matrix of householder's reduction, Q = P_n ... P_2, formed
// in place of the vectors: row i of a holds u and column i holds u / h of the
// step with h = d[i] (0 for a step without transformation). The steps are
// taken in blocks whose product I - W Y' is applied to the block of Q made so
// far in one pass; d[i] receives the diagonal a[i][i].
void accumulateTransforms(TarrayDD &a, int n, TarrayD &d)
{
    constexpr int bs = 32;
    const dense::Rows row(a);
    TarrayD W((n + 1) * size_t(bs)), Y((n + 1) * size_t(bs)), X(size_t(bs) * (n + 1)), t(bs);
    for (int i0 = 1; i0 <= n && !platform::BackgroundTask::cancelled(); i0 += bs) {
        const int i1 = std::min(n, i0 + bs - 1);
        std::fill(W.begin(), W.begin() + (i1 + 1) * bs, 0.0);
        std::fill(Y.begin(), Y.begin() + (i1 + 1) * bs, 0.0);
        int nb = 0;
        for (int i = i0; i <= i1; ++i) {
            if (d[i] == 0)
                continue;
            const int r = nb++;
            const double *u = row[i];
            for (int k = 1; k < i; ++k) {
                W[k * bs + r] = row[k][i];
                Y[k * bs + r] = u[k];
            }
            // (I - w u')(I - W Y') = I - [W w][Y y]' with y = u - Y W' u.
            for (int q = 0; q < r; ++q) {
                t[q] = 0;
                for (int k = 1; k < i; ++k)
                    t[q] += W[k * bs + q] * u[k];
            }
            for (int k = 1; k < i; ++k)
                Y[k * bs + r] -= dense::dot(&Y[k * bs], t.data(), r);
        }
        for (int i = i0; i <= i1; ++i)
            d[i] = row[i][i];
        for (int k = 1; k <= i1; ++k) {
            double *ak = row[k];
            for (int j = k < i0 ? i0 : 1; j <= i1; ++j)
                ak[j] = k == j ? 1.0 : 0.0;
        }
        if (nb == 0)
            continue;
        // X = Y' diag(Q, I); then Q := diag(Q, I) - W X.
        const size_t ldx = i1 + 1;
        std::fill(X.begin(), X.begin() + nb * ldx, 0.0);
        dense::addTransposedProduct(&X[1], ldx, &Y[bs], bs, row[1] + 1, row.stride, i0 - 1, nb, i0 - 1);
        for (int r = 0; r < nb; ++r)
            for (int j = i0; j <= i1; ++j)
                X[r * ldx + j] = Y[j * bs + r];
        dense::subtractProduct(row[1] + 1, row.stride, &W[bs], bs, &X[1], ldx, i1, nb, i1);
    }
}

} // namespace

double signtransfer(double x, double y) { return y >= 0 ? std::fabs(x) : -std::fabs(x); }

// The reduction works row by row on the lower triangle. The rank-two update
// of each step is carried out in the same pass over the rows that forms the
// products of the next step, so the triangle is read once per step.
namespace eigenreduction {

// The reduction of householder without the transformation matrix: the
// diagonal in a, e[2..n] the subdiagonal, d[i] the step scalars.
void tridiagonalize(TarrayDD &a, int n, TarrayD &d, TarrayD &e)
{
    dense::requireSize(a, n, n, "householder");
    dense::requireSize(d, n, "householder");
    dense::requireSize(e, n, "householder");
    const dense::Rows row(a);

    TarrayD q(n + 1), p(n + 1);
    const double *pendingU = nullptr; // u of the step whose update (with q) is pending
    for (int i = n; i >= 2 && !platform::BackgroundTask::cancelled(); --i) {
        const int l = i - 1;
        double *ai = row[i];
        if (pendingU)
            applyRankTwo(ai, i, pendingU, q.data());
        double h = 0;
        bool transform = false;
        if (l > 1) {
            double scale = 0;
            for (int k = 1; k <= l; ++k)
                scale += std::fabs(ai[k]);
            if (scale == 0) {
                e[i] = ai[l];
            } else {
                for (int k = 1; k <= l; ++k) {
                    ai[k] /= scale;
                    h += ai[k] * ai[k];
                }
                const double f = ai[l];
                const double g = -signtransfer(std::sqrt(h), f);
                e[i] = scale * g;
                h -= f * g;
                ai[l] = f - g;
                transform = true;
            }
        } else {
            e[i] = ai[l];
        }

        for (int j = 1; j <= l; ++j) {
            double *aj = row[j];
            if (pendingU)
                applyRankTwo(aj, j, pendingU, q.data());
            if (transform) {
                aj[i] = ai[j] / h;
                p[j] = dense::dot(aj + 1, ai + 1, j);
                const double uj = ai[j];
                for (int k = 1; k < j; ++k)
                    p[k] += aj[k] * uj;
            }
        }
        if (transform) {
            double f = 0;
            for (int j = 1; j <= l; ++j) {
                e[j] = p[j] / h;
                f += e[j] * ai[j];
            }
            const double hh = f / (h + h);
            for (int j = 1; j <= l; ++j) {
                q[j] = e[j] - hh * ai[j];
                e[j] = q[j];
            }
            pendingU = ai;
        } else {
            pendingU = nullptr;
        }
        d[i] = h;
    }
    d[1] = 0;
    e[1] = 0;
}

} // namespace eigenreduction

void householder(TarrayDD &a, int n, TarrayD &d, TarrayD &e)
{
    eigenreduction::tridiagonalize(a, n, d, e);
    accumulateTransforms(a, n, d);
}

namespace {

// The QL iteration of tridiagql on d and e; the rotations of z go to
// rotations. False when an eigenvalue needs more than the limit.
template <class Rotate> bool qlIterate(TarrayD &d, TarrayD &e, int n, Rotate rotate, int &iter)
{
    // Infinite or undefined entries would never converge.
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(d[i]) || !std::isfinite(e[i])) {
            iter = qlIterationLimit;
            return false;
        }
    // A cancelled task's run ends here without a failure: its result is dropped.
    for (int l = 1; l <= n && !platform::BackgroundTask::cancelled(); ++l) {
        iter = 0;
        for (;;) {
            int m = l;
            for (; m <= n - 1; ++m) {
                const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
                if (std::fabs(e[m]) + dd == dd)
                    break;
            }
            if (m == l)
                break;
            if (iter == qlIterationLimit)
                return false;
            ++iter;
            double g = (d[l + 1] - d[l]) / (2 * e[l]);
            double r = std::sqrt(g * g + 1);
            g = d[m] - d[l] + e[l] / (g + signtransfer(r, g));
            double s = 1, c = 1, p = 0;
            bool underflow = false;
            for (int i = m - 1; i >= l; --i) {
                const double f = s * e[i], b = c * e[i];
                r = std::sqrt(f * f + g * g);
                e[i + 1] = r;
                if (r == 0) {
                    d[i + 1] -= p;
                    e[m] = 0;
                    underflow = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2 * c * b;
                p = s * r;
                d[i + 1] = g + p;
                g = c * r - b;
                // z[k][i+1] := s z[k][i] + c z[k][i+1]; z[k][i] := c z[k][i] - s z[k][i+1]
                rotate(i, c, s);
            }
            if (underflow)
                continue;
            d[l] -= p;
            e[l] = g;
            e[m] = 0;
        }
    }
    return true;
}

} // namespace

// The rotations only depend on d and e, so they are gathered and carried out
// in batches on the rows of the transposed z (see RowRotations).
void tridiagql(TarrayD &d, TarrayD &e, int n, TarrayDD &z, int &iter, bool silent)
{
    dense::requireSize(d, n, "tridiagql");
    dense::requireSize(e, n, "tridiagql");
    dense::requireSize(z, n, n, "tridiagql");
    for (int i = 2; i <= n; ++i)
        e[i - 1] = e[i];
    if (n >= 1)
        e[n] = 0;

    dense::transposeSquare(z, n);
    bool converged;
    {
        dense::RowRotations rotations(z, 1, n);
        converged = qlIterate(
            d, e, n, [&](int i, double c, double s) { rotations.rotate(i, i + 1, c, -s); }, iter);
    }
    dense::transposeSquare(z, n);
    if (!converged && !silent)
        shownumericerror(QStringLiteral("Eigenanalysis did not converge"));
}

void eigensym(TarrayDD &a, int n, TarrayD &d, TarrayDD &v, int &iter, bool silent)
{
    iter = 0;
    if (n < 1) {
        d.assign(1, 0.0);
        return;
    }
    d.resize(size_t(n) + 1);
    dense::requireSize(v, n, n, "eigensym");
    TarrayD e(n + 1);
    householder(a, n, d, e);
    tridiagql(d, e, n, a, iter, silent);
    for (int i = 1; i <= n; ++i)
        std::copy_n(&a[i][1], n, &v[i][1]);
}

void eigenvaluessym(TarrayDD &a, int n, TarrayD &d, int &iter, bool silent)
{
    iter = 0;
    d.resize(size_t(std::max(n, 0)) + 1);
    if (n < 1)
        return;
    TarrayD e(n + 1);
    eigenreduction::tridiagonalize(a, n, d, e);
    for (int i = 1; i <= n; ++i)
        d[i] = a[i][i];
    for (int i = 2; i <= n; ++i)
        e[i - 1] = e[i];
    e[n] = 0;
    if (!qlIterate(d, e, n, [](int, double, double) {}, iter) && !silent)
        shownumericerror(QStringLiteral("Eigenanalysis did not converge"));
}

namespace eigeninverse {

// The tridiagonal matrix (diagonal t[1..n], off-diagonal e[1..n-1]) minus
// lambda, factored by Gaussian elimination with row interchanges (the
// multipliers in l, U's diagonals in u0, u1, u2); then systems with it solved
// in place. A zero pivot is replaced by tiny, as inverse iteration wants.
class Shifted {
public:
    Shifted(const TarrayD &t, const TarrayD &e, int n, double lambda, double tiny)
        : n_(n), u0_(n + 2), u1_(n + 2, 0.0), u2_(n + 2, 0.0), l_(n + 2, 0.0), swapped_(n + 2, 0)
    {
        for (int i = 1; i <= n; ++i) {
            u0_[i] = t[i] - lambda;
            if (i < n) {
                u1_[i] = e[i];
                l_[i] = e[i];
            }
        }
        for (int i = 1; i < n; ++i) {
            if (std::fabs(u0_[i]) >= std::fabs(l_[i])) {
                if (u0_[i] == 0)
                    continue; // l_[i] is 0 too: nothing to eliminate
                l_[i] /= u0_[i];
                u0_[i + 1] -= l_[i] * u1_[i];
            } else {
                const double f = u0_[i] / l_[i];
                u0_[i] = l_[i];
                l_[i] = f;
                const double below = u1_[i];
                u1_[i] = u0_[i + 1];
                u0_[i + 1] = below - f * u0_[i + 1];
                if (i + 1 < n) {
                    u2_[i] = u1_[i + 1];
                    u1_[i + 1] = -f * u1_[i + 1];
                }
                swapped_[i] = 1;
            }
        }
        for (int i = 1; i <= n; ++i)
            if (u0_[i] == 0)
                u0_[i] = tiny;
    }

    void solve(double *b) const
    {
        for (int i = 1; i < n_; ++i) {
            if (swapped_[i]) {
                const double top = b[i];
                b[i] = b[i + 1];
                b[i + 1] = top - l_[i] * b[i];
            } else {
                b[i + 1] -= l_[i] * b[i];
            }
        }
        for (int i = n_; i >= 1; --i) {
            double s = b[i];
            if (i < n_)
                s -= u1_[i] * b[i + 1];
            if (i + 1 < n_)
                s -= u2_[i] * b[i + 2];
            b[i] = s / u0_[i];
        }
    }

private:
    int n_;
    std::vector<double> u0_, u1_, u2_, l_;
    std::vector<char> swapped_;
};

// To unit length, divided by its largest magnitude first: a solve through
// a pivot of the matrix's rounding leaves entries whose squares overflow.
void normalise(double *x, int n)
{
    double largest = 0;
    for (int i = 1; i <= n; ++i)
        largest = std::max(largest, std::fabs(x[i]));
    for (int i = 1; i <= n; ++i)
        x[i] /= largest;
    const double len = std::sqrt(dense::dot(x + 1, x + 1, n));
    for (int i = 1; i <= n; ++i)
        x[i] /= len;
}

// Eigenvectors y[j][1..n] of the tridiagonal (t, e) for the eigenvalues
// lambda[1..k]: three rounds of inverse iteration from a fixed pseudo-random
// start, each new vector made orthogonal to the earlier ones whose eigenvalues
// lie within 1e-3 of the matrix's norm (the practice of the published
// routines), so that equal eigenvalues get orthogonal vectors.
std::vector<std::vector<double>> tridiagonalvectors(const TarrayD &t, const TarrayD &e, int n, const TarrayD &lambda,
                                                    int k)
{
    double norm = 0;
    for (int i = 1; i <= n; ++i)
        norm = std::max(norm, std::fabs(t[i]) + (i > 1 ? std::fabs(e[i - 1]) : 0.0) + (i < n ? std::fabs(e[i]) : 0.0));
    // A zero pivot (lambda an eigenvalue exactly) is replaced by rounding of
    // the matrix's own size, so that matrices in any unit get their vectors.
    const double tiny = (norm > 0 ? norm : 1.0) * 1e-16;
    unsigned seed = 1;
    std::vector<std::vector<double>> y(k + 1, std::vector<double>(n + 2, 0.0));
    for (int j = 1; j <= k; ++j) {
        const Shifted shifted(t, e, n, lambda[j], tiny);
        double *x = y[j].data();
        for (int i = 1; i <= n; ++i) {
            seed = seed * 134775813u + 1u;
            x[i] = double(seed) / 4294967296.0 - 0.5;
        }
        for (int round = 0; round < 3; ++round) {
            shifted.solve(x);
            for (int q = 1; q < j; ++q)
                if (std::fabs(lambda[q] - lambda[j]) <= 1e-3 * norm) {
                    const double c = dense::dot(x + 1, y[q].data() + 1, n);
                    for (int i = 1; i <= n; ++i)
                        x[i] -= c * y[q][i];
                }
            normalise(x, n);
        }
    }
    return y;
}

} // namespace eigeninverse

void eigensymlargest(TarrayDD &a, int n, int k, TarrayD &d, TarrayDD &v, int &iter, bool silent)
{
    iter = 0;
    d.assign(size_t(std::max(n, 0)) + 1, 0.0);
    if (n < 1)
        return;
    k = std::clamp(k, 0, n);
    dense::requireSize(v, n, k, "eigensymlargest");
    TarrayD h(n + 1), e(n + 1);
    eigenreduction::tridiagonalize(a, n, h, e);
    TarrayD t(n + 1), off(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        t[i] = a[i][i];
    for (int i = 2; i <= n; ++i)
        off[i - 1] = e[i];
    d = t;
    TarrayD work = off;
    if (!qlIterate(d, work, n, [](int, double, double) {}, iter)) {
        if (!silent)
            shownumericerror(QStringLiteral("Eigenanalysis did not converge"));
        return;
    }
    selectDescending(d, n, [](int, int) {});
    const std::vector<std::vector<double>> y = eigeninverse::tridiagonalvectors(t, off, n, d, k);
    // Back through the reduction: the eigenvector of a is P_n ... P_2 y, with
    // P_i = I - u u' / h(i) and u the first i - 1 elements of row i of a.
    const dense::Rows row(a);
    std::vector<double> x(n + 1);
    for (int j = 1; j <= k; ++j) {
        std::copy(y[j].begin(), y[j].begin() + n + 1, x.begin());
        for (int i = 2; i <= n; ++i) {
            if (h[i] == 0)
                continue;
            const double f = dense::dot(row[i] + 1, x.data() + 1, i - 1) / h[i];
            for (int c = 1; c < i; ++c)
                x[c] -= f * row[i][c];
        }
        for (int i = 1; i <= n; ++i)
            v[i][j] = x[i];
    }
}

void eigsort(TarrayD &d, TarrayDD &v, int n)
{
    selectDescending(d, n, [&](int i, int k) { swapColumns(v, n, i, k); });
}

void eigsort2(TarrayD &d, TarrayDD &v, TarrayDD &w, int n, int m)
{
    selectDescending(d, n, [&](int i, int k) {
        swapColumns(v, n, i, k);
        swapColumns(w, m, i, k);
    });
}

void jacobieigen(TarrayDD &a, int n, TarrayD &d, TarrayDD &v, int &nrot, bool pump)
{
    dense::requireSize(a, n, n, "jacobieigen");
    dense::requireSize(d, n, "jacobieigen");
    dense::setIdentity(v, n);
    TarrayD b(n + 1), z(n + 1);
    for (int i = 1; i <= n; ++i) {
        b[i] = a[i][i];
        d[i] = a[i][i];
    }
    nrot = 0;

    for (int sweep = 1; sweep <= jacobiSweeps; ++sweep) {
        if (pump)
            platform::processPendingMessages();
        double sm = 0;
        for (int p = 1; p <= n - 1; ++p)
            for (int q = p + 1; q <= n; ++q)
                sm += std::fabs(a[p][q]);
        if (sm == 0)
            return;
        const double tresh = sweep < 4 ? 0.2 * sm / (double(n) * n) : 0.0;
        for (int p = 1; p <= n - 1; ++p) {
            if (platform::BackgroundTask::cancelled())
                return;
            for (int q = p + 1; q <= n; ++q) {
                const double g = 100 * std::fabs(a[p][q]);
                if (sweep > 4 && 6e-08 * std::fabs(d[p]) >= g && std::fabs(d[q]) >= g) {
                    a[p][q] = 0;
                    continue;
                }
                if (std::fabs(a[p][q]) <= tresh)
                    continue;
                double h = d[q] - d[p];
                double t;
                if (6e-08 * std::fabs(h) >= g) {
                    t = a[p][q] / h;
                } else {
                    const double theta = 0.5 * h / a[p][q];
                    t = 1 / (std::fabs(theta) + std::sqrt(1 + theta * theta));
                    if (theta < 0)
                        t = -t;
                }
                const double c = 1 / std::sqrt(1 + t * t), s = t * c, tau = s / (1 + c);
                h = t * a[p][q];
                z[p] -= h;
                z[q] += h;
                d[p] -= h;
                d[q] += h;
                a[p][q] = 0;
                const auto rotate = [s, tau](double &x, double &y) {
                    const double gx = x, hy = y;
                    x = gx - s * (hy + gx * tau);
                    y = hy + s * (gx - hy * tau);
                };
                for (int j = 1; j <= p - 1; ++j)
                    rotate(a[j][p], a[j][q]);
                for (int j = p + 1; j <= q - 1; ++j)
                    rotate(a[p][j], a[j][q]);
                for (int j = q + 1; j <= n; ++j)
                    rotate(a[p][j], a[q][j]);
                for (int j = 1; j <= n; ++j)
                    rotate(v[j][p], v[j][q]);
                ++nrot;
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        b[i] += z[i];
        d[i] = b[i];
        z[i] = 0;
    }
    shownumericerror(QStringLiteral("Eigenanalysis did not converge"));
}

void sortedeigen(TarrayDD a, int n, TarrayD &d, TarrayDD &v)
{
    d.assign(n + 1, 0);
    v = TarrayDD(n + 1, n + 1, 0.0);
    int nrot = 0;
    jacobieigen(a, n, d, v, nrot, false);
    eigsort(d, v, n);
}

TarrayDD scaledboth(const TarrayDD &a, const TarrayD &scale, int n)
{
    TarrayDD s(n + 1, n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            s[i][j] = scale[i] * a[i][j] * scale[j];
    return s;
}

TarrayDD whitenedbetween(const TarrayDD &B, const TarrayDD &V, const TarrayD &w, int n)
{
    TarrayDD BV(n + 1, n + 1, 0.0), H(n + 1, n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int l = 1; l <= n; ++l)
            for (int k = 1; k <= n; ++k)
                BV[i][k] += B[i][l] * V[l][k];
    for (int p = 1; p <= n; ++p)
        for (int q = 1; q <= n; ++q) {
            double s = 0;
            for (int i = 1; i <= n; ++i)
                s += V[i][p] * BV[i][q];
            H[p][q] = w[p] * s * w[q];
        }
    return H;
}

int zeronegligible(TarrayD &d, int count, double scale, double tolerance)
{
    int last = 0;
    for (int k = 1; k <= count; ++k) {
        if (negligible(d[k], scale, tolerance))
            d[k] = 0;
        if (d[k] != 0)
            last = k;
    }
    return last;
}
