#include "numlib/densekernels.h"

#include "numlib/parallel.h"
#include "numlib/widevectors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dense {

namespace {

// Columns per strip when rotations are carried out: two rows of a strip stay
// in the first-level cache and a whole strip in the second.
constexpr int stripWidth = 64;
// Side of the square tiles of a transposition.
constexpr int tile = 32;
// Columns per tile of the matrix products: a tile of 32 rows stays in the
// first-level cache.
constexpr int productTile = 128;

[[noreturn]] void sizeFault(const char *routine)
{
    std::fprintf(stderr, "%s: array smaller than its stated size\n", routine);
    std::abort();
}

// The operations on the columns c0..c0+width-1 of every row they name.
VURN_WIDE_VECTORS
void applyToStrip(const RowOp *ops, size_t count, double *base, size_t stride, int c0, int width)
{
    for (size_t o = 0; o < count; ++o) {
        const RowOp op = ops[o];
        double *__restrict xp = base + op.p * stride + c0;
        if (op.p == op.q) {
            for (int k = 0; k < width; ++k)
                xp[k] = -xp[k];
            continue;
        }
        double *__restrict xq = base + op.q * stride + c0;
        for (int k = 0; k < width; ++k) {
            const double x = xp[k], y = xq[k];
            xp[k] = x * op.c + y * op.s;
            xq[k] = y * op.c - x * op.s;
        }
    }
}

// Eight doubles, for a block of c held in registers through the whole depth
// (memcpy: the rows need not be aligned).
typedef double Wide __attribute__((vector_size(64)));

// The 16 columns of one row of c from x0[0..15] and x1[0..15] times f0 and f1,
// the operations of addTransposedProductTile.
struct WideRow {
    Wide lo, hi;
    void load(const double *x)
    {
        std::memcpy(&lo, x, sizeof lo);
        std::memcpy(&hi, x + 8, sizeof hi);
    }
    void store(double *x) const
    {
        std::memcpy(x, &lo, sizeof lo);
        std::memcpy(x + 8, &hi, sizeof hi);
    }
    void add(double f0, const WideRow &x0, double f1, const WideRow &x1)
    {
        lo += f0 * x0.lo + f1 * x1.lo;
        hi += f0 * x0.hi + f1 * x1.hi;
    }
    void add(double f0, const WideRow &x0)
    {
        lo += f0 * x0.lo;
        hi += f0 * x0.hi;
    }
    void subtract(double f0, const WideRow &x0, double f1, const WideRow &x1)
    {
        lo -= f0 * x0.lo + f1 * x1.lo;
        hi -= f0 * x0.hi + f1 * x1.hi;
    }
    void subtract(double f0, const WideRow &x0)
    {
        lo -= f0 * x0.lo;
        hi -= f0 * x0.hi;
    }
};

// addTransposedProductTile on 4 rows and 16 columns of c, kept in registers
// through the whole depth: every element goes through the same operations.
VURN_WIDE_VECTORS
void addTransposedProductBlock(double *c, size_t ldc, const double *a, size_t lda, const double *b, size_t ldb,
                               int depth)
{
    WideRow c0, c1, c2, c3, x0, x1;
    c0.load(c);
    c1.load(c + ldc);
    c2.load(c + 2 * ldc);
    c3.load(c + 3 * ldc);
    int p = 0;
    for (; p + 2 <= depth; p += 2) {
        x0.load(b + p * ldb);
        x1.load(b + (p + 1) * ldb);
        const double *a0 = a + p * lda, *a1 = a0 + lda;
        c0.add(a0[0], x0, a1[0], x1);
        c1.add(a0[1], x0, a1[1], x1);
        c2.add(a0[2], x0, a1[2], x1);
        c3.add(a0[3], x0, a1[3], x1);
    }
    for (; p < depth; ++p) {
        x0.load(b + p * ldb);
        const double *a0 = a + p * lda;
        c0.add(a0[0], x0);
        c1.add(a0[1], x0);
        c2.add(a0[2], x0);
        c3.add(a0[3], x0);
    }
    c0.store(c);
    c1.store(c + ldc);
    c2.store(c + 2 * ldc);
    c3.store(c + 3 * ldc);
}

VURN_WIDE_VECTORS
void addTransposedProductTile(double *c, size_t ldc, const double *a, size_t lda, const double *b, size_t ldb,
                              int depth, int count, int len)
{
    int p = 0;
    for (; p + 2 <= depth; p += 2) {
        const double *__restrict b0 = b + p * ldb, *__restrict b1 = b0 + ldb;
        const double *a0 = a + p * lda, *a1 = a0 + lda;
        for (int r = 0; r < count; ++r) {
            const double f0 = a0[r], f1 = a1[r];
            double *__restrict cr = c + r * ldc;
            for (int j = 0; j < len; ++j)
                cr[j] += f0 * b0[j] + f1 * b1[j];
        }
    }
    for (; p < depth; ++p) {
        const double *__restrict b0 = b + p * ldb;
        for (int r = 0; r < count; ++r) {
            const double f0 = a[p * lda + r];
            double *__restrict cr = c + r * ldc;
            for (int j = 0; j < len; ++j)
                cr[j] += f0 * b0[j];
        }
    }
}

VURN_WIDE_VECTORS
void subtractProductTile(double *c, size_t ldc, const double *w, size_t ldw, const double *x, size_t ldx, int rows,
                         int count, int len)
{
    for (int k = 0; k < rows; ++k) {
        double *__restrict ck = c + k * ldc;
        const double *wk = w + k * ldw;
        int r = 0;
        for (; r + 2 <= count; r += 2) {
            const double f0 = wk[r], f1 = wk[r + 1];
            const double *__restrict x0 = x + r * ldx, *__restrict x1 = x0 + ldx;
            for (int j = 0; j < len; ++j)
                ck[j] -= f0 * x0[j] + f1 * x1[j];
        }
        for (; r < count; ++r) {
            const double f0 = wk[r];
            const double *__restrict x0 = x + r * ldx;
            for (int j = 0; j < len; ++j)
                ck[j] -= f0 * x0[j];
        }
    }
}

// subtractProductTile on 4 rows and 16 columns of c, kept in registers
// through the whole count: every element goes through the same operations.
VURN_WIDE_VECTORS
void subtractProductBlock(double *c, size_t ldc, const double *w, size_t ldw, const double *x, size_t ldx, int count)
{
    WideRow c0, c1, c2, c3, x0, x1;
    c0.load(c);
    c1.load(c + ldc);
    c2.load(c + 2 * ldc);
    c3.load(c + 3 * ldc);
    const double *w0 = w, *w1 = w + ldw, *w2 = w + 2 * ldw, *w3 = w + 3 * ldw;
    int r = 0;
    for (; r + 2 <= count; r += 2) {
        x0.load(x + r * ldx);
        x1.load(x + (r + 1) * ldx);
        c0.subtract(w0[r], x0, w0[r + 1], x1);
        c1.subtract(w1[r], x0, w1[r + 1], x1);
        c2.subtract(w2[r], x0, w2[r + 1], x1);
        c3.subtract(w3[r], x0, w3[r + 1], x1);
    }
    for (; r < count; ++r) {
        x0.load(x + r * ldx);
        c0.subtract(w0[r], x0);
        c1.subtract(w1[r], x0);
        c2.subtract(w2[r], x0);
        c3.subtract(w3[r], x0);
    }
    c0.store(c);
    c1.store(c + ldc);
    c2.store(c + 2 * ldc);
    c3.store(c + 3 * ldc);
}

} // namespace

void addTransposedProduct(double *c, size_t ldc, const double *a, size_t lda, const double *b, size_t ldb, int depth,
                          int count, int len)
{
    // Blocks of 4 x 16 first, a column strip of b at a time; the edges by the tiles.
    const int rows4 = count / 4 * 4, cols16 = len / 16 * 16;
    for (int j = 0; j < cols16; j += 16)
        for (int r = 0; r < rows4; r += 4)
            addTransposedProductBlock(c + r * ldc + j, ldc, a + r, lda, b + j, ldb, depth);
    if (cols16 < len)
        addTransposedProductTile(c + cols16, ldc, a, lda, b + cols16, ldb, depth, rows4, len - cols16);
    c += rows4 * ldc;
    a += rows4;
    count -= rows4;
    if (count == 0)
        return;
    for (int j0 = 0; j0 < len; j0 += productTile)
        addTransposedProductTile(c + j0, ldc, a, lda, b + j0, ldb, depth, count, std::min(productTile, len - j0));
}

void subtractProduct(double *c, size_t ldc, const double *w, size_t ldw, const double *x, size_t ldx, int rows, int count,
                     int len)
{
    // Blocks of 4 x 16 first, a column strip of x at a time; the edges by the tiles.
    const int rows4 = rows / 4 * 4, cols16 = len / 16 * 16;
    for (int j = 0; j < cols16; j += 16)
        for (int k = 0; k < rows4; k += 4)
            subtractProductBlock(c + k * ldc + j, ldc, w + k * ldw, ldw, x + j, ldx, count);
    if (cols16 < len)
        subtractProductTile(c + cols16, ldc, w, ldw, x + cols16, ldx, rows4, count, len - cols16);
    c += rows4 * ldc;
    w += rows4 * ldw;
    if (rows4 == rows)
        return;
    for (int j0 = 0; j0 < len; j0 += productTile)
        subtractProductTile(c + j0, ldc, w, ldw, x + j0, ldx, rows - rows4, count, std::min(productTile, len - j0));
}

double dot(const double *x, const double *y, int n)
{
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        s0 += x[k] * y[k];
        s1 += x[k + 1] * y[k + 1];
        s2 += x[k + 2] * y[k + 2];
        s3 += x[k + 3] * y[k + 3];
    }
    for (; k < n; ++k)
        s0 += x[k] * y[k];
    return (s0 + s1) + (s2 + s3);
}

namespace {

// c[j][i] := a[row(i)][j] - mean[j] for i = 1..r, j = 1..p, tile by tile.
template <class RowOf> TarrayDD centredcolumns(const TarrayDD &a, int r, int p, const TarrayD &mean, RowOf row)
{
    TarrayDD c(p + 1, r + 1, Uninitialized{});
    for (int i0 = 1; i0 <= r; i0 += tile)
        for (int j0 = 1; j0 <= p; j0 += tile)
            for (int i = i0; i <= std::min(r, i0 + tile - 1); ++i)
                for (int j = j0; j <= std::min(p, j0 + tile - 1); ++j)
                    c[j][i] = a[row(i)][j] - mean[j];
    return c;
}

} // namespace

TarrayDD centredtranspose(const TarrayDD &a, int r, int p, const TarrayD &mean)
{
    return centredcolumns(a, r, p, mean, [](int i) { return i; });
}

TarrayDD centredtranspose(const TarrayDD &a, const std::vector<int> &rows, int p, const TarrayD &mean)
{
    return centredcolumns(a, int(rows.size()), p, mean, [&](int i) { return rows[size_t(i - 1)]; });
}

TarrayDD orderedcrossproducts(const TarrayDD &c, int p, int n)
{
    TarrayDD s(p + 1, p + 1);
    // Four sums at once, each still one running total, keep the adder busy.
    parallelpieces(p, 0.5 * double(p) * p * n, [&](int piece) {
        const int i = p - piece; // the longest rows first
        const double *x = &c[i][0];
        int j = 1;
        for (; j + 3 <= i; j += 4) {
            const double *y0 = &c[j][0], *y1 = &c[j + 1][0], *y2 = &c[j + 2][0], *y3 = &c[j + 3][0];
            double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            for (int k = 1; k <= n; ++k) {
                s0 += x[k] * y0[k];
                s1 += x[k] * y1[k];
                s2 += x[k] * y2[k];
                s3 += x[k] * y3[k];
            }
            s[i][j] = s0, s[i][j + 1] = s1, s[i][j + 2] = s2, s[i][j + 3] = s3;
        }
        for (; j <= i; ++j) {
            const double *y = &c[j][0];
            double t = 0;
            for (int k = 1; k <= n; ++k)
                t += x[k] * y[k];
            s[i][j] = t;
        }
    });
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j < i; ++j)
            s[j][i] = s[i][j];
    return s;
}

TarrayDD crossproducts(const TarrayDD &a, int n, int p)
{
    TarrayDD columns(p + 1, n + 1, Uninitialized{});
    transposeInto(a, n, p, columns);
    return orderedcrossproducts(columns, p, n);
}

void requireSize(const TarrayDD &a, int rows, int cols, const char *routine)
{
    if (rows < 0 || cols < 0 || a.rows() < rows + 1 || a.cols() < cols + 1)
        sizeFault(routine);
}

void requireSize(const TarrayD &v, int n, const char *routine)
{
    if (n < 0 || v.size() < size_t(n) + 1)
        sizeFault(routine);
}

void setIdentity(TarrayDD &a, int n)
{
    requireSize(a, n, n, "setIdentity");
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a[i][j] = i == j ? 1.0 : 0.0;
}

void transposeSquare(TarrayDD &a, int n)
{
    requireSize(a, n, n, "transposeSquare");
    const size_t st = a.cols();
    double *base = a.data();
    for (int i0 = 1; i0 <= n; i0 += tile)
        for (int j0 = i0; j0 <= n; j0 += tile) {
            const int i1 = std::min(n, i0 + tile - 1), j1 = std::min(n, j0 + tile - 1);
            for (int i = i0; i <= i1; ++i)
                for (int j = std::max(j0, i + 1); j <= j1; ++j)
                    std::swap(base[i * st + j], base[j * st + i]);
        }
}

void transposeInto(const TarrayDD &from, int m, int n, TarrayDD &to)
{
    requireSize(from, m, n, "transposeInto");
    requireSize(to, n, m, "transposeInto");
    const size_t sf = from.cols(), stt = to.cols();
    const double *f = from.data();
    double *t = to.data();
    for (int i0 = 1; i0 <= m; i0 += tile)
        for (int j0 = 1; j0 <= n; j0 += tile) {
            const int i1 = std::min(m, i0 + tile - 1), j1 = std::min(n, j0 + tile - 1);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                    t[j * stt + i] = f[i * sf + j];
        }
}

RowRotations::RowRotations(TarrayDD &m, int firstcol, int lastcol) : m_(m), firstcol_(firstcol), lastcol_(lastcol)
{
    if (firstcol < 0 || lastcol >= m.cols())
        sizeFault("RowRotations");
    ops_.reserve(shortSequence);
}

RowRotations::~RowRotations() { flush(); }

// The strips are independent: they are spread over the cores.
void RowRotations::applyToStrips(const std::vector<RowOp> &ops)
{
    if (lastcol_ < firstcol_)
        return;
    const int strips = (lastcol_ - firstcol_) / stripWidth + 1;
    const double cost = 6.0 * double(ops.size()) * (lastcol_ - firstcol_ + 1);
    parallelpieces(strips, cost, [&](int strip) {
        const int c0 = firstcol_ + strip * stripWidth;
        applyToStrip(ops.data(), ops.size(), m_.data(), m_.cols(), c0, std::min(stripWidth, lastcol_ - c0 + 1));
    });
}

void RowRotations::checkRow(int p) const
{
    if (p < 0 || p >= m_.rows())
        sizeFault("RowRotations");
}

// The operations are carried out in the order of their level: one more than
// the level of the last earlier operation on either of its rows. Each row
// then meets its operations in the recorded order, so the results are those
// of the recorded sequence, while successive sweeps over neighbouring rows run
// as a wave that loads each row once per batch.
void RowRotations::flush()
{
    if (ops_.empty())
        return;
    // A short sequence, as from a small matrix, gains nothing from the
    // reordering: it is carried out as recorded.
    if (ops_.size() <= shortSequence) {
        applyToStrips(ops_);
        ops_.clear();
        return;
    }
    std::vector<int> rowLevel(m_.rows(), 0), level(ops_.size());
    int top = 0;
    for (size_t o = 0; o < ops_.size(); ++o) {
        const RowOp &op = ops_[o];
        const int l = std::max(rowLevel[op.p], rowLevel[op.q]) + 1;
        rowLevel[op.p] = rowLevel[op.q] = level[o] = l;
        top = std::max(top, l);
    }
    std::vector<size_t> start(size_t(top) + 2, 0);
    for (int l : level)
        ++start[l + 1];
    for (int l = 1; l <= top + 1; ++l)
        start[l] += start[l - 1];
    std::vector<RowOp> ordered(ops_.size());
    for (size_t o = 0; o < ops_.size(); ++o)
        ordered[start[level[o]]++] = ops_[o];
    applyToStrips(ordered);
    ops_.clear();
}

} // namespace dense
