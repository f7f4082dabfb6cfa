#pragma once
// The array types of the numeric library. Vectors and matrices are indexed
// from 1 with element 0 left empty: a vector of n values has length n + 1, a
// matrix of n by m values is made with (n + 1, m + 1). Matrices are one
// contiguous block, row after row.
//
// Builds with VURN_CHECKED_ARRAYS (the sanitizer builds) check every index.

#include "platform/colors.h"
#include "platform/plainarray.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The code for a missing value in every vector and matrix handed to an analysis.
constexpr double missingcode = 2147483647.0;
// What a computation reports for a value it cannot give.
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// A missing group label in a group-number vector.
constexpr int missinggroup = 2147483647;

inline bool ismissing(double v) { return v == missingcode; }

// The whole part of v as an int, for a count or size read from data that may
// hold anything: beyond an int's range that range's end, NaN 0 (converting
// such a double to int is undefined).
inline int saturatedint(double v)
{
    constexpr double intend = 2147483647.0;
    return std::isnan(v) ? 0 : int(std::clamp(std::trunc(v), -intend, intend));
}

#ifdef VURN_CHECKED_ARRAYS
template <class T> class CheckedRow {
public:
    CheckedRow(T *p, int n) : p_(p), n_(n) {}
    T &operator[](int j) const
    {
        if (j < 0 || j >= n_)
            indexFault(j, n_);
        return p_[j];
    }
    operator T *() const { return p_; }

private:
    [[noreturn]] static void indexFault(int j, int n);
    T *p_;
    int n_;
};
[[noreturn]] void vurnArrayIndexFault(const char *what, int index, int length);
template <class T> void CheckedRow<T>::indexFault(int j, int n) { vurnArrayIndexFault("column", j, n); }
#endif

// Large blocks are aligned to 2 MB and marked for huge pages, so filling a
// matrix of tens of megabytes costs a few page faults instead of thousands.
void *allocateMatrixBlock(std::size_t bytes);
void freeMatrixBlock(void *p) noexcept;

template <class T> struct MatrixBlockAllocator {
    T *allocate(std::size_t n) { return static_cast<T *>(allocateMatrixBlock(n * sizeof(T))); }
    void deallocate(T *p, std::size_t) noexcept { freeMatrixBlock(p); }
};

struct Uninitialized {};

template <class T> class Matrix {
public:
    Matrix() = default;
    // Pascal's setlength(a, rows, cols): indexes 0..rows-1 and 0..cols-1.
    Matrix(int rows, int cols, T fill = T()) : rows_(rows), cols_(cols), data_(size_t(rows) * size_t(cols), fill) {}
    // Every element is left for the caller to write.
    Matrix(int rows, int cols, Uninitialized) : rows_(rows), cols_(cols), data_(Storage::unwritten(size_t(rows) * size_t(cols))) {}

    // Resizes keeping the elements that stay inside (as Pascal's setlength).
    void setlength(int rows, int cols)
    {
        if (cols == cols_) {
            data_.resize(size_t(rows) * size_t(cols), T());
        } else {
            Storage fresh(size_t(rows) * size_t(cols), T());
            const int keepRows = std::min(rows, rows_), keepCols = std::min(cols, cols_);
            for (int i = 0; i < keepRows; ++i)
                std::copy_n(data_.begin() + size_t(i) * cols_, keepCols, fresh.begin() + size_t(i) * cols);
            data_.swap(fresh);
        }
        rows_ = rows;
        cols_ = cols;
    }

    int rows() const { return rows_; } // Length(a)
    int cols() const { return cols_; } // Length(a[0])
    bool empty() const { return data_.empty(); }
    void fill(T v) { std::fill(data_.begin(), data_.end(), v); }
    T *data() { return data_.data(); }
    const T *data() const { return data_.data(); }

#ifdef VURN_CHECKED_ARRAYS
    CheckedRow<T> operator[](int i) { return CheckedRow<T>(row(i), cols_); }
    CheckedRow<const T> operator[](int i) const { return CheckedRow<const T>(row(i), cols_); }
#else
    T *operator[](int i) { return data_.data() + size_t(i) * cols_; }
    const T *operator[](int i) const { return data_.data() + size_t(i) * cols_; }
#endif
    T &operator()(int i, int j) { return (*this)[i][j]; }
    const T &operator()(int i, int j) const { return (*this)[i][j]; }

    bool operator==(const Matrix &o) const = default;

private:
#ifdef VURN_CHECKED_ARRAYS
    T *row(int i) const
    {
        if (i < 0 || i >= rows_)
            vurnArrayIndexFault("row", i, rows_);
        return const_cast<T *>(data_.data()) + size_t(i) * cols_;
    }
#endif
    using Storage = platform::PlainArray<T, MatrixBlockAllocator<T>>;
    int rows_ = 0, cols_ = 0;
    Storage data_;
};

template <class T> class Cube {
public:
    Cube() = default;
    Cube(int n1, int n2, int n3, T fill = T()) : n1_(n1), n2_(n2), n3_(n3), data_(size_t(n1) * n2 * n3, fill) {}
    int dim1() const { return n1_; }
    int dim2() const { return n2_; }
    int dim3() const { return n3_; }
    T &operator()(int i, int j, int k) { return data_[index(i, j, k)]; }
    const T &operator()(int i, int j, int k) const { return data_[index(i, j, k)]; }

private:
    size_t index(int i, int j, int k) const
    {
        assert(i >= 0 && i < n1_ && j >= 0 && j < n2_ && k >= 0 && k < n3_);
        return (size_t(i) * n2_ + j) * n3_ + k;
    }
    int n1_ = 0, n2_ = 0, n3_ = 0;
    std::vector<T> data_;
};

using TarrayD = std::vector<double>;
using TarrayE = std::vector<double>;
using TarrayI = std::vector<int>;
using TarrayCol = std::vector<TAlphaColor>;
using TarrayDD = Matrix<double>;
using TarrayEE = Matrix<double>;
using TarrayII = Matrix<int>;
using TarrayDDD = Cube<double>;
using TarrayIII = Cube<int>;
