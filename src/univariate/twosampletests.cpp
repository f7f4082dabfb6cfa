#include "univariate/twosampletests.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "univariate/mannwhitney.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <vector>

using testmarkup::ind;
using testmarkup::num;
using testmarkup::locations;

namespace {

// The samples as recorded (recordedvalues of the pooled values, split
// again): the figures that do not move with a shift (variances, differences,
// t, F and the permutations) are formed from them, so that sums of values
// far from zero hold no rounding of their offset. rounding, when given,
// receives what each value carries, as a pair of samples.
TwoSamples recordedsamples(const TwoSamples &s, TwoSamples *rounding = nullptr)
{
    std::vector<TarrayD> carried;
    const std::vector<TarrayD> recorded = ::recordedsamples({s.x1, s.x2}, &carried);
    if (rounding)
        *rounding = {s.name1, s.name2, carried[0], carried[1]};
    return {s.name1, s.name2, recorded[0], recorded[1]};
}

// The values x1 then x2 of s, from index 0: the exact tests sum them in many
// orders.
std::vector<double> pooledvalues(const TwoSamples &s)
{
    std::vector<double> z(s.x1.begin() + 1, s.x1.end());
    z.insert(z.end(), s.x2.begin() + 1, s.x2.end());
    return z;
}

// The pooled values as recorded.
std::vector<double> recordedpool(const TwoSamples &s) { return pooledvalues(recordedsamples(s)); }

// Visits every k-subset of z (as increasing positions in `chosen`) with the
// sum and the sum of squares of its values, carried down the recursion so
// that a subset costs one step and the rounding of each sum stays that of
// at most k terms.
template <class Leaf> class SubsetWalk {
public:
    SubsetWalk(const std::vector<double> &z, int k, Leaf &leaf) : z_(z), k_(k), n_(int(z.size())), chosen_(size_t(k)), leaf_(leaf) {}
    void run() { visit(0, 0, 0.0, 0.0); }

private:
    void visit(int level, int start, double sum, double squares)
    {
        if (level == k_ - 1) {
            for (int i = start; i < n_; ++i) {
                chosen_[level] = i;
                leaf_(sum + z_[i], squares + z_[i] * z_[i], chosen_);
            }
            return;
        }
        for (int i = start; i <= n_ - (k_ - level); ++i) {
            chosen_[level] = i;
            visit(level + 1, i + 1, sum + z_[i], squares + z_[i] * z_[i]);
        }
    }
    const std::vector<double> &z_;
    const int k_, n_;
    std::vector<int> chosen_;
    Leaf &leaf_;
};

template <class Leaf> void walksubsets(const std::vector<double> &z, int k, Leaf leaf)
{
    SubsetWalk<Leaf>(z, k, leaf).run();
}

// The sample variance of the values of z in (inside true) or out of the
// chosen positions, about their own mean; 0 when they are all equal.
double partvariance(const std::vector<double> &z, const std::vector<int> &chosen, bool inside)
{
    std::vector<bool> member(z.size(), false);
    for (int i : chosen)
        member[size_t(i)] = true;
    TarrayD part{0};
    for (size_t i = 0; i < z.size(); ++i)
        if (member[i] == inside)
            part.push_back(z[i]);
    return variancevec(part);
}

// The 95% half-width of the mean of v.
double meanhalfwidth(const TarrayD &v, double variance)
{
    const int n = int(v.size()) - 1;
    double t = 0;
    tinv(0.975, n - 1, t);
    return t * std::sqrt(variance) / std::sqrt(double(n));
}

// Mean of n values of v[1..n] drawn with replacement from randomuniform.
double resampledmean(const TarrayD &v)
{
    const int n = int(v.size()) - 1;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += v[size_t(randomuniform() * n) + 1];
    return sum / n;
}

// Why the tests of two samples with these variances cannot be performed;
// empty when they can. A variance beyond the doubles (values near 1e308)
// leaves t, F and their p undefined.
QString variancerefusal(double v1, double v2)
{
    if (v1 == 0 || v2 == 0)
        return QStringLiteral("<b>Zero variance, can not perform tests</b><br>");
    if (!std::isfinite(v1) || !std::isfinite(v2))
        return QStringLiteral("<b>Variance too large to compute, can not perform tests</b><br>");
    return {};
}

// The two bounds with the digits that tell them apart, and those of a mean
// to a thousandth of its sample's spread.
QString interval(double lo, double hi, double spread = numfmt::unknownspread)
{
    const QStringList bounds = locations({lo, hi}, spread);
    return QStringLiteral("(") + bounds[0] + QStringLiteral(" ") + bounds[1] + QStringLiteral(")");
}

// The bootstrap interval (2d - r_hi, 2d - r_lo) of the difference of means d.
QString bootstrapinterval(const TwoSamples &s, double m1, double m2, double d, int bootN)
{
    if (bootN < 1)
        return interval(std::nan(""), std::nan(""));
    double low = 0, high = 0;
    if (!bootstrappercentiles(bootN, [&] {
            const double a = resampledmean(s.x1);
            const double c = resampledmean(s.x2);
            return m1 > m2 ? a - c : c - a;
        }, low, high))
        return interval(std::nan(""), std::nan(""));
    return interval(2 * d - high, 2 * d - low);
}

} // namespace

bool bootstrappercentiles(int bootN, const std::function<double()> &replicate, double &low, double &high)
{
    const auto cancelled = [] { return platform::BackgroundTask::cancelled(); };
    // Reserved, not cleared: the replicates take their memory as they come,
    // so that a close stops a large N before it has taken the machine's.
    platform::Store r{0};
    r.reserve(size_t(bootN) + 1);
    for (int b = 1; b <= bootN; ++b) {
        if (cancelled())
            return false;
        r.push_back(replicate());
    }
    if (!sortvecstoppable(bootN, r, cancelled))
        return false;
    low = r[std::clamp(int((bootN + 1) * 0.025), 1, bootN)];
    high = r[std::clamp(int((bootN + 1) * 0.975), 1, bootN)];
    return true;
}

double exactmeansp(const TwoSamples &s, double d)
{
    TwoSamples rounding;
    const std::vector<double> z = pooledvalues(recordedsamples(s, &rounding));
    const int n = int(z.size()), k = std::min(s.n1(), s.n2());
    double total = 0;
    for (double v : z)
        total += v;
    TarrayD carried{0};
    for (double r : pooledvalues(rounding))
        carried.push_back(r);
    const double scale = meandifferencescale(s.x1, s.x2), bound = meandifferencecarried(carried, s.n1(), s.n2());
    double count = 0, subsets = 0;
    walksubsets(z, k, [&](double sum, double, const std::vector<int> &) {
        subsets += 1;
        if (reachesobserved(std::fabs(sum / k - (total - sum) / (n - k)), d, scale, bound))
            count += 1;
    });
    return count / subsets;
}

double exactvariancesp(const TwoSamples &s, double F)
{
    const std::vector<double> z = recordedpool(s);
    const int n = int(z.size()), k = std::min(s.n1(), s.n2());
    double total = 0, totalsquares = 0;
    for (double v : z) {
        total += v;
        totalsquares += v * v;
    }
    // A part whose sum of squares about its mean is this small may be a part
    // of equal values: it is measured again from its values.
    const double suspect = 1e-9 * totalsquares;
    double valid = 0, extreme = 0;
    walksubsets(z, k, [&](double sum, double squares, const std::vector<int> &chosen) {
        const double ss1 = squares - sum * sum / k;
        const double ss2 = (totalsquares - squares) - (total - sum) * (total - sum) / (n - k);
        double v1, v2;
        if (ss1 <= suspect || ss2 <= suspect) {
            v1 = partvariance(z, chosen, true);
            v2 = partvariance(z, chosen, false);
        } else {
            v1 = ss1 / (k - 1);
            v2 = ss2 / (n - k - 1);
        }
        if (v1 == 0 || v2 == 0)
            return;
        valid += 1;
        if (reachesobserved(std::max(v1, v2) / std::min(v1, v2), F))
            extreme += 1;
    });
    return extreme / valid;
}

QString ttests(const TwoSamples &s, int bootN, int permN)
{
    const int n1 = s.n1(), n2 = s.n2(), n = n1 + n2;
    const TwoSamples r = recordedsamples(s);
    // The means in the data's unit; their difference and the spreads from the recorded values.
    const double m1 = meanvec(s.x1), m2 = meanvec(s.x2), r1 = meanvec(r.x1), r2 = meanvec(r.x2);
    const double v1 = variancevec(r.x1), v2 = variancevec(r.x2);
    const double h1 = meanhalfwidth(s.x1, v1), h2 = meanhalfwidth(s.x2, v2);
    QString text = testmarkup::headingblock(QStringLiteral("t tests for equal means"), s.name1, s.name2, n1, n2, {220, 320});
    const double spread = numfmt::jointspread({std::sqrt(v1), std::sqrt(v2)});
    const QStringList means = locations({m1, m2}, spread);
    text += QStringLiteral("<b>Mean:</b>") + ind(100) + means[0] + ind(220) + QStringLiteral("<b>Mean:</b>") + ind(320) +
            means[1] + QStringLiteral("<br>");
    text += QStringLiteral("<b>95% conf.:</b>") + ind(100) + interval(m1 - h1, m1 + h1, std::sqrt(v1)) + ind(220) +
            QStringLiteral("<b>95% conf.:</b>") + ind(320) + interval(m2 - h2, m2 + h2, std::sqrt(v2)) + QStringLiteral("<br>");
    text += QStringLiteral("<b>Variance:</b>") + ind(100) + num(v1) + ind(220) + QStringLiteral("<b>Variance:</b>") +
            ind(320) + num(v2) + QStringLiteral("<br><br>");
    if (const QString refusal = variancerefusal(v1, v2); !refusal.isEmpty())
        return text + refusal;

    const double d = meandifference(s.x1, s.x2);
    double ss = 0;
    for (int i = 1; i <= n1; ++i)
        ss += (r.x1[i] - r1) * (r.x1[i] - r1);
    for (int i = 1; i <= n2; ++i)
        ss += (r.x2[i] - r2) * (r.x2[i] - r2);
    const double s2 = ss / (n - 2);
    const double harmonic = 2 / (1.0 / n1 + 1.0 / n2);
    double tcrit = 0;
    tinv(0.975, n - 2, tcrit);
    const double h = tcrit * std::sqrt(2 * s2 / harmonic);
    text += QStringLiteral("<b>Difference between means:</b>") + ind(220) + num(d) + QStringLiteral("<br>");
    text += QStringLiteral("<b>95% conf. interval (parametric):</b>") + ind(220) + interval(d - h, d + h) + QStringLiteral("<br>");
    text += QStringLiteral("<b>95% conf. interval (bootstrap):</b>") + ind(220) + bootstrapinterval(r, r1, r2, d, bootN) +
            QStringLiteral("<br><br>");

    double t, p, tw, pw, pp;
    ttestpooled(v1, v2, r1, r2, n1, n2, t, p);
    ttestwelch(v1, v2, r1, r2, n1, n2, tw, pw);
    permtestmeans(s.x1, s.x2, d, pp, permN);
    const QString samemean = QStringLiteral("<b><i>p</i> (same mean)</b>:");
    text += QStringLiteral("<b><i>t</i> :</b>") + ind(100) + num(std::fabs(t)) + ind(220) + samemean + ind(320) + num(p) +
            ind(440) + QStringLiteral("<b>Critical <i>t</i> value (p=0.05):</b>") + ind(600) + num(tcrit) + QStringLiteral("<br>");
    text += QStringLiteral("<b>Uneq. var. <i>t</i> :</b>") + ind(100) + num(std::fabs(tw)) + ind(220) + samemean + ind(320) +
            num(pw) + QStringLiteral("<br>");
    text += QStringLiteral("<b>Monte Carlo permutation:</b>") + ind(220) + samemean + ind(320) + num(pp) + QStringLiteral("<br>");
    if (n <= exactlimit)
        text += QStringLiteral("<b>Exact permutation:</b>") + ind(220) + samemean + ind(320) + num(exactmeansp(s, d)) +
                QStringLiteral("<br>");
    return text;
}

QString Ftests(const TwoSamples &s, int permN)
{
    const int n1 = s.n1(), n2 = s.n2();
    const TwoSamples r = recordedsamples(s);
    const double v1 = variancevec(r.x1), v2 = variancevec(r.x2);
    QString text = testmarkup::headingblock(QStringLiteral("F test for equal variances"), s.name1, s.name2, n1, n2, {200, 310});
    text += QStringLiteral("<b>Variance:</b>") + ind(100) + num(v1) + ind(200) + QStringLiteral("<b>Variance:</b>") +
            ind(310) + num(v2) + QStringLiteral("<br><br>");
    if (const QString refusal = variancerefusal(v1, v2); !refusal.isEmpty())
        return text + refusal;

    double F, p, df1, df2, pp;
    ftestvar(v1, v2, n1, n2, F, p, df1, df2);
    const QString samevar = QStringLiteral("<b><i>p</i> (same var.)</b>:");
    text += QStringLiteral("<b><i>F</i> :</b>") + ind(100) + num(F) + ind(200) + samevar + ind(310) + num(p) + QStringLiteral("<br>");
    text += QStringLiteral("<b>Critical <i>F</i> value (p=0.05):</b>") + ind(200) + num(fquantile(df1, df2, 0.025)) +
            QStringLiteral("<br>");
    permtestvars(s.x1, s.x2, F, pp, permN);
    text += QStringLiteral("<b>Monte Carlo permutation:</b>") + ind(200) + samevar + ind(310) + num(pp) + QStringLiteral("<br>");
    if (n1 + n2 <= exactlimit)
        text += QStringLiteral("<b>Exact permutation:</b>") + ind(200) + samevar + ind(310) + num(exactvariancesp(s, F));
    return text;
}

QString manntests(const TwoSamples &s, int permN)
{
    const int n1 = s.n1(), n2 = s.n2();
    const MannWhitneyRanks r = mannwhitneyranks(s.x1, n1, s.x2, n2);
    const double permp = mannwhitneypermp(r, permN);
    QString text = testmarkup::headingblock(QStringLiteral("Mann-Whitney test for \"equal medians\""), s.name1, s.name2, n1,
                                            n2, {200, 310});
    text += QStringLiteral("<b>Mean rank:</b>") + ind(100) + num(r.sum1 / n1) + ind(200) + QStringLiteral("<b>Mean rank:</b>") +
            ind(310) + num(r.sum2 / n2) + QStringLiteral("<br><br>");
    const QString samemed = QStringLiteral("<b><i>p</i> (same med.)</b>:");
    text += QStringLiteral("<b>Mann-Whitn <i>U </i>:</b>") + ind(100) + num(r.u) + QStringLiteral("<br>");
    text += QStringLiteral("<b><i>z</i> :</b>") + ind(100) + num(r.z) + ind(200) + samemed + ind(310) + num(r.p) + QStringLiteral("<br>");
    text += QStringLiteral("<b>Monte Carlo permutation:</b>") + ind(200) + samemed + ind(310) + num(permp) + QStringLiteral("<br>");
    if (n1 + n2 <= exactlimit)
        text += QStringLiteral("<b>Exact permutation:</b>") + ind(200) + samemed + ind(310) + num(mannwhitneyexactp(r));
    return text;
}

QString moodtests(const TwoSamples &s)
{
    const int n1 = s.n1(), n2 = s.n2(), n = n1 + n2;
    TarrayD pool(s.x1);
    pool.insert(pool.end(), s.x2.begin() + 1, s.x2.end());
    const double median = medianvec(pool);
    const double a = double(std::count_if(s.x1.begin() + 1, s.x1.end(), [&](double v) { return v > median; }));
    const double b = double(std::count_if(s.x2.begin() + 1, s.x2.end(), [&](double v) { return v > median; }));
    const double observed[2][2] = {{a, b}, {n1 - a, n2 - b}};
    const double rowsum[2] = {a + b, n - a - b}, colsum[2] = {double(n1), double(n2)};
    const int rows = (rowsum[0] != 0) + (rowsum[1] != 0), cols = (colsum[0] != 0) + (colsum[1] != 0);
    const int df = (rows - 1) * (cols - 1);
    double chi2 = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const double expected = rowsum[i] * colsum[j] / n;
            chi2 += (observed[i][j] - expected) * (observed[i][j] - expected) / (expected + 1e-10);
        }
    const double p = df != 0 ? GAMMQ(df / 2.0, chi2 / 2) : 1;
    QString text = testmarkup::headingblock(QStringLiteral("Mood test for equal medians"), s.name1, s.name2, n1, n2, {200, 310});
    return text + QStringLiteral("<br><b>Chi<sup>2</sup>:</b>") + ind(100) + num(chi2) + ind(200) +
           QStringLiteral("<b><i>p</i> (same med.):</b>") + ind(310) + num(p) + QStringLiteral("<br>");
}
