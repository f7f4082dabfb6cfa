#include "univariate/pairedtests.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/powerscale.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

using testmarkup::ind;
using testmarkup::num;
using testmarkup::locations;

TarrayD PairedSamples::differences(TarrayD *rounding) const { return recordeddifferences(x1, x2, rounding); }

TarrayD PairedSamples::nonzerodifferences(TarrayD *rounding) const
{
    TarrayD carried;
    const TarrayD all = differences(&carried);
    return ::nonzerodifferences(all, carried, rounding);
}

TarrayD nonzerodifferences(const TarrayD &all, const TarrayD &carried, TarrayD *rounding)
{
    TarrayD d{0}, kept{0};
    for (size_t k = 1; k < all.size(); ++k)
        if (!equalwithinrounding(all[k], 0, carried[k])) {
            d.push_back(all[k]);
            kept.push_back(carried[k]);
        }
    if (rounding)
        *rounding = kept;
    return d;
}

namespace {

// The rounding of d[k], 0 where none is given.
double roundingof(const TarrayD &rounding, size_t k) { return k < rounding.size() ? rounding[k] : 0; }

} // namespace

namespace {

const QString samemean = QStringLiteral("<b><i>p</i> (same mean):</b>");
const QString samemedian = QStringLiteral("<b><i>p</i> (same median):</b>");

// Counts the sign patterns of d[1..n] whose mean reaches the observed one,
// the sum carried down the recursion (one step per pattern, the rounding
// that of n terms in the order the observed mean adds them).
// Compared within rounding of the largest difference: a mean of 0 in whole
// numbers is rounding noise in decimals.
struct SignFlips {
    const TarrayD &d;
    int n;
    double observed, scale, carried;
    double count = 0;
    void visit(int k, double sum)
    {
        if (k == n) {
            count += reachesobserved(std::fabs((sum + d[k]) / n), observed, scale, carried);
            count += reachesobserved(std::fabs((sum - d[k]) / n), observed, scale, carried);
            return;
        }
        visit(k + 1, sum + d[k]);
        visit(k + 1, sum - d[k]);
    }
};

} // namespace

double signflipexactp(const TarrayD &d, const TarrayD &rounding)
{
    const int n = int(d.size()) - 1;
    double largest = 0, carried = 0;
    for (int k = 1; k <= n; ++k) {
        largest = std::max(largest, std::fabs(d[k]));
        // Each difference's rounding moves the observed and a flipped mean
        // by its share.
        carried += 2 * roundingof(rounding, size_t(k)) / n;
    }
    // A difference beyond the doubles (1e308 less -1e308) leaves the mean,
    // and so the test, undefined.
    if (!std::isfinite(largest))
        return NaN;
    SignFlips flips{d, n, std::fabs(meanvec(d)), largest, carried};
    flips.visit(1, 0.0);
    return flips.count / std::ldexp(1.0, n);
}

double wilcoxonexactp(const TarrayD &ranks, double W)
{
    // ways[s]: the number of sets of ranks with twice their sum equal to s
    // (ranks are whole or half).
    const int n = int(ranks.size()) - 1;
    int total = 0;
    std::vector<int> doubled(size_t(n + 1));
    for (int k = 1; k <= n; ++k)
        total += doubled[k] = int(std::lround(2 * ranks[k]));
    std::vector<double> ways(size_t(total + 1), 0);
    ways[0] = 1;
    for (int k = 1; k <= n; ++k)
        for (int s = total; s >= doubled[k]; --s)
            ways[s] += ways[s - doubled[k]];
    const int64_t w2 = std::llround(2 * W);
    double count = 0;
    for (int s = 0; s <= total; ++s)
        if (w2 <= std::max(s, total - s))
            count += ways[s];
    return count / std::ldexp(1.0, n);
}

QString pairedttest(const PairedSamples &s)
{
    const int n = s.count();
    QString text = QStringLiteral("<i><b>") + testmarkup::name(s.name1) + QStringLiteral("</b></i>") + ind(200) +
                   QStringLiteral("<i><b>") + testmarkup::name(s.name2) + QStringLiteral("</b></i><br>");
    text += QStringLiteral("<b>N:</b>") + ind(110) + QString::number(n) + QStringLiteral("<br>");
    const double spread = numfmt::jointspread({stdevvec(s.x1), stdevvec(s.x2)});
    const auto located = [&s, spread](double (*location)(const TarrayD &)) {
        return locations({recordedlocation(s.x1, location), recordedlocation(s.x2, location)}, spread);
    };
    const QStringList means = located(meanvec), medians = located(medianvec);
    text += QStringLiteral("<b>Mean:</b>") + ind(110) + means[0] + ind(200) + QStringLiteral("<b>Mean:</b>") + ind(320) +
            means[1] + QStringLiteral("<br>");
    text += QStringLiteral("<b>Median:</b>") + ind(110) + medians[0] + ind(200) + QStringLiteral("<b>Median:</b>") +
            ind(320) + medians[1] + QStringLiteral("<br><br>");

    TarrayD rounding;
    const TarrayD d = s.differences(&rounding);
    const double mean = meanvec(d);
    // The spread from the differences read about their centre: beside a
    // difference of 1e13 a mean of the stored ones misses theirs by a share
    // of hundredths.
    const Readings centred = readings(d);
    const double centredmean = meanvec(centred.value);
    double largest = 0, deviation = 0, meanrounding = 0;
    std::vector<double> deviations;
    for (int k = 1; k <= n; ++k) {
        deviations.push_back(centred.value[k] - centredmean);
        largest = std::max(largest, std::fabs(centred.value[k]));
        deviation = std::max(deviation, std::fabs(deviations.back()));
        meanrounding += (rounding[k] + centred.rounding[k]) / n;
    }
    // Squares in a unit of the deviations' own: those of 1e-310 neither
    // vanish nor those of 1e300 overflow.
    const double unit = powerabove(deviation);
    double ss = 0;
    for (double e : deviations)
        ss += (e / unit) * (e / unit);
    const int df = n - 1;
    const double se = unit * (std::sqrt(ss / df) / std::sqrt(double(n)));
    // Differences alike but for the rounding they carry (x + 0.1 - x beside
    // x - x) have no variance, however their mean rounds; hundredths on a
    // difference of 1e13 have, though their spread is small beside it.
    std::vector<double> bounds;
    for (int k = 1; k <= n; ++k)
        bounds.push_back(rounding[k] + centred.rounding[k] + meanrounding + residualarithmetic(largest, deviation));
    if (residualswithinrounding(deviations, bounds))
        return text + QStringLiteral("Zero variance in difference - t test aborted<br><br>");
    const double t = mean / se;
    const double p = betai(df / 2.0, 0.5, df / (df + t * t));
    double tcrit = 0;
    tinv(0.975, df, tcrit);
    // The difference and its interval keep their sign, column 1 minus
    // column 2, as t does.
    const double h = tcrit * se;
    text += QStringLiteral("<b><font color=\"claBrown\">t test</font></b><br>");
    text += QStringLiteral("<b>Mean difference:</b>") + ind(110) + num(mean) + ind(200) +
            QStringLiteral("<b>95% conf.:</b>") + ind(320) + QStringLiteral("(") + num(mean - h) + QStringLiteral(" ") +
            num(mean + h) + QStringLiteral(")<br>");
    text += QStringLiteral("<i><b>t :</b></i>") + ind(110) + num(t) + ind(200) + samemean + ind(320) + num(p) +
            QStringLiteral("<br>");
    if (n > pairedexactlimit)
        return text + QStringLiteral("Exact test not executed (N>22)<br><br>");
    return text + QStringLiteral("<b>Exact:</b>") + ind(200) + samemean + ind(320) + num(signflipexactp(d, rounding)) +
           QStringLiteral("<br><br>");
}

QString signtest(const TarrayD &d)
{
    const int n0 = int(d.size()) - 1;
    const int negative = int(std::count_if(d.begin() + 1, d.end(), [](double v) { return v < 0; }));
    const int r = std::max(negative, n0 - negative);
    const double p = std::min(1.0, 2 * betai(r, n0 - r + 1, 0.5));
    return QStringLiteral("<b><font color=\"claBrown\">Sign test</font></b><br><i><b>r :</b></i>") + ind(110) +
           QString::number(r) + ind(200) + samemedian + ind(320) + num(p) + QStringLiteral("<br><br>");
}

SignedRanks signedranks(const TarrayD &d, const TarrayD &rounding)
{
    SignedRanks s;
    s.n = int(d.size()) - 1;
    // The sizes in order, each with its sign and rounding.
    std::vector<int> order(size_t(s.n));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&d](int a, int b) { return std::fabs(d[a]) < std::fabs(d[b]); });
    s.signs.assign(size_t(s.n + 1), 0);
    s.ranks.assign(size_t(s.n + 1), 0);
    for (int k = 1; k <= s.n; ++k) {
        s.signs[k] = d[order[size_t(k - 1)]];
        s.ranks[k] = std::fabs(s.signs[k]);
    }
    // Differences formed in another order, or from readings that carry
    // rounding, miss each other by it: equal within it, they are ties.
    for (int k = 2; k <= s.n; ++k) {
        const double carried = roundingof(rounding, size_t(order[size_t(k - 1)])) +
                               roundingof(rounding, size_t(order[size_t(k - 2)]));
        if (equalwithinrounding(s.ranks[k], s.ranks[k - 1], carried))
            s.ranks[k] = s.ranks[k - 1];
    }
    rankties(s.n, s.ranks, s.ties);
    // Within a run of tied ranks the negative differences first, so that
    // sizes tied within rounding stand in one order whatever their last
    // bits (the Monte Carlo rounds flip the signs by position).
    for (int from = 1; from <= s.n;) {
        int to = from;
        while (to < s.n && s.ranks[to + 1] == s.ranks[from])
            ++to;
        std::stable_partition(s.signs.begin() + from, s.signs.begin() + to + 1, [](double v) { return v < 0; });
        from = to + 1;
    }
    double plus = 0, minus = 0;
    for (int k = 1; k <= s.n; ++k)
        (s.signs[k] > 0 ? plus : minus) += s.ranks[k];
    s.W = std::max(plus, minus);
    const double dn = s.n;
    s.z = (s.W - dn * (dn + 1) / 4) / std::sqrt(dn * (dn + 1) * (2 * dn + 1) / 24 - s.ties / 48);
    s.p = erfcc(std::fabs(s.z) / std::sqrt(2.0));
    return s;
}

QString pairedtests(const PairedSamples &s)
{
    TarrayD rounding;
    const TarrayD nonzero = s.nonzerodifferences(&rounding);
    return pairedttest(s) + signtest(nonzero) + wilcoxontest(nonzero, rounding);
}

QString wilcoxontest(const TarrayD &d, const TarrayD &rounding)
{
    const SignedRanks s = signedranks(d, rounding);
    const int n = s.n;
    const TarrayD &signs = s.signs, &ranks = s.ranks;
    const double W = s.W, z = s.z, p = s.p;

    QString text = QStringLiteral("<b><font color=\"claBrown\">Wilcoxon test</font>");
    if (n < 6)
        text += QStringLiteral(" (normal approximation inaccurate)");
    text += QStringLiteral(" :</b><br><b><i>W :</i></b>") + ind(110) + num(W) + QStringLiteral("<br>");
    text += QStringLiteral("<b>Normal appr. <i>z :</i></b>") + ind(110) + num(z) + ind(200) + samemedian + ind(320) + num(p) +
            QStringLiteral("<br>");

    // Monte Carlo: each rank keeps or changes its sign with probability 1/2.
    // The draws come from the shared seeded generator, so the p repeats from run to run.
    // A closed window stops the rounds; what they leave is never shown.
    constexpr int rounds = 99999;
    std::vector<double> u(size_t(n) + 1);
    int count = 0;
    for (int round = 0; round < rounds && !platform::BackgroundTask::cancelled(); ++round) {
        randomuniforms(u.data() + 1, size_t(n));
        double s1 = 0, s2 = 0;
        for (int k = 1; k <= n; ++k) {
            const bool keep = u[size_t(k)] > 0.5;
            ((signs[k] > 0) == keep ? s1 : s2) += ranks[k];
        }
        if (W <= std::max(s1, s2))
            ++count;
    }
    text += QStringLiteral("<b>Monte Carlo (n=99999):</b>") + ind(200) + samemedian + ind(320) +
            num((count + 1.0) / (rounds + 1)) + QStringLiteral("<br>");
    if (n > pairedexactlimit)
        return text + QStringLiteral("Exact test not executed (N>22)<br>");
    return text + QStringLiteral("<b>Exact:</b>") + ind(200) + samemedian + ind(320) + num(wilcoxonexactp(ranks, W)) +
           QStringLiteral("<br>");
}
