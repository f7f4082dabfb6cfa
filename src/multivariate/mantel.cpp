/*
 * Carries a Mantel test from a stacked table to its p value. The block helpers cut the table into
 * row lists and value matrices; manteltest builds and standardizes one distance matrix per block,
 * computes the observed statistic and counts the permutations that reach it. Since the matrices
 * are standardized once and then left alone, a permuted correlation is just a sum of products read
 * through the index vector pi.
 */
#include "multivariate/mantel.h"
#include "numlib/distranks.h"
#include "numlib/rounding.h"

#include "numlib/classictests.h"
#include "numlib/permutation.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <atomic>
#include <cmath>
#include <numeric>
#include <algorithm>

std::vector<std::vector<int>> mantelblockrows(const Tmyarray &arr, int blocks)
{
    std::vector<std::vector<int>> rows(blocks);
    for (int i = 1; i <= arr.numrows; ++i) {
        const int k = arr.group1nums[i];
        if (k >= 1 && k <= blocks)
            rows[k - 1].push_back(i);
    }
    return rows;
}

int mantelfindN(const Tmyarray &arr, const std::vector<int> &rows)
{
    // Scanning from the right drops trailing empty columns but keeps empty ones in between: values
    // in columns 1 and 4 of 6 give 4.
    for (int j = arr.numcolumns; j >= 1; --j)
        for (int i : rows)
            if (!ismissing(arr.arr[i][j]))
                return j;
    return 0;
}

TarrayDD mantelblockdata(const Tmyarray &arr, const std::vector<int> &rows, int ncols)
{
    TarrayDD data(int(rows.size()) + 1, ncols + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int j = 1; j <= ncols; ++j)
            data[int(r) + 1][j] = arr.arr[rows[r]][j];
    return data;
}

bool mantelstandardize(const TarrayDD &dist, int M, MantelMatrix &out)
{
    // The number of pairs below the diagonal: 10 for M = 5.
    const double K = double(M) * (M - 1) / 2;
    double sum = 0;
    for (int i = 2; i <= M; ++i)
        for (int j = 1; j < i; ++j)
            sum += dist[i][j];
    const double mean = sum / K;
    double squares = 0;
    // Rounding of the mean can leave a tiny positive sd for equal distances, so variation is found
    // by exact comparison with the first distance.
    bool varies = false;
    for (int i = 2; i <= M; ++i)
        for (int j = 1; j < i; ++j) {
            squares += (dist[i][j] - mean) * (dist[i][j] - mean);
            varies = varies || dist[i][j] != dist[2][1];
        }
    const double sd = std::sqrt(squares / (K - 1));
    // The negated test also refuses a NaN sd, which a NaN distance would cause.
    if (!varies || !(sd > 0))
        return false;
    out.M = M;
    out.c.assign(size_t(M) * M, 0.0);
    // The diagonal is copied without standardizing; mantelcorr does not read it, as two different
    // objects never share an index in pi.
    for (int i = 1; i <= M; ++i)
        out.c[size_t(i - 1) * M + (i - 1)] = dist[i][i];
    for (int i = 2; i <= M; ++i)
        for (int j = 1; j < i; ++j) {
            const double z = (dist[i][j] - mean) / sd;
            out.c[size_t(i - 1) * M + (j - 1)] = z;
            out.c[size_t(j - 1) * M + (i - 1)] = z;
        }
    return true;
}

// With both triangles at mean 0 and sample variance 1 this sum is Pearson's r, and permuting
// changes neither. The matrix must be mirrored: for pi = {2, 0, 1} the pair i = 1, j = 0 reads row
// 0, column 2 of a, above the diagonal.
double mantelcorr(const MantelMatrix &a, const MantelMatrix &b, const int *pi)
{
    const int M = a.M;
    const double K = double(M) * (M - 1) / 2;
    double sum = 0;
    for (int i = 1; i < M; ++i) {
        const double *brow = b.c.data() + size_t(i) * M;
        if (pi) {
            const double *arow = a.c.data() + size_t(pi[i]) * M;
            for (int j = 0; j < i; ++j)
                sum += arow[pi[j]] * brow[j];
        } else {
            const double *arow = a.c.data() + size_t(i) * M;
            for (int j = 0; j < i; ++j)
                sum += arow[j] * brow[j];
        }
    }
    return sum / (K - 1);
}

double mantelpartial(double r12, double r13, double r23)
{
    // Such a correlation would bring the denominator to zero or close to it. Otherwise, with all
    // three r at 0.5, the result is 0.25 / 0.75 = 0.333.
    auto perfect = [](double r) { return std::abs(std::abs(r) - 1) <= 1e-12; };
    if (perfect(r13) || perfect(r23))
        return 0;
    return (r12 - r13 * r23) / (std::sqrt(1 - r13 * r13) * std::sqrt(1 - r23 * r23));
}

void mantelshuffle(std::vector<int> &pi)
{
    const int M = int(pi.size());
    for (int t = 0; t < M; ++t) {
        // The uniform value must stay below 1 to keep the index within 0..M-1. When a equals b the
        // swap changes nothing.
        const int a = int(randomuniform() * M);
        const int b = int(randomuniform() * M);
        std::swap(pi[a], pi[b]);
    }
}

namespace {

// The standardized matrices of the blocks. The outcome says which failed.
MantelOutcome mantelmatrices(const MantelInput &in, std::vector<MantelMatrix> &m, int &failed)
{
    m.assign(in.blocks.size(), MantelMatrix{});
    for (size_t k = 0; k < in.blocks.size(); ++k) {
        DistanceData d = in.blocks[k];
        TarrayDD dist;
        // Set before the steps that can fail, so an early return already names the block, counted
        // from 1.
        failed = int(k) + 1;
        if (!builddistances(d, dist))
            return MantelOutcome::buildfailed;
        if (!mantelstandardize(dist, d.n, m[k]))
            return MantelOutcome::zerovariance;
    }
    failed = 0;
    return MantelOutcome::done;
}

// The r of the second and third matrices, which no round permutes (0 with
// two matrices).
double mantelr23(const std::vector<MantelMatrix> &m) { return m.size() == 3 ? mantelcorr(m[1], m[2]) : 0; }

// r of the first two matrices, the first permuted by pi (none: as it is),
// or with three the partial r given the third (r23: mantelr23).
double mantelstatistic(const std::vector<MantelMatrix> &m, const int *pi, double r23)
{
    const double r12 = mantelcorr(m[0], m[1], pi);
    // The same pi enters both correlations that involve the first matrix.
    return m.size() == 3 ? mantelpartial(r12, mantelcorr(m[0], m[2], pi), r23) : r12;
}

// What the rounding the blocks' values carry moves the observed statistic
// by: each block's share, its values moved with the others as they are.
double mantelcarried(const MantelInput &in, const std::vector<MantelMatrix> &m, double R)
{
    double carried = 0;
    for (size_t k = 0; k < in.blocks.size(); ++k) {
        const DistanceData &d = in.blocks[k];
        carried += carriedbydistances(d.index, d.data, d.n, d.ncols, [&](const TarrayDD &dist) {
            // Block k is replaced in a copy, and r23 is computed anew because k may be the second
            // or third block.
            std::vector<MantelMatrix> moved = m;
            // Without variance there is no moved statistic; returning R stands for no change.
            if (!mantelstandardize(dist, d.n, moved[k]))
                return R;
            return mantelstatistic(moved, nullptr, mantelr23(moved));
        });
    }
    return carried;
}

} // namespace

MantelResult manteltest(const MantelInput &in)
{
    MantelResult r;
    r.permutations = in.permutations;
    std::vector<MantelMatrix> m;
    r.outcome = mantelmatrices(in, m, r.matrix);
    if (r.outcome != MantelOutcome::done)
        return r;
    const bool partial = m.size() == 3;
    const double r23 = mantelr23(m);
    auto statistic = [&](const int *pi) { return mantelstatistic(m, pi, r23); };
    r.R = statistic(nullptr);
    // What the values' rounding moves R by, for the observed and each
    // permuted R.
    const double carried = 2 * mantelcarried(in, m, r.R);
    const int P = in.permutations;
    // Atomic, so that rounds evaluated at the same time can all count.
    std::atomic<int64_t> reached{0};
    PermutationRounds how;
    how.advance = mantelshuffle;
    how.evaluate = [&](int64_t, const int *pi) {
        if (reachesobserved(statistic(pi), r.R, 1, carried))
            ++reached;
    };
    // One correlation visits about half of the M x M entries and the partial r needs two: 5000 or
    // 10000 for M = 100.
    how.cost = double(m[0].M) * m[0].M * (partial ? 1.0 : 0.5);
    how.between = [P](int64_t done) {
        platform::BackgroundTask::progress(int(done * 100 / std::max(P, 1)));
        return !platform::BackgroundTask::cancelled();
    };
    std::vector<int> pi(size_t(m[0].M));
    std::iota(pi.begin(), pi.end(), 0);
    // The shuffles accumulate from round to round, never reset.
    if (!runpermutations(P, pi, how))
        r.outcome = MantelOutcome::cancelled;
    // The observed arrangement counts as one of the rounds: 99 hits in 999 permutations give 100 /
    // 1000 = 0.1, and p cannot be 0. After a cancellation the count is incomplete, so p is
    // meaningful only when the outcome is done.
    r.p = (reached + 1.0) / (P + 1.0);
    return r;
}
