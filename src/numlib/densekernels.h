#pragma once
// Inner loops shared by the dense matrix routines (eigenanalysis, SVD): dot
// products, row updates, transposition, and long sequences of plane rotations
// applied in cache-sized strips. Matrices are TarrayDD blocks addressed from
// 1; the kernels work on raw rows so the loops stay contiguous.

#include "numlib/arrays.h"

#include <vector>

namespace dense {

// Row access without index checks for the inner loops; the routines check
// the sizes of their matrices on entry.
struct Rows {
    double *base;
    size_t stride;
    explicit Rows(TarrayDD &a) : base(a.data()), stride(a.cols()) {}
    double *operator[](int i) const { return base + i * stride; }
};

// Sum of x[k] * y[k], k = 0..n-1, with several partial sums for speed.
double dot(const double *x, const double *y, int n);

// c[r][j] += sum over p < depth of a[p][r] * b[p][j], for r < count, j < len.
// Rows are ldc, lda, ldb elements apart.
void addTransposedProduct(double *c, size_t ldc, const double *a, size_t lda, const double *b, size_t ldb, int depth,
                          int count, int len);
// c[k][j] -= sum over r < count of w[k][r] * x[r][j], for k < rows, j < len.
void subtractProduct(double *c, size_t ldc, const double *w, size_t ldw, const double *x, size_t ldx, int rows, int count,
                     int len);

// The columns 1..p of a[1..r] as rows 1..p of a p x r matrix from 1, each
// cell less its column's mean[j] (a missing code too), so that every column
// is contiguous.
TarrayDD centredtranspose(const TarrayDD &a, int r, int p, const TarrayD &mean);
// The same of the given rows of a (numbers from 1, in their order).
TarrayDD centredtranspose(const TarrayDD &a, const std::vector<int> &rows, int p, const TarrayD &mean);
// s[i][j] = s[j][i] = the sum over k = 1..n of c[i][k] c[j][k] for the rows
// i, j = 1..p of c, each sum one running total taken in order of k (the
// figures of a plain loop), the rows spread over the cores.
TarrayDD orderedcrossproducts(const TarrayDD &c, int p, int n);
// a'a of the rows 1..n and columns 1..p of a, each sum taken in order of the
// rows as orderedcrossproducts does.
TarrayDD crossproducts(const TarrayDD &a, int n, int p);

// Aborts with a message when a is smaller than rows x cols (both from 1).
void requireSize(const TarrayDD &a, int rows, int cols, const char *routine);
void requireSize(const TarrayD &v, int n, const char *routine);

// a[1..n][1..n] := the identity.
void setIdentity(TarrayDD &a, int n);

// Element [i][j] of a, 1 <= i, j <= n, swapped with [j][i].
void transposeSquare(TarrayDD &a, int n);
// to[j][i] := from[i][j] for i = 1..m, j = 1..n; to is sized by the caller.
void transposeInto(const TarrayDD &from, int m, int n, TarrayDD &to);

// A sequence of operations on the rows of a matrix: rotations of two rows
// (xp, xq) -> (xp c + xq s, xq c - xp s) and negations of one row. They are
// recorded in order and carried out when enough have gathered, strip by strip
// over the columns, so that each element is loaded once per batch instead of
// once per operation. Every element undergoes exactly the arithmetic of
// carrying out the operations one by one.
struct RowOp {
    int p, q; // p == q: negate row p
    double c, s;
};

class RowRotations {
public:
    // Rows are m[p][firstcol..lastcol]; the matrix must outlive this object.
    RowRotations(TarrayDD &m, int firstcol, int lastcol);
    ~RowRotations();
    RowRotations(const RowRotations &) = delete;
    RowRotations &operator=(const RowRotations &) = delete;

    void rotate(int p, int q, double c, double s)
    {
#ifdef VURN_CHECKED_ARRAYS
        checkRow(p);
        checkRow(q);
#endif
        ops_.push_back({p, q, c, s});
        if (ops_.size() >= capacity)
            flush();
    }
    void negate(int p) { rotate(p, p, -1.0, 0.0); }
    // Carries out everything recorded so far.
    void flush();

private:
    void checkRow(int p) const;
    void applyToStrips(const std::vector<RowOp> &ops);
    static constexpr size_t capacity = 1 << 17;
    static constexpr size_t shortSequence = 32;
    TarrayDD &m_;
    int firstcol_, lastcol_;
    std::vector<RowOp> ops_;
};

} // namespace dense
