#include "numlib/distpresence.h"
#include "numlib/distances.h"
#include "numlib/distpairs.h"
#include "numlib/random.h"
#include "numlib/uniformbatch.h"

#include <algorithm>
#include <new>

void Traupcrickwork::prepare(const TarrayD &cum, int ncols)
{
    cum_ = &cum;
    ncols_ = ncols;
    // A power of two, so that u * slices and slice / slices are exact.
    int slices = 1;
    // Fine enough that most slices lie within one column: a deviate's
    // column is then its slice's first, found without a step.
    while (slices < 32 * ncols && slices < (1 << 16))
        slices *= 2;
    slices_ = slices;
    first_.assign(slices, ncols);
    int c = 1;
    for (int s = 0; s < slices; ++s) {
        const double start = s / slices_;
        while (c < ncols && cum[c] < start)
            ++c;
        first_[s] = c;
    }
    markA.assign(ncols + 1, 0);
    markB.assign(ncols + 1, 0);
}

int Traupcrickwork::column(double u) const
{
    // Every column before the slice's first ends below the slice, so below u.
    int c = first_[int(u * slices_)];
    while (c < ncols_ && !(u <= (*cum_)[c]))
        ++c;
    return c;
}

namespace {

// The columns of a pair's draws in the order of the shared generator: its
// deviates are drawn ahead in blocks (growing, so that a small pair takes
// few more than it needs) and turned into columns a block at a time; the
// generator then continues after the last one used.
class ColumnDraws {
public:
    explicit ColumnDraws(Traupcrickwork &work) : work_(work) {}
    ~ColumnDraws() { ahead_.setused(used_); }
    int next()
    {
        if (position_ == filled_)
            refill();
        ++used_;
        return work_.drawncolumns[position_++];
    }

private:
    void refill()
    {
        block_ = std::min(2 * block_, size_t(4096));
        work_.deviates.resize(block_);
        work_.drawncolumns.resize(block_);
        ahead_.drawahead(work_.deviates.data(), block_);
        for (size_t k = 0; k < block_; ++k)
            work_.drawncolumns[k] = work_.column(work_.deviates[k]);
        position_ = 0;
        filled_ = block_;
    }

    Traupcrickwork &work_;
    UniformLookahead ahead_;
    size_t block_ = 32, position_ = 0, filled_ = 0, used_ = 0;
};

// Marks count distinct columns drawn with the occupancy weights, stamping
// them with the trial number; a draw that hits a marked column is repeated.
// Returns how many of the columns marked the trial had marked in other too
// (0 without other). Written without a branch on whether a draw is new,
// which is a coin toss once many columns are taken.
int placepresences(int count, ColumnDraws &draws, std::vector<int> &mark, int trial, const std::vector<int> *other)
{
    int shared = 0;
    for (int done = 0; done < count;) {
        const int c = draws.next();
        const bool fresh = mark[size_t(c)] != trial;
        mark[size_t(c)] = trial;
        done += fresh;
        if (other)
            shared += fresh & ((*other)[size_t(c)] == trial);
    }
    return shared;
}

} // namespace

double raupcrickpair(const TarrayDD &data, int ncols, int A, int B, int sa, int sb, Traupcrickwork &work)
{
    int observed = 0;
    for (int k = 1; k <= ncols; ++k) {
        const double a = data[A][k], b = data[B][k];
        observed += !ismissing(a) && !ismissing(b) && a > 0 && b > 0;
    }
    std::fill(work.markA.begin(), work.markA.end(), 0);
    std::fill(work.markB.begin(), work.markB.end(), 0);
    constexpr int Trials = 1000;
    int below = 0, equal = 0;
    ColumnDraws draws(work);
    for (int trial = 1; trial <= Trials; ++trial) {
        placepresences(sa, draws, work.markA, trial, nullptr);
        const int shared = placepresences(sb, draws, work.markB, trial, &work.markA);
        below += shared < observed;
        equal += shared == observed;
    }
    return (below + 0.5 * equal) / Trials;
}

void distraupcrick(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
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

    try {
        dist.setlength(nrows + 1, nrows + 1);
    } catch (const std::bad_alloc &) {
        reportdistfailure(distfailure::nomemory, err, silent);
        return;
    }
    Traupcrickwork work;
    work.prepare(cum, ncols);
    // One pair after the other: the draws come from the shared generator in
    // a fixed order, so a run repeats from the same seed.
    for (int i = 1; i <= nrows; ++i) {
        dist[i][i] = 0;
        for (int j = 1; j < i; ++j) {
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
