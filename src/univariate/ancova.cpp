#include "univariate/ancova.h"

#include "numlib/descriptive.h"
#include "univariate/rowscolumns.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>

using testmarkup::ind;
using testmarkup::num;

namespace ancovaunit {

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

// Calls f(x, y) for each complete pair of the group.
template <class F> void eachpair(const AncovaGroup &g, F f)
{
    for (int l = 1; l <= g.nall; ++l)
        if (!ismissing(g.x[l]) && !ismissing(g.y[l]))
            f(g.x[l], g.y[l]);
}

// Whether the x of the group's complete pairs are all equal (decided on the
// values: the sum of squares of equal decimals is a rounding error above 0).
bool equalxvalues(const AncovaGroup &g)
{
    TarrayD x{0};
    eachpair(g, [&](double xv, double) { x.push_back(xv); });
    return allequal(x);
}

// Sums of squares and products of complete pairs about a centre, summed from
// the differences: raw sums less their squared totals lost the spread of
// values far from zero (an offset of 1e6 moved the adjusted means' F in its
// second digit).
struct Centred {
    double xx = 0, yy = 0, xy = 0;
};

Centred centred(const AncovaGroup &g, double cx, double cy)
{
    Centred s;
    eachpair(g, [&](double x, double y) {
        s.xx += (x - cx) * (x - cx);
        s.yy += (y - cy) * (y - cy);
        s.xy += (x - cx) * (y - cy);
    });
    return s;
}

// The residual sums of squares about lines through a centre, summed from the
// residuals themselves: as differences of sums they are rounding noise, of
// either sign and in any unit, for points on or near such lines. largest
// gathers the size of the terms (fittedexactly).
struct Residuals {
    double rss = 0, largest = 0;
    int n = 0;
    void add(const AncovaGroup &g, double cx, double cy, double slope)
    {
        eachpair(g, [&](double x, double y) {
            const double e = (y - cy) - slope * (x - cx);
            rss += e * e;
            largest = std::max(largest, std::fabs(y) + std::fabs(slope * x));
            ++n;
        });
    }
};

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
    Centred within;
    std::vector<Centred> own;
    for (size_t i = 0; i < a.groups.size(); ++i) {
        AncovaGroup &g = a.groups[i];
        if (equalxvalues(g)) {
            a.error = QStringLiteral("Group contains all equal x values");
            return a;
        }
        TarrayD xs{0}, ys{0};
        eachpair(g, [&](double x, double y) {
            xs.push_back(x);
            ys.push_back(y);
        });
        g.meanx = meanvec(xs);
        g.meany = meanvec(ys);
        own.push_back(centred(g, g.meanx, g.meany));
        within.xx += own.back().xx, within.yy += own.back().yy, within.xy += own.back().xy;
        // Equal y, or points on lines of one slope, so far: nothing is left
        // to test against.
        Residuals pooled;
        for (size_t j = 0; j <= i; ++j)
            pooled.add(a.groups[j], a.groups[j].meanx, a.groups[j].meany, within.xy / within.xx);
        if (fittedexactly(pooled.rss, within.yy, pooled.n, pooled.largest)) {
            a.error = QStringLiteral("Group contains all equal y values");
            return a;
        }
        a.ssE = pooled.rss;
        g.slope = own.back().xy / own.back().xx;
        g.intercept = g.meany - g.slope * g.meanx;
    }
    a.bwg = within.xy / within.xx;
    TarrayD allx{0}, ally{0};
    for (const AncovaGroup &g : a.groups)
        eachpair(g, [&](double x, double y) {
            allx.push_back(x);
            ally.push_back(y);
        });
    const int N = int(allx.size()) - 1;
    a.meanX = meanvec(allx);
    const double meanY = meanvec(ally);
    Centred total;
    for (const AncovaGroup &g : a.groups) {
        const Centred t = centred(g, a.meanX, meanY);
        total.xx += t.xx, total.xy += t.xy;
    }
    Residuals about, separate;
    for (const AncovaGroup &g : a.groups) {
        about.add(g, a.meanX, meanY, total.xy / total.xx);
        separate.add(g, g.meanx, g.meany, g.slope);
    }
    a.ssT = about.rss;
    a.ssM = a.ssT - a.ssE;
    a.dfM = k - 1;
    a.dfE = N - k - 1;
    a.msM = a.ssM / a.dfM;
    a.msE = a.ssE / a.dfE;
    a.F = a.msM / a.msE;
    a.p = fupper(a.F, a.dfM, a.dfE);
    // Between the slopes as sum Sxx_i (b_i - b)^2 about the pooled slope b:
    // as the separate lines' fit less the common one's it cancelled to 0
    // for points near their lines. The scatter about the separate lines is
    // not 0: the first group's, about its own line, was tested above.
    double ssS = 0;
    for (size_t i = 0; i < own.size(); ++i)
        ssS += own[i].xx * (a.groups[i].slope - a.bwg) * (a.groups[i].slope - a.bwg);
    const int df1 = k - 1, df2 = a.dfE - df1;
    a.FS = (ssS / df1) / (separate.rss / df2);
    a.pS = fupper(a.FS, df1, df2);
    for (AncovaGroup &g : a.groups)
        g.adjustedmean = g.meany - a.bwg * (g.meanx - a.meanX);
    a.markup = ancovamarkup(a);
    a.ok = true;
    return a;
}
