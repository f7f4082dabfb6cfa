// The bootstrap of a principal components analysis. Replicates are drawn in
// order from the run-time generator and decomposed in parallel batches, each
// batch slot reusing its matrices from one batch to the next; the
// limits need only the lo smallest and the bootn - hi + 1 largest values of
// each percentage and coefficient, kept in two bounded heaps per value, so
// the store grows with the limits' positions, not with bootn.

#include "numlib/densekernels.h"
#include "numlib/eigen.h"
#include "numlib/parallel.h"
#include "numlib/pcacore.h"
#include "numlib/random.h"
#include "platform/entries.h"
#include "platform/scatteredstore.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

void pcabootpositions(int n, int &lo, int &hi)
{
    lo = int(n * 0.025) + 1;
    hi = std::max(int(n * 0.975), 1);
}

namespace pcaboot {

// For each of count values, the nlow smallest (a max-heap) and the nhigh
// largest (a min-heap) seen so far. The heaps are allocated uncleared: the
// system lends their pages as the replicates write them, so a large Boot N
// takes its memory as the loop goes, where a close stops it, and not all
// at once before the first replicate.
class Extremes {
public:
    Extremes(size_t count, int nlow, int nhigh)
        : nlow_(nlow), nhigh_(nhigh), low_(count * size_t(nlow)), high_(count * size_t(nhigh)), sizes_(count * 2, 0)
    {
    }
    void add(size_t key, double x)
    {
        keep(&low_[key * nlow_], sizes_[2 * key], nlow_, x, std::less<double>());
        keep(&high_[key * nhigh_], sizes_[2 * key + 1], nhigh_, x, std::greater<double>());
    }
    // The nlow-th smallest and the nhigh-th largest value.
    double lower(size_t key) const { return low_[key * nlow_]; }
    double upper(size_t key) const { return high_[key * nhigh_]; }

private:
    template <class Less> static void keep(double *heap, int &size, int capacity, double x, Less less)
    {
        if (size < capacity) {
            heap[size++] = x;
            std::push_heap(heap, heap + size, less);
        } else if (less(x, heap[0])) {
            std::pop_heap(heap, heap + size, less);
            heap[size - 1] = x;
            std::push_heap(heap, heap + size, less);
        }
    }
    int nlow_, nhigh_;
    // Unwritten until kept; a gigabyte of heaps is made and given back at once.
    platform::ScatteredStore low_, high_;
    std::vector<int> sizes_;
};

// One slot of a batch: the replicate's data, cross-product and axes.
struct Replicate {
    QString failure;         // empty: the replicate counts
    bool degenerate = false; // a column or all of it without variance: drawn again
    TarrayDD X, C;
    TarrayD w;
    TarrayDD Vb;
};

// Column c of Vb swapped with column k.
void swapcolumns(TarrayDD &Vb, int p, int c, int k)
{
    for (int j = 1; j <= p; ++j)
        std::swap(Vb[j][c], Vb[j][k]);
}

// The correlation of replicate axis c with analysis axis k; 0 for an axis
// without variance (a direction of no variance is no match).
double matchcorrelation(const TarrayDD &Vb, const TarrayDD &V, int p, int c, int k)
{
    bool constant = false;
    const double r = corrvec(Vb, V, p, c, k, constant);
    return std::isnan(r) ? 0 : r;
}

// The replicate's eigenvalues (descending) and coefficients from its p x p
// cross-product matrix: the decomposition of X within rounding, at a
// fraction of its cost for the tall replicates of a bootstrap. A wide
// replicate is decomposed as the analysis is.
bool replicatedecompose(Replicate &rep, int M, int p)
{
    if (p > M)
        return pcadecompose(rep.X, M, p, rep.w, rep.Vb, true);
    TarrayDD &C = rep.C;
    if (C.rows() != p + 1)
        C = TarrayDD(p + 1, p + 1);
    else
        C.fill(0);
    dense::addTransposedProduct(&C[1][1], C.cols(), &rep.X[1][1], rep.X.cols(), &rep.X[1][1], rep.X.cols(), M, p, p);
    if (rep.Vb.rows() != p + 1 || rep.Vb.cols() != p + 1)
        rep.Vb = TarrayDD(p + 1, p + 1);
    int iter = 0;
    eigensym(C, p, rep.w, rep.Vb, iter, true);
    if (iter == 100000)
        return false;
    for (int j = 1; j <= p; ++j)
        rep.w[j] = std::max(rep.w[j], 0.0) / (M - 1);
    eigsort(rep.w, rep.Vb, p);
    return true;
}

// Rows of from into X, each column centred on its present cells; a missing
// cell becomes 0. False when the replicate has nothing to decompose: a
// column without variance in a standardised analysis, or every column
// without variance (one row drawn over and over). Decided on the values, as
// the centred values of a repeated row with decimals are rounding noise.
bool replicatedata(const TarrayDD &from, const int *rows, int M, int p, Pcamatrix matrix, TarrayDD &X)
{
    if (X.rows() != M + 1 || X.cols() != p + 1)
        X = TarrayDD(M + 1, p + 1);
    for (int i = 1; i <= M; ++i)
        std::copy_n(&from[rows[i - 1]][1], p, &X[i][1]);
    bool anyvaries = false;
    for (int j = 1; j <= p; ++j) {
        int n;
        const double mean = pcacolumnmean(X, M, j, n);
        double ss = 0;
        for (int i = 1; i <= M; ++i) {
            X[i][j] = ismissing(X[i][j]) ? 0 : X[i][j] - mean;
            ss += X[i][j] * X[i][j];
        }
        // pcacolumnmean centres equal values to exactly 0.
        const bool varies = ss > 0;
        anyvaries = anyvaries || varies;
        if (matrix == Pcamatrix::Correlation) {
            if (!varies)
                return false;
            const double s = std::sqrt(ss / (M - 1));
            for (int i = 1; i <= M; ++i)
                X[i][j] /= s;
        }
    }
    return anyvaries;
}

// Replicate axes 1..q matched in order to the analysis axes: for axis k the
// replicate axis among k..q most correlated (in absolute value) with it.
void matchaxes(Replicate &rep, const TarrayDD &V, int p, int q, bool matchsigns)
{
    TarrayD &w = rep.w;
    TarrayDD &Vb = rep.Vb;
    for (int k = 1; k <= q; ++k) {
        double best = -1;
        int bestc = k;
        for (int c = k; c <= q; ++c) {
            const double r = std::fabs(matchcorrelation(Vb, V, p, c, k));
            if (r > best)
                best = r, bestc = c;
        }
        if (bestc != k) {
            std::swap(w[k], w[bestc]);
            swapcolumns(Vb, p, k, bestc);
        }
    }
    for (int k = 1; k <= q && matchsigns; ++k)
        if (matchcorrelation(Vb, V, p, k, k) < 0)
            for (int j = 1; j <= p; ++j)
                Vb[j][k] = -Vb[j][k];
}

void runreplicate(const TarrayDD &from, const int *rows, int M, int p, const TarrayDD &V, int numcomp,
                  Pcamatrix matrix, bool matchsigns, Replicate &rep)
{
    rep.failure.clear();
    rep.degenerate = false;
    if (!replicatedata(from, rows, M, p, matrix, rep.X)) {
        rep.degenerate = true;
        return;
    }
    if (!replicatedecompose(rep, M, p)) {
        rep.failure = QStringLiteral("Eigenanalysis did not converge");
        return;
    }
    // Only the reported axes: the others have no variance and any direction.
    const int q = std::min(rep.Vb.cols() - 1, numcomp);
    matchaxes(rep, V, p, q, matchsigns);
}

} // namespace pcaboot

using namespace pcaboot;

bool pcabootstrapdata(const TarrayDD &from, int M, int p, const TarrayDD &V, int numcomp, const Pcaoptions &options,
                      Pcabootstrap &boot, QStringList &messages, const Pcaprogress &progress,
                      const Pcacancelled &cancelled, const Pcabootkind &kind)
{
    const int bootn = options.bootn;
    int lo, hi;
    pcabootpositions(bootn, lo, hi);
    // Keys: numcomp percentages, then p x numcomp coefficients.
    const size_t keys = size_t(numcomp) * (kind.loadinglimits ? size_t(p) + 1 : 1);
    // A typed Boot N whose heaps would take more than the memory available
    // allows is refused before they are allocated.
    const double heapbytes = double(keys) * ((lo + double(bootn) - hi + 1) * sizeof(double) + 2 * sizeof(int));
    if (!platform::storefits(heapbytes)) {
        messages << QStringLiteral("Not enough memory for the bootstrap");
        return false;
    }
    std::unique_ptr<Extremes> store;
    try {
        store = std::make_unique<Extremes>(keys, lo, bootn - hi + 1);
    } catch (const std::bad_alloc &) {
        messages << QStringLiteral("Not enough memory for the bootstrap");
        return false;
    }
    // A batch's replicates hold their coefficient matrices at once: a few
    // tens of megabytes at most.
    const double perreplicate = double(p) * (V.cols() + M);
    const int batch = int(std::clamp(4e6 / perreplicate, 1.0, 64.0));
    std::vector<int> rows;
    std::vector<Replicate> reps(size_t(std::min(batch, bootn)));
    // A replicate without variance in a column (or at all) has no axes to
    // compare: it is drawn again, up to ten times as many redraws as
    // replicates, and the count is reported with the limits.
    const int64_t mostredrawn = 10 * int64_t(bootn);
    int accepted = 0;
    boot.redrawn = 0;
    while (accepted < bootn) {
        if (cancelled && cancelled())
            return false;
        const int count = std::min(batch, bootn - accepted);
        rows.resize(size_t(count) * M);
        for (int &row : rows)
            row = 1 + runtimegenerator().integer(M);
        // A replicate not begun when the run is cancelled is never begun.
        parallelpieces(count, double(count) * M * p * p * 10, [&](int piece) {
            if (!(cancelled && cancelled()))
                runreplicate(from, &rows[size_t(piece) * M], M, p, V, numcomp, options.matrix, kind.matchsigns,
                             reps[piece]);
        });
        if (cancelled && cancelled())
            return false;
        for (int n = 0; n < count; ++n) {
            const Replicate &rep = reps[n];
            if (!rep.failure.isEmpty()) {
                messages << rep.failure;
                return false;
            }
            if (rep.degenerate) {
                if (++boot.redrawn > mostredrawn) {
                    messages << QStringLiteral("Too many bootstrap replicates without variance");
                    return false;
                }
                continue;
            }
            if (++accepted % kind.progressstep == 0 && progress)
                progress(int((accepted - 1) * 100.0 / bootn));
            double total = 0;
            for (int k = 1; k <= numcomp; ++k)
                total += std::fabs(rep.w[k]);
            for (int k = 1; k <= numcomp; ++k) {
                store->add(size_t(k - 1), 100 * rep.w[k] / total);
                for (int j = 1; j <= p && kind.loadinglimits; ++j)
                    store->add(size_t(numcomp) * j + (k - 1), rep.Vb[j][k]);
            }
        }
    }
    boot.bootn = bootn;
    boot.eiglo.assign(p + 1, 0);
    boot.eighi.assign(p + 1, 0);
    if (kind.loadinglimits) {
        boot.loadlo = TarrayDD(p + 1, numcomp + 1);
        boot.loadhi = TarrayDD(p + 1, numcomp + 1);
    }
    for (int k = 1; k <= numcomp; ++k) {
        boot.eiglo[k] = store->lower(size_t(k - 1));
        boot.eighi[k] = store->upper(size_t(k - 1));
        for (int j = 1; j <= p && kind.loadinglimits; ++j) {
            boot.loadlo[j][k] = store->lower(size_t(numcomp) * j + (k - 1));
            boot.loadhi[j][k] = store->upper(size_t(numcomp) * j + (k - 1));
        }
    }
    return true;
}
