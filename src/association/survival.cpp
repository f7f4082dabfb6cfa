/*
 * Computes Kaplan-Meier curves for pairs of time and censor columns and compares the first two
 * groups by three weighted tests. computesurvival checks the selection, then takes each pair
 * through takepairs, which sorts it, and estimate, which builds the steps. comparegroups relies on
 * both the sorted pairs and the steps. Arrays are 1-based with a filler in slot 0, and step 1 is
 * the start of the curve, not an event.
 */
#include "association/survival.h"

#include "numlib/descriptive.h"
#include "numlib/specfunc.h"
#include "platform/numberformat.h"

#include <cmath>

namespace survivalcalc {

QString checkselection(const Tcolumns &columns)
{
    const std::vector<Tcolumn> &list = columns.columnlist;
    if (list.empty())
        return QStringLiteral("No data selected");
    if (list.size() % 2 != 0)
        return QStringLiteral("Even number of columns must be selected");
    for (const Tcolumn &c : list) {
        if (c.vec.empty())
            return QStringLiteral("Time and censor columns must hold numbers");
        if (c.nall < 2)
            return QStringLiteral("More than one value must be given");
    }
    // takepairs reads both columns up to the length of the time column, so the lengths must agree.
    for (size_t j = 0; j < list.size(); j += 2)
        if (list[j].nall != list[j + 1].nall)
            return QStringLiteral("Unequal number of time and censor values");
    return {};
}

// The group's (time, code) pairs with both present, sorted by time; refuses
// codes other than 0 and 1 and negative times.
QString takepairs(const Tcolumn &time, const Tcolumn &code, SurvivalGroup &g)
{
    g.name = time.name;
    // The filler goes in first, so the pairs appended below start at index 1.
    g.times.assign(1, 0.0);
    g.codes.assign(1, 0.0);
    for (int k = 1; k <= time.nall; ++k) {
        const double t = time.vec[k], c = code.vec[k];
        if (ismissing(t) || ismissing(c))
            continue;
        if (c != 0 && c != 1)
            return QStringLiteral("Censor values must be 0 (censored) or 1 (event) in group %1").arg(g.name);
        if (t < 0)
            return QStringLiteral("Times must not be negative in group %1").arg(g.name);
        g.times.push_back(t);
        g.codes.push_back(c);
    }
    g.n = int(g.times.size()) - 1;
    // The codes move along with their times; both sweeps need ascending times.
    sortvec2(g.n, g.times, g.codes);
    return {};
}

// The Kaplan-Meier steps in one sweep over the sorted pairs. Step 1 is
// (0, 1); every distinct event time opens a step, the first one too when it
// is 0, so no event is lost. A censored time equal to an event time is still
// at risk at that event.
QString estimate(SurvivalGroup &g, int number)
{
    g.t.assign(2, 0.0);
    g.S.assign(2, 1.0);
    g.deaths.assign(2, 0);
    g.nt = 1;
    g.maxt = g.n > 0 ? g.times[g.n] : 0;
    double atrisk = g.n, sum = 0;
    int events = 0;
    // The loop head does not advance k; the inner loop does, taking all pairs with the same time
    // at once so that tied events form one step.
    for (int k = 1; k <= g.n;) {
        const double x = g.times[k];
        int d = 0, c = 0;
        for (; k <= g.n && g.times[k] == x; ++k)
            (g.codes[k] == 1 ? d : c) += 1;
        // Censored times count in the total as well, since it is the time observed over all
        // members.
        sum += x * (d + c);
        events += d;
        if (d > 0) {
            if (atrisk <= 0)
                return QStringLiteral("Error in input data for group %1").arg(number);
            g.t.push_back(x);
            // With 5 at risk and one event S becomes 1 * 4 / 5 = 0.8. If one more is then
            // censored, 3 are left, and the next event gives 0.8 * 2 / 3 = 0.533.
            g.S.push_back(g.S[g.nt] * (atrisk - d) / atrisk);
            g.deaths.push_back(d);
            ++g.nt;
        }
        // Lowered only after the step, so those censored at x still count in its risk set.
        atrisk -= d + c;
    }
    g.averagetime = g.n > 0 ? sum / g.n : 0;
    // Events per unit of observed time: 3 events in a total of 60 give 0.05.
    g.averagehazard = events / sum;
    return {};
}

// Sums of one test over the event times: u is observed minus expected events in group 2, v its
// variance. u * u / v is chi-square with one degree of freedom, and GAMMQ(0.5, chi2 / 2) is its
// upper tail. For u = 3 and v = 4 chi2 is 2.25. A zero variance marks the test as failed instead
// of dividing.
struct Weighted {
    double u = 0, v = 0;
    SurvivalTest test() const
    {
        SurvivalTest t;
        t.failed = v == 0;
        if (!t.failed) {
            t.chi2 = u * u / v;
            t.p = GAMMQ(0.5, t.chi2 / 2);
        }
        return t;
    }
};

// Group 1 against group 2 at the pooled event times, one sweep over each
// group's sorted pairs. The terms are formed in double: the counts of large
// samples overflow integers.
void comparegroups(const SurvivalGroup &g1, const SurvivalGroup &g2, SurvivalResult &result)
{
    Weighted lr, w, tw;
    double r1 = g1.n, r2 = g2.n;
    int k1 = 1, k2 = 1; // the next pair of each group not yet gone from the risk set
    // Starts at 2 because step 1 holds no event.
    int s1 = 2, s2 = 2; // the next step of each group
    while (s1 <= g1.nt || s2 <= g2.nt) {
        // A group whose steps are used up offers infinity, so the other group's next event is
        // taken.
        const double T = std::min(s1 <= g1.nt ? g1.t[s1] : INFINITY, s2 <= g2.nt ? g2.t[s2] : INFINITY);
        // Censored before T leave the risk sets.
        for (; k1 <= g1.n && g1.times[k1] < T; ++k1)
            r1 -= 1;
        for (; k2 <= g2.n && g2.times[k2] < T; ++k2)
            r2 -= 1;
        // The step index advances only when the group has an event at T, so an event time shared
        // by both groups is handled once, with both counts.
        const double d1 = s1 <= g1.nt && g1.t[s1] == T ? g1.deaths[s1++] : 0;
        const double d2 = s2 <= g2.nt && g2.t[s2] == T ? g2.deaths[s2++] : 0;
        const double N = r1 + r2, D = d1 + d2;
        // With 5 at risk in each group and one event in group 2, u is 1 - 1 * 5 / 10 = 0.5, and v
        // below is 5 * 5 * 1 * 9 / (100 * 9) = 0.25.
        const double u = d2 - D * r2 / N;
        lr.u += u;
        w.u += N * u;
        tw.u += std::sqrt(N) * u;
        // With one member left N - 1 would be 0, so that time adds no variance.
        if (N >= 2) {
            const double v = r1 * r2 * D * (N - D) / (N * N * (N - 1));
            lr.v += v;
            // A weight on u enters the variance squared: N becomes N * N, and the square root of N
            // becomes N.
            w.v += N * N * v;
            tw.v += N * v;
        }
    }
    result.tested = true;
    result.logrank = lr.test();
    result.wilcoxon = w.test();
    result.taroneware = tw.test();
}

QString number(double v) { return numfmt::gen(v, 5, 2); }

} // namespace survivalcalc

bool computesurvival(const Tcolumns &columns, SurvivalResult &result, QString &message)
{
    using namespace survivalcalc;
    result = SurvivalResult();
    message = checkselection(columns);
    if (!message.isEmpty())
        return false;
    const std::vector<Tcolumn> &list = columns.columnlist;
    for (size_t j = 0; j < list.size(); j += 2) {
        SurvivalGroup g;
        message = takepairs(list[j], list[j + 1], g);
        if (message.isEmpty())
            message = estimate(g, int(j / 2) + 1);
        if (!message.isEmpty())
            return false;
        result.groups.push_back(std::move(g));
    }
    // Further groups get their curves but take no part in the tests.
    if (result.groups.size() >= 2)
        comparegroups(result.groups[0], result.groups[1], result);
    return true;
}

double survivalat(const SurvivalGroup &group, double x)
{
    int k = 1;
    // Finds the last step at or before x, so the drop counts from the event time itself. With
    // steps at 0, 3 and 7 and S of 1, 0.8 and 0.5, x = 5 gives 0.8 and x = 7 gives 0.5. Beyond the
    // last step S stays at its final value.
    while (k < group.nt && group.t[k + 1] <= x)
        ++k;
    return group.S[k];
}

QString survivalmarkup(const SurvivalResult &result)
{
    using survivalcalc::number;
    QString text;
    // Covers the two groups that the tests compare; a single group gets its averages and no tests.
    for (size_t j = 0; j < std::min<size_t>(2, result.groups.size()); ++j) {
        const SurvivalGroup &g = result.groups[j];
        text += QStringLiteral("<b>") + g.name + QStringLiteral("</b><br>") +
                QStringLiteral("<b>Average time:</b><ind x=\"100\">") + number(g.averagetime) +
                QStringLiteral("<ind x=\"200\"><b>Average hazard:</b><ind x=\"300\">") + number(g.averagehazard) +
                QStringLiteral("<br><br>");
    }
    if (!result.tested)
        return text;
    const std::pair<const char *, const SurvivalTest *> tests[] = {
        {"Log rank", &result.logrank}, {"Wilcoxon", &result.wilcoxon}, {"Tarone-Ware", &result.taroneware}};
    for (const auto &[title, test] : tests) {
        if (test->failed) {
            text += QStringLiteral("<b>%1 test failed</b><br>").arg(QLatin1String(title));
            continue;
        }
        text += QStringLiteral("<b>%1 test</b><br>").arg(QLatin1String(title)) +
                QStringLiteral("<b>chi<sup>2</sup>:</b><ind x=\"100\">") + number(test->chi2) +
                QStringLiteral("<ind x=\"200\"><b><i>p</i> (same):</b><ind x=\"300\">") + number(test->p) +
                QStringLiteral("<br><br>");
    }
    return text;
}
