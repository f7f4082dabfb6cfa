// The Kolmogorov-Smirnov, Anderson-Darling and Epps-Singleton tabs of the
// two-sample dialog.
#include "univariate/twosampletests.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/eppssingleton.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using testmarkup::ind;
using testmarkup::num;

namespace {

TarrayD pooled(const TarrayD &x1, const TarrayD &x2)
{
    TarrayD pool(x1);
    pool.insert(pool.end(), x2.begin() + 1, x2.end());
    return pool;
}

// The pooled values sorted once, with, for each pooled value, its place in
// the sorted order (as a double, so that shufflevec moves it as it would move
// the value) and the last place of its run of equal values.
struct SortedPool {
    TarrayD values;   // sorted, [1..n]
    TarrayD place;    // place of pooled value i in `values`
    std::vector<int> runend;
};

SortedPool sortpool(const TarrayD &x1, const TarrayD &x2)
{
    SortedPool s;
    s.values = pooled(x1, x2);
    const int n = int(s.values.size()) - 1;
    TarrayD origin(size_t(n + 1));
    for (int i = 1; i <= n; ++i)
        origin[i] = i;
    sortvec2(n, s.values, origin);
    s.place.assign(size_t(n + 1), 0);
    for (int j = 1; j <= n; ++j)
        s.place[size_t(origin[j])] = j;
    s.runend.assign(size_t(n + 1), n);
    for (int j = n - 1; j >= 1; --j)
        s.runend[j] = s.values[j] == s.values[j + 1] ? s.runend[j + 1] : j;
    return s;
}

} // namespace

double kstwoperm(const TarrayD &x1, const TarrayD &x2, int permN, double d)
{
    const int n1 = int(x1.size()) - 1, n2 = int(x2.size()) - 1, n = n1 + n2;
    SortedPool pool = sortpool(x1, x2);
    std::vector<char> first(size_t(n + 1));
    // D n1 n2 is a whole number: distances compared as such are equal when
    // they are, whichever counts of the two samples they come from.
    const int64_t observed = std::llround(d * n1 * n2);
    int count = 0;
    for (int round = 0; round < permN; ++round) {
        if (platform::BackgroundTask::cancelled())
            return std::nan("");
        shufflevec(n, pool.place);
        std::fill(first.begin(), first.end(), 0);
        for (int i = 1; i <= n1; ++i)
            first[size_t(pool.place[i])] = 1;
        // The walk of kstwosample: a run of equal values is taken whole from
        // both samples before the two distribution functions are compared.
        int64_t c1 = 0, c2 = 0, dstar = 0;
        for (int j = 1; j <= n; j = pool.runend[j] + 1) {
            for (int i = j; i <= pool.runend[j]; ++i)
                ++(first[i] ? c1 : c2);
            dstar = std::max(dstar, std::abs(c2 * n1 - c1 * n2));
        }
        if (dstar >= observed)
            ++count;
    }
    return (count + 1.0) / (permN + 1.0);
}

QString kstests(TwoSamples &s, int permN)
{
    const int n1 = s.n1(), n2 = s.n2();
    QString text = testmarkup::headingblock(QStringLiteral("Kolmogorov-Smirnov test for equal distributions"), s.name1,
                                            s.name2, n1, n2, {200, 310});
    double D, p;
    kstwosample(n1, n2, s.x1, s.x2, D, p);
    const QString samedist = QStringLiteral("<b><i>p</i> (same dist.)</b>:");
    text += QStringLiteral("<br><b><i>D</i> :</b>") + ind(100) + num(D) + ind(200) + samedist + ind(310) + num(p) +
            QStringLiteral("<br>");
    const double pp = kstwoperm(s.x1, s.x2, permN, D);
    return text + QStringLiteral("<b>Monte Carlo permutation:</b>") + ind(200) + samedist + ind(310) + num(pp) +
           QStringLiteral("<br>");
}

namespace {

// The distinct values of the pooled samples with their multiplicities, and
// for each pooled value the index of its distinct value.
struct DistinctValues {
    std::vector<double> cumulative; // B_j, j = 1..L
    std::vector<double> count;      // l_j
    TarrayD which;                  // distinct index of pooled value i, [1..n]
    int L = 0;
};

DistinctValues distinctvalues(const TarrayD &x1, const TarrayD &x2)
{
    const SortedPool pool = sortpool(x1, x2);
    const int n = int(pool.values.size()) - 1;
    DistinctValues v;
    v.count.push_back(0);
    v.cumulative.push_back(0);
    std::vector<int> distinctof(size_t(n + 1));
    for (int j = 1; j <= n; j = pool.runend[j] + 1) {
        ++v.L;
        for (int i = j; i <= pool.runend[j]; ++i)
            distinctof[i] = v.L;
        v.count.push_back(pool.runend[j] - j + 1);
        v.cumulative.push_back(pool.runend[j]);
    }
    v.which.assign(size_t(n + 1), 0);
    for (int i = 1; i <= n; ++i)
        v.which[i] = distinctof[size_t(pool.place[i])];
    return v;
}

// A2 with sample 1 made of the pooled values whose distinct indexes are
// which[1..n1].
double adstatistic(const DistinctValues &v, const TarrayD &which, int n1, int n2, std::vector<double> &tally)
{
    const double n = n1 + n2;
    std::fill(tally.begin(), tally.end(), 0);
    for (int i = 1; i <= n1; ++i)
        tally[size_t(which[i])] += 1;
    double sum = 0, m = 0;
    for (int j = 1; j < v.L; ++j) {
        m += tally[j];
        const double b = v.cumulative[j];
        const double diff = n * m - n1 * b;
        sum += v.count[j] * diff * diff / (b * (n - b));
    }
    return sum / (double(n1) * n2);
}

// The standard deviation of A2 for two samples (Scholz and Stephens' k-sample
// variance at k = 2); g = sum over i < j < N of 1 / ((N - i) j) from harmonic
// numbers.
double adsigma(int n1, int n2)
{
    const int n = n1 + n2;
    std::vector<double> harmonic(size_t(n), 0);
    for (int i = 1; i < n; ++i)
        harmonic[i] = harmonic[i - 1] + 1.0 / i;
    const double h = harmonic[n - 1];
    double g = 0;
    for (int i = 1; i <= n - 2; ++i)
        g += (h - harmonic[i]) / (n - i);
    const double H = 1.0 / n1 + 1.0 / n2;
    const double a = 4 * g - 6 + (10 - 6 * g) * H;
    const double b = 12 * g + 8 * h - 22 + (2 * g - 14 * h - 4) * H;
    const double c = 36 * h + 4 + (2 * h - 6) * H;
    const double dn = n;
    const double variance = (a * dn * dn * dn + b * dn * dn + c * dn + 24) / ((dn - 1) * (dn - 2) * (dn - 3));
    return std::sqrt(variance);
}

} // namespace

double andersondarlingp(double T)
{
    double F = 0; // also when T is not a number
    if (T >= 0.326)
        F = 0.99638 * (1 - 0.3461 * std::exp(-1.0332 * std::min(T, andersondarlingTlimit)));
    else if (T >= -1.1)
        F = ((((-0.200171 * T + 0.0132095) * T + 0.220207) * T - 0.2269) * T + 0.380208) * T + 0.642981;
    return 1 - std::clamp(F, 0.0, 1.0);
}

AndersonDarling andersondarling2(const TarrayD &x1, const TarrayD &x2)
{
    const int n1 = int(x1.size()) - 1, n2 = int(x2.size()) - 1;
    const DistinctValues v = distinctvalues(x1, x2);
    std::vector<double> tally(size_t(v.L + 1));
    AndersonDarling ad;
    ad.A2 = adstatistic(v, v.which, n1, n2, tally);
    ad.sigma = adsigma(n1, n2);
    ad.T = (ad.A2 - 1) / ad.sigma;
    ad.p = andersondarlingp(ad.T);
    ad.pbound = ad.T >= andersondarlingTlimit;
    return ad;
}

double andersondarlingpermp(const TarrayD &x1, const TarrayD &x2, double A2)
{
    const int n1 = int(x1.size()) - 1, n2 = int(x2.size()) - 1;
    DistinctValues v = distinctvalues(x1, x2);
    std::vector<double> tally(size_t(v.L + 1));
    int count = 0;
    for (int round = 0; round < 999; ++round) {
        shufflevec(n1 + n2, v.which);
        if (reachesobserved(adstatistic(v, v.which, n1, n2, tally), A2))
            ++count;
    }
    return (count + 1.0) / 1000;
}

QString adtest(const TwoSamples &s)
{
    const int n1 = s.n1(), n2 = s.n2();
    QString text = testmarkup::headingblock(QStringLiteral("Anderson-Darling test for equal distributions"), s.name1,
                                            s.name2, n1, n2, {230, 330});
    const AndersonDarling ad = andersondarling2(s.x1, s.x2);
    const QString samedist = QStringLiteral("<b><i>p</i> (same dist.)</b>:");
    text += QStringLiteral("<br><b><i>A<sup>2</sup><sub>mn</sub></i> :</b>") + ind(100) + num(ad.A2) + QStringLiteral("<br>");
    text += QStringLiteral("<b><i>Z</i> :</b>") + ind(100) + num(ad.T) + ind(230) + samedist + ind(330) +
            (ad.pbound ? QStringLiteral("&lt; ") : QString()) + num(ad.p, 4) + QStringLiteral("<br>");
    if (n1 + n2 >= adpermlimit)
        return text + QStringLiteral("<br>Monte Carlo permutation test not executed because of large sample size<br>");
    return text + QStringLiteral("<b>Monte Carlo permutation, N=999:</b>") + ind(230) + samedist + ind(330) +
           num(andersondarlingpermp(s.x1, s.x2, ad.A2)) + QStringLiteral("<br>");
}

QString eppstest(const TwoSamples &s)
{
    const int n1 = s.n1(), n2 = s.n2();
    QString text = testmarkup::headingblock(QStringLiteral("Epps-Singleton test for equal distributions"), s.name1,
                                            s.name2, n1, n2, {200, 310});
    // Its characteristic functions take the values themselves (cos t x), as
    // recorded: far from zero they would take the stored values' rounding.
    const std::vector<TarrayD> recorded = recordedsamples({s.x1, s.x2});
    double W2, p;
    eppssingleton(n1, n2, recorded[0], recorded[1], W2, p);
    text += QStringLiteral("<br>");
    if (W2 == missingcode)
        return text + QStringLiteral("<i>Singular matrix, could not compute the test</i><br>");
    text += QStringLiteral("<b><i>W<sub>2</sub></i> :</b>") + ind(100) + num(W2) + ind(200) +
            QStringLiteral("<b><i>p</i> (same dist.)</b>:") + ind(310) + num(p) + QStringLiteral("<br><br>");
    if (n1 < 25 && n2 < 25)
        text += QStringLiteral("Small sample correction was applied<br><br>");
    return text + (p < 0.05 ? QStringLiteral("Distributions are significantly different<br>")
                            : QStringLiteral("Distributions are not significantly different<br>"));
}
