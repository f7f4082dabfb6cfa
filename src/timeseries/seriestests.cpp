#include "timeseries/seriestests.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/permutation.h"
#include "numlib/random.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace seriestests {

constexpr int MonteCarloRounds = 9999;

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

// The Laplace statistic of events whose mean offset from the first is
// meanoffset, in a period T with waiting time dmean.
double laplaceU(double meanoffset, double dmean, double T, int N)
{
    return (meanoffset + dmean / 2 - T / 2) / (T * std::sqrt(1.0 / (12.0 * N)));
}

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

QString markupline(const QString &label, const QString &value) { return label + QStringLiteral("<ind x=\"100\">") + value + QStringLiteral("<br>"); }

} // namespace seriestests

using namespace seriestests;

RunsTest runstest(const TarrayD &vec, int N, RunsPreprocessing how, int rounds)
{
    RunsTest t;
    std::vector<double> x;
    const double mean = how == RunsPreprocessing::mean ? meanvec(vec) : 0;
    if (how == RunsPreprocessing::differences)
        for (int i = 1; i < N; ++i)
            x.push_back(vec[i + 1] - vec[i]);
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
    const double q = double(t.N1) / n, observed = std::fabs(t.R - t.E);
    std::vector<double> u(static_cast<size_t>(n));
    TarrayD series(vec.begin(), vec.begin() + N + 1);
    int reached = 0;
    for (int round = 0; round < rounds; ++round) {
        int runs = 0;
        if (how == RunsPreprocessing::differences) { // the series in random order
            shufflevec(N, series);
            runs = runsupanddown(series, N);
        } else {
            randomuniforms(u.data(), u.size());
            runs = countruns(n, [&](int i) { return u[size_t(i)] <= q; });
        }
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
    return m;
}

double mannkendallexactp(int n, double S)
{
    const double s = std::fabs(S);
    if (s == 0)
        return 1;
    // The orders of n untied values by their count of inversions k (the
    // Mahonian numbers), one value inserted after the other; S = top - 2k.
    std::vector<double> orders{1};
    for (int m = 2; m <= n; ++m) {
        std::vector<double> next(orders.size() + size_t(m) - 1, 0.0);
        for (size_t k = 0; k < orders.size(); ++k)
            for (int j = 0; j < m; ++j)
                next[k + size_t(j)] += orders[k];
        orders = std::move(next);
    }
    const double top = n * (n - 1) / 2.0;
    double upper = 0, all = 0;
    for (size_t k = 0; k < orders.size(); ++k) {
        all += orders[k];
        if (top - 2.0 * double(k) >= s)
            upper += orders[k];
    }
    return std::min(1.0, 2 * upper / all); // the tails |S| >= s are disjoint
}

MannKendall mannkendall(const TarrayD &vec, int nall)
{
    MannKendall t;
    TarrayD present{0.0};
    for (int j = 1; j <= nall; ++j) {
        if (ismissing(vec[j]))
            continue;
        present.push_back(vec[j]);
        for (int k = j + 1; k <= nall; ++k)
            if (!ismissing(vec[k]))
                t.S += (vec[k] > vec[j]) - (vec[k] < vec[j]);
    }
    t.n = int(present.size()) - 1;
    if (t.n <= 10) {
        t.exact = true;
        t.p = mannkendallexactp(t.n, t.S);
        return t;
    }
    sortvec(t.n, present);
    double ties = 0;
    for (int i = 1, run = 1; i <= t.n; ++i, ++run)
        if (i == t.n || present[size_t(i) + 1] != present[size_t(i)]) {
            ties += double(run) * (run - 1) * (2 * run + 5);
            run = 0;
        }
    const double n = t.n;
    t.var = (n * (n - 1) * (2 * n + 5) - ties) / 18;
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

bool pointevents(const TarrayD &t, int N, PointEvents &r, QString &message)
{
    r = PointEvents{};
    r.N = N;
    r.dmean = N >= 2 ? (t[size_t(N)] - t[1]) / (N - 1) : 0;
    if (!(r.dmean > 0)) {
        message = QStringLiteral("At least two distinct event times required");
        return false;
    }
    r.M = mstatistic(t.data() + 1, N, r.dmean);
    r.E = 1 / std::exp(1.0) - 0.189 / (N - 1);
    r.S = 0.2427 / std::sqrt(N - 1.0);
    r.Z = (r.M - r.E) / r.S;
    r.pPoisson = twotailednormal(r.Z);
    const double T = t[size_t(N)] - t[1] + r.dmean;
    double offsets = 0;
    for (int k = 1; k <= N; ++k)
        offsets += t[size_t(k)] - t[1];
    r.U = laplaceU(offsets / N, r.dmean, T, N);
    r.pTrend = twotailednormal(r.U);

    std::atomic<int> reachedZ{0}, reachedU{0};
    DrawnRounds how;
    how.width = N;
    how.draw = [&](double *round) {
        randomuniforms(round, size_t(N));
        for (int k = 0; k < N; ++k)
            round[k] *= T;
    };
    how.evaluate = [&](int64_t, const double *x) {
        thread_local std::vector<double> sorted;
        thread_local std::vector<int> counts;
        sorted.resize(size_t(N));
        counts.resize(size_t(N) + 1);
        eventbucketsort(x, N, T, sorted.data(), counts);
        const double z = (mstatistic(sorted.data(), N, r.dmean) - r.E) / r.S;
        double sum = 0;
        for (int k = 0; k < N; ++k)
            sum += sorted[size_t(k)] - sorted[0];
        const double u = laplaceU(sum / N, r.dmean, T, N);
        reachedZ += reachesobserved(std::fabs(z), std::fabs(r.Z));
        reachedU += reachesobserved(std::fabs(u), std::fabs(r.U));
    };
    how.cost = 12.0 * N;
    how.blocksize = std::clamp(2000000 / N, 1, 1000); // a block of draws stays within 16 MB
    rundrawnrounds(MonteCarloRounds, how);
    r.mcTrend = (reachedU + 1) / 10000.0;
    r.mcPoisson = (reachedZ + 1) / 10000.0;
    return true;
}

QString pointeventsmarkup(const PointEvents &r)
{
    using numfmt::result;
    const QString second = QStringLiteral("<ind x=\"200\">"), value = QStringLiteral("<ind x=\"320\">");
    QString m = QStringLiteral("<b>Density trend (Laplace test)</b><br><br><b><i>U</i>:</b><ind x=\"120\">") +
                result(r.U) + second + QStringLiteral("<b><i>p</i> (no trend):</b>") + value + result(r.pTrend) +
                QStringLiteral("<br>");
    m += second + QStringLiteral("<b><i>p</i> Monte Carlo:</b>") + value + result(r.mcTrend) + QStringLiteral("<br>");
    m += QStringLiteral("<br><b>Exp test for Poisson process</b><br><br>");
    m += QStringLiteral("<b>Mean waiting time:</b><ind x=\"120\">") + result(r.dmean) + QStringLiteral("<br>");
    m += QStringLiteral("<b><i>M</i> statistic:</b><ind x=\"120\">") + result(r.M) + QStringLiteral("<br>");
    m += QStringLiteral("<b>Expected <i>M</i>:</b><ind x=\"120\">") + result(r.E) + second +
         QStringLiteral("<b><i>p</i> (Poisson):</b>") + value + result(r.pPoisson) + QStringLiteral("<br>");
    m += QStringLiteral("<b><i>Z</i>:</b><ind x=\"120\">") + result(r.Z) + second +
         QStringLiteral("<b><i>p</i> Monte Carlo:</b>") + value + result(r.mcPoisson) + QStringLiteral("<br>");
    return m;
}
