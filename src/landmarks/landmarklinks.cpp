/*
 * Draws the table's links on one plot. Each link is tested against the number of landmarks in the
 * plot and then becomes a line or a polygon; a link that fails is passed over and the loop goes on
 * to the next.
 */
#include "landmarks/landmarklinks.h"

#include "graph/graphlines.h"
#include "graph/graphseries.h"

#include <algorithm>

bool drawablelink(const std::vector<int> &polygon, int n)
{
    // The size test is needed for an empty list, on which all_of alone would return true.
    return polygon.size() >= 2 && std::all_of(polygon.begin(), polygon.end(), [n](int k) { return k >= 1 && k <= n; });
}

void plotlandmarklinks(grcontextP grc, const LandmarkPolygons &polygons, const TarrayD &x, const TarrayD &y, int n)
{
    for (const std::vector<int> &polygon : polygons) {
        if (!drawablelink(polygon, n))
            continue;
        if (polygon.size() == 2) {
            const int a = polygon[0], b = polygon[1];
            addline(grc, x[a], y[a], x[b], y[b], 1, colors::Black, TStrokeDash::Solid, -1);
            continue;
        }
        std::vector<double> xs, ys;
        for (const int k : polygon) {
            if (ismissing(x[k]) || ismissing(y[k]))
                break;
            xs.push_back(x[k]);
            ys.push_back(y[k]);
        }
        // An early break leaves xs short: a missing third landmark of four gives 2 points against
        // 4, and no partial polygon is drawn.
        if (xs.size() == polygon.size())
            addpolygonobject(grc, std::move(xs), std::move(ys), 1, colors::Black);
    }
}
