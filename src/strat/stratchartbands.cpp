/*
 * Builds the two kinds of panel that show several columns at once, stacked percentage bands and
 * spindles, and names the levels whose values have mixed or negative signs. Values are read per
 * column by the selection's row number, while depths and the percentage table run by sorted
 * position, so `order` has to link the two. Rows, levels and positions count from 1. The bands go
 * to the canvas and, when a file is being written, also as SVG or PDF paths; the spindles' boxes
 * are left to chartbox.
 */
#include "strat/stratchartbands.h"

#include "graph/graphdocs.h"
#include "numlib/shares.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

const std::array<TAlphaColor, 9> stackcolours = {0xFF808080u, 0xFF0000FFu, 0xFFFFA500u, 0xFF90EE90u, 0xFFFFC0CBu,
                                                 0xFFA52A2Au, 0xFF800080u, 0xFFFFFF00u, 0xFFFF0000u};

namespace {

// Both ends are included, so columns 2 to 4 give 3; a data2col before datacol gives 0 or less,
// which callers test for before they index anything.
int columncount(const StratPanel &panel) { return panel.data2col - panel.datacol + 1; }

// The panel's columns at the rows of the selection, "String" columns all missing.
std::vector<TarrayD> panelcolumns(const Tcolumns &columns, const StratPanel &panel)
{
    // The result is indexed from 0 by position within the panel, and each column by row from 1.
    // columnlist is indexed directly, so the panel's range must lie within the selection.
    std::vector<TarrayD> values;
    for (int c = panel.datacol; c <= panel.data2col; ++c)
        values.push_back(columnbyrow(columns, columns.columnlist[c]));
    return values;
}

// `order` stores row numbers as doubles: position r in the drawn sequence gives the row of the
// selection to read.
int sortedrow(const TarrayD &order, int r) { return static_cast<int>(order[r]); }

// Whether the panel's values in a row mix positive and negative values.
bool mixedrow(const std::vector<TarrayD> &values, int row)
{
    std::vector<double> v;
    for (const TarrayD &column : values)
        v.push_back(column[row]);
    return mixedsigns(v.data(), v.data() + v.size());
}

bool negativerow(const std::vector<TarrayD> &values, int row)
{
    return std::any_of(values.begin(), values.end(), [row](const TarrayD &column) { return column[row] < 0; });
}

// The names of the selection's rows for which holds(values, row).
template <class Holds> QStringList levelswhere(const Tcolumns &columns, const StratPanel &panel, Holds holds)
{
    QStringList rows;
    // A panel beyond the selection draws nothing (and says so).
    if (columncount(panel) < 1 || panel.datacol < 0 || panel.data2col >= int(columns.columnlist.size()))
        return rows;
    const std::vector<TarrayD> values = panelcolumns(columns, panel);
    for (int row = 1; row <= columns.numrows; ++row)
        if (holds(values, row))
            rows << columns.rownames.value(row - 1);
    return rows;
}

} // namespace

QStringList mixedlevels(const Tcolumns &columns, const StratPanel &panel) { return levelswhere(columns, panel, mixedrow); }

QStringList negativelevels(const Tcolumns &columns, const StratPanel &panel)
{
    return levelswhere(columns, panel, negativerow);
}

// Cumulative percentages by sorted position: band i lies between C[r][i - 1] and C[r][i], with
// column 0 as the zero edge. Values 2, missing and 6 sum to 8 and give 0, 25, 25, 100, so a
// missing value makes a band of no width.
TarrayDD stackpercentages(const Tcolumns &columns, const StratPanel &panel, const TarrayD &order)
{
    const int n = columns.numrows, k = columncount(panel);
    if (k < 1)
        return TarrayDD(n + 1, 1, 0);
    TarrayDD C(n + 1, k + 1, 0);
    const std::vector<TarrayD> values = panelcolumns(columns, panel);
    for (int r = 1; r <= n; ++r) {
        const int row = sortedrow(order, r);
        // Shares of a sum with both signs would run backwards or past 100, so the whole row is
        // marked missing and drawstack can leave it out.
        if (mixedrow(values, row)) {
            for (int i = 0; i <= k; ++i)
                C[r][i] = missingcode;
            continue;
        }
        double S = 0;
        for (const TarrayD &v : values)
            if (!ismissing(v[row]))
                S += v[row];
        // A row of zeros or missing values then yields 0 throughout instead of dividing by zero.
        if (S == 0)
            S = 1;
        double sum = 0;
        for (int i = 1; i <= k; ++i) {
            const double v = values[i - 1][row];
            if (!ismissing(v))
                sum += 100 * v / S;
            C[r][i] = sum;
        }
    }
    return C;
}

void drawstack(ChartOutput &out, const CurvePanel &p, const Tcolumns &columns, const TarrayD &depths,
               const TarrayD &order)
{
    const int n = static_cast<int>(depths.size()) - 1, k = columncount(p.panel);
    if (k < 1 || n < 1)
        return;
    const TarrayDD C = stackpercentages(columns, p.panel, order);
    TCanvas &c = out.canvas;
    // The levels whose percentages are drawn: not those mixing signs.
    const std::vector<int> kept = keptrows(C, n);
    if (kept.empty())
        return;
    for (int i = 1; i <= k; ++i) {
        // The band's outline: up its left edge, down its right edge, closed
        // at the first level.
        auto forpoints = [&](auto &&take) {
            // Three kept levels give seven points: left edge 1, 2, 3, right edge 3, 2, 1, then
            // left edge 1 again.
            for (int r : kept)
                take(depths[r], C[r][i - 1]);
            for (auto r = kept.rbegin(); r != kept.rend(); ++r)
                take(depths[*r], C[*r][i]);
            take(depths[kept.front()], C[kept.front()][i - 1]);
        };
        int count = 0;
        // Counted with the same test that fills pts below, because forpieces splits the file
        // output by this count and its indices must fit pts.
        forpoints([&](double d, double v) { count += visible(p, d, v); });
        if (count == 0)
            continue;
        std::vector<QPointF> pts;
        pts.reserve(count);
        forpoints([&](double d, double v) {
            if (visible(p, d, v))
                pts.push_back(pathpoint(p, d, v));
        });
        // The colours repeat after nine bands, so the tenth takes the first one again.
        const TAlphaColor colour = stackcolours[(i - 1) % stackcolours.size()];
        c.fillColor = colour;
        const std::vector<QPointF> shown = pixelrowpath(pts, 1);
        c.fillPolygon(shown.data(), static_cast<int>(shown.size()));
        if (out.svgwrite()) {
            const std::string tail = R"(" stroke="none" fill=")" + svgcolor(colour) + R"(" fill-opacity="1.0"/>)";
            forpieces(count, [&](int first, int last) { svgpath(out, pts, first, last, tail); });
        } else if (out.pdfwrite()) {
            // The colour the first piece sets holds for the others.
            const std::string front = pdfcolor(colour) + " rg ";
            forpieces(count, [&](int first, int last) {
                pdfpath(out, pts, first, last, first == 0 ? front : std::string());
                out.pdfstream("f ");
            });
        }
    }
}

void drawspindle(ChartOutput &out, const CurvePanel &p, const Tcolumns &columns, const TarrayD &depths,
                 const TarrayD &order)
{
    const StratPanel &P = p.panel;
    const int n = static_cast<int>(depths.size()) - 1, k = columncount(P);
    if (k < 1)
        return;
    const std::vector<TarrayD> values = panelcolumns(columns, P);
    // Starting from 0 keeps negative values out of the scale; a column without positive values
    // gets a slot of no width.
    std::vector<double> largest(k, 0);
    for (int i = 0; i < k; ++i)
        for (int r = 1; r <= n; ++r) {
            const double v = values[i][sortedrow(order, r)];
            if (!ismissing(v))
                largest[i] = std::max(largest[i], v);
        }
    double M = 0;
    for (const double m : largest)
        M += m;
    if (!(M > 0))
        return;
    // With graphwidth 300 and largest values 30 and 10, the scales are 240 / 40 = 6 and 260 / 40 =
    // 6.5: slots of 180 and 60, widest bars of 195 and 65. Bars overhang their slots by 20 in
    // total at most, which the 10 before the first slot and the gaps of 20 absorb.
    const double slotscale = (P.graphwidth - 20.0 * k - 20) / M, barscale = (P.graphwidth - 20.0 * k) / M;
    double x0 = p.startx + 10;
    for (int i = 0; i < k; ++i) {
        // Skipped before x0 moves on, so a text column takes neither slot nor gap.
        if (istextcolumn(columns.columnlist[P.datacol + i]))
            continue;
        const double slot = largest[i] * slotscale, centre = x0 + slot / 2;
        // Each bar reaches from its own level to the next, so the last level only closes the bar
        // before it.
        for (int j = 1; j < n; ++j) {
            const double v = values[i][sortedrow(order, j)];
            if (ismissing(v) || !(v > 0) || ismissing(depths[j]) || ismissing(depths[j + 1]))
                continue;
            const double y1 = dconvert(p.frame, depths[j]), y2 = dconvert(p.frame, depths[j + 1]);
            const double w = v * barscale;
            chartbox(out, QRectF(centre - w / 2, std::min(y1, y2), w, std::fabs(y2 - y1)), colors::Black);
        }
        x0 += slot + 20;
    }
}
