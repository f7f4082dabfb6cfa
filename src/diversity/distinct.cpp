/*
 * Turns a table of counts into diversity and distinctness per sample, with limits from random
 * draws. The Group columns become one weight matrix and all samples are pooled into one count per
 * taxon; both are built once and then only read. Each column is scored by taxonomicindices, and
 * its replicates go through that same routine, so estimate and limits follow one formula. The
 * draws take numbers from the shared generator in column order, so reordering them changes the
 * limits for a given seed. Taxa are indexed from 1 throughout.
 */
#include "diversity/distinct.h"

#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "numlib/uniformbatch.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>

namespace distinctcalc {

double cellcount(const Tmyarray &arr, int i, int j)
{
    const double v = arr.arr[i][j];
    return ismissing(v) ? 0 : v;
}

// A, B and C over the present taxa only.
void pairsums(const TarrayD &x, const TarrayII &w, double &A, double &B, double &C)
{
    // Listing the present taxa first keeps the double loop below to pairs that can contribute,
    // which matters when most rows are 0.
    std::vector<int> present;
    for (int i = 1; i < int(x.size()); ++i)
        if (x[size_t(i)] != 0)
            present.push_back(i);
    A = B = C = 0;
    for (size_t a = 0; a < present.size(); ++a) {
        const int i = present[a];
        const double xi = x[size_t(i)];
        // Pairs of individuals within the taxon: a count of 3 adds 3 * 2 / 2 = 3.
        C += xi * (xi - 1) / 2;
        for (size_t b = 0; b < a; ++b) {
            const int k = present[b];
            const double product = xi * x[size_t(k)];
            A += w[i][k] * product;
            B += product;
        }
    }
}

// The limits from the written replicate values (sorted in place).
void limits(TarrayD &values, int written, double &lo, double &hi)
{
    // With nothing written the caller's limits keep their NaN.
    if (written == 0)
        return;
    sortvec(written, values);
    // Ranks count from 1, as the values do: 1000 written values give ranks 25 and 975, while 10
    // give int(0.25) = 0, raised to 1, and 9.
    const auto rank = [written](double f) { return std::clamp(int(f * written), 1, written); };
    lo = values[size_t(rank(0.025))];
    hi = values[size_t(rank(0.975))];
}

// The most pooled individuals.
constexpr int64_t MaxPooled = 1 << 28;

// The pooled individuals 1..Ntot of every taxon: individual p belongs to the
// first taxon whose cumulative pooled count reaches p (with decimals a
// taxon holds the whole numbers its cumulative range covers), the last
// taxon the rest. False when there are more than MaxPooled.
bool pooledcounts(const Tmyarray &arr, std::vector<int64_t> &K, int64_t &Ntot, QString &error)
{
    double total = 0;
    // Each cell is truncated before summing, as distinctness does for a sample's own n, so no
    // sample can ask for more individuals than the pool holds.
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= arr.numcolumns; ++j)
            total += std::trunc(cellcount(arr, i, j));
    // Tested while the total is still a double, before it is converted to an integer.
    if (total > double(MaxPooled)) {
        error = QStringLiteral("Too many individuals to draw from (at most ") + QString::number(MaxPooled) +
                QStringLiteral(")");
        return false;
    }
    Ntot = int64_t(total);
    K.assign(size_t(arr.numrows) + 1, 0);
    double cumulative = 0;
    int64_t reached = 0;
    for (int i = 1; i < arr.numrows; ++i) {
        for (int j = 1; j <= arr.numcolumns; ++j)
            cumulative += cellcount(arr, i, j);
        // The cumulative sum keeps its decimals and can pass the truncated total, hence the cap.
        // Three taxa of 1.6 in one sample give total 3: the first reaches 1, the second min(3, 3)
        // = 3, so the counts are 1, 2 and 0.
        const auto upto = int64_t(std::min(std::floor(cumulative), total));
        K[size_t(i)] = std::max<int64_t>(0, upto - reached);
        reached = std::max(reached, upto);
    }
    // Taking the remainder makes the counts sum to Ntot exactly, which drawindividuals relies on.
    K[size_t(arr.numrows)] = Ntot - reached;
    return true;
}

// n of the pooled individuals drawn without replacement: taxon by taxon, a
// hypergeometric draw among those not yet passed.
void drawindividuals(const std::vector<int64_t> &K, int64_t Ntot, int64_t n, TarrayD &c)
{
    // Must stay in scope for the whole loop, since lockeduniform draws under its hold of the
    // generator.
    UniformBatch batch;
    int64_t left = Ntot, todraw = n;
    const int M = int(K.size()) - 1;
    for (int t = 1; t <= M; ++t) {
        // The last taxon takes whatever is still to be drawn, so the counts sum to n. With pooled
        // counts 5, 3, 2 and n = 4, a first draw of 3 leaves 1 to draw from the 5 individuals of
        // the other two taxa.
        const int64_t k = t == M ? todraw : randomhypergeometric(todraw, K[size_t(t)], left, lockeduniform);
        c[size_t(t)] = double(k);
        todraw -= k;
        // All individuals of the taxon are passed, drawn or not.
        left -= K[size_t(t)];
    }
}

} // namespace distinctcalc

QString distinctrefusal(const Tmyarray &arr)
{
    if (arr.numrows < 2)
        return QStringLiteral("At least two rows must be selected");
    if (arr.numgroups < 1)
        return QStringLiteral("At least one Group column must be included");
    return negativecountsrefusal(arr);
}

TarrayII pathweights(const Tmyarray &arr)
{
    // There are six group arrays to compare, so further levels are ignored.
    const int M = arr.numrows, levels = std::min(arr.numgroups, 6);
    const TarrayI *groups[] = {nullptr,          &arr.group1nums, &arr.group2nums, &arr.group3nums,
                               &arr.group4nums, &arr.group5nums, &arr.group6nums};
    TarrayII w(M + 1, M + 1, 0);
    for (int i = 1; i <= M; ++i)
        for (int k = 1; k < i; ++k) {
            int level = 1;
            // The bound is tested first, so the array lookup stays within the levels. With two
            // levels the weight is 1 for a shared first group, 2 for a shared second group only,
            // and 3 for none.
            while (level <= levels && (*groups[level])[size_t(i)] != (*groups[level])[size_t(k)])
                ++level;
            w[i][k] = w[k][i] = level;
        }
    return w;
}

void taxonomicindices(const TarrayD &x, const TarrayII &w, double &diversity, double &distinctness)
{
    double A = 0, B = 0, C = 0;
    distinctcalc::pairsums(x, w, A, B, C);
    // B is 0 when fewer than two taxa are present. Counts 2 and 1 with weight 2 give A = 4, B = 2,
    // C = 1, so diversity is 4/3 and distinctness 2.
    diversity = B == 0 ? NaN : A / (B + C);
    distinctness = B == 0 ? NaN : A / B;
}

DistinctResult distinctness(const Tmyarray &arr, int replicates, const std::function<void(int)> &progress,
                            const std::function<bool()> &cancelled)
{
    DistinctResult r;
    const int M = arr.numrows, N = arr.numcolumns;
    const TarrayII w = pathweights(arr);
    std::vector<int64_t> K;
    int64_t Ntot = 0;
    if (!distinctcalc::pooledcounts(arr, K, Ntot, r.error))
        return r;
    TarrayD x(size_t(M) + 1), c(size_t(M) + 1);
    TarrayD divvalues(size_t(replicates) + 1), distvalues(size_t(replicates) + 1);
    for (int j = 1; j <= N; ++j) {
        if (progress)
            progress(100 * (j - 1) / N);
        DistinctSample &s = r.samples.emplace_back();
        int64_t n = 0;
        for (int i = 1; i <= M; ++i) {
            x[size_t(i)] = distinctcalc::cellcount(arr, i, j);
            // Decimals stay in x for the estimate, but only whole individuals can be drawn.
            n += int64_t(x[size_t(i)]);
        }
        taxonomicindices(x, w, s.diversity, s.distinctness);
        // The entry stays in the list uncomputed, so samples keep matching the column names by
        // position.
        if (std::isnan(s.diversity))
            continue;
        s.computed = true;
        int written = 0;
        for (int rep = 1; rep <= replicates; ++rep) {
            if (cancelled && cancelled()) {
                r.cancelled = true;
                return r;
            }
            distinctcalc::drawindividuals(K, Ntot, n, c);
            double d = 0, dstar = 0;
            taxonomicindices(c, w, d, dstar);
            // A draw that holds a single taxon has no pairs. It is left out, and the ranks are
            // then taken among the written values only.
            if (std::isnan(d))
                continue;
            ++written;
            divvalues[size_t(written)] = d;
            distvalues[size_t(written)] = dstar;
        }
        // Each list is sorted on its own, so afterwards equal positions no longer belong to the
        // same replicate.
        distinctcalc::limits(divvalues, written, s.divlo, s.divhi);
        distinctcalc::limits(distvalues, written, s.distlo, s.disthi);
    }
    return r;
}

CellStore distinctcells(const DistinctResult &r, const QStringList &names)
{
    const auto N = int(r.samples.size());
    CellStore cells;
    cells.resize(N + 1, 7);
    const QStringList labels{QStringLiteral("Diversity"),    QStringLiteral("Lower limit"),
                             QStringLiteral("Upper limit"),  QStringLiteral("Distinctness"),
                             QStringLiteral("Lower limit"),  QStringLiteral("Upper limit")};
    for (int row = 1; row <= 6; ++row)
        cells.set(0, row, labels[row - 1]);
    for (int j = 1; j <= N; ++j) {
        cells.set(j, 0, names.value(j - 1));
        const DistinctSample &s = r.samples[size_t(j - 1)];
        // Only the name is shown for a sample without a pair of taxa.
        if (!s.computed)
            continue;
        const double values[] = {s.diversity, s.divlo, s.divhi, s.distinctness, s.distlo, s.disthi};
        for (int row = 1; row <= 6; ++row)
            cells.set(j, row, numfmt::gen(values[row - 1], 4, 2));
    }
    return cells;
}
