#include "numlib/distpresence.h"
#include "numlib/distances.h"
#include "numlib/random.h"

#include <algorithm>

namespace {

// Marks count distinct columns drawn with the occupancy weights, stamping
// them with the trial number; each draw is the first column whose
// cumulative weight reaches the deviate (the last column at the latest).
// The columns marked are appended to placed when it is given.
void placepresences(int count, const TarrayD &cum, int ncols, std::vector<int> &mark, int trial,
                    std::vector<int> *placed)
{
    const double *first = cum.data() + 1, *last = cum.data() + ncols + 1;
    for (int done = 0; done < count;) {
        const double u = randomuniform();
        const int c = std::min(int(std::lower_bound(first, last, u) - first) + 1, ncols);
        if (mark[c] == trial)
            continue;
        mark[c] = trial;
        if (placed)
            placed->push_back(c);
        ++done;
    }
}

} // namespace

double raupcrickpair(const TarrayDD &data, int, int ncols, int A, int B, int sa, int sb, const TarrayD &cum,
                     Traupcrickwork &work)
{
    int observed = 0;
    for (int k = 1; k <= ncols; ++k) {
        const double a = data[A][k], b = data[B][k];
        observed += !ismissing(a) && !ismissing(b) && a > 0 && b > 0;
    }
    work.markA.assign(ncols + 1, 0);
    work.markB.assign(ncols + 1, 0);
    work.placedB.reserve(sb);
    constexpr int Trials = 1000;
    int below = 0, equal = 0;
    for (int trial = 1; trial <= Trials; ++trial) {
        placepresences(sa, cum, ncols, work.markA, trial, nullptr);
        work.placedB.clear();
        placepresences(sb, cum, ncols, work.markB, trial, &work.placedB);
        int shared = 0;
        for (int c : work.placedB)
            shared += work.markA[c] == trial;
        below += shared < observed;
        equal += shared == observed;
    }
    return (below + 0.5 * equal) / Trials;
}

void distraupcrick(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &, bool)
{
    // The occupancy of each column and the presences of each row, over the
    // known values.
    TarrayD cum(ncols + 1, 0.0);
    std::vector<int> presences(nrows + 1, 0);
    double total = 0;
    for (int k = 1; k <= ncols; ++k)
        for (int i = 1; i <= nrows; ++i)
            if (!ismissing(data[i][k]) && data[i][k] > 0) {
                cum[k] += 1;
                ++presences[i];
                total += 1;
            }
    // Without any presence no column is ever drawn; cum stays 0.
    for (int k = 1; k <= ncols; ++k)
        cum[k] = (total > 0 ? cum[k] / total : 0.0) + (k > 1 ? cum[k - 1] : 0.0);

    dist.setlength(nrows + 1, nrows + 1);
    Traupcrickwork work;
    // One pair after the other: the draws come from the shared generator in
    // a fixed order, so a run repeats from the same seed.
    for (int i = 1; i <= nrows; ++i) {
        dist[i][i] = 0;
        for (int j = 1; j < i; ++j) {
            const bool iFirst = presences[i] > presences[j];
            const int A = iFirst ? i : j, B = iFirst ? j : i;
            const double p = raupcrickpair(data, nrows, ncols, A, B, presences[A], presences[B], cum, work);
            dist[i][j] = dist[j][i] = 1.0 - p;
        }
    }
}

void simraupcrick(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::raupcrick, data, dist, nrows, ncols, err, silent);
}
