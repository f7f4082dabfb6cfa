/*
 * Turns matrices of statistics and p values into drawing objects in a graph record. Labels and the
 * -1..1 colour scale go in first, since the record is passed to the colour lookup of the symbols.
 * Then each cell gets its significance mark, its symbol and its number, in that order, and the
 * mark step can veto the other two. The axis limits come last, followed by a second grsetscale.
 */
#include "association/correlationplot.h"

#include "graph/graphcolors.h"
#include "graph/graphellipses.h"
#include "graph/graphlines.h"
#include "graph/graphshapes.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "platform/numberformat.h"

#include <cmath>

namespace corrplot {

constexpr TAlphaColor black = 0xFF000000u, grey = 0xFF808080u, boxgrey = 0xFFD3D3D3u;
constexpr double quarterturn = 0.7853981633974483;

void setlabels(grcontextP grc, int N, const QStringList &names)
{
    // Cells count from 1 but names from 0. With N = 4, column 2 has its label at x = 1.5, y = 3; a
    // list that is too short gives empty labels.
    for (int i = 1; i <= N; ++i)
        addtoplabel(grc, i - 0.5, N - 1, 10, black, names.value(i - 1));
    grc->xlabels = true;
    grc->M = 0;
    grc->xlabeloffset = N - 0.5;
    grc->ylabels = true;
    grc->N = N;
    grc->ylabelstringlist = names.mid(0, N);
    grc->colorscale = true;
    grc->colorscalemin = -1;
    grc->colorscalemax = 1;
    grc->filledpoly = true;
    grc->grid = true;
}

// The mark of the p value; false when the cell stays blank.
bool significancemark(grcontextP grc, CorrSignificance sig, double p, double x, double y)
{
    // Both tests are strict: a p of exactly 0.05 is neither boxed, crossed nor blanked.
    if (sig == CorrSignificance::Boxed && p < 0.05)
        addrect(grc, x - 0.95, y + 0.05, x - 0.05, y + 0.95, 1, boxgrey, false);
    if (sig == CorrSignificance::Crossed && p > 0.05) {
        addline(grc, x - 0.8, y + 0.2, x - 0.2, y + 0.8, 3, black, TStrokeDash::Solid, -1);
        addline(grc, x - 0.8, y + 0.8, x - 0.2, y + 0.2, 3, black, TStrokeDash::Solid, -1);
    }
    return !(sig == CorrSignificance::Blank && p > 0.05);
}

// Circle, or ellipse along the diagonal whose narrowness follows |v|; a
// line beyond +-0.9999. (x, y) is the cell's lower right corner in i and
// its lower edge in N - j.
void symbol(grcontextP grc, bool ellipses, double v, double x, double y)
{
    const double cx = x - 0.5, cy = y + 0.5;
    if (!ellipses) {
        addcolcircle(grc, cx, cy, std::fabs(v) * 0.9 / 2, v, 2, false);
    } else if (v > 0.9999) {
        addline(grc, x - 0.8, y + 0.2, x - 0.2, y + 0.8, 2, gradientcolor(*grc, 1), TStrokeDash::Solid, 2);
    } else if (v < -0.9999) {
        addline(grc, x - 0.8, y + 0.8, x - 0.2, y + 0.2, 2, gradientcolor(*grc, -1), TStrokeDash::Solid, 2);
    } else {
        // The formula mirrors for negative v, so only the tilt differs. For v = 0.6 it gives
        // sqrt(0.4 / 1.6) * 0.45 = 0.225 against the fixed 0.45; v = 0 gives a circle. The line
        // branches above keep values beyond +-1 out of the square root.
        const double minor = (v >= 0 ? std::sqrt((1 - v) / (1 + v)) : std::sqrt((1 + v) / (1 - v))) * 0.9 / 2;
        addellipse(grc, cx, cy, 0.45, minor, v >= 0 ? quarterturn : -quarterturn, 1, gradientcolor(*grc, v),
                   TStrokeDash::Solid, 0, false, false);
    }
}

} // namespace corrplot

void buildcorrelationplot(grcontextP grc, const CorrelationMatrices &m, int N, const QStringList &names,
                          const CorrPlotOptions &options)
{
    using namespace corrplot;
    // A symbol for each cell: grown as it goes, 10,000 of them were moved
    // some 14 times over.
    grc->grobjects.reserve(grc->grobjects.size() + size_t(N) * size_t(N) + size_t(N));
    setlabels(grc, N, names);
    grsetscale(grc);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) {
            // The diagonal never reads the matrices.
            const double v = i == j ? 1 : m.rvals[i][j];
            double p = i == j ? 0 : m.pvals[i][j];
            // i < j lies below the diagonal because rows count from the top: with N = 3, column 1
            // and row 3 give x = 1, y = 0, the bottom left cell.
            if (ismissing(v) || (i == j && !options.diagonal) || (i < j && !options.lower))
                continue;
            // Corrected before the mark is chosen, so 0.05 is compared with the corrected p.
            if (options.bonferroni)
                p = bonferronip(p, N);
            const double x = i, y = N - j;
            if (!significancemark(grc, options.significance, p, x, y))
                continue;
            symbol(grc, options.ellipses, v, x, y);
            if (options.numbers) {
                const bool light = (grc->colorscheme == 1 || grc->colorscheme == 4) && v > 0.7;
                addtextcenter(grc, x - 0.5, y + 0.5, 2, light ? grey : black, numfmt::fix(v, 2, 3), true);
            }
        }
    grc->xscalestart = 0;
    grc->xscaleend = N;
    grc->yscalestart = 0;
    grc->yscaleend = N;
    grsetscale(grc);
}
