#include "univariate/ancova.h"

#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "univariate/rowscolumns.h"
#include "univariate/testmarkup.h"

#include <algorithm>

using testmarkup::ind;
using testmarkup::num;

namespace ancovaunit {

struct PairSums {
    double n = 0, x = 0, y = 0, xx = 0, yy = 0, xy = 0;
    double sxx() const { return xx - x * x / n; }
    double syy() const { return yy - y * y / n; }
    double sxy() const { return xy - x * y / n; }
    void add(const PairSums &o)
    {
        n += o.n, x += o.x, y += o.y, xx += o.xx, yy += o.yy, xy += o.xy;
    }
};

// The group of the column pair, or an error.
QString readgroup(const Tcolumn &cx, const Tcolumn &cy, AncovaGroup &g)
{
    if (cx.nall != cy.nall)
        return QStringLiteral("Unequal number of points in x/y columns");
    g.name = cy.name;
    g.nall = cx.nall;
    g.x = cx.vec;
    g.y = cy.vec;
    bool anyx = false;
    for (int l = 1; l <= g.nall; ++l) {
        if (!ismissing(g.x[l])) {
            g.xmin = anyx ? std::min(g.xmin, g.x[l]) : g.x[l];
            g.xmax = anyx ? std::max(g.xmax, g.x[l]) : g.x[l];
            anyx = true;
        }
        g.n += !ismissing(g.x[l]) && !ismissing(g.y[l]);
    }
    if (g.n < 3)
        return QStringLiteral("At least three points are required in each group");
    return {};
}

PairSums groupsums(const AncovaGroup &g)
{
    PairSums s;
    for (int l = 1; l <= g.nall; ++l) {
        if (ismissing(g.x[l]) || ismissing(g.y[l]))
            continue;
        const double x = g.x[l], y = g.y[l];
        s.n += 1, s.x += x, s.y += y, s.xx += x * x, s.yy += y * y, s.xy += x * y;
    }
    return s;
}

// Whether the x of the group's complete pairs are all equal (decided on the
// values: the sum of squares of equal decimals is a rounding error above 0).
bool equalxvalues(const AncovaGroup &g)
{
    TarrayD x{0};
    for (int l = 1; l <= g.nall; ++l)
        if (!ismissing(g.x[l]) && !ismissing(g.y[l]))
            x.push_back(g.x[l]);
    return allequal(x);
}

// The residual sum of squares of the first `count` groups about lines of one
// slope through each group's means, summed from the residuals themselves
// (as a difference of sums it is rounding noise, of either sign and in any
// unit, for points on such lines), and the sum of squares of their y.
double pooledresidual(const std::vector<AncovaGroup> &groups, size_t count, double slope, double &squares)
{
    double rss = 0;
    squares = 0;
    for (size_t i = 0; i < count; ++i) {
        const AncovaGroup &g = groups[i];
        for (int l = 1; l <= g.nall; ++l)
            if (!ismissing(g.x[l]) && !ismissing(g.y[l])) {
                const double e = g.y[l] - g.meany - slope * (g.x[l] - g.meanx);
                rss += e * e;
                squares += g.y[l] * g.y[l];
            }
    }
    return rss;
}

QString ancovamarkup(const Ancova &a)
{
    const auto line = [](const char *label, double ss, int df) {
        return QStringLiteral("<b>%1</b>").arg(QLatin1String(label)) + ind(100) + num(ss, 6) + ind(200) +
               QString::number(df);
    };
    return QStringLiteral("<b>Test for equal means, adjusted for covariate</b><br><br><b>") + ind(100) +
           QStringLiteral("Sum of sqrs") + ind(200) + QStringLiteral("df") + ind(250) + QStringLiteral("Mean square") +
           ind(350) + QStringLiteral("<i>F</i>") + ind(450) + QStringLiteral("<i>p</i> (same)</b><br>") +
           line("Adj. mean:", a.ssM, a.dfM) + ind(250) + num(a.msM, 6) + ind(350) + num(a.F, 4) + ind(450) +
           num(a.p, 4) + QStringLiteral("<br>") + line("Adj. error:", a.ssE, a.dfE) + ind(250) + num(a.msE, 6) +
           QStringLiteral("<br>") + line("Adj. total:", a.ssT, a.dfM + a.dfE) + QStringLiteral("<br><br>") +
           QStringLiteral("<b>Homogeneity (equality) of slopes:</b><br><b><i>F</i> :</b>") + ind(100) + num(a.FS, 4) +
           QStringLiteral("<br><b><i>p</i> (same)</b>") + ind(100) + num(a.pS, 4) + QStringLiteral("<br>");
}

} // namespace ancovaunit

using namespace ancovaunit;

Ancova ancova(const Tcolumns &columns)
{
    Ancova a;
    const int k = columns.numcolumns / 2;
    if (columns.numcolumns < 3)
        a.error = QStringLiteral("At least four columns required");
    else if (columns.numcolumns % 2 != 0)
        a.error = QStringLiteral("Even number of columns required");
    a.groups.resize(size_t(a.error.isEmpty() ? k : 0));
    for (int i = 0; i < int(a.groups.size()) && a.error.isEmpty(); ++i)
        a.error = readgroup(columns.columnlist[size_t(2 * i)], columns.columnlist[size_t(2 * i + 1)], a.groups[size_t(i)]);
    if (!a.error.isEmpty())
        return a;
    PairSums within, total;
    double H = 0, separate = 0, squares = 0;
    for (size_t i = 0; i < a.groups.size(); ++i) {
        AncovaGroup &g = a.groups[i];
        const PairSums s = groupsums(g);
        within.xx += s.sxx(), within.xy += s.sxy();
        total.add(s);
        if (equalxvalues(g)) {
            a.error = QStringLiteral("Group contains all equal x values");
            return a;
        }
        g.meanx = s.x / s.n;
        g.meany = s.y / s.n;
        // Equal y, or points on lines of one slope, so far: nothing is left
        // to test against.
        a.ssE = pooledresidual(a.groups, i + 1, within.xy / within.xx, squares);
        if (fittedexactly(a.ssE, squares)) {
            a.error = QStringLiteral("Group contains all equal y values");
            return a;
        }
        H += s.sxy() * s.sxy() / s.sxx();
        double siga, sigb, chi2, q;
        bool fail = false;
        linefit(g.x, g.y, g.nall, {}, 0, g.intercept, g.slope, siga, sigb, chi2, q, false, fail);
        separate += chi2;
    }
    const int N = int(total.n);
    a.ssT = total.syy() - total.sxy() * total.sxy() / total.sxx();
    a.ssM = a.ssT - a.ssE;
    a.dfM = k - 1;
    a.dfE = N - k - 1;
    a.msM = a.ssM / a.dfM;
    a.msE = a.ssE / a.dfE;
    a.F = a.msM / a.msE;
    a.p = fupper(a.F, a.dfM, a.dfE);
    a.bwg = within.xy / within.xx;
    // The scatter about the groups' own lines from their residuals too (the
    // first group's is not 0, or it was refused above).
    const double ssS = std::max(H - within.xy * within.xy / within.xx, 0.0), ssR = separate;
    const int df1 = k - 1, df2 = a.dfE - df1;
    a.FS = (ssS / df1) / (ssR / df2);
    a.pS = fupper(a.FS, df1, df2);
    a.meanX = total.x / total.n;
    for (AncovaGroup &g : a.groups)
        g.adjustedmean = g.meany - a.bwg * (g.meanx - a.meanX);
    a.markup = ancovamarkup(a);
    a.ok = true;
    return a;
}
