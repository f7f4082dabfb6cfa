#include "strat/stratchartmodel.h"

#include "graph/graphaxes.h"
#include "graph/graphviewport.h"
#include "plots/plotframe.h"

#include <algorithm>
#include <cmath>

namespace {

// Canvas coordinates are held within this distance of the chart: a level or
// value far outside the shown range lies outside the bitmap either way, and
// the canvas, the SVG and the PDF all take such numbers.
constexpr double coordlimit = 1e6;

double clampcoord(double v) { return std::isnan(v) ? 0 : std::clamp(v, -coordlimit, coordlimit); }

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
    if (lo == hi)
        widenflatrange(lo, hi);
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

void SCALE(double FMN, double FMX, int N, double &VALMIN, double &STEP, double &VALMAX, int &IFAULT)
{
    IFAULT = 1;
    const TickLayout t = ticklayout(FMN, FMX, N);
    if (t.fail || !std::isfinite(t.first) || !std::isfinite(t.last))
        return;
    IFAULT = 0;
    VALMIN = t.first;
    STEP = t.step;
    VALMAX = t.last;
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
