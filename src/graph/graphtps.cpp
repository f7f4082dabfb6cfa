/*
 * Lays a regular grid over the reference plane, maps its nodes through a thin-plate spline and
 * appends each deformed cell as a polygon. The landmark overload fits the spline first, then hands
 * over to the overload that takes a solved one.
 */
#include "graph/graphtps.h"

#include "graph/graphrows.h"
#include "graph/graphseries.h"

#include <algorithm>
#include <vector>

using namespace graphrows;

namespace {

constexpr TAlphaColor blue = 0xFF0000FFu;
constexpr TAlphaColor grey = 0xFF808080u;

} // namespace

void plottpsgrid(grcontextP grc, const TpsSpline &spline, bool expansion, double xstart, double ystart, double xend,
                 double yend, int G)
{
    grc->colorscale = false;
    if (G < 2 || G > maxtpsgrid)
        return;
    // The check on G above keeps this divisor at 1 or more; a span of 10 with G = 5 gives steps of
    // 2.5.
    const double dx = (xend - xstart) / (G - 1), dy = (yend - ystart) / (G - 1);
    const size_t nodes = static_cast<size_t>(G) * G;
    std::vector<double> X(nodes), Y(nodes), E(nodes, 0);
    // Row-major index: with G = 5, node (2, 3) is element 13.
    auto at = [G](int i, int j) { return static_cast<size_t>(i) * G + j; };
    for (int i = 0; i < G; ++i)
        for (int j = 0; j < G; ++j)
            spline.map(xstart + i * dx, ystart + j * dy, X[at(i, j)], Y[at(i, j)]);
    if (expansion) {
        for (int i = 0; i < G; ++i)
            for (int j = 0; j < G; ++j)
                E[at(i, j)] = spline.expansion(xstart + i * dx + dx / 2, ystart + j * dy + dy / 2);
        const auto [lo, hi] = std::minmax_element(E.begin(), E.end());
        grc->colorscalemin = *lo;
        grc->colorscalemax = *hi;
        grc->colorscale = true;
    }
    for (int i = 0; i + 1 < G; ++i)
        for (int j = 0; j + 1 < G; ++j) {
            // The corners run round the cell's edge, so the outline doesn't cross itself as long
            // as the mapping doesn't fold.
            const size_t c[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            grobject &o = addpolygonobject(grc, {X[c[0]], X[c[1]], X[c[2]], X[c[3]]},
                                           {Y[c[0]], Y[c[1]], Y[c[2]], Y[c[3]]}, 0, blue);
            o.colormapped = true;
            // The slot of node (i, j) holds the factor at the centre of cell (i, j), so the first
            // corner's index fetches it.
            o.fillValue = E[c[0]];
            o.fillColor = expansion ? grey : 0;
            o.force_nofill = !expansion;
        }
}

void plottpsgrid(grcontextP grc, const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n,
                 bool expansion, double &xstart, double &ystart, double &xend, double &yend, int G)
{
    // Cleared here too, because a failed check or fit returns before the other overload runs.
    grc->colorscale = false;
    if (G < 2 || G > maxtpsgrid || n < 3 || rows(rx) < n || rows(ry) < n || rows(tx) < n || rows(ty) < n)
        return;
    TpsSpline spline;
    if (fitspline(rx, ry, tx, ty, n, spline))
        plottpsgrid(grc, spline, expansion, xstart, ystart, xend, yend, G);
}
