#include "numlib/classictests.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

int countOf(const TarrayD &v) { return v.empty() ? 0 : int(v.size()) - 1; }

// Two-sided p of a t value with df degrees of freedom.
double tTestP(double t, double df) { return betai(df / 2, 0.5, df / (df + t * t)); }

// The pooled samples a[1..na] followed by b[1..nb].
TarrayD pooled(const TarrayD &a, const TarrayD &b)
{
    const int na = countOf(a), nb = countOf(b);
    TarrayD pool(size_t(na + nb + 1));
    for (int i = 1; i <= na; ++i)
        pool[i] = a[i];
    for (int i = 1; i <= nb; ++i)
        pool[na + i] = b[i];
    return pool;
}

// Mean of v[from..to], summed in index order as meanvec does, so that the
// unshuffled pool reproduces the caller's statistic exactly.
double rangeMean(const TarrayD &v, int from, int to)
{
    double sum = 0;
    for (int i = from; i <= to; ++i)
        sum += v[i];
    return sum / (to - from + 1);
}

// Sample variance of v[from..to] about its own mean, as variancevec forms it;
// exactly 0 when the values are all equal, which the rounded mean of equal
// values (0.1, 0.1, 0.1) would otherwise miss.
double rangeVariance(const TarrayD &v, int from, int to)
{
    if (allequal(&v[from], &v[to] + 1))
        return 0;
    const double m = rangeMean(v, from, to);
    double sum = 0;
    for (int i = from; i <= to; ++i)
        sum += (v[i] - m) * (v[i] - m);
    return sum / (to - from);
}

} // namespace

bool reachesobserved(double statistic, double observed, double scale, double carried)
{
    return statistic >= observed ||
           equalwithinrounding(statistic, observed, arithmeticshare * std::fabs(scale) + carried);
}

void ttestpooled(double vara, double varb, double meana, double meanb, int na, int nb, double &t, double &p)
{
    // In doubles: typed sizes may be near the largest int.
    const double df = double(na) + nb - 2;
    const double s2 = ((na - 1.0) * vara + (nb - 1.0) * varb) / df;
    const double se2 = na > 0 && nb > 0 ? s2 * (1.0 / na + 1.0 / nb) : NaN;
    if (!(df > 0 && se2 > 0 && std::isfinite(se2))) {
        t = p = NaN;
        return;
    }
    t = (meana - meanb) / std::sqrt(se2);
    p = tTestP(t, df);
}

void ttestwelch(double vara, double varb, double meana, double meanb, int na, int nb, double &t, double &p)
{
    const double a = na > 0 ? vara / na : NaN;
    const double b = nb > 0 ? varb / nb : NaN;
    if (na < 2 || nb < 2 || !(a + b > 0) || !std::isfinite(a + b)) {
        t = p = NaN;
        return;
    }
    t = (meana - meanb) / std::sqrt(a + b);
    // Satterthwaite's df from the shares of a + b, whose square may overflow.
    const double sa = a / (a + b), sb = b / (a + b);
    const double df = 1 / (sa * sa / (na - 1) + sb * sb / (nb - 1));
    p = tTestP(t, df);
}

void ftestvar(double vara, double varb, int na, int nb, double &F, double &p, double &df1, double &df2)
{
    const bool aLarger = vara > varb;
    const double smaller = aLarger ? varb : vara;
    df1 = aLarger ? na - 1 : nb - 1;
    df2 = aLarger ? nb - 1 : na - 1;
    if (!(smaller > 0) || !std::isfinite(vara) || !std::isfinite(varb) || df1 < 1 || df2 < 1) {
        F = p = NaN;
        return;
    }
    F = aLarger ? vara / varb : varb / vara;
    // Both tails of F taken directly, so a far tail keeps its digits
    // (1 minus the other tail would round it to 0).
    const double upper = betai(df2 / 2, df1 / 2, df2 / (df2 + df1 * F));
    const double lower = betai(df1 / 2, df2 / 2, df1 * F / (df1 * F + df2));
    p = 2 * std::min(upper, lower);
}

namespace {

enum class Round { Skipped, Counted, NotCounted };

// The permutation p of two samples: nperm shuffles of pool[1..], its first
// na values one sample and the rest the other, each shuffle going on from
// the order the previous one left. judge sees each order and says whether
// it reaches the observed statistic or is left out; p = (count + 1) /
// (rounds not left out + 1). NaN when a sample has fewer than minSize
// values, or when the task running it is cancelled (looked at every round).
template <class Judge> double permutationP(TarrayD pool, int na, int minSize, int nperm, Judge judge)
{
    const int n = countOf(pool), nb = n - na;
    if (na < minSize || nb < minSize)
        return NaN;
    int count = 0, valid = 0;
    for (int round = 0; round < nperm; ++round) {
        if (platform::BackgroundTask::cancelled())
            return NaN;
        shufflevec(n, pool);
        const Round verdict = judge(pool, na, n);
        if (verdict == Round::Skipped)
            continue;
        ++valid;
        if (verdict == Round::Counted)
            ++count;
    }
    return (count + 1.0) / (valid + 1.0);
}

} // namespace

namespace {

// The pooled samples as recorded (recordedvalues): a[1..na] then b[1..nb].
TarrayD recordedpool(const TarrayD &a, const TarrayD &b) { return recordedvalues(pooled(a, b)); }

// |mean of pool[1..na] - mean of the rest|.
double splitdifference(const TarrayD &pool, int na, int n)
{
    return std::fabs(rangeMean(pool, 1, na) - rangeMean(pool, na + 1, n));
}

// The variance ratio (larger over smaller) of pool[1..na] and the rest, 0
// when a variance is 0.
double varianceratio(const TarrayD &pool, int na, int n)
{
    const double va = rangeVariance(pool, 1, na), vb = rangeVariance(pool, na + 1, n);
    if (va == 0 || vb == 0)
        return 0;
    return va > vb ? va / vb : vb / va;
}

} // namespace

double meandifference(const TarrayD &a, const TarrayD &b)
{
    const TarrayD pool = recordedpool(a, b);
    return splitdifference(pool, countOf(a), int(pool.size()) - 1);
}

double meandifferencescale(const TarrayD &a, const TarrayD &b)
{
    const TarrayD pool = recordedpool(a, b);
    const double centre = meanvec(pool);
    double spread = 0;
    for (size_t i = 1; i < pool.size(); ++i)
        spread = std::max(spread, std::fabs(pool[i] - centre));
    return spread;
}

double meandifferencecarried(const TarrayD &rounding, int na, int nb)
{
    // Each value's rounding moves the difference of means by its share of
    // its sample's mean, in either sample.
    double carried = 0;
    for (size_t i = 1; i < rounding.size(); ++i)
        carried += 2 * rounding[i] / std::max(1, std::min(na, nb));
    return carried;
}

void permtestmeans(const TarrayD &a, const TarrayD &b, double observed, double &p, int nperm)
{
    const double scale = meandifferencescale(a, b);
    const Readings pool = readings(pooled(a, b));
    const int na = countOf(a);
    const double carried = meandifferencecarried(pool.rounding, na, countOf(pool.value) - na);
    p = permutationP(pool.value, na, 1, nperm, [observed, scale, carried](const TarrayD &values, int n1, int n) {
        return reachesobserved(splitdifference(values, n1, n), observed, scale, carried) ? Round::Counted
                                                                                          : Round::NotCounted;
    });
}

void permtestvars(const TarrayD &a, const TarrayD &b, double observed, double &p, int nperm)
{
    p = permutationP(recordedpool(a, b), countOf(a), 2, nperm, [observed](const TarrayD &pool, int na, int n) {
        const double F = varianceratio(pool, na, n);
        if (F == 0)
            return Round::Skipped;
        return reachesobserved(F, observed) ? Round::Counted : Round::NotCounted;
    });
}

namespace {

// Whether the walk through the pooled sorted samples d1 and d2 may compare
// the two distribution functions after its k-th value: not inside a run of
// ties.
std::vector<char> comparablesteps(int na, int nb, const TarrayD &d1, const TarrayD &d2)
{
    std::vector<double> pool(size_t(na + nb));
    std::merge(d1.begin() + 1, d1.begin() + na + 1, d2.begin() + 1, d2.begin() + nb + 1, pool.begin());
    std::vector<char> comparable(pool.size() + 1, 1);
    for (size_t k = 1; k < pool.size(); ++k)
        comparable[k] = pool[k - 1] != pool[k];
    return comparable;
}

// The exact permutation p of the two-sample distance: the share of all
// splits of the pooled values into na and nb whose distance reaches the
// observed one, na nb times the distance being the whole number dscaled.
// A walk that takes its values one by one from the pooled sorted values is
// a random path; the probability of each count taken from the first sample
// is carried forward step by step, and what reaches the distance at a
// comparable step leaves the walk and is added to p. Given the ties, so that
// the p holds its level on data with tied values too.
double smirnovexactp(int na, int nb, const std::vector<char> &comparable, int64_t dscaled)
{
    const int n = na + nb;
    std::vector<double> at(size_t(na) + 1, 0.0), next(at.size());
    at[0] = 1;
    double p = 0;
    for (int k = 0; k < n; ++k) {
        std::fill(next.begin(), next.end(), 0.0);
        for (int i = std::max(0, k - nb); i <= std::min(k, na); ++i) {
            const double fromfirst = double(na - i) / (n - k);
            if (i < na)
                next[size_t(i) + 1] += at[size_t(i)] * fromfirst;
            if (k - i < nb)
                next[size_t(i)] += at[size_t(i)] * (1 - fromfirst);
        }
        at.swap(next);
        if (!comparable[size_t(k) + 1])
            continue;
        for (int i = std::max(0, k + 1 - nb); i <= std::min(k + 1, na); ++i)
            if (std::abs(int64_t(i) * nb - int64_t(k + 1 - i) * na) >= dscaled) {
                p += at[size_t(i)];
                at[size_t(i)] = 0;
            }
    }
    return std::min(1.0, p);
}

} // namespace

void kstwosample(int na, int nb, TarrayD &d1, TarrayD &d2, double &D, double &p)
{
    if (na < 1 || nb < 1) {
        D = p = NaN;
        return;
    }
    sortvec(na, d1);
    sortvec(nb, d2);
    // The two distribution functions are compared only after every value
    // equal to the current one has been taken from both samples: inside a
    // run of ties they are not yet at their value there.
    int j1 = 1, j2 = 1;
    D = 0;
    int64_t dscaled = 0;
    while (j1 <= na && j2 <= nb) {
        // Both samples are sorted, so "not above v" is "equal to v"; written
        // this way a value that is not a number cannot stop the walk.
        const double v = std::min(d1[j1], d2[j2]);
        while (j1 <= na && !(d1[j1] > v))
            ++j1;
        while (j2 <= nb && !(d2[j2] > v))
            ++j2;
        D = std::max(D, std::fabs(double(j2 - 1) / nb - double(j1 - 1) / na));
        dscaled = std::max(dscaled, std::abs(int64_t(j2 - 1) * na - int64_t(j1 - 1) * nb));
    }
    if (double(na) * nb < smirnovexactlimit) {
        p = dscaled == 0 ? 1 : smirnovexactp(na, nb, comparablesteps(na, nb, d1, d2), dscaled);
        return;
    }
    const double en = std::sqrt(double(na) * nb / (na + nb));
    p = probks((en + 0.12 + 0.11 / en) * D);
}

namespace {

// The ranks of x and y (each pair keeping its two ranks together, in the
// order of y's ranks), the tie sums sf and sg, D and n^3 - n.
struct SpearmanRanks {
    double sf = 0, sg = 0, D = 0, en3n = 0;
    double fac() const { return (1 - sf / en3n) * (1 - sg / en3n); }
    double coefficient(double d, double f) const { return (1 - (6 / en3n) * (d + (sf + sg) / 12)) / f; }
};

SpearmanRanks rankPairs(const TarrayD &x, const TarrayD &y, int n, TarrayD &w1, TarrayD &w2)
{
    SpearmanRanks r;
    w1.assign(x.begin(), x.begin() + n + 1);
    w2.assign(y.begin(), y.begin() + n + 1);
    sortvec2(n, w1, w2);
    rankties(n, w1, r.sf);
    sortvec2(n, w2, w1);
    rankties(n, w2, r.sg);
    for (int j = 1; j <= n; ++j)
        r.D += (w1[j] - w2[j]) * (w1[j] - w2[j]);
    const double dn = n;
    r.en3n = dn * dn * dn - dn;
    return r;
}

} // namespace

namespace {

// D, zd, probd, rs and probrs from the ranks' D and tie sums.
void spearmanstatistics(const SpearmanRanks &r, int n, double &D, double &zd, double &probd, double &rs,
                        double &probrs)
{
    D = r.D;
    const double fac = r.fac();
    if (fac == 0) {
        // A constant variable: no correlation and no p to give.
        zd = 0;
        rs = 0;
        probd = probrs = missingcode;
        return;
    }
    const double dn = n;
    const double aved = r.en3n / 6 - (r.sf + r.sg) / 12;
    const double vard = (dn - 1) * dn * dn * (dn + 1) * (dn + 1) / 36 * fac;
    zd = (r.D - aved) / std::sqrt(vard);
    probd = erfcc(std::fabs(zd) / 1.4142136);
    rs = r.coefficient(r.D, std::sqrt(fac));
    const double f = (1 + rs) * (1 - rs);
    if (n < 3) {
        probrs = NaN;
    } else if (f > 0) {
        const double t = rs * std::sqrt((dn - 2) / f);
        probrs = betai((dn - 2) / 2, 0.5, (dn - 2) / ((dn - 2) + t * t));
    } else {
        probrs = 0;
    }
}

} // namespace

void spearman(const TarrayD &x, const TarrayD &y, int n, double &D, double &zd, double &probd, double &rs,
              double &probrs)
{
    // Permutation loops call this once per round: the work vectors stay.
    thread_local TarrayD w1, w2;
    if (n < 2) {
        D = n < 1 ? NaN : 0;
        zd = probd = rs = probrs = NaN;
        return;
    }
    spearmanstatistics(rankPairs(x, y, n, w1, w2), n, D, zd, probd, rs, probrs);
}

void spearmanranked(const TarrayD &rx, const TarrayD &ry, int n, double sf, double sg, double &D, double &zd,
                    double &probd, double &rs, double &probrs)
{
    SpearmanRanks r;
    r.sf = sf;
    r.sg = sg;
    // Mid-ranks are halves: every term is exact, and so is every sum below
    // about 10^5 rows, whatever the order of summing.
    for (int k = 1; k <= n; ++k)
        r.D += (rx[k] - ry[k]) * (rx[k] - ry[k]);
    const double dn = n;
    r.en3n = dn * dn * dn - dn;
    spearmanstatistics(r, n, D, zd, probd, rs, probrs);
}

namespace {

// Counts the orders of w2 against w1 whose coefficient lies at least as far
// from 0 as the observed one. |rs| grows with |e/6 - D - (sf + sg)/12|, and 4
// times that is a whole number (mid-ranks are halves, sf and sg multiples of
// 6), so orders with rs = -rs0 compare equal, not an ulp apart.
struct ExactSpearman {
    const TarrayD &w1, &w2;
    const SpearmanRanks &ranks;
    int64_t threshold;
    int n;
    std::vector<bool> taken;
    int64_t count = 0;

    int64_t distance(double d) const
    {
        return std::llround(4 * std::fabs(ranks.en3n / 6 - d - (ranks.sf + ranks.sg) / 12));
    }

    void place(int position, double partial)
    {
        if (position > n) {
            if (distance(partial) >= threshold)
                ++count;
            return;
        }
        for (int v = 1; v <= n; ++v) {
            if (taken[v])
                continue;
            taken[v] = true;
            const double d = w1[position] - w2[v];
            place(position + 1, partial + d * d);
            taken[v] = false;
        }
    }
};

} // namespace

void spearmanexact(const TarrayD &x, const TarrayD &y, int n, double &p)
{
    // n! must fit the count; the callers stay far below 12.
    if (n < 1 || n > 12) {
        p = NaN;
        return;
    }
    TarrayD w1, w2;
    const SpearmanRanks r = rankPairs(x, y, n, w1, w2);
    const double f = std::sqrt(r.fac());
    if (f == 0) {
        p = missingcode; // a constant variable, as in spearman
        return;
    }
    ExactSpearman search{w1, w2, r, 0, n, std::vector<bool>(size_t(n + 1), false)};
    search.threshold = search.distance(r.D);
    search.place(1, 0);
    int32_t factorial = 1;
    for (int i = 2; i <= n; ++i)
        factorial *= i;
    p = double(search.count) / factorial;
}

namespace {

// Merges the sorted v[lo..mid) and v[mid..hi) into work and returns the pairs
// of a left value above a right one (equal values are no inversion); without
// branches on the values, whose order is random in a permutation round.
int64_t mergecount(const double *v, double *work, int lo, int mid, int hi)
{
    int64_t count = 0;
    int i = lo, j = mid, k = lo;
    while (i < mid && j < hi) {
        const double a = v[i], b = v[j];
        const bool right = b < a;
        work[k++] = right ? b : a;
        count += right ? mid - i : 0;
        j += right;
        i += !right;
    }
    while (i < mid)
        work[k++] = v[i++];
    while (j < hi)
        work[k++] = v[j++];
    return count;
}

// Sorts v[0..n-1] ascending by bottom-up merging through work (same size)
// and returns the number of pairs i < j with v[i] > v[j].
int64_t mergecountinversions(std::vector<double> &v, std::vector<double> &work, int n)
{
    int64_t swaps = 0;
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width)
            swaps += mergecount(v.data(), work.data(), lo, std::min(lo + width, n), std::min(lo + 2 * width, n));
        v.swap(work);
    }
    return swaps;
}

// The runs of equal elements of a sorted range.
template <class It, class Equal> TieRuns tieruns(It first, It last, Equal equal)
{
    TieRuns ties;
    for (It run = first; run != last;) {
        It end = run + 1;
        while (end != last && equal(*run, *end))
            ++end;
        ties.add(end - run);
        run = end;
    }
    return ties;
}

// The number of pairs within runs of equal elements of a sorted range.
template <class It, class Equal> int64_t tiedpairs(It first, It last, Equal equal)
{
    return tieruns(first, last, equal).pairs;
}

} // namespace

// Knight's O(n log n) count: sorted by (x, y), the pairs untied in both that
// are out of order in y are the discordant ones, and the ties of x, of y and
// of both give the rest of the pair counts. Work space stays allocated from
// call to call, one set per thread.
void kendalltau(const TarrayD &x, const TarrayD &y, int n, double &tau, double &z, double &p)
{
    // Permutation loops call this once per round: the work vectors stay.
    thread_local std::vector<std::pair<double, double>> pairs;
    thread_local std::vector<double> ys, work;
    const int count = std::max(n, 0);
    pairs.resize(size_t(count));
    ys.resize(size_t(count));
    work.resize(size_t(count));
    for (int k = 0; k < count; ++k)
        pairs[size_t(k)] = {x[k + 1], y[k + 1]};
    // x already ascending (a permutation loop that ordered its rows by x
    // once): only the runs of tied x need sorting by y.
    if (count > 1 && std::is_sorted(x.begin() + 1, x.begin() + count + 1)) {
        for (auto run = pairs.begin(); run != pairs.end();) {
            auto end = run + 1;
            while (end != pairs.end() && end->first == run->first)
                ++end;
            if (end - run > 1)
                std::sort(run, end);
            run = end;
        }
    } else {
        std::sort(pairs.begin(), pairs.end());
    }
    const TieRuns xties =
        tieruns(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first == b.first; });
    const int64_t tiedboth = tiedpairs(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a == b; });
    for (int k = 0; k < count; ++k)
        ys[size_t(k)] = pairs[size_t(k)].second;
    const int64_t discordant = mergecountinversions(ys, work, count);
    const TieRuns yties = tieruns(ys.begin(), ys.end(), std::equal_to<double>());
    const int64_t all = int64_t(count) * (count - 1) / 2;
    const double cx = double(all - xties.pairs), cy = double(all - yties.pairs);
    const double s = double(all - xties.pairs - yties.pairs + tiedboth - 2 * discordant);
    if (!(cx * cy > 0)) {
        // No untied pair: no statistic and no p.
        tau = z = p = missingcode;
        return;
    }
    tau = s / (std::sqrt(cx) * std::sqrt(cy));
    // S itself is referred to its variance given the ties: tau-b's own
    // denominator shrinks with the ties, the spread of S shrinks less.
    z = s / std::sqrt(kendallsvariance(count, xties, yties));
    p = erfcc(std::fabs(z) / 1.4142136);
}

void TieRuns::add(int64_t t)
{
    const double d = double(t);
    pairs += t * (t - 1) / 2;
    pairproducts += d * (d - 1);
    tripleproducts += d * (d - 1) * (d - 2);
    spreadterms += d * (d - 1) * (2 * d + 5);
}

double kendallsvariance(int n, const TieRuns &x, const TieRuns &y)
{
    const double dn = n;
    double var = (dn * (dn - 1) * (2 * dn + 5) - x.spreadterms - y.spreadterms) / 18;
    if (n > 2)
        var += x.tripleproducts * y.tripleproducts / (9 * dn * (dn - 1) * (dn - 2));
    if (n > 1)
        var += x.pairproducts * y.pairproducts / (2 * dn * (dn - 1));
    return var;
}

KendallRounds::KendallRounds(const TarrayD &x, const TarrayD &y, int n)
    : n_(std::max(n, 0))
{
    xorder_.resize(size_t(n_));
    for (int k = 0; k < n_; ++k)
        xorder_[size_t(k)] = k + 1;
    std::stable_sort(xorder_.begin(), xorder_.end(), [&](int a, int b) { return x[a] < x[b]; });
    tiedx_ = 0;
    for (int t = 0; t < n_; ++t)
        if (t == 0 || x[xorder_[size_t(t)]] != x[xorder_[size_t(t - 1)]])
            runstart_.push_back(t);
    runstart_.push_back(n_);
    for (size_t r = 0; r + 1 < runstart_.size(); ++r) {
        const int64_t t = runstart_[r + 1] - runstart_[r];
        tiedx_ += t * (t - 1) / 2;
    }
    std::vector<double> values(y.begin() + 1, y.begin() + 1 + n_);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    ycode_.assign(size_t(n_ + 1), 0);
    for (int k = 1; k <= n_; ++k)
        ycode_[size_t(k)] = int(std::lower_bound(values.begin(), values.end(), y[k]) - values.begin());
    codes_ = int(values.size());
    const int runs = int(runstart_.size()) - 1;
    wholecounts_ = double(runs) * codes_ <= 4.0 * n_ * std::log2(codes_ + 1.0);
    std::vector<int> codes(ycode_.begin() + 1, ycode_.end());
    std::sort(codes.begin(), codes.end());
    tiedy_ = tiedpairs(codes.begin(), codes.end(), std::equal_to<int>());
    all_ = int64_t(n_) * (n_ - 1) / 2;
    cx_ = double(all_ - tiedx_);
    cy_ = double(all_ - tiedy_);
}

// The runs of tied x in ascending order: each value is compared with the
// values of the runs before it by their counts per code, and with the
// earlier values of its own run by a count per code. The counts above a code
// are kept whole after each run when that is cheap (few distinct values of x
// and y: O(n + runs m)), otherwise in a Fenwick tree (O(n log m)). The pair
// counts are those of Knight's sort.
double KendallRounds::tau(const int *order) const
{
    if (!defined())
        return missingcode;
    const int m = codes_;
    thread_local std::vector<int64_t> above; // earlier values above each code, or the Fenwick tree
    thread_local std::vector<int> inrun, run;
    above.assign(size_t(m + 1), 0);
    inrun.assign(size_t(m), 0);
    int64_t discordant = 0, tiedboth = 0, before = 0;
    for (size_t r = 0; r + 1 < runstart_.size(); ++r) {
        run.clear();
        for (int t = runstart_[r]; t < runstart_[r + 1]; ++t) {
            const int c = ycode_[size_t(order[xorder_[size_t(t)] - 1])];
            if (wholecounts_) {
                discordant += above[size_t(c)];
            } else {
                run.push_back(c);
                int64_t atmost = 0; // earlier values with a code up to c
                for (int i = c + 1; i > 0; i -= i & -i)
                    atmost += above[size_t(i)];
                discordant += before - atmost;
            }
            tiedboth += inrun[size_t(c)]++;
        }
        if (wholecounts_) {
            int64_t higher = 0; // this run's values above code c
            for (int c = m - 1; c >= 0; --c) {
                above[size_t(c)] += higher;
                higher += inrun[size_t(c)];
                inrun[size_t(c)] = 0;
            }
        } else {
            for (const int c : run) {
                inrun[size_t(c)] = 0;
                for (int i = c + 1; i <= m; i += i & -i)
                    ++above[size_t(i)];
            }
        }
        before += runstart_[r + 1] - runstart_[r];
    }
    const double s = double(all_ - tiedx_ - tiedy_ + tiedboth - 2 * discordant);
    return s / (std::sqrt(cx_) * std::sqrt(cy_));
}

// ---- The studentized range ----

namespace {

// Ten-point Gauss-Legendre rule on [-1, 1] (half of the symmetric nodes).
constexpr double LegendreNode[5] = {0.14887433898163122, 0.4333953941292472, 0.6794095682990244,
                                    0.8650633666889845, 0.9739065285171717};
constexpr double LegendreWeight[5] = {0.295524224714753, 0.2692667193099965, 0.219086362515982,
                                      0.14945134915058036, 0.06667134430868807};

// The integral of f over [from, to] in equal panels of at most the given
// width, each by the ten-point rule.
template <class F> double panelintegral(F f, double from, double to, double width)
{
    const int panels = std::max(1, static_cast<int>(std::ceil((to - from) / width)));
    const double half = (to - from) / panels / 2;
    double sum = 0;
    for (int i = 0; i < panels; ++i) {
        const double mid = from + (2 * i + 1) * half;
        for (int j = 0; j < 5; ++j)
            sum += LegendreWeight[j] * (f(mid - half * LegendreNode[j]) + f(mid + half * LegendreNode[j]));
    }
    return sum * half;
}

double normalcdf(double x) { return 0.5 * std::erfc(-x / 1.4142135623730951); }

// P(range of r standard normals > w): r times the integral of
// phi(z) (Phi(z)^(r-1) - (Phi(z) - Phi(z - w))^(r-1)), the difference taken
// without cancellation.
double normalrangetail(double w, double r)
{
    const double m = r - 1;
    const auto integrand = [w, m](double z) {
        const double a = normalcdf(z), b = normalcdf(z - w);
        if (!(a > 0))
            return 0.0;
        return std::exp(-z * z / 2 + m * std::log(a)) * -std::expm1(m * std::log1p(-b / a));
    };
    return r / std::sqrt(2 * 3.141592653589793) *
           panelintegral(integrand, std::min(-10.0, w / 2 - 12), std::max(10.0, w / 2 + 12), 1);
}

} // namespace

double studrangetail(double q, double v, double r, int &ifault)
{
    ifault = v < 1 || r < 2 ? 1 : 0;
    if (ifault == 1)
        return NaN;
    if (!(q > 0))
        return 1;
    if (v > 25000)
        return normalrangetail(q, r);
    // Over u = ln s, s the pooled standard deviation in units of sigma
    // (chi over sqrt(v)); the integrand peaks near u0 with spread sd, and
    // falls off like exp(v u) below it.
    const double logscale = v / 2 * std::log(v / 2) - std::lgamma(v / 2) + std::log(2.0);
    const auto integrand = [q, v, r, logscale](double u) {
        const double s = std::exp(u);
        return std::exp(logscale + v * u - v * s * s / 2) * normalrangetail(q * s, r);
    };
    const double sd = 1 / std::sqrt(2 * v);
    const double u0 = 0.5 * std::log(v / (v + q * q / 2));
    return panelintegral(integrand, u0 - 40 / v - 10 * sd, u0 + 10 * sd, std::min(sd, 0.5));
}

namespace {

constexpr double Sqrt2 = 1.4142135623730951;

// Phi(x) - Phi(y) from the complementary error function.
double normalBetween(double x, double y) { return (2 - erfcc(x / Sqrt2)) / 2 - (2 - erfcc(y / Sqrt2)) / 2; }

} // namespace

double wprob(double w, double rr, double cc)
{
    static const double xleg[6] = {0.9815606342467192, 0.9041172563704749, 0.7699026741943047,
                                   0.5873179542866175, 0.3678314989981802, 0.1252334085114689};
    static const double aleg[6] = {0.04717533638651183, 0.10693932599531843, 0.16007832854334622,
                                   0.20316742672306592, 0.2334925365383548,  0.24914704581340277};
    const double qsqz = w / 2;
    if (qsqz >= 8)
        return 1;
    double pr = 1 - erfcc(qsqz / Sqrt2);
    pr = pr >= std::exp(-50 / cc) ? std::pow(pr, cc) : 0;

    const int wincr = w > 3 ? 2 : 3;
    double blb = qsqz;
    const double binc = (8 - qsqz) / wincr;
    double bub = blb + binc;
    double einsum = 0;
    const double cc1 = cc - 1;
    for (int interval = 1; interval <= wincr; ++interval) {
        double elsum = 0;
        const double a = (bub + blb) / 2;
        const double b = (bub - blb) / 2;
        for (int jj = 1; jj <= 12; ++jj) {
            const int j = jj <= 6 ? jj : 13 - jj;
            const double node = jj <= 6 ? -xleg[j - 1] : xleg[j - 1];
            const double ac = a + b * node;
            if (ac * ac > 60)
                break;
            const double rinsum = normalBetween(ac, ac - w);
            if (rinsum >= std::exp(-30 / cc1))
                elsum += aleg[j - 1] * std::exp(-ac * ac / 2) * std::pow(rinsum, cc1);
        }
        einsum += elsum * 2 * b * cc / std::sqrt(6.283185307179586);
        blb = bub;
        bub += binc;
    }
    pr += einsum;
    if (pr <= std::exp(-30 / rr))
        return 0;
    pr = std::pow(pr, rr);
    return pr >= 1 ? 1 : pr;
}

double ptukey(double q, double rr, double cc, double df)
{
    static const double xlegq[8] = {0.9894009349916499, 0.9445750230732326, 0.8656312023878318,
                                    0.755404408355003,  0.6178762444026438, 0.45801677765722737,
                                    0.2816035507792589, 0.09501250983763744};
    static const double alegq[8] = {0.027152459411754096, 0.062253523938647894, 0.09515851168249279,
                                    0.12462897125553388,  0.14959598881657674,  0.16915651939500254,
                                    0.18260341504492358,  0.1894506104550685};
    if (q <= 0)
        return 0;
    if (df < 2 || rr < 1 || cc < 2)
        return NaN;
    if (df > 25000)
        return wprob(q, rr, cc);

    const double f2 = df / 2;
    double f2lf = f2 * std::log(df) - df * std::log(2.0) - lngamma9(f2);
    const double f21 = f2 - 1;
    const double ff4 = df / 4;
    const double ulen = df <= 100 ? 1 : df <= 800 ? 0.5 : df <= 5000 ? 0.25 : 0.125;
    f2lf += std::log(ulen);

    double ans = 0, otsum = 0;
    for (int i = 1; i <= 50; ++i) {
        otsum = 0;
        const double twa1 = (2 * i - 1) * ulen;
        for (int jj = 1; jj <= 16; ++jj) {
            const bool lowerHalf = jj <= 8;
            const int j = lowerHalf ? jj : jj - 8;
            const double offset = xlegq[j - 1] * ulen;
            const double t1 = lowerHalf ? f2lf + f21 * std::log(twa1 - offset) + (offset - twa1) * ff4
                                        : f2lf + f21 * std::log(twa1 + offset) - (offset + twa1) * ff4;
            if (t1 >= -30) {
                const double qsqz = q * std::sqrt((lowerHalf ? twa1 - offset : twa1 + offset) / 2);
                otsum += wprob(qsqz, rr, cc) * alegq[j - 1] * std::exp(t1);
            }
        }
        if (i * ulen >= 1 && otsum <= 1e-14)
            break;
        ans += otsum;
    }
    if (otsum > 1e-14)
        ans = 1; // the 50 intervals did not reach the tail
    return ans > 1 ? 1 : ans;
}
