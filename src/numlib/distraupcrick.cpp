#include "numlib/distpresence.h"
#include "numlib/distances.h"
#include "numlib/distpairs.h"
#include "numlib/random.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

Traupcrickwork::Traupcrickwork(const TarrayD &cum, int ncols)
    : columns(cum, ncols), markA(size_t(ncols) + 1, 0), markB(size_t(ncols) + 1, 0)
{
}

namespace {

// The columns one trial marked for a row. Fewer than 64 columns are the
// bits of a word, kept in a register; more are stamped with the number of
// the trial that marked them, so that nothing is cleared between trials.
class WordMarks {
public:
    explicit WordMarks(std::vector<int> &) {}
    void newtrial(int) { bits_ = 0; }
    // Marks column c; true when it was not marked yet.
    bool mark(int c)
    {
        const uint64_t bit = uint64_t(1) << c;
        const bool fresh = !(bits_ & bit);
        bits_ |= bit;
        return fresh;
    }
    bool has(int c) const { return (bits_ >> c) & 1; }

private:
    uint64_t bits_ = 0;
};

class StampMarks {
public:
    explicit StampMarks(std::vector<int> &stamps) : stamps_(stamps) { std::fill(stamps.begin(), stamps.end(), 0); }
    void newtrial(int trial) { trial_ = trial; }
    bool mark(int c)
    {
        const bool fresh = stamps_[size_t(c)] != trial_;
        stamps_[size_t(c)] = trial_;
        return fresh;
    }
    bool has(int c) const { return stamps_[size_t(c)] == trial_; }

private:
    std::vector<int> &stamps_;
    int trial_ = 0;
};

// Marks count distinct columns drawn with the occupancy weights; a draw
// that hits a marked column is repeated. Returns how many of the columns
// it marked other holds too. Written without a branch on whether a draw is
// new, which is a coin toss once many columns are taken.
template <class Marks> int placepresences(int count, CategoryLookahead &draws, Marks &marks, const Marks &other)
{
    int shared = 0;
    for (int done = 0; done < count;) {
        const int c = draws.next();
        const bool fresh = marks.mark(c);
        done += fresh;
        shared += fresh & other.has(c);
    }
    return shared;
}

// The trials of a pair: how many share fewer presences than observed, and
// how many as many. Its draws come from a lookahead, which holds the shared
// generator for the pair's trials, a millisecond or so.
template <class Marks> std::pair<int, int> raupcricktrials(int trials, int sa, int sb, int observed, Traupcrickwork &work)
{
    Marks marksA(work.markA), marksB(work.markB);
    int below = 0, equal = 0;
    CategoryLookahead draws(work.columns);
    for (int trial = 1; trial <= trials; ++trial) {
        marksA.newtrial(trial);
        marksB.newtrial(trial);
        placepresences(sa, draws, marksA, marksB);
        const int shared = placepresences(sb, draws, marksB, marksA);
        below += shared < observed;
        equal += shared == observed;
    }
    return {below, equal};
}

} // namespace

double raupcrickpair(const TarrayDD &data, int ncols, int A, int B, int sa, int sb, Traupcrickwork &work)
{
    int observed = 0;
    for (int k = 1; k <= ncols; ++k) {
        const double a = data[A][k], b = data[B][k];
        observed += !ismissing(a) && !ismissing(b) && a > 0 && b > 0;
    }
    constexpr int Trials = 1000;
    const auto [below, equal] = ncols < 64 ? raupcricktrials<WordMarks>(Trials, sa, sb, observed, work)
                                           : raupcricktrials<StampMarks>(Trials, sa, sb, observed, work);
    return (below + 0.5 * equal) / Trials;
}

void distraupcrick(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    if (refusednegativecounts(data, nrows, ncols, err, silent))
        return;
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

    try {
        dist.setlength(nrows + 1, nrows + 1);
    } catch (const std::bad_alloc &) {
        reportdistfailure(distfailure::nomemory, err, silent);
        return;
    }
    Traupcrickwork work(cum, ncols);
    // One pair after the other: the draws come from the shared generator in
    // a fixed order, so a run repeats from the same seed. A pair's trials
    // take a millisecond or so: the cancel flag is looked at before each.
    for (int i = 1; i <= nrows; ++i) {
        dist[i][i] = 0;
        for (int j = 1; j < i; ++j) {
            if (distancecancelled()) {
                reportdistfailure(distfailure::cancelled, err, silent);
                return;
            }
            const bool iFirst = presences[i] > presences[j];
            const int A = iFirst ? i : j, B = iFirst ? j : i;
            const double p = raupcrickpair(data, ncols, A, B, presences[A], presences[B], work);
            dist[i][j] = dist[j][i] = 1.0 - p;
        }
    }
}

void simraupcrick(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::raupcrick, data, dist, nrows, ncols, err, silent);
}
