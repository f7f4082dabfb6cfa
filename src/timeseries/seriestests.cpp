#include "timeseries/seriestests.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/permutation.h"
#include "numlib/powerscale.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace seriestests {

double twotailednormal(double z) { return erfcc(std::fabs(z) / std::sqrt(2.0)); }

// The runs of the classes x <= 0 and x > 0 of x[0 .. n - 1].
template <class Below> int countruns(int n, Below below)
{
    int runs = n > 0 ? 1 : 0;
    for (int i = 1; i < n; ++i)
        runs += below(i) != below(i - 1);
    return runs;
}

// The runs up and down of vec[1 .. N]: runs of the signs of its successive
// differences, a difference of 0 counting as a step down.
int runsupanddown(const TarrayD &vec, int N)
{
    return countruns(N - 1, [&](int i) { return vec[size_t(i) + 2] - vec[size_t(i) + 1] <= 0; });
}

// The Laplace statistic of the interior events given the first and the
// last: meanshare is the mean of their offsets from the first event as
// shares of the span, each uniform on (0, 1) without a trend, so the mean of
// count of them has mean 1/2 and variance 1/(12 count).
double laplaceU(double meanshare, int count) { return (meanshare - 0.5) * std::sqrt(12.0 * count); }

// The M statistic of the sorted times t[0 .. N - 1] against waiting time dmean.
double mstatistic(const double *t, int N, double dmean)
{
    double sum = 0;
    for (int k = 0; k + 1 < N; ++k) {
        const double gap = t[k + 1] - t[k];
        if (gap < dmean)
            sum += 1 - gap / dmean;
    }
    return sum / (N - 1);
}

// M against the mean waiting time of the sorted times t[0 .. N - 1], and
// Laplace's U of their N - 2 interior events (NaN for two events).
struct EventStatistics {
    double M = 0, U = NaN;
};
EventStatistics eventstatistics(const double *t, int N)
{
    EventStatistics e;
    const double span = t[N - 1] - t[0];
    e.M = mstatistic(t, N, span / (N - 1));
    const int interior = N - 2;
    if (interior > 0) {
        double shares = 0;
        for (int k = 1; k + 1 < N; ++k)
            shares += (t[k] - t[0]) / span;
        e.U = laplaceU(shares / interior, interior);
    }
    return e;
}

// Twice the most that the rounding the sorted times t[1 .. N] carry moves
// their M and U: a round's statistic within it of the data's ties with it.
EventStatistics carriedbyrounding(const TarrayD &t, const TarrayD &rounding, int N)
{
    const auto statistic = [N](double EventStatistics::*which) {
        return [N, which](const TarrayD &v) { return eventstatistics(v.data() + 1, N).*which; };
    };
    EventStatistics carried{2 * carriedrounding(t, rounding, statistic(&EventStatistics::M)), 0};
    if (N > 2)
        carried.U = 2 * carriedrounding(t, rounding, statistic(&EventStatistics::U));
    return carried;
}

// Sorts x[0 .. N - 1] in [0, T) by a bucket pass (N buckets) and an
// insertion pass, into out; counts has N + 1 entries.
void eventbucketsort(const double *x, int N, double T, double *out, std::vector<int> &counts)
{
    std::fill(counts.begin(), counts.end(), 0);
    auto bucket = [&](double v) { return std::min(N - 1, std::max(0, int(v / T * N))); };
    for (int i = 0; i < N; ++i)
        ++counts[size_t(bucket(x[i])) + 1];
    for (int b = 1; b <= N; ++b)
        counts[size_t(b)] += counts[size_t(b) - 1];
    for (int i = 0; i < N; ++i)
        out[counts[size_t(bucket(x[i]))]++] = x[i];
    for (int i = 1; i < N; ++i) {
        const double v = out[i];
        int j = i - 1;
        for (; j >= 0 && out[j] > v; --j)
            out[j + 1] = out[j];
        out[j + 1] = v;
    }
}

// The ranks 1..N of vec[1 .. N] with equal values put in a random order
// (the order of N uniform deviates drawn for the purpose), so that
// successive ranks never tie. Under the null of exchangeable values these
// ranks are a random permutation, whose runs up and down have the moments of
// untied data.
TarrayD randomtiebrokenranks(const TarrayD &vec, int N)
{
    std::vector<double> key(size_t(N) + 1);
    randomuniforms(key.data() + 1, size_t(N));
    std::vector<int> order(static_cast<size_t>(N));
    for (int i = 0; i < N; ++i)
        order[size_t(i)] = i + 1;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return vec[size_t(a)] != vec[size_t(b)] ? vec[size_t(a)] < vec[size_t(b)] : key[size_t(a)] < key[size_t(b)];
    });
    TarrayD ranks(size_t(N) + 1, 0.0);
    for (int r = 0; r < N; ++r)
        ranks[size_t(order[size_t(r)])] = r + 1;
    return ranks;
}

bool successivetie(const TarrayD &vec, int N)
{
    for (int i = 1; i < N; ++i)
        if (vec[size_t(i) + 1] == vec[size_t(i)])
            return true;
    return false;
}

// The data's step where some times are equal: the smallest gap between
// distinct times of the sorted t[1 .. N], 0 when no two are equal.
double equaltimesstep(const TarrayD &t, int N)
{
    bool tied = false;
    double smallest = std::numeric_limits<double>::infinity();
    for (int k = 1; k < N; ++k) {
        const double gap = t[size_t(k) + 1] - t[size_t(k)];
        if (gap == 0)
            tied = true;
        else
            smallest = std::min(smallest, gap);
    }
    return tied && std::isfinite(smallest) ? smallest : 0;
}

// The counts of step in each time's offset from the first, when every
// offset is a whole number of steps within the rounding the times carry
// (exactly for whole units or binary fractions of a unit beside a date; a
// count of millionths within a few units in its last place); empty
// otherwise.
std::vector<double> wholesteps(const TarrayD &t, const TarrayD &rounding, int N, double step)
{
    double carried = 0;
    for (int k = 1; k <= N; ++k)
        carried = std::max(carried, rounding[size_t(k)]);
    std::vector<double> counts(static_cast<size_t>(N));
    for (int k = 1; k <= N; ++k) {
        const double offset = t[size_t(k)] - t[1], count = std::round(offset / step);
        // The offset's own rounding and that of count steps of the gap.
        const double allowed = 2 * carried * (1 + std::fabs(count)) + arithmeticshare * std::fabs(offset);
        if (!(std::fabs(offset - count * step) <= allowed))
            return {};
        counts[size_t(k) - 1] = count;
    }
    return counts;
}

// Reports the rounds done now and then; true when the task is cancelled (a
// round after the cancel would thus report, which the closing tests see).
bool stopround(int round, int rounds)
{
    if (round % 64 == 0)
        platform::BackgroundTask::progress(int(int64_t(round) * 100 / rounds));
    return platform::BackgroundTask::cancelled();
}

// Sorts x ascending by merges and returns the pairs i < j with x[i] > x[j]
// (the descending pairs; equal values are no such pair); work is scratch of
// x's size.
int64_t sortcountingdescents(std::vector<double> &x, std::vector<double> &work)
{
    const size_t n = x.size();
    int64_t descents = 0;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) {
                if (x[b] < x[a]) { // x[b] is below every value left in the first half
                    descents += int64_t(mid - a);
                    work[out++] = x[b++];
                } else {
                    work[out++] = x[a++];
                }
            }
            while (a < mid)
                work[out++] = x[a++];
            while (b < hi)
                work[out++] = x[b++];
        }
        x.swap(work);
    }
    return descents;
}

QString markupline(const QString &label, const QString &value) { return label + QStringLiteral("<ind x=\"100\">") + value + QStringLiteral("<br>"); }

} // namespace seriestests

using namespace seriestests;

RunsTest runstest(const TarrayD &vec, int N, RunsPreprocessing how, int rounds)
{
    RunsTest t;
    std::vector<double> x;
    const double mean = how == RunsPreprocessing::mean ? meanvec(vec) : 0;
    // Successive equal values would make steps of 0, which the moments of
    // the runs up and down do not allow for: they are put in a random order.
    t.tiesbroken = how == RunsPreprocessing::differences && successivetie(vec, N);
    const TarrayD series = t.tiesbroken ? randomtiebrokenranks(vec, N) : TarrayD(vec.begin(), vec.begin() + N + 1);
    if (how == RunsPreprocessing::differences)
        for (int i = 1; i < N; ++i)
            x.push_back(series[size_t(i) + 1] - series[size_t(i)]);
    else
        for (int i = 1; i <= N; ++i)
            x.push_back(vec[i] - mean);
    t.n = int(x.size());
    const int n = t.n;
    for (double v : x)
        (v <= 0 ? t.N1 : t.N2) += 1;
    t.R = countruns(n, [&](int i) { return x[size_t(i)] <= 0; });
    if (how == RunsPreprocessing::differences) {
        // The moments of the runs up and down of N exchangeable values.
        t.E = (2.0 * N - 1) / 3;
        t.V = (16.0 * N - 29) / 90;
    } else {
        const double twoN1N2 = 2.0 * t.N1 * t.N2;
        t.E = (n + twoN1N2) / n;
        t.V = twoN1N2 * (twoN1N2 - n) / (double(n) * n * (n - 1));
    }
    if (t.V > 0) {
        t.Z = (t.R - t.E) / std::sqrt(t.V);
        t.p = twotailednormal(t.Z);
    }
    // The rounds put the series (runs up and down) or its observed classes
    // in random orders, so that every round has the data's counts N1 and N2.
    const double observed = std::fabs(t.R - t.E);
    TarrayD shuffled = series;
    if (how != RunsPreprocessing::differences) { // x, from 1
        shuffled.resize(1);
        shuffled.insert(shuffled.end(), x.begin(), x.end());
    }
    const int length = int(shuffled.size()) - 1;
    int reached = 0;
    for (int round = 0; round < rounds; ++round) {
        if (stopround(round, rounds))
            return t;
        shufflevec(length, shuffled);
        const int runs = how == RunsPreprocessing::differences
                             ? runsupanddown(shuffled, N)
                             : countruns(n, [&](int i) { return shuffled[size_t(i) + 1] <= 0; });
        reached += reachesobserved(std::fabs(runs - t.E), observed);
    }
    t.montecarlo = (reached + 1.0) / (rounds + 1.0);
    return t;
}

QString runsmarkup(const RunsTest &t)
{
    QString m = markupline(QStringLiteral("<b><i>N</i><sub>1</sub>:</b>"), QString::number(t.N1));
    m += markupline(QStringLiteral("<b><i>N</i><sub>2</sub>:</b>"), QString::number(t.N2));
    m += markupline(QStringLiteral("<b>Runs:</b>"), QString::number(t.R));
    m += markupline(QStringLiteral("<b>Expected runs:</b>"), numfmt::result(t.E));
    const bool defined = t.V > 0;
    m += markupline(QStringLiteral("<b><i>Z</i></b>"), defined ? numfmt::result(t.Z) : QStringLiteral("Undefined"));
    m += markupline(QStringLiteral("<b><i>p</i>(random):</b>"), defined ? numfmt::result(t.p) : QStringLiteral("Undefined"));
    m += markupline(QStringLiteral("<b>Monte Carlo <i>p</i>:</b>"), numfmt::result(t.montecarlo));
    if (t.tiesbroken)
        m += QStringLiteral("<br>Equal successive values were put in a random order<br>");
    return m;
}

namespace seriestests {

// The Gaussian binomial [m choose t]_q: its coefficient k counts the ways to
// merge t equal values into m - t smaller ones with k of the smaller ones
// following a larger one, by Pascal's rule [m, t] = [m-1, t-1] + q^t [m-1, t].
std::vector<double> gaussianbinomial(int m, int t)
{
    std::vector<std::vector<double>> row(size_t(t) + 1);
    row[0] = {1};
    for (int j = 1; j <= m; ++j)
        for (int u = std::min(j, t); u >= 1; --u) {
            const std::vector<double> &stay = row[size_t(u)]; // empty while u > j - 1
            std::vector<double> next(row[size_t(u) - 1]);
            if (!stay.empty())
                next.resize(std::max(next.size(), stay.size() + size_t(u)), 0.0);
            for (size_t k = 0; k < stay.size(); ++k)
                next[k + size_t(u)] += stay[k];
            row[size_t(u)] = std::move(next);
        }
    return row[size_t(t)];
}

} // namespace seriestests

double mannkendallexactp(const std::vector<int> &runs, double S)
{
    // The orders of the values by their count of inversions k: each group of
    // equal values merged into the smaller ones before it. S = top - 2k with
    // top the untied pairs.
    std::vector<double> orders{1};
    int m = 0;
    int64_t top = 0;
    for (int t : runs) {
        top += int64_t(m) * t;
        m += t;
        const std::vector<double> merge = gaussianbinomial(m, t);
        std::vector<double> next(orders.size() + merge.size() - 1, 0.0);
        for (size_t k = 0; k < orders.size(); ++k)
            for (size_t j = 0; j < merge.size(); ++j)
                next[k + j] += orders[k] * merge[j];
        orders = std::move(next);
    }
    double reached = 0, all = 0;
    for (size_t k = 0; k < orders.size(); ++k) {
        all += orders[k];
        if (std::fabs(double(top) - 2.0 * double(k)) >= std::fabs(S))
            reached += orders[k];
    }
    return reached / all;
}

// S = rising pairs - falling pairs = all pairs - tied pairs - 2 falling
// pairs, the falling ones counted by a merge sort, the tied ones from the
// sorted values.
MannKendall mannkendall(const TarrayD &vec, int nall)
{
    MannKendall t;
    std::vector<double> sorted, work;
    for (int j = 1; j <= nall; ++j)
        if (!ismissing(vec[j]))
            sorted.push_back(vec[j]);
    t.n = int(sorted.size());
    work.resize(sorted.size());
    const int64_t falling = sortcountingdescents(sorted, work);
    TieRuns ties;
    std::vector<int> runs;
    for (size_t i = 0, run = 1; i < sorted.size(); ++i, ++run)
        if (i + 1 == sorted.size() || sorted[i + 1] != sorted[i]) {
            ties.add(int64_t(run));
            runs.push_back(int(run));
            run = 0;
        }
    const int64_t pairs = int64_t(t.n) * (t.n - 1) / 2;
    t.S = double(pairs - ties.pairs - 2 * falling);
    if (t.n <= 10) {
        t.exact = true;
        t.p = mannkendallexactp(runs, t.S);
        return t;
    }
    t.var = kendallsvariance(t.n, TieRuns{}, ties); // time has no ties
    t.Z = t.S > 0 ? (t.S - 1) / std::sqrt(t.var) : t.S < 0 ? (t.S + 1) / std::sqrt(t.var) : 0;
    t.p = twotailednormal(t.Z);
    return t;
}

QString mannkendallmarkup(const MannKendall &t)
{
    QString m = markupline(QStringLiteral("<b><i>S</i> :</b>"), QString::number(qint64(t.S)));
    if (!t.exact)
        m += markupline(QStringLiteral("<b><i>Z</i> :</b>"), numfmt::result(t.Z));
    m += markupline(QStringLiteral("<b><i>p</i> (no trend):</b>"), numfmt::result(t.p));
    if (t.p >= 0.05)
        m += QStringLiteral("<br>There is no statistically significant trend<br>");
    else if (t.S > 0)
        m += QStringLiteral("<br>There is a statistically significant increasing trend<br>");
    else
        m += QStringLiteral("<br>There is a statistically significant decreasing trend<br>");
    return m;
}

bool pointevents(const TarrayD &times, int N, PointEvents &r, QString &message, int rounds)
{
    // The times as written (read as their decimals, centred where that
    // loses nothing), then divided by a power of two (exactly) near the
    // largest, which keeps a span of times near 1e308 within the doubles:
    // the tests depend neither on the origin nor on the unit of time.
    Readings read = readings(TarrayD(times.begin(), times.begin() + N + 1));
    TarrayD &t = read.value;
    const double unit = powerscale(t, N);
    for (int k = 1; k <= N; ++k) {
        t[size_t(k)] /= unit;
        read.rounding[size_t(k)] /= unit;
    }
    r = PointEvents{};
    r.N = N;
    if (!(N >= 2 && t[size_t(N)] > t[1])) {
        message = QStringLiteral("At least two distinct event times required");
        return false;
    }
    // Times rounded to whole units (days, years) make equal times, gaps of 0
    // that count fully in M, where a Poisson process has none. Spread at
    // random over their unit, they would let one draw decide the p values
    // (0.19 for a series, 0.99 for it reversed): they are taken as recorded,
    // and the simulated series are recorded to the data's step, the smallest
    // gap between distinct times, so that M and U are compared with those of
    // Poisson processes recorded alike. M's normal p then takes the mean and
    // standard deviation of the simulated M, as the expectation for
    // continuous times does not hold for recorded ones.
    const double step = equaltimesstep(t, N);
    r.step = step * unit;
    const double span = t[size_t(N)] - t[1];
    r.dmean = span / (N - 1) * unit;
    // The rounds' events are recorded to the whole number of such steps
    // nearest the span, so that a round's first and last events lie on its
    // grid as the data's do.
    // A span that is half a step off the grid in the data (19.5 steps) is
    // so within its rounding, and rounds up in every unit.
    double carriedspan = 0;
    for (int k = 1; k <= N; ++k)
        carriedspan = std::max(carriedspan, 4 * read.rounding[size_t(k)]);
    const double steps =
        step > 0 ? std::floor(span / step + 0.5 + carriedspan / step + arithmeticshare * span / step) : 0;
    // Times a whole number of steps from the first are read as those
    // counts, as the rounds' events are: an M or U equal to a round's is
    // then equal as computed. Other times carry their rounding into M and
    // U, and a round's statistic within twice that of the data's ties
    // with it.
    std::vector<double> shares = step > 0 ? wholesteps(t, read.rounding, N, step) : std::vector<double>{};
    for (double &share : shares)
        share /= steps;
    const EventStatistics observed = eventstatistics(shares.empty() ? t.data() + 1 : shares.data(), N);
    const EventStatistics carried = shares.empty() ? carriedbyrounding(t, read.rounding, N) : EventStatistics{0, 0};
    r.M = observed.M;
    r.U = observed.U;
    r.E = 1 / std::exp(1.0) - 0.189 / (N - 1);
    r.S = 0.2427 / std::sqrt(N - 1.0);
    r.pTrend = std::isnan(r.U) ? NaN : twotailednormal(r.U);
    const int interior = N - 2;
    if (interior == 0) { // two events: M is 0 in every round as in the data
        r.Z = (r.M - r.E) / r.S;
        r.pPoisson = twotailednormal(r.Z);
        r.mcPoisson = 1;
        return true;
    }

    // Given the first and the last event, the interior ones of a Poisson
    // process are uniform between them: a round draws the N - 2 of them as
    // shares of the span (recorded to its steps), and both statistics are
    // computed from them as from the data (M with the mean interval of that
    // span, 1/(N - 1)); each round's M and U are kept.
    std::vector<std::array<double, 2>> simulated(static_cast<size_t>(rounds));
    DrawnRounds how;
    how.width = interior;
    how.draw = [&](double *round) { randomuniforms(round, size_t(interior)); };
    how.evaluate = [&](int64_t round, const double *drawn) {
        thread_local std::vector<double> events;
        thread_local std::vector<int> counts;
        events.resize(size_t(N));
        counts.resize(size_t(interior) + 1);
        events.front() = 0;
        events.back() = 1;
        eventbucketsort(drawn, interior, 1.0, events.data() + 1, counts);
        if (steps > 0)
            for (int k = 1; k <= interior; ++k)
                events[size_t(k)] = std::round(events[size_t(k)] * steps) / steps;
        const EventStatistics e = eventstatistics(events.data(), N);
        simulated[size_t(round)] = {e.M, e.U};
    };
    how.cost = 12.0 * N;
    how.blocksize = std::clamp(2000000 / N, 1, 1000); // a block of draws stays within 16 MB
    how.between = [rounds](int64_t done) {
        platform::BackgroundTask::progress(int(done * 100 / rounds));
        return true;
    };
    rundrawnrounds(rounds, how);
    if (step > 0 && rounds > 1) {
        double sum = 0, squares = 0;
        for (const std::array<double, 2> &round : simulated)
            sum += round[0];
        r.E = sum / rounds;
        for (const std::array<double, 2> &round : simulated)
            squares += (round[0] - r.E) * (round[0] - r.E);
        r.S = std::sqrt(squares / (rounds - 1));
    }
    // A step too coarse for the simulated M to vary leaves Z undefined.
    r.Z = r.S > 0 ? (r.M - r.E) / r.S : NaN;
    r.pPoisson = twotailednormal(r.Z);
    // A round reaches the data when its M is as far from E, or its U from
    // 0 (M is formed from terms up to 1, U from shares of the span up to 1
    // scaled by sqrt(12 (N - 2))).
    const double scaleU = std::sqrt(12.0 * interior);
    int reachedZ = 0, reachedU = 0;
    for (const std::array<double, 2> &round : simulated) {
        reachedZ += reachesobserved(std::fabs(round[0] - r.E), std::fabs(r.M - r.E), 1, carried.M);
        reachedU += reachesobserved(std::fabs(round[1]), std::fabs(r.U), scaleU, carried.U);
    }
    // No Monte Carlo p beside an undefined statistic.
    r.mcTrend = std::isfinite(r.U) ? (reachedU + 1.0) / (rounds + 1.0) : NaN;
    r.mcPoisson = std::isfinite(r.Z) ? (reachedZ + 1.0) / (rounds + 1.0) : NaN;
    return true;
}

QString pointeventsmarkup(const PointEvents &r)
{
    using numfmt::result;
    const QString second = QStringLiteral("<ind x=\"200\">"), value = QStringLiteral("<ind x=\"320\">");
    // Two events leave no interior event to test.
    const auto shown = [](double v) { return std::isnan(v) ? QStringLiteral("Undefined") : result(v); };
    QString m = QStringLiteral("<b>Density trend (Laplace test)</b><br><br><b><i>U</i>:</b><ind x=\"120\">") +
                shown(r.U) + second + QStringLiteral("<b><i>p</i> (no trend):</b>") + value + shown(r.pTrend) +
                QStringLiteral("<br>");
    m += second + QStringLiteral("<b><i>p</i> Monte Carlo:</b>") + value + shown(r.mcTrend) + QStringLiteral("<br>");
    m += QStringLiteral("<br><b>Exp test for Poisson process</b><br><br>");
    m += QStringLiteral("<b>Mean waiting time:</b><ind x=\"120\">") + result(r.dmean) + QStringLiteral("<br>");
    m += QStringLiteral("<b><i>M</i> statistic:</b><ind x=\"120\">") + result(r.M) + QStringLiteral("<br>");
    m += QStringLiteral("<b>Expected <i>M</i>:</b><ind x=\"120\">") + result(r.E) + second +
         QStringLiteral("<b><i>p</i> (Poisson):</b>") + value + shown(r.pPoisson) + QStringLiteral("<br>");
    m += QStringLiteral("<b><i>Z</i>:</b><ind x=\"120\">") + shown(r.Z) + second +
         QStringLiteral("<b><i>p</i> Monte Carlo:</b>") + value + shown(r.mcPoisson) + QStringLiteral("<br>");
    if (r.step > 0)
        m += QStringLiteral("<br>Some times are equal: the simulated series were recorded to the data's step, the "
                            "smallest gap between distinct times, ") +
             result(r.step) +
             QStringLiteral(" (the expected M and the spread of Z are those of the simulated M)<br>");
    return m;
}
