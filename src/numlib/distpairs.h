#pragma once
// The pair loop shared by the distance builders: it sizes the result, hands
// every pair of rows to a measure's kernel, spreads the rows over the cores
// and reports the failure that a plain row-by-row loop would have met first.
// Used by the builders only; callers use the builders of distances.h.

#include "numlib/arrays.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

// Why a distance builder gave up; each has its fixed message.
enum class distfailure {
    none,
    nocommon,           // a pair of rows without common known values
    jukescantor,        // p >= 0.75
    unknowncodes,       // a sequence code other than 1 to 4
    missingnucleotides, // a nucleotide absent from both sequences of a pair
    tajimanei,          // p/b >= 1
    kimura,             // 1 - 2P - Q <= 0 or 1 - 2Q <= 0
    tamura,             // 1 - P/C - Q <= 0 or 1 - 2Q <= 0
    nocg,               // no C or G (or nothing else) in a pair
    toomanyunknowns,    // mixed data: no usable column type left
    nocoordinates,      // geographical distance: fewer than two columns
    missingcoordinate,  // geographical distance: a missing latitude or longitude
    nomemory,           // the matrix does not fit in memory
    negativecounts,     // a measure of counts, abundances or presences given a negative value
    quiet,              // the pair failed without a message; the others go on
    cancelled,          // the background task was cancelled: no message, the matrix unfinished
};

// The message of a failure (empty for none and quiet).
const char *distfailuremessage(distfailure f);

// Sets err and, unless silent, quiet or cancelled, shows the failure's
// message. Nothing happens for none.
void reportdistfailure(distfailure f, int &err, bool silent);

// Whether the background task running the build has been cancelled: the
// pair loops look between rows and give up with distfailure::cancelled.
bool distancecancelled();

// Fails with negativecounts (err set, the message unless silent) and returns
// true when a cell of rows 1..nrows, columns 1..ncols is below 0: the
// measures of counts or abundances (Bray-Curtis, Morisita, Horn) would give
// a figure outside their range, and the presence-absence ones would take the
// cell for an absence unseen.
bool refusednegativecounts(const TarrayDD &data, int nrows, int ncols, int &err, bool silent);

// The value of one pair, or why it has none.
struct pairvalue {
    double d = 0;
    distfailure fail = distfailure::none;
};

enum class pairshape {
    symmetric,          // one triangle with its diagonal computed, mirrored
    symmetriczerodiag,  // one triangle computed and mirrored, diagonal 0
    full,               // every ordered pair computed on its own
};

// True for each row 1..nrows whose columns 1..ncols are all known.
std::vector<char> completerows(const TarrayDD &data, int nrows, int ncols);

// Sizes dist to (nrows + 1) x (nrows + 1) and fills rows and columns
// 1..nrows with kernel(i, j) (a pairvalue), or fails with nomemory when the
// matrix cannot be allocated. Returns the failure of the
// first failing pair in the order i = 1..nrows, j = 1..nrows (none if no
// pair failed); a failed pair gets whatever value the kernel returned. A
// cancelled task stops every thread at its next row and fails the build
// with cancelled.
// costPerPair is a rough count of the kernel's operations; the kernel must be
// safe to call from several threads at once.
template <class Kernel>
distfailure fillpairs(TarrayDD &dist, int nrows, pairshape shape, double costPerPair, Kernel kernel)
{
    try {
        // Every pair is written below, on the cores that compute it (so a
        // new matrix's pages are cleared in parallel, each row by the piece
        // that fills it and polls cancel): only row 0 is cleared here.
        if (dist.rows() != nrows + 1 || dist.cols() != nrows + 1) {
            dist = TarrayDD(nrows + 1, nrows + 1, Uninitialized{});
            std::fill_n(dist.data(), nrows + 1, 0.0);
        }
    } catch (const std::bad_alloc &) {
        return distfailure::nomemory;
    }
    if (nrows <= 0)
        return distfailure::none;
    // Blocks of rows that are compared with blocks of rows, so the rows of a
    // block stay in cache while the other block runs past them.
    constexpr int Block = 32;
    const int blocks = (nrows + Block - 1) / Block;
    const bool symmetric = shape != pairshape::full;
    constexpr std::int64_t NoKey = std::numeric_limits<std::int64_t>::max();
    std::int64_t firstKey = NoKey;
    distfailure firstFail = distfailure::none;
    std::mutex lock;

    auto work = [&](int piece) {
        // The largest pieces of a triangle go first, so the threads finish together.
        const int b = symmetric ? blocks - 1 - piece : piece;
        const int i0 = b * Block + 1, i1 = std::min(nrows, i0 + Block - 1);
        std::int64_t key = NoKey;
        distfailure fail = distfailure::none;
        const int lastBlock = symmetric ? b : blocks - 1;
        // A piece begun after a cancel touches none of its rows.
        if (distancecancelled())
            return;
        for (int i = i0; i <= i1; ++i)
            dist[i][0] = 0;
        for (int jb = 0; jb <= lastBlock; ++jb) {
            const int j0 = jb * Block + 1, j1 = std::min(nrows, j0 + Block - 1);
            for (int i = i0; i <= i1; ++i) {
                if (distancecancelled())
                    return;
                const int jend = symmetric ? std::min(j1, i) : j1;
                for (int j = j0; j <= jend; ++j) {
                    if (i == j && shape == pairshape::symmetriczerodiag) {
                        dist[i][i] = 0;
                        continue;
                    }
                    const pairvalue v = kernel(i, j);
                    dist[i][j] = v.d;
                    if (symmetric)
                        dist[j][i] = v.d;
                    if (v.fail != distfailure::none) {
                        // A mirrored pair (i, j) is met first as (j, i).
                        const std::int64_t k = symmetric ? std::int64_t(j) * (nrows + 1) + i
                                                         : std::int64_t(i) * (nrows + 1) + j;
                        if (k < key) {
                            key = k;
                            fail = v.fail;
                        }
                    }
                }
            }
        }
        if (fail != distfailure::none) {
            const std::lock_guard<std::mutex> guard(lock);
            if (key < firstKey) {
                firstKey = key;
                firstFail = fail;
            }
        }
    };
    const double pairs = symmetric ? 0.5 * nrows * (nrows + 1.0) : double(nrows) * nrows;
    parallelpieces(blocks, pairs * std::max(1.0, costPerPair), work);
    return distancecancelled() ? distfailure::cancelled : firstFail;
}

// Two doubles processed together in one SSE operation.
using lanes2 = double __attribute__((vector_size(16)));

inline lanes2 loadlanes(const double *p)
{
    lanes2 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// |v| for a double or for each lane (the sign bit cleared).
inline double absof(double v) { return __builtin_fabs(v); }
inline lanes2 absof(lanes2 v)
{
    using bits = long long __attribute__((vector_size(16)));
    constexpr long long magnitude = 0x7fffffffffffffffLL;
    return (lanes2)((bits)v & bits{magnitude, magnitude});
}

// Sums of terms over the columns 1..n of two rows x and y, in four
// interleaved partial sums combined in a fixed order (the same result on
// every run and machine). terms(a, b, t) writes the N terms of one column;
// it is called with lanes2 values for two columns at once and with plain
// doubles for a column left over, so it may use arithmetic and absof only.
// With CheckKnown, columns where either value is missing are left out and
// m receives the number of columns used; otherwise m = n.
template <bool CheckKnown, int N, class Terms>
inline std::array<double, N> pairsums(const double *x, const double *y, int n, int &m, Terms terms)
{
    lanes2 acc[2][N] = {};
    lanes2 known[2] = {};
    auto add = [&](int half, int k) {
        const lanes2 a = loadlanes(x + k), b = loadlanes(y + k);
        lanes2 t[N];
        terms(a, b, t);
        if constexpr (CheckKnown) {
            const auto ok = (a != missingcode) & (b != missingcode);
            const lanes2 zero = {}, one = {1, 1};
            known[half] += ok ? one : zero;
            for (int q = 0; q < N; ++q)
                acc[half][q] += ok ? t[q] : zero;
        } else {
            for (int q = 0; q < N; ++q)
                acc[half][q] += t[q];
        }
    };
    int k = 1;
    for (; k + 3 <= n; k += 4) {
        add(0, k);
        add(1, k + 2);
    }
    std::array<double, N> s;
    for (int q = 0; q < N; ++q)
        s[q] = (acc[0][q][0] + acc[0][q][1]) + (acc[1][q][0] + acc[1][q][1]);
    int count = int((known[0][0] + known[0][1]) + (known[1][0] + known[1][1]));
    for (; k <= n; ++k) {
        const double a = x[k], b = y[k];
        if (CheckKnown && (a == missingcode || b == missingcode))
            continue;
        double t[N];
        terms(a, b, t);
        for (int q = 0; q < N; ++q)
            s[q] += t[q];
        ++count;
    }
    m = CheckKnown ? count : n;
    return s;
}

// pairsums for a pair of rows, checking for missing values only when one of
// the two rows has any.
template <int N, class Terms>
inline std::array<double, N> pairsums(const double *x, const double *y, int n, bool bothComplete, int &m, Terms terms)
{
    return bothComplete ? pairsums<false, N>(x, y, n, m, terms) : pairsums<true, N>(x, y, n, m, terms);
}
