/*
 * Cuts out, measures and ranks the data of distance-based tests, and counts their permutation
 * rounds. pairrows picks the rows and labels of two groups, and its rows have the form subsetdata
 * takes. rankeddistances goes through builddistances and flattens the ranks for
 * RankedTriangle::at. The count from countrounds is what permutationp turns into a p value.
 */
#include "multivariate/distancetests.h"

#include "numlib/distranks.h"
#include "numlib/permutation.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"

#include <atomic>
#include <cmath>

namespace {
bool usermatrix(simindex index) { return index == simindex::usersimilarity || index == simindex::userdistance; }

} // namespace

DistanceData subsetdata(const DistanceData &all, const std::vector<int> &rows)
{
    DistanceData sub;
    sub.index = all.index;
    sub.mixed = all.mixed;
    sub.n = int(rows.size());
    sub.ncols = usermatrix(all.index) ? sub.n : all.ncols;
    sub.data = TarrayDD(sub.n + 1, sub.ncols + 1);
    for (int p = 1; p <= sub.n; ++p)
        for (int q = 1; q <= sub.ncols; ++q) {
            // In a user matrix the columns are rows too: with rows {2, 5}, sub[1][2] is all[2][5],
            // but under other measures all[2][2]. A row number beyond the matrix's columns gives
            // missingcode instead of a read past its end.
            const int column = usermatrix(all.index) ? rows[q - 1] : q;
            sub.data[p][q] = column <= all.ncols ? all.data[rows[p - 1]][column] : missingcode;
        }
    return sub;
}

void pairrows(const std::vector<int> &groups, int i, int j, std::vector<int> &rows, std::vector<int> &labels)
{
    rows.clear();
    labels.clear();
    for (int row = 1; row <= int(groups.size()); ++row)
        if (groups[row - 1] == i || groups[row - 1] == j) {
            rows.push_back(row);
            labels.push_back(groups[row - 1]);
        }
}

bool countrounds(std::vector<int> labels, int permutations, const std::function<void(std::vector<int> &)> &shuffle,
                 const std::function<bool(const int *)> &test, double cost,
                 const std::function<void(int64_t done)> &progress, int64_t &count)
{
    // Atomic because the rounds are evaluated on several threads at once.
    std::atomic<int64_t> passed{0};
    PermutationRounds how;
    how.advance = shuffle;
    how.evaluate = [&](int64_t, const int *g) {
        if (test(g))
            ++passed;
    };
    how.cost = cost;
    how.between = [&](int64_t done) {
        progress(done);
        return !platform::BackgroundTask::cancelled();
    };
    const bool complete = runpermutations(permutations, labels, how);
    // Set after a cancelled run as well, when it covers just the rounds done, so the return value
    // has to be checked first.
    count = passed;
    return complete;
}

// The added 1 keeps p above 0: no hits in 9999 rounds give 1 / 10000 = 0.0001.
double permutationp(int64_t count, int permutations) { return (count + 1.0) / (permutations + 1.0); }

bool builddistances(DistanceData &d, TarrayDD &dist)
{
    int err = 0;
    distancematrix(d.index, distancesource(d.index, d.data, d.n, d.ncols), dist, d.n, d.ncols, err, false, &d.mixed);
    return err == 0;
}

bool rankeddistances(DistanceData d, RankedTriangle &t)
{
    TarrayDD dist;
    if (!builddistances(d, dist))
        return false;
    rankdistances(dist, d.n, distancecarried(d.index, d.data, dist, d.n, d.ncols));
    t.n = d.n;
    t.doubled.clear();
    t.doubled.reserve(size_t(d.n) * (d.n - 1) / 2);
    // This order is the one RankedTriangle::at computes: [4][2] is pushed fifth and found at 3 * 2
    // / 2 + 1 = 4. Doubling turns a tied rank of 2.5 into 5.
    for (int i = 2; i <= d.n; ++i)
        for (int j = 1; j < i; ++j)
            t.doubled.push_back(int32_t(std::lround(2 * dist[i][j])));
    return true;
}
