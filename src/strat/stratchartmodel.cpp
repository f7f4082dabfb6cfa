#include "strat/stratchartmodel.h"

#include "platform/numberformat.h"
#include "plots/plotframe.h"

#include <algorithm>
#include <cmath>

namespace {

// Canvas coordinates are held within this distance of the chart: a level or
// value far outside the shown range lies outside the bitmap either way, and
// the canvas, the SVG and the PDF all take such numbers.
constexpr double coordlimit = 1e6;

double clampcoord(double v) { return std::isnan(v) ? 0 : std::clamp(v, -coordlimit, coordlimit); }

// The decimals of a tick label as SCALE counts them: none without a point,
// else the digits after it up to an exponent.
int decimalsof(const std::string &text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return 0;
    const size_t e = text.find('E', point);
    return static_cast<int>((e == std::string::npos ? text.size() : e) - point - 1);
}

} // namespace

const QStringList &panelkindnames()
{
    static const QStringList names = {"Line",    "Dots",    "Line+dots", "Silhouette", "Bars",
                                      "Stacked", "Spindle", "Zones",     "Lithology"};
    return names;
}

int StratChart::chartwidth() const { return panelstart(static_cast<int>(panels.size())) + rightmargin; }

int StratChart::panelstart(int g) const
{
    int x = leftmargin;
    for (int k = 0; k < g; ++k)
        x += panels[k].graphwidth;
    return x;
}

void widenrange(double &lo, double &hi)
{
    if (lo != hi)
        return;
    if (hi < 0)
        hi = 0;
    else if (hi == 0)
        hi = 1;
    else
        lo = 0;
}

LevelFrame levelframe(const StratChart &chart)
{
    LevelFrame f{chart.chartheight, chart.topmargin, chart.botmargin, chart.bottomlevel, chart.toplevel, chart.depth};
    if (f.depth)
        widenrange(f.toplevel, f.bottomlevel);
    else
        widenrange(f.bottomlevel, f.toplevel);
    return f;
}

void SCALE(double FMN, double FMX, int N, double &VALMIN, double &STEP, double &VALMAX, int &IFAULT,
           int &maxdecimals)
{
    constexpr double TOL = 0.000005, BIAS = 0.0001;
    constexpr double units[] = {1, 1.5, 2, 2.5, 5, 7.5, 10};
    IFAULT = 1;
    if (!(FMN <= FMX) || N <= 1 || !std::isfinite(FMX - FMN))
        return;
    const double givenmin = FMN, givenmax = FMX;
    const int RN = N - 1;
    double X = FMX == 0 ? 1 : std::fabs(FMX);
    if ((FMX - FMN) / X <= TOL) {
        if (FMX < 0)
            FMX = 0;
        else if (FMX == 0)
            FMX = 1;
        else
            FMN = 0;
    }
    double step = (FMX - FMN) / RN;
    if (!(step > 0)) // a range below the smallest double
        return;
    double S = step;
    while (S < 1)
        S *= 10;
    while (S >= 10)
        S /= 10;
    double U = units[6];
    for (const double unit : units)
        if (unit >= S - BIAS) {
            U = unit;
            break;
        }
    step = step * U / S;
    const double RANGE = step * RN;
    X = ((FMN + FMX - RANGE) / step + 1) * 0.5;
    double J = std::trunc(X - BIAS);
    if (X < 0)
        J -= 1;
    double valmin = step * J;
    if (FMN >= 0 && RANGE >= FMX)
        valmin = 0;
    double valmax = valmin + RANGE;
    if (FMX <= 0 && RANGE >= -FMN) {
        valmax = 0;
        valmin = -RANGE;
    }
    if (!std::isfinite(valmin) || !std::isfinite(valmax))
        return;
    IFAULT = 0;
    VALMIN = valmin;
    STEP = step;
    VALMAX = valmax;
    // Ticks are added up as the axes draw them; the count bounds the walk
    // where a step is too small to move a large value.
    maxdecimals = 0;
    double V = VALMIN;
    for (int k = 0; k <= RN + 1 && V < VALMAX; ++k, V += STEP) {
        if (std::fabs(V) < 1e-9 * std::fabs(STEP)) // a sum of steps that missed 0 by rounding
            V = 0;
        if (V >= givenmin && V <= givenmax)
            maxdecimals = std::max(maxdecimals, decimalsof(numfmt::general(V, 5, 2, '.')));
    }
}

double dconvert(const LevelFrame &f, double d)
{
    const double plot = f.chartheight - f.topmargin - f.botmargin;
    if (f.depth)
        return clampcoord(f.topmargin + (d - f.toplevel) * plot / (f.bottomlevel - f.toplevel));
    return clampcoord(f.chartheight - f.botmargin - (d - f.bottomlevel) * plot / (f.toplevel - f.bottomlevel));
}

bool levelinside(const LevelFrame &f, double d)
{
    return f.depth ? f.toplevel <= d && d <= f.bottomlevel : f.bottomlevel <= d && d <= f.toplevel;
}

void transpoint(const LevelFrame &f, const StratPanel &g, int startx, double &d, double &x)
{
    d = dconvert(f, d);
    x = clampcoord(startx + (x - g.xstart) * (g.graphwidth - 20) / (g.xend - g.xstart));
}

bool inside(const LevelFrame &f, const StratPanel &g, double d, double x)
{
    return g.xstart <= x && x <= g.xend && levelinside(f, d);
}

bool istextcolumn(const Tcolumn &column) { return column.datatype == QLatin1String("String"); }

TarrayD columnbyrow(const Tcolumns &columns, const Tcolumn &column)
{
    if (!istextcolumn(column))
        return valuesbyrow(columns, column);
    TarrayD v(columns.numrows + 1, missingcode);
    v[0] = 0;
    return v;
}

QStringList textsbyrow(const Tcolumns &columns, const Tcolumn &column)
{
    QStringList texts;
    texts.resize(columns.numrows + 1);
    const int offset = column.firstrow - columns.firstrow;
    for (int i = 1; i <= column.strings.size() && offset + i <= columns.numrows; ++i)
        if (offset + i >= 1)
            texts[offset + i] = column.strings[i - 1];
    return texts;
}

void bracketlevels(const StratChart &chart, double &bottoml, double &topl)
{
    // Without a level the range is the widest of whole numbers; with one it
    // starts from the first, so that levels of any size (ages in years) count.
    constexpr double big = 2147483647;
    bottoml = chart.depth ? -big : big;
    topl = -bottoml;
    if (!chart.columns)
        return;
    bool found = false;
    const auto &list = chart.columns->columnlist;
    for (const StratPanel &p : chart.panels) {
        if (p.depthcol < 0 || p.depthcol >= static_cast<int>(list.size()) || istextcolumn(list[p.depthcol]))
            continue;
        const Tcolumn &c = list[p.depthcol];
        for (int i = 1; i <= c.nall; ++i) {
            const double v = c.vec[i];
            if (ismissing(v))
                continue;
            if (!found) {
                bottoml = topl = v;
                found = true;
            } else if (chart.depth) {
                bottoml = std::max(bottoml, v);
                topl = std::min(topl, v);
            } else {
                bottoml = std::min(bottoml, v);
                topl = std::max(topl, v);
            }
        }
    }
}

void extendlevels(StratChart &chart)
{
    double bottoml, topl;
    bracketlevels(chart, bottoml, topl);
    if (chart.depth) {
        chart.bottomlevel = std::max(chart.bottomlevel, bottoml);
        chart.toplevel = std::min(chart.toplevel, topl);
    } else {
        chart.bottomlevel = std::min(chart.bottomlevel, bottoml);
        chart.toplevel = std::max(chart.toplevel, topl);
    }
}
