#include "numlib/svd.h"

#include "numlib/densekernels.h"
#include "numlib/eigen.h"
#include "numlib/numericmessage.h"
#include "numlib/parallel.h"
#include "platform/events.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// QR passes allowed for one singular value; the last one reports failure.
constexpr int svdPassLimit = 100;

using dense::Rows;

// Rows per piece of a pass over the rows. Each piece adds its rows' products
// into sums of its own, and the pieces' sums are added in piece order, so
// the results do not depend on the number of cores.
constexpr int svdRowPiece = 256;

// One pass over the rows from..to: work(k, sums) for every row k, in pieces
// that run on several cores when the pass is large (rowcost: elementary
// operations per row). total[l..n] := the sums of the products that work
// added to its piece's sums[l..n] (zero to begin with).
template <class Work>
void svdRowPass(int from, int to, int l, int n, double rowcost, std::vector<double> &partial, TarrayD &total,
                const Work &work)
{
    if (l <= n)
        std::fill(total.begin() + l, total.begin() + n + 1, 0.0);
    const int count = to - from + 1;
    if (count <= 0)
        return;
    const int pieces = (count + svdRowPiece - 1) / svdRowPiece;
    const size_t width = size_t(n) + 1;
    partial.assign(size_t(pieces) * width, 0.0);
    parallelpieces(pieces, rowcost * count, [&](int piece) {
        double *sums = partial.data() + size_t(piece) * width;
        const int first = from + piece * svdRowPiece, last = std::min(to, first + svdRowPiece - 1);
        for (int k = first; k <= last; ++k)
            work(k, sums);
    });
    for (int piece = 0; piece < pieces; ++piece) {
        const double *sums = partial.data() + size_t(piece) * width;
        for (int j = l; j <= n; ++j)
            total[j] += sums[j];
    }
}

// sums[j] += a[k][column] a[k][j], j = column + 1..n: row k's share of the
// products of a column with the columns after it.
void addColumnProducts(const Rows &A, int k, int column, int n, double *sums)
{
    const double *ak = A[k];
    const double f = ak[column];
    for (int j = column + 1; j <= n; ++j)
        sums[j] += f * ak[j];
}

void pump(bool enabled)
{
    if (enabled)
        platform::processPendingMessages();
}

// Householder bidiagonalisation of a: w receives the diagonal, rv1 the
// superdiagonal. A step is one pass over the rows below it: each row gets the
// step's left transformation, then its right one, and then adds its share of
// the products of the next column with the columns after it, which the next
// step's left transformation needs. Returns the norm used by the
// negligibility tests.
double bidiagonalise(TarrayDD &a, int m, int n, TarrayD &w, TarrayD &rv1, bool pumping)
{
    const Rows A(a);
    TarrayD colsum(n + 1), colfactor(n + 1);
    std::vector<double> partial;
    svdRowPass(1, m, 2, n, 2.0 * n, partial, colsum, [&](int k, double *sums) { addColumnProducts(A, k, 1, n, sums); });
    double g = 0, scale = 0, anorm = 0;
    for (int i = 1; i <= n; ++i) {
        pump(pumping);
        const int l = i + 1;
        rv1[i] = scale * g;
        g = 0;
        scale = 0;
        double s = 0;
        double leftscale = 0;
        if (i <= m) {
            for (int k = i; k <= m; ++k)
                scale += std::fabs(A[k][i]);
            if (scale != 0) {
                for (int k = i; k <= m; ++k) {
                    A[k][i] /= scale;
                    s += A[k][i] * A[k][i];
                }
                const double f = A[i][i];
                g = -signtransfer(std::sqrt(s), f);
                const double h = f * g - s;
                A[i][i] = f - g;
                // colsum holds the products of the column before its scaling
                // and before its first element became f - g.
                for (int j = l; j <= n; ++j)
                    colfactor[j] = (colsum[j] / scale - g * A[i][j]) / h;
                leftscale = scale;
            }
        }
        // The left transformation of row k and its column-i scaling.
        const auto leftUpdate = [&](int k) {
            if (leftscale == 0)
                return;
            double *ak = A[k];
            const double aki = ak[i];
            for (int j = l; j <= n; ++j)
                ak[j] += colfactor[j] * aki;
            ak[i] = aki * leftscale;
        };
        leftUpdate(i);
        w[i] = scale * g;
        g = 0;
        s = 0;
        scale = 0;
        if (i <= m && i != n) {
            double *ai = A[i];
            for (int k = l; k <= n; ++k)
                scale += std::fabs(ai[k]);
            if (scale != 0) {
                for (int k = l; k <= n; ++k) {
                    ai[k] /= scale;
                    s += ai[k] * ai[k];
                }
                const double f = ai[l];
                g = -signtransfer(std::sqrt(s), f);
                const double h = f * g - s;
                ai[l] = f - g;
                for (int k = l; k <= n; ++k)
                    rv1[k] = ai[k] / h;
            }
        }
        const bool right = scale != 0;
        svdRowPass(l, m, l + 1, n, 6.0 * (n - l + 1), partial, colsum, [&](int j, double *sums) {
            leftUpdate(j);
            if (right) {
                double *aj = A[j];
                const double sj = dense::dot(aj + l, A[i] + l, n - l + 1);
                for (int k = l; k <= n; ++k)
                    aj[k] += sj * rv1[k];
            }
            if (l < n)
                addColumnProducts(A, j, l, n, sums);
        });
        if (right)
            for (int k = l; k <= n; ++k)
                A[i][k] *= scale;
        anorm = std::max(anorm, std::fabs(w[i] + std::fabs(rv1[i])));
    }
    return anorm;
}

// V from the right-hand transformations kept in the rows of a.
void accumulateRight(TarrayDD &a, int n, const TarrayD &rv1, TarrayDD &v, bool pumping)
{
    const Rows A(a), V(v);
    TarrayD sums(n + 1);
    double g = 0;
    int l = n + 1;
    for (int i = n; i >= 1; --i) {
        pump(pumping);
        if (i < n) {
            if (g != 0) {
                const double *ai = A[i];
                for (int j = l; j <= n; ++j)
                    V[j][i] = (ai[j] / ai[l]) / g;
                std::fill(sums.begin() + l, sums.end(), 0.0);
                for (int k = l; k <= n; ++k) {
                    const double aik = ai[k];
                    const double *vk = V[k];
                    for (int j = l; j <= n; ++j)
                        sums[j] += aik * vk[j];
                }
                for (int k = l; k <= n; ++k) {
                    double *vk = V[k];
                    const double vki = vk[i];
                    for (int j = l; j <= n; ++j)
                        vk[j] += sums[j] * vki;
                }
            }
            for (int j = l; j <= n; ++j) {
                V[i][j] = 0;
                V[j][i] = 0;
            }
        }
        V[i][i] = 1;
        g = rv1[i];
        l = i;
    }
}

// U from the left-hand transformations kept in the columns of a. As in the
// bidiagonalisation, a step's pass over the rows also gathers the products
// of the next step's column with the columns after it.
void accumulateLeft(TarrayDD &a, int m, int n, const TarrayD &w, bool pumping)
{
    const Rows A(a);
    TarrayD sums(n + 1), factor(n + 1);
    std::vector<double> partial;
    const int top = std::min(m, n);
    // The products of column i - 1 over the rows from..m, for the next step.
    const auto nextProducts = [&](int i, int from) {
        svdRowPass(from, m, i, n, 2.0 * (n - i + 1), partial, sums,
                   [&](int k, double *s) { addColumnProducts(A, k, i - 1, n, s); });
    };
    nextProducts(top + 1, top + 1);
    for (int i = top; i >= 1; --i) {
        pump(pumping);
        const int l = i + 1;
        double g = w[i];
        for (int j = l; j <= n; ++j)
            A[i][j] = 0;
        if (g != 0) {
            g = 1 / g;
            const double aii = A[i][i];
            for (int j = l; j <= n; ++j)
                factor[j] = (sums[j] / aii) * g;
            const auto update = [&](int k) {
                double *ak = A[k];
                const double aki = ak[i];
                for (int j = l; j <= n; ++j)
                    ak[j] += factor[j] * aki;
                ak[i] = aki * g;
            };
            update(i);
            // Row i, whose diagonal element is still to change, adds its
            // products after the pass.
            svdRowPass(l, m, i, n, 4.0 * (n - i + 1), partial, sums, [&](int k, double *s) {
                update(k);
                if (i > 1)
                    addColumnProducts(A, k, i - 1, n, s);
            });
            A[i][i] += 1;
            if (i > 1)
                addColumnProducts(A, i, i - 1, n, sums.data());
        } else {
            for (int j = i; j <= m; ++j)
                A[j][i] = 0;
            A[i][i] += 1;
            if (i > 1)
                nextProducts(i, i);
        }
    }
}

// Implicit-shift QR on the bidiagonal (w, rv1). The rotations of U and V go
// to the row operations of their transposes. False when a singular value is
// not split off within the pass limit.
bool diagonalise(TarrayD &w, TarrayD &rv1, double anorm, int n, dense::RowRotations &ut, dense::RowRotations &vt,
                 bool pumping)
{
    if (!std::isfinite(anorm))
        return false;
    const auto negligible = [anorm](double t) { return std::fabs(t) + anorm == anorm; };
    for (int k = n; k >= 1; --k) {
        pump(pumping);
        for (int pass = 1; pass <= svdPassLimit; ++pass) {
            bool flag = true;
            int l = k, nm = k - 1;
            for (; l >= 1; --l) {
                nm = l - 1;
                if (negligible(rv1[l])) {
                    flag = false;
                    break;
                }
                if (negligible(w[nm]))
                    break;
            }
            if (flag) {
                double c = 0, s = 1;
                for (int i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (negligible(f))
                        break;
                    const double g = w[i];
                    double h = svdhypot(f, g);
                    w[i] = h;
                    h = 1 / h;
                    c = g * h;
                    s = -f * h;
                    ut.rotate(nm, i, c, s);
                }
            }
            double z = w[k];
            if (l == k) {
                if (z < 0) {
                    w[k] = -z;
                    vt.negate(k);
                }
                break;
            }
            if (pass == svdPassLimit)
                return false;
            double x = w[l];
            nm = k - 1;
            double y = w[nm], g = rv1[nm], h = rv1[k];
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
            g = svdhypot(f, 1);
            f = ((x - z) * (x + z) + h * ((y / (f + signtransfer(g, f))) - h)) / x;
            double c = 1, s = 1;
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = svdhypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y = y * c;
                vt.rotate(j, i, c, s);
                z = svdhypot(f, h);
                w[j] = z;
                if (z != 0) {
                    z = 1 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                ut.rotate(j, i, c, s);
            }
            rv1[l] = 0;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return true;
}

} // namespace

double svdhypot(double x, double y)
{
    const double p = std::fabs(x), q = std::fabs(y);
    if (p > q)
        return p * std::sqrt(1 + (q / p) * (q / p));
    if (q == 0)
        return 0;
    return q * std::sqrt(1 + (p / q) * (p / q));
}

void svd(TarrayDD &a, int m, int n, TarrayD &w, TarrayDD &v, int &err, bool pump, bool silent)
{
    dense::requireSize(a, m, n, "svd");
    dense::requireSize(w, n, "svd");
    dense::requireSize(v, n, n, "svd");
    TarrayD rv1(n + 1);
    const double anorm = bidiagonalise(a, m, n, w, rv1, pump);
    accumulateRight(a, n, rv1, v, pump);
    accumulateLeft(a, m, n, w, pump);

    TarrayDD ut(n + 1, m + 1, Uninitialized{});
    dense::transposeInto(a, m, n, ut);
    dense::transposeSquare(v, n);
    bool converged;
    {
        dense::RowRotations urot(ut, 1, m), vrot(v, 1, n);
        converged = diagonalise(w, rv1, anorm, n, urot, vrot, pump);
    }
    dense::transposeInto(ut, n, m, a);
    dense::transposeSquare(v, n);
    if (!converged) {
        err = 1;
        if (!silent)
            shownumericerror(QStringLiteral("SVD did not converge"));
    }
}

void svdext(TarrayEE &a, int m, int n, TarrayE &w, TarrayEE &v, int &err, bool silent)
{
    svd(a, m, n, w, v, err, false, silent);
}

void svdsolve(const TarrayDD &u, const TarrayD &w, const TarrayDD &v, int m, int n, int mp, int np, const TarrayD &b,
              TarrayD &x)
{
    TarrayD tmp(std::max(np, n) + 1);
    for (int j = 1; j <= n; ++j) {
        if (w[j] == 0)
            continue;
        double s = 0;
        for (int i = 1; i <= m; ++i)
            s += u[i][j] * b[i];
        tmp[j] = s / w[j];
    }
    for (int j = 1; j <= n; ++j) {
        double s = 0;
        for (int k = 1; k <= n; ++k)
            s += v[j][k] * tmp[k];
        x[j] = s;
    }
}

void svdsolveext(const TarrayEE &u, const TarrayE &w, const TarrayEE &v, int m, int n, int mp, int np, const TarrayE &b,
                 TarrayE &x)
{
    svdsolve(u, w, v, m, n, mp, np, b, x);
}

bool pseudoinverse(TarrayDD &a, int n, TarrayDD &ainv, int &rank)
{
    ainv = TarrayDD(n + 1, n + 1);
    TarrayD w(n + 1);
    TarrayDD v(n + 1, n + 1);
    int err = 0;
    svd(a, n, n, w, v, err, false, true);
    if (err > 0) {
        ainv = TarrayDD();
        return false;
    }
    // Singular values at the level of rounding count as zero, so a singular
    // matrix has a rank below n and no huge reciprocals.
    double wmax = 0;
    for (int i = 1; i <= n; ++i)
        wmax = std::max(wmax, w[i]);
    const double cutoff = n * std::numeric_limits<double>::epsilon() * wmax;
    rank = 0;
    for (int i = 1; i <= n; ++i) {
        if (w[i] < cutoff)
            w[i] = 0;
        if (w[i] != 0)
            ++rank;
    }
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            v[i][j] = w[j] != 0 ? v[i][j] / w[j] : 0.0;
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) {
            double s = 0;
            for (int k = 1; k <= n; ++k)
                s += v[r][k] * a[c][k];
            ainv[r][c] = s;
        }
    return true;
}

namespace {

// x[k][1..n] := the old x[k][order[1..n]] for k = 1..rows, a row at a time.
void svdPermuteColumns(TarrayDD &x, int rows, int n, const std::vector<int> &order)
{
    const Rows X(x);
    std::vector<double> row(size_t(n) + 1);
    for (int k = 1; k <= rows; ++k) {
        double *xk = X[k];
        for (int j = 1; j <= n; ++j)
            row[size_t(j)] = xk[order[size_t(j)]];
        std::copy(row.begin() + 1, row.end(), xk + 1);
    }
}

} // namespace

void shellsortkey(TarrayDD &u, TarrayDD &v, TarrayD &w, int m, int n)
{
    // The sort moves the column numbers with the keys; the columns follow in
    // one pass over the rows.
    std::vector<int> order(size_t(n) + 1);
    for (int j = 0; j <= n; ++j)
        order[size_t(j)] = j;
    int inc = 1;
    do
        inc = 3 * inc + 1;
    while (inc <= n);
    do {
        inc /= 3;
        for (int i = inc + 1; i <= n; ++i) {
            const double sw = w[i];
            const int column = order[size_t(i)];
            int j = i;
            while (w[j - inc] < sw) {
                w[j] = w[j - inc];
                order[size_t(j)] = order[size_t(j - inc)];
                j -= inc;
                if (j <= inc)
                    break;
            }
            w[j] = sw;
            order[size_t(j)] = column;
        }
    } while (inc > 1);
    svdPermuteColumns(u, m, n, order);
    svdPermuteColumns(v, n, n, order);

    // Negative entries per column pair, counted row by row.
    std::vector<int> negatives(size_t(n) + 1, 0);
    for (int i = 1; i <= m; ++i)
        for (int k = 1; k <= n; ++k)
            negatives[size_t(k)] += u[i][k] < 0;
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= n; ++k)
            negatives[size_t(k)] += v[j][k] < 0;
    for (int i = 1; i <= m; ++i)
        for (int k = 1; k <= n; ++k)
            if (negatives[size_t(k)] > (m + n) / 2)
                u[i][k] = -u[i][k];
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= n; ++k)
            if (negatives[size_t(k)] > (m + n) / 2)
                v[j][k] = -v[j][k];
}
