/*
 * Tests one column for outliers by Grubbs' test, Dixon's ratio and the repeated deviate procedure,
 * and words the first two as markup. outliercolumn comes first, because it refuses columns with
 * fewer than three values or without spread, which the tests rely on. The tests work on the
 * present values alone but carry the original positions along, so a suspect can be traced back to
 * its row. Arrays are 1-based with a filler in slot 0.
 */
#include "association/outliertests.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The present values of v in span order, with their span positions.
struct Present {
    // Both arrays start with the filler slot and must stay equally long, since one index serves
    // both.
    TarrayD values{0}, positions{0};
    int size() const { return static_cast<int>(values.size()) - 1; }
};

Present present(const TarrayD &v)
{
    Present p;
    p.values = presentvalues(v, &p.positions);
    return p;
}

// The first of the m values x[1..m] that lies farthest from their mean.
int mostExtreme(const TarrayD &x, int m, double mean)
{
    int best = 1;
    for (int i = 2; i <= m; ++i)
        if (std::fabs(x[i] - mean) > std::fabs(x[best] - mean))
            best = i;
    return best;
}

// Grubbs' p: the p at which the critical value is g, 2 n P(T > t) for the t
// that critical value inverts (at most 1).
double grubbsP(double g, int n)
{
    // G cannot be larger than (n-1)/sqrt(n), and excess reaches 0 exactly there. For n = 3 that
    // limit is 1.1547, where excess is 4 - 3 * 1.3333 = 0. Rounding may push it below 0, so the p
    // is set to 0 before the division and the root.
    const double dn = n, excess = (dn - 1) * (dn - 1) - dn * g * g;
    if (excess <= 0)
        return 0;
    // This solves the formula in grubbscritical for t, so the two functions must change together.
    const double t = std::sqrt(dn * (dn - 2) * g * g / excess);
    return std::min(1.0, 2 * dn * tupper(t, dn - 2));
}

struct Ratio {
    double q;
    bool lowEnd;
};

// Dixon's ratio of the ascending x[1..n], 3 <= n <= 30, at the end whose gap
// is wider (the high end on a tie); NaN for 0/0.
Ratio dixonRatio(const TarrayD &x, int n)
{
    // For 1, 2, 3, 10 the low gap is 1 and the high gap 7, so the high end is suspect and ratio(1,
    // 0) gives 7 / 9 = 0.778.
    const bool low = x[2] - x[1] > x[n] - x[n - 1];
    // Gap from the suspect value to its k-th neighbour, over the range to the
    // far value that leaves j values out at the other end.
    const auto ratio = [&](int k, int j) {
        const double gap = low ? x[1 + k] - x[1] : x[n] - x[n - k];
        const double range = low ? x[n - j] - x[1] : x[n] - x[1 + j];
        // The gap lies within the range at all the k and j used below, so a zero range means a
        // zero gap too.
        return range == 0 ? NaN : gap / range;
    };
    if (n <= 7)
        return {ratio(1, 0), low};
    if (n <= 10)
        return {ratio(1, 1), low};
    if (n <= 13)
        return {ratio(2, 1), low};
    return {ratio(2, 2), low};
}

// The limits 7, 10 and 13 must match those in dixonRatio, or the text would name another ratio
// than the one computed.
QString dixonRatioName(int n)
{
    return n <= 7 ? QStringLiteral("r10") : n <= 10 ? QStringLiteral("r11") : n <= 13 ? QStringLiteral("r21")
                                                                                      : QStringLiteral("r22");
}

// Dixon's p: the share of simulated normal samples of n values whose ratio
// reaches q.
double dixonMonteCarloP(int n, double q, int rounds)
{
    // These deviates are drawn and dropped, which moves the generator on before the first round.
    // Changing their number changes the p obtained from a given seed.
    std::vector<double> discarded(99999);
    randomnormals(discarded.data(), discarded.size());
    TarrayD s(static_cast<size_t>(n + 1));
    int count = 0;
    for (int round = 0; round < rounds; ++round) {
        randomnormals(&s[1], static_cast<size_t>(n));
        std::sort(s.begin() + 1, s.end());
        // A NaN ratio compares false and is not counted. The end is chosen anew for every
        // simulated sample, just as for the observed one, so the p allows for that choice.
        count += dixonRatio(s, n).q >= q;
    }
    // The observed sample counts as one of the rounds, so the p is never 0. With 199999 rounds the
    // smallest is 1 / 200000 = 0.000005.
    return (count + 1.0) / (rounds + 1.0);
}

QString escapedMarkup(QString text) { return text.replace(QLatin1Char('<'), QLatin1String("&lt;")); }

QString statisticLine(const QString &name, double value)
{
    return QStringLiteral("<b><i>%1</i>:</b><ind x=\"100\">%2<br>").arg(name, numfmt::gen(value, 4, 2));
}

QString testLines(const QString &statistic, double value, double p)
{
    return statisticLine(statistic, value) + statisticLine(QStringLiteral("p(no outlier)"), p) + QStringLiteral("<br>");
}

QString verdict(const SuspectValue &suspect, double p, const std::function<QString(int)> &rowname)
{
    // Written as a negation so that a NaN p also gives no outlier.
    if (!(p < 0.05))
        return QStringLiteral("No significant outliers<br><hr>");
    // Both texts go into one arg call, so a percent sign in a row name is not taken for a
    // placeholder.
    return QStringLiteral("The value %1 in row %2 is an outlier at p&lt;0.05<br><hr>")
        .arg(numfmt::floattostr(suspect.value), escapedMarkup(rowname(suspect.position)));
}

} // namespace

const Tcolumn *outliercolumn(const Tcolumns &columns, QString &error)
{
    std::vector<const Tcolumn *> numeric;
    for (const Tcolumn &c : columns.columnlist)
        if (c.datatype != QLatin1String("String"))
            numeric.push_back(&c);
    error.clear();
    // The order matters: the later checks use numeric.front(), which needs exactly one column in
    // the list. The pointer returned points into columns and is valid only as long as they are.
    if (numeric.size() != 1)
        error = QStringLiteral("One column must be selected");
    else if (present(numeric.front()->vec).size() < 3)
        error = QStringLiteral("At least 3 values must be given");
    else if (stdevvec(numeric.front()->vec) == 0)
        error = QStringLiteral("All values are equal");
    return error.isEmpty() ? numeric.front() : nullptr;
}

double grubbscritical(double p, int n)
{
    double t = 0;
    // The p is split over two sides and n values: p = 0.05 and n = 10 ask for the t at 0.0025 with
    // 8 degrees of freedom. n must be at least 3. Only the square of t is used, so its sign does
    // not matter.
    tinv(p / (2 * n), n - 2, t);
    return (n - 1) / std::sqrt(double(n)) * std::sqrt(t * t / (n - 2 + t * t));
}

GrubbsResult grubbstest(const TarrayD &v)
{
    const Present x = present(v);
    const int n = x.size();
    const double mean = meanvec(v), s = stdevvec(v);
    const int i = mostExtreme(x.values, n, mean);
    GrubbsResult r;
    r.suspect = {static_cast<int>(x.positions[i]), x.values[i]};
    r.g = std::fabs(x.values[i] - mean) / s;
    r.p = grubbsP(r.g, n);
    return r;
}

DixonResult dixontest(const TarrayD &v, int rounds)
{
    Present x = present(v);
    const int n = x.size();
    DixonResult r;
    if (n > DixonLargestSample) {
        r.tooLarge = true;
        return r;
    }
    // The positions are reordered together with the values, so index 1 or n still leads to the
    // suspect's row.
    sortvec2(n, x.values, x.positions);
    const Ratio observed = dixonRatio(x.values, n);
    const int i = observed.lowEnd ? 1 : n;
    r.ratio = dixonRatioName(n);
    r.suspect = {static_cast<int>(x.positions[i]), x.values[i]};
    r.q = observed.q;
    r.p = std::isnan(r.q) ? NaN : dixonMonteCarloP(n, r.q, rounds);
    return r;
}

std::vector<EsdStep> esdtest(const TarrayD &v)
{
    Present left = present(v);
    const int n = left.size();
    // Integer division: 3 to 9 values give one step, 14 give two, and 15 give three.
    const int k = std::max(1, n / 5);
    std::vector<EsdStep> steps;
    for (int i = 1; i <= k; ++i) {
        const int m = n - i + 1; // = left.size()
        // The values left may be equal decimals: stdevvec gives them exactly 0.
        const double mean = meanvec(left.values), sd = stdevvec(left.values);
        const int e = mostExtreme(left.values, m, mean);
        EsdStep step;
        step.suspect = {static_cast<int>(left.positions[e]), left.values[e]};
        // A NaN here makes the comparison with rcrit false, so such a step never exceeds.
        step.r = sd == 0 ? NaN : std::fabs(left.values[e] - mean) / sd;
        step.rcrit = grubbscritical(0.05, m);
        step.exceeds = step.r > step.rcrit;
        steps.push_back(step);
        // The same index goes from both arrays, which keeps values and positions paired for the
        // next step.
        left.values.erase(left.values.begin() + e);
        left.positions.erase(left.positions.begin() + e);
    }
    // The search runs backwards to the last step that exceeds, and that step and all before it
    // become outliers. Steps no, yes, no give yes, yes, no. If none exceeds, last equals rend and
    // nothing is marked.
    const auto last = std::find_if(steps.rbegin(), steps.rend(), [](const EsdStep &s) { return s.exceeds; });
    std::for_each(last, steps.rend(), [](EsdStep &s) { s.outlier = true; });
    return steps;
}

QString singleoutliermarkup(const GrubbsResult &grubbs, const DixonResult &dixon,
                            const std::function<QString(int position)> &rowname)
{
    QString text = QStringLiteral("<b>Grubbs test</b><br><br>") + testLines(QStringLiteral("G"), grubbs.g, grubbs.p) +
                   verdict(grubbs.suspect, grubbs.p, rowname);
    text += QStringLiteral("<br><b>Dixon <i>Q</i> test</b><br><br>");
    if (dixon.tooLarge)
        return text + QStringLiteral("Sample size too large for Dixon test (n>30)<br>");
    text += testLines(QStringLiteral("Q (%1)").arg(dixon.ratio), dixon.q, dixon.p);
    if (!std::isnan(dixon.q))
        text += verdict(dixon.suspect, dixon.p, rowname);
    return text;
}
