#include "numlib/linsolve.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/numericmessage.h"
#include "numlib/parallel.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr int varimaxPassLimit = 10000;

// The largest |a[j][k]| over the rows and columns still free, the last of
// equal largest values in row-major order.
struct PivotSearch {
    double big = 0;
    int row = 0, col = 0;
    bool found = false;

    void scanRow(const double *aj, int j, const std::vector<int> &freeCols)
    {
        for (int k : freeCols) {
            const double x = std::fabs(aj[k]);
            if (x >= big) {
                big = x;
                row = j;
                col = k;
                found = true;
            }
        }
    }
};

void gaussFailure(const char *text, int &err, bool silent)
{
    if (!silent)
        shownumericerror(QString::fromLatin1(text));
    err = 1;
}

// Powers of two row[i] and col[j] that balance the magnitudes of the entries
// of row[i] a[i][j] col[j] about 1: the binary exponents of the nonzero
// entries fitted in least squares by a term of their row plus one of their
// column (Curtis and Reid's scaling), by alternating means of rows and
// columns. A bordered kriging system then weighs its semivariances and the
// ones of its Lagrange row alike, whether those are 1e-18 or 1e14, and a
// covariance matrix becomes near its correlation matrix whatever the units of
// its variables; the scalings are exact, so a system in other units meets the
// same elimination but for the rounding of its entries. Entries that are 0 or
// not finite take no part; a row or column of them keeps 1.
struct Equilibration {
    TarrayD row, col;
};

Equilibration equilibrate(const TarrayDD &a, int n)
{
    const auto counts = [](double x) { return x != 0 && std::isfinite(x); };
    // The exponents' sums and counts of each row and column, fixed.
    TarrayD rowsum(size_t(n + 1), 0.0), colsum(size_t(n + 1), 0.0);
    std::vector<int> rowcount(size_t(n + 1), 0), colcount(size_t(n + 1), 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (counts(a[i][j])) {
                const int e = std::ilogb(a[i][j]);
                rowsum[i] += e;
                colsum[j] += e;
                ++rowcount[size_t(i)];
                ++colcount[size_t(j)];
            }
    TarrayD r(size_t(n + 1), 0.0), c(size_t(n + 1), 0.0), other(size_t(n + 1));
    // Each pass moves the terms by less; half a binary digit is all that
    // the powers of two can tell.
    for (int pass = 0; pass < 100; ++pass) {
        double moved = 0;
        for (int i = 1; i <= n; ++i) {
            double s = rowsum[i];
            for (int j = 1; j <= n; ++j)
                if (counts(a[i][j]))
                    s += c[j];
            const double next = rowcount[size_t(i)] > 0 ? -s / rowcount[size_t(i)] : 0;
            moved = std::max(moved, std::fabs(next - r[i]));
            r[i] = next;
        }
        std::fill(other.begin(), other.end(), 0.0);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (counts(a[i][j]))
                    other[j] += r[i];
        for (int j = 1; j <= n; ++j) {
            const double next = colcount[size_t(j)] > 0 ? -(colsum[j] + other[j]) / colcount[size_t(j)] : 0;
            moved = std::max(moved, std::fabs(next - c[j]));
            c[j] = next;
        }
        if (moved < 0.5)
            break;
    }
    Equilibration e{TarrayD(size_t(n + 1), 1.0), TarrayD(size_t(n + 1), 1.0)};
    for (int k = 1; k <= n; ++k) {
        e.row[k] = std::ldexp(1.0, int(std::lround(r[k])));
        e.col[k] = std::ldexp(1.0, int(std::lround(c[k])));
    }
    return e;
}

// What a pivot of the balanced matrix is judged against: the geometric mean
// of the largest magnitudes of the row and column it stands at before
// elimination (0 for a row or column of zeros). Rows are followed through
// their exchanges to the row they started as.
class PivotScale {
  public:
    PivotScale(const TarrayDD &a, int n) : rowmax(size_t(n + 1), 0.0), colmax(size_t(n + 1), 0.0), origin(size_t(n + 1))
    {
        for (int j = 1; j <= n; ++j) {
            origin[size_t(j)] = j;
            for (int k = 1; k <= n; ++k) {
                rowmax[j] = std::max(rowmax[j], std::fabs(a[j][k]));
                colmax[k] = std::max(colmax[k], std::fabs(a[j][k]));
            }
        }
    }
    void exchange(int r1, int r2) { std::swap(origin[size_t(r1)], origin[size_t(r2)]); }
    double at(int row, int col) const { return std::sqrt(rowmax[origin[size_t(row)]] * colmax[col]); }

  private:
    TarrayD rowmax, colmax;
    std::vector<int> origin;
};

// A pivot within a few ulps per unknown of its scale is rounding left by
// eliminating dependent columns (a column of decimals that is a multiple of
// another leaves one near 1e-16 of it).
constexpr double pivotTolerance = 4 * DBL_EPSILON;

} // namespace

// The search for the next pivot is made while the rows are eliminated, in the
// same pass.
void gaussjordan(TarrayDD &a, int n, TarrayDD &b, int m, int &err, bool silent)
{
    dense::requireSize(a, n, n, "gaussjordan");
    if (m > 0)
        dense::requireSize(b, n, m, "gaussjordan");
    TarrayI ipiv(n + 1, 0), indxr(n + 1), indxc(n + 1);
    std::vector<int> freeCols(n);
    for (int k = 1; k <= n; ++k)
        freeCols[k - 1] = k;

    const dense::Rows A(a), B(b);
    const Equilibration e = equilibrate(a, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            A[i][j] *= e.row[i] * e.col[j];
        for (int j = 1; j <= m; ++j)
            B[i][j] *= e.row[i];
    }
    PivotScale scale(a, n);
    PivotSearch pivot;
    for (int j = 1; j <= n; ++j)
        pivot.scanRow(A[j], j, freeCols);
    for (int i = 1; i <= n; ++i) {
        if (platform::BackgroundTask::cancelled()) { // the results are not wanted
            err = 1;
            return;
        }
        if (!pivot.found) { // undefined entries only
            gaussFailure("Error in Gauss - singular matrix", err, silent);
            return;
        }
        const int irow = pivot.row, icol = pivot.col;
        ++ipiv[icol];
        freeCols.erase(std::find(freeCols.begin(), freeCols.end(), icol));
        if (irow != icol) {
            std::swap_ranges(A[irow] + 1, A[irow] + n + 1, A[icol] + 1);
            scale.exchange(irow, icol);
            if (m > 0)
                std::swap_ranges(B[irow] + 1, B[irow] + m + 1, B[icol] + 1);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (negligible(a[icol][icol], scale.at(icol, icol), pivotTolerance * n)) {
            gaussFailure("Error in Gauss - ill conditioned matrix", err, silent);
            return;
        }
        const double pivinv = 1 / a[icol][icol];
        a[icol][icol] = 1;
        double *pa = A[icol], *pb = B[icol];
        for (int c = 1; c <= n; ++c)
            pa[c] *= pivinv;
        for (int c = 1; c <= m; ++c)
            pb[c] *= pivinv;

        // The rows are eliminated in pieces on the cores, each piece finding
        // its own pivot; taking the pieces' pivots in row order keeps the
        // last of equal largest values, as one pass would.
        constexpr int pieces = 16;
        PivotSearch found[pieces];
        parallelpieces(pieces, double(n) * (n + m), [&](int piece) {
            PivotSearch &own = found[piece];
            for (int r = 1 + piece * n / pieces; r <= (piece + 1) * n / pieces; ++r) {
                if (r == icol)
                    continue;
                double *ra = A[r];
                const double f = ra[icol];
                ra[icol] = 0;
                for (int c = 1; c <= n; ++c)
                    ra[c] -= pa[c] * f;
                double *rb = B[r];
                for (int c = 1; c <= m; ++c)
                    rb[c] -= pb[c] * f;
                if (ipiv[r] != 1)
                    own.scanRow(ra, r, freeCols);
            }
        });
        pivot = PivotSearch();
        for (const PivotSearch &own : found)
            if (own.found && own.big >= pivot.big)
                pivot = own;
    }
    for (int l = n; l >= 1; --l)
        if (indxr[l] != indxc[l])
            for (int k = 1; k <= n; ++k)
                std::swap(a[k][indxr[l]], a[k][indxc[l]]);
    // (R A C)^-1 back to A^-1 = C (R A C)^-1 R, and its solutions to C times.
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            A[i][j] *= e.col[i] * e.row[j];
        for (int j = 1; j <= m; ++j)
            B[i][j] *= e.col[i];
    }
}

namespace {

// Columns per block of the LU decomposition, and rows per piece of a block's
// update of the rest of the matrix.
constexpr int luBlock = 64;
constexpr int luUpdateRows = 32;
// ludecomp factors systems up to this order in one block: the plain
// elimination, which is as fast there and keeps the rounding it always had.
constexpr int luOneBlockOrder = 256;

// How the pivot of a column is chosen: the row of the largest
// scale[i] |a[i][j]|, the first of equal ones or the last. A pivot no
// larger than tiny stops the decomposition.
struct PivotRule {
    TarrayD scale;
    bool lastOfEqual;
    double tiny;
};

// The first-of-equal search starts from the diagonal, so that a NaN there
// refuses the column; the last-of-equal one from 0.
int pivotrow(const dense::Rows &A, int n, int j, const PivotRule &rule, double &big)
{
    int p = j;
    big = rule.lastOfEqual ? 0 : rule.scale[j] * std::fabs(A[j][j]);
    for (int i = rule.lastOfEqual ? j : j + 1; i <= n; ++i) {
        const double x = rule.scale[i] * std::fabs(A[i][j]);
        if (rule.lastOfEqual ? x >= big : x > big) {
            big = x;
            p = i;
        }
    }
    return p;
}

// Factors columns k0..k1 of rows k0..n, which the blocks before have brought
// up to date: each pivot row is exchanged whole into place (indx[j] names
// the row it came from) and the rows below are eliminated within the block's
// columns. False at a pivot no larger than the rule's tiny, or when the
// background task is cancelled.
bool factorblock(const dense::Rows &A, int n, int k0, int k1, PivotRule &rule, TarrayI &indx)
{
    for (int j = k0; j <= k1; ++j) {
        double big;
        const int p = pivotrow(A, n, j, rule, big);
        if (!(big > rule.tiny) || platform::BackgroundTask::cancelled())
            return false;
        if (p != j) {
            std::swap_ranges(A[p] + 1, A[p] + n + 1, A[j] + 1);
            rule.scale[p] = rule.scale[j];
        }
        indx[j] = p;
        const double *aj = A[j];
        for (int i = j + 1; i <= n; ++i) {
            double *ai = A[i];
            const double f = ai[j] /= aj[j];
            for (int c = j + 1; c <= k1; ++c)
                ai[c] -= f * aj[c];
        }
    }
    return true;
}

// After the block k0..k1 is factored: its rows right of the block become
// rows of U (a triangular solve, in strips of columns on the cores), and
// every later row is updated by the block's multipliers.
void updaterest(const dense::Rows &A, int n, int k0, int k1)
{
    const int len = n - k1;
    if (len <= 0)
        return;
    const size_t ld = A.stride;
    const int width = k1 - k0 + 1;
    constexpr int stripColumns = 256;
    parallelpieces((len + stripColumns - 1) / stripColumns, double(width) * width * len, [&](int strip) {
        const int c0 = k1 + 1 + strip * stripColumns, count = std::min(stripColumns, n - c0 + 1);
        for (int j = k0 + 1; j <= k1; ++j)
            dense::subtractProduct(A[j] + c0, ld, A[j] + k0, ld, A[k0] + c0, ld, 1, j - k0, count);
    });
    const int rows = n - k1;
    const int pieces = (rows + luUpdateRows - 1) / luUpdateRows;
    parallelpieces(pieces, 2.0 * rows * len * width, [&](int piece) {
        const int i0 = k1 + 1 + piece * luUpdateRows;
        const int count = std::min(luUpdateRows, n - i0 + 1);
        dense::subtractProduct(A[i0] + k1 + 1, ld, A[i0] + k0, ld, A[k0] + k1 + 1, ld, count, width, len);
    });
}

// The right-looking LU decomposition in blocks of columns: L (unit diagonal)
// below the diagonal of a, U on and above it, of the rows exchanged as indx
// says. Blocks of one column are the plain elimination.
bool lublocked(TarrayDD &a, int n, int block, PivotRule &rule, TarrayI &indx)
{
    const dense::Rows A(a);
    indx.assign(size_t(n + 1), 0);
    for (int k0 = 1; k0 <= n; k0 += block) {
        const int k1 = std::min(n, k0 + block - 1);
        if (!factorblock(A, n, k0, k1, rule, indx))
            return false;
        updaterest(A, n, k0, k1);
    }
    return true;
}

} // namespace

// Implicit scaled partial pivoting (each row judged against its largest
// entry, the last of equal candidates taken) on the blocked decomposition.
// The scaled pivot is relative to its row, so a singular matrix of decimals
// leaves one within a few ulps per unknown of 0 and is refused as one of
// integers is.
bool ludecomp(TarrayDD &a, int n, TarrayI &indx, double &d)
{
    dense::requireSize(a, n, n, "ludecomp");
    d = 1;
    PivotRule rule{TarrayD(size_t(n + 1)), true, pivotTolerance * n};
    for (int i = 1; i <= n; ++i) {
        double big = 0;
        for (int j = 1; j <= n; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        if (big == 0)
            return false;
        rule.scale[i] = 1 / big;
    }
    if (!lublocked(a, n, n <= luOneBlockOrder ? n : luBlock, rule, indx))
        return false;
    for (int j = 1; j <= n; ++j)
        if (indx[j] != j)
            d = -d;
    return true;
}

bool lusolve(TarrayDD &a, int n, TarrayD &b)
{
    dense::requireSize(a, n, n, "lusolve");
    dense::requireSize(b, n, "lusolve");
    const dense::Rows A(a);
    double largest = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            largest = std::max(largest, std::fabs(A[i][j]));
    PivotRule rule{TarrayD(size_t(n + 1), 1.0), false, n * DBL_EPSILON * largest};
    TarrayI indx;
    if (!lublocked(a, n, luBlock, rule, indx))
        return false;
    for (int j = 1; j <= n; ++j)
        std::swap(b[j], b[indx[j]]);
    for (int i = 2; i <= n; ++i)
        b[i] -= dense::dot(A[i] + 1, b.data() + 1, i - 1);
    for (int i = n; i >= 1; --i)
        b[i] = (b[i] - dense::dot(A[i] + i + 1, b.data() + i + 1, n - i)) / A[i][i];
    return true;
}

namespace {

struct PlaneRotation {
    double cos, sin;
    bool rotate;
};

// The varimax angle for one pair of factors from num and den, with the
// constants 0.06993 and 0.70710678 as the method has them.
PlaneRotation varimaxAngle(double num, double den)
{
    constexpr double rootHalf = 0.70710678;
    if (std::fabs(num) + std::fabs(den) <= 0)
        return {0, 0, false};
    double cos4, sin4;
    if (std::fabs(num) == std::fabs(den)) {
        cos4 = sin4 = rootHalf;
    } else if (std::fabs(num) > std::fabs(den)) {
        const double r = std::fabs(den / num);
        if (r - 0.06993 < 0) {
            cos4 = 0;
            sin4 = 1;
        } else {
            sin4 = 1 / std::sqrt(r * r + 1);
            cos4 = sin4 * r;
        }
    } else {
        const double r = std::fabs(num / den);
        if (r - 0.06993 < 0) {
            if (den >= 0)
                return {0, 0, false};
            return {rootHalf, rootHalf, true};
        }
        cos4 = std::cos(std::atan(r));
        sin4 = std::sin(std::atan(r));
    }
    const double cos2 = std::sqrt((1 + cos4) * 0.5);
    double c = std::sqrt((1 + cos2) * 0.5);
    double s = sin4 / (4 * c * cos2);
    if (den < 0) {
        const double c0 = c;
        c = (c0 + s) * rootHalf;
        s = (c0 - s) * rootHalf;
    }
    if (num < 0)
        s = -s;
    return {c, s, true};
}

void rotateColumns(TarrayEE &x, int rows, int p, int q, double c, double s)
{
    for (int j = 1; j <= rows; ++j) {
        const double xp = x[j][p], xq = x[j][q];
        x[j][p] = xp * c + xq * s;
        x[j][q] = xq * c - xp * s;
    }
}

} // namespace

bool varimax(int k, int n, int, TarrayEE &a, TarrayEE &t, TarrayE &h)
{
    dense::requireSize(a, n, k, "varimax");
    dense::requireSize(h, n, "varimax");
    dense::setIdentity(t, k);
    // Kaiser normalisation; a variable without loadings stays as it is.
    for (int j = 1; j <= n; ++j) {
        double s = 0;
        for (int l = 1; l <= k; ++l)
            s += a[j][l] * a[j][l];
        h[j] = std::sqrt(s);
        if (h[j] != 0)
            for (int l = 1; l <= k; ++l)
                a[j][l] /= h[j];
    }

    const int pairs = k * (k - 1) / 2;
    bool settled = false;
    for (int pass = 1; pass <= varimaxPassLimit && !settled; ++pass) {
        int skipped = 0;
        for (int p = 1; p <= k - 1; ++p)
            for (int q = p + 1; q <= k; ++q) {
                double A = 0, B = 0, C = 0, D = 0;
                for (int j = 1; j <= n; ++j) {
                    const double u = a[j][p] * a[j][p] - a[j][q] * a[j][q];
                    const double v = 2 * a[j][p] * a[j][q];
                    A += u;
                    B += v;
                    C += u * u - v * v;
                    D += 2 * u * v;
                }
                const double num = D - 2 * A * B / n;
                const double den = C - (A * A - B * B) / n;
                const PlaneRotation r = varimaxAngle(num, den);
                if (!r.rotate) {
                    ++skipped;
                    continue;
                }
                rotateColumns(a, n, p, q, r.cos, r.sin);
                rotateColumns(t, k, p, q, r.cos, r.sin);
            }
        settled = skipped == pairs;
    }

    for (int j = 1; j <= n; ++j) {
        for (int l = 1; l <= k; ++l)
            a[j][l] *= h[j];
        h[j] *= h[j];
    }
    if (!settled)
        shownumericerror(QStringLiteral("No convergence after %1 iterations").arg(varimaxPassLimit));
    return settled;
}

void lubksb(const TarrayDD &a, int n, const TarrayI &indx, TarrayD &b)
{
    int ii = 0;
    for (int i = 1; i <= n; ++i) {
        const int ip = indx[i];
        double sum = b[ip];
        b[ip] = b[i];
        if (ii != 0)
            for (int j = ii; j < i; ++j)
                sum -= a[i][j] * b[j];
        else if (sum != 0)
            ii = i;
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

double logdeterminant(const TarrayDD &c, int p)
{
    TarrayD root(size_t(p) + 1, 0);
    double logdet = 0;
    for (int j = 1; j <= p; ++j) {
        if (!(c[j][j] > 0) || !std::isfinite(c[j][j]))
            return NaN;
        root[j] = std::sqrt(c[j][j]);
        logdet += std::log(c[j][j]);
    }
    TarrayDD r(p + 1, p + 1, 0.0);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
            r[i][j] = c[i][j] / root[i] / root[j];
    TarrayI indx;
    double sign = 1;
    if (!ludecomp(r, p, indx, sign))
        return NaN;
    for (int j = 1; j <= p; ++j) {
        if (r[j][j] < 0)
            sign = -sign;
        logdet += std::log(std::fabs(r[j][j]));
    }
    return sign > 0 ? logdet : NaN;
}

bool invertedwell(const TarrayDD &c, const TarrayDD &inverse, int n)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double s = 0;
            for (int k = 1; k <= n; ++k)
                s += c[i][k] * inverse[k][j];
            s *= std::sqrt(c[j][j] / c[i][i]);
            if (!(std::fabs(s - (i == j ? 1.0 : 0.0)) <= 1e-6))
                return false;
        }
    return true;
}

namespace {

// The determinant of D a D, D = diag(1 / sqrt(scale[j])), by its Cholesky
// factors: false when a pivot (the part of a variable's scaled sum of
// squares that the variables before it do not account for) is not above
// tolerance.
bool scaledcholeskydet(const TarrayDD &a, const TarrayDD &scale, int d, double tolerance, double &det)
{
    TarrayDD L(d + 1, d + 1);
    TarrayD root(d + 1);
    for (int j = 1; j <= d; ++j)
        root[j] = std::sqrt(scale[j][j]);
    det = 1;
    for (int k = 1; k <= d; ++k)
        for (int j = 1; j <= k; ++j) {
            double s = a[k][j] / root[k] / root[j];
            for (int i = 1; i < j; ++i)
                s -= L[k][i] * L[j][i];
            if (j < k) {
                L[k][j] = s / L[j][j];
            } else {
                if (!(s > tolerance))
                    return false;
                L[k][k] = std::sqrt(s);
                det *= s;
            }
        }
    return true;
}

} // namespace

TarrayD roundingsquares(const TarrayDD &Y, int n, int d)
{
    TarrayD floor(d + 1, 0.0);
    for (int j = 1; j <= d; ++j) {
        double largest = 0;
        for (int i = 1; i <= n; ++i)
            largest = std::max(largest, std::fabs(Y[i][j]));
        const double rounding = 16 * DBL_EPSILON * largest;
        floor[j] = n * rounding * rounding;
    }
    return floor;
}

bool errorfullrank(const TarrayDD &E, const TarrayDD &T, const TarrayD &rounding, int d)
{
    for (int j = 1; j <= d; ++j)
        if (!(E[j][j] > rounding[j]) || negligible(E[j][j], T[j][j], 1e-20))
            return false;
    double det = 0;
    return scaledcholeskydet(E, E, d, 1e-7, det);
}

namespace {

// |R[j][j]| of the Householder QR of the n x d matrix a (columns 1..d of rows
// 1..n): the part of column j's length that columns 1..j-1 do not account
// for. Worked on the rows themselves, never on their cross-products, so
// that a pivot far below its column's length keeps its relative accuracy.
TarrayD qrpivots(TarrayDD a, int n, int d)
{
    TarrayD pivot(d + 1, 0.0);
    for (int j = 1; j <= d && j <= n; ++j) {
        double scale = 0;
        for (int i = j; i <= n; ++i)
            scale = std::max(scale, std::fabs(a[i][j]));
        if (scale == 0)
            continue;
        double norm = 0;
        for (int i = j; i <= n; ++i)
            norm += (a[i][j] / scale) * (a[i][j] / scale);
        norm = std::sqrt(norm) * scale;
        const double alpha = a[j][j] > 0 ? -norm : norm;
        pivot[j] = norm;
        // v = column - alpha e_j; reflect the later columns in v.
        a[j][j] -= alpha;
        const double vv = -2 * alpha * a[j][j]; // v'v = 2 norm (norm + |a_jj|)
        for (int k = j + 1; k <= d; ++k) {
            double dot = 0;
            for (int i = j; i <= n; ++i)
                dot += a[i][j] * a[i][k];
            const double f = 2 * dot / vv;
            for (int i = j; i <= n; ++i)
                a[i][k] -= f * a[i][j];
        }
    }
    return pivot;
}

} // namespace

double wilkslambda(const TarrayDD &resid, const TarrayDD &total, int n, int d, const TarrayD &rounding)
{
    if (!errorfullrank(dense::crossproducts(resid, n, d), dense::crossproducts(total, n, d), rounding, d))
        return NaN;
    const TarrayD e = qrpivots(resid, n, d), t = qrpivots(total, n, d);
    double lambda = 1;
    for (int j = 1; j <= d; ++j) {
        if (!(t[j] > 0))
            return NaN;
        lambda *= (e[j] / t[j]) * (e[j] / t[j]);
    }
    return lambda;
}
