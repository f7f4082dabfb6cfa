/*
 * Computes the indicator values with their permutation p values and draws them as circles.
 * indvalues runs IndvalWork::compute once on the real labels, then once per round on shuffled
 * ones, and compares the two cell by cell. The rounds share one atomic counter per cell, while the
 * working buffers belong to the thread. indvalcells draws from the finished result and computes
 * nothing anew but the Bonferroni value.
 */
#include "multivariate/indval.h"

#include "graph/graphellipses.h"
#include "graph/graphrecord.h"
#include "graph/graphlines.h"
#include "graph/graphshapes.h"
#include "numlib/classictests.h"
#include "numlib/permutation.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <atomic>
#include <memory>

// Labels must lie in 1..g, as they index the buffers, and every group needs a row, as sizes are
// divisors. Shuffling keeps the group sizes, so the caller counts them once for all rounds.
void IndvalWork::compute(const IndvalInput &in, const int *labels, const std::vector<double> &sizes)
{
    const int N = in.N, g = in.g;
    S.assign(size_t(g) * N, 0.0);
    F.assign(size_t(g) * N, 0.0);
    A.assign(size_t(g) * N, 0.0);
    IV.assign(size_t(g) * N, 0.0);
    for (int i = 1; i <= in.M; ++i) {
        // Points at column 1, so the 0-based j below stands for taxon j + 1.
        const double *x = &in.data[i][1];
        double *s = &S[size_t(labels[i - 1] - 1) * N];
        double *f = &F[size_t(labels[i - 1] - 1) * N];
        for (int j = 0; j < N; ++j) {
            s[j] += x[j];
            f[j] += x[j] > 0 ? 1 : 0;
        }
    }
    for (int j = 0; j < N; ++j) {
        double T = 0;
        for (int k = 0; k < g; ++k)
            T += S[size_t(k) * N + j] / sizes[k];
        for (int k = 0; k < g; ++k) {
            const size_t c = size_t(k) * N + j;
            // Two groups of 4 rows with sums 12 and 4 have means 3 and 1, so T = 4 and A = 0.75
            // for the first; present in 2 of its 4 rows, it gets IndVal 0.75 * 0.5 * 100 = 37.5.
            // Shares of means keep a large group from winning by its size.
            A[c] = T != 0 ? S[c] / sizes[k] / T : 0;
            IV[c] = A[c] * (F[c] / sizes[k]) * 100;
        }
    }
}

IndvalResult indvalues(const IndvalInput &in)
{
    const int g = in.g, N = in.N;
    std::vector<double> sizes(g, 0.0);
    for (int k : in.groups)
        sizes[k - 1] += 1;
    IndvalWork observed;
    observed.compute(in, in.groups.data(), sizes);
    IndvalResult r;
    r.A = TarrayDD(g + 1, N + 1);
    r.B = TarrayDD(g + 1, N + 1);
    r.IV = TarrayDD(g + 1, N + 1);
    r.p = TarrayDD(g + 1, N + 1);
    std::vector<bool> zerototal(N, true); // A is 0 in every group
    for (int k = 1; k <= g; ++k)
        for (int j = 1; j <= N; ++j) {
            const size_t c = size_t(k - 1) * N + (j - 1);
            r.A[k][j] = observed.A[c];
            r.B[k][j] = observed.F[c] / sizes[k - 1];
            r.IV[k][j] = observed.IV[c];
            zerototal[j - 1] = zerototal[j - 1] && observed.A[c] == 0;
        }

    const int P = in.permutations;
    auto counts = std::make_unique<std::atomic<int>[]>(size_t(g) * N);
    PermutationRounds how;
    how.advance = [](std::vector<int> &labels) { shuffleints(labels.data(), int(labels.size())); };
    how.evaluate = [&](int64_t, const int *labels) {
        // One per thread: assign in compute clears the values but keeps the memory from round to
        // round.
        thread_local IndvalWork work;
        work.compute(in, labels, sizes);
        // Relaxed order is enough, since the adds are independent and the totals are read after
        // runpermutations has returned.
        for (size_t c = 0; c < size_t(g) * N; ++c)
            if (reachesobserved(work.IV[c], observed.IV[c]))
                counts[c].fetch_add(1, std::memory_order_relaxed);
    };
    how.cost = double(in.M) * N;
    how.between = [P](int64_t done) {
        // The multiplication is done in 64 bits before the division, and max avoids dividing by 0
        // permutations.
        platform::BackgroundTask::progress(int(done * 100 / std::max(P, 1)));
        return !platform::BackgroundTask::cancelled();
    };
    std::vector<int> labels = in.groups; // shuffled on from round to round
    r.complete = runpermutations(P, labels, how);
    // After a cancelled run the counts cover part of the rounds while the divisor stays P + 1, so
    // p is usable just when r.complete is true.
    for (int k = 1; k <= g; ++k)
        for (int j = 1; j <= N; ++j)
            r.p[k][j] = zerototal[j - 1] ? 1.0 : (counts[size_t(k - 1) * N + (j - 1)] + 1.0) / (P + 1.0);
    return r;
}

// With 10 taxa and 3 groups, p = 0.004 becomes 0.12, and p = 0.05 is cut from 1.5 to 1.
double indvalbonferroni(double p, int N, int g) { return std::min(1.0, p * N * g); }

void indvalcells(grcontext *grc, const IndvalResult &r, int g, int N, IndvalSignificance marks, bool bonferroni)
{
    constexpr TAlphaColor LightGrey = 0xFFD3D3D3u, Black = 0xFF000000u;
    for (int j = 1; j <= N; ++j)
        for (int k = 1; k <= g; ++k) {
            const double q = bonferroni ? indvalbonferroni(r.p[k][j], N, g) : r.p[k][j];
            const double y = g - k;
            if (marks == IndvalSignificance::boxed && q < 0.05)
                addrect(grc, j - 0.95, y + 0.05, j - 0.05, y + 0.95, 1, LightGrey, false);
            if (marks == IndvalSignificance::crossed && q > 0.05) {
                addline(grc, j - 0.8, y + 0.2, j - 0.2, y + 0.8, 3, Black, TStrokeDash::Solid, -1);
                addline(grc, j - 0.8, y + 0.8, j - 0.2, y + 0.2, 3, Black, TStrokeDash::Solid, -1);
            }
            // IndVal 100 gives radius 0.45, so the largest circle still fits its cell of side 1. A
            // q of exactly 0.05 is neither boxed, crossed nor blanked.
            if (!(marks == IndvalSignificance::blank && q > 0.05))
                addcolcircle(grc, j - 0.5, y + 0.5, r.IV[k][j] * 0.9 / 200, r.IV[k][j], 2, false);
        }
}
