/*
 * Appends display-list objects for data held in 1-based vectors and draws nothing itself. The
 * line, step and stem plots go through seriesline, which exchanges the axes as its last step, so
 * their own arithmetic is written for the unflipped case. Curves and filled areas first gather the
 * present rows into 0-based vectors, which are then moved into a single object. Areas are closed
 * along zero before the axes are exchanged, and the two steps must keep that order.
 */
#include "graph/graphseries.h"

#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphrows.h"
#include "graph/graphshapes.h"
#include "graph/graphsymbols.h"

#include <utility>

using namespace graphrows;

namespace {

// A line between two points given unflipped.
void seriesline(grcontextP grc, double x1, double y1, double x2, double y2, TAlphaColor colour, TStrokeDash dash,
                bool flip)
{
    // Exchanging x and y at both ends mirrors the line about the diagonal: (1, 5) to (2, 7)
    // becomes (5, 1) to (7, 2).
    if (flip)
        addline(grc, y1, x1, y2, x2, 1, colour, dash, -1);
    else
        addline(grc, x1, y1, x2, y2, 1, colour, dash, -1);
}

// The rows with x and y present as points, (y, x) with swap.
void presentpoints(const TarrayD &x, const TarrayD &y, bool swap, std::vector<double> &xs, std::vector<double> &ys)
{
    eachpoint(x, y, swap, [&](int, double u, double v) {
        xs.push_back(u);
        ys.push_back(v);
    });
}

// Appends the polygon of the corners given unswapped.
void addswappedpolygon(grcontextP grc, std::vector<double> xs, std::vector<double> ys, int layer, TAlphaColor colour,
                       bool swap)
{
    // The vectors are this function's own copies, so exchanging them turns all corners at once and
    // leaves the caller's data alone.
    if (swap)
        std::swap(xs, ys);
    grobject &o = addpolygonobject(grc, std::move(xs), std::move(ys), layer, colour);
    o.fillColor = colour;
    o.transparent = true;
    o.nostroke = true;
}

// The area under the points, closed along zero from the last point's x back
// to the first one's.
void addarea(grcontextP grc, std::vector<double> xs, std::vector<double> ys, int layer, TAlphaColor colour,
             bool swap)
{
    // Without a point there is no first or last x to close along, so no object is added.
    if (xs.empty())
        return;
    // Both are read before the vectors grow, since back() would change with the first push. The
    // points (1, 4) and (3, 6) get the corners (3, 0) and then (1, 0); the other order would make
    // the outline cross itself.
    const double first = xs.front(), last = xs.back();
    xs.push_back(last);
    ys.push_back(0);
    xs.push_back(first);
    ys.push_back(0);
    addswappedpolygon(grc, std::move(xs), std::move(ys), layer, colour, swap);
}

} // namespace

grobject &addpolygonobject(grcontextP grc, std::vector<double> xs, std::vector<double> ys, int layer,
                           TAlphaColor colour)
{
    grobject &o = grnewobject(grc, otype::Polygon, 0, 0, 0, 0, layer, colour);
    o.pointlistx = TpointList(std::move(xs));
    o.pointlisty = TpointList(std::move(ys));
    return o;
}

void plotseriesline(grcontextP grc, const TarrayD &values, int offset, TAlphaColor colour, TStrokeDash dash,
                    bool flip)
{
    // The row of the last present value, 0 until one is found. Values 4, missing, 6 at offset 1
    // give one line from (1, 4) to (3, 6), so a gap is bridged; a single present value gives no
    // line.
    int previous = 0;
    for (int i = 1; i <= rows(values); ++i) {
        if (ismissing(values[i]))
            continue;
        if (previous > 0)
            seriesline(grc, offset + previous - 1, values[previous], offset + i - 1, values[i], colour, dash, flip);
        previous = i;
    }
}

void plotseriessymbols(grcontextP grc, const TarrayD &values, const QStringList &names, int offset,
                       TAlphaColor colour, bool flip)
{
    for (int i = 1; i <= rows(values); ++i) {
        if (ismissing(values[i]))
            continue;
        double u, v;
        place(offset + i - 1, values[i], flip, u, v);
        // Names count from 0 while values count from 1; a value beyond the list gets an empty
        // name.
        addsymbol(grc, u, v, 2, name(names, i - 1), colour);
    }
}

void plotseriesbars(grcontextP grc, const TarrayD &values, double xoffset, int k, int m, const TarrayCol &colours,
                    bool flip)
{
    if (m < 1)
        return;
    const double slot = 0.5 / m;
    for (int i = 1; i <= rows(values); ++i) {
        if (ismissing(values[i]))
            continue;
        // With m = 2, xoffset = 1 and i = 1 the slot is 0.25 wide, so bar 1 covers 0.75 to 1 and
        // bar 2 covers 1 to 1.25, together centred on 1.
        const double left = xoffset + i - 1.25 + (k - 1) * slot, right = xoffset + i - 1.25 + k * slot;
        if (flip)
            addrect(grc, 0, left, values[i], right, 1, colour(colours, i), false);
        else
            addrect(grc, left, 0, right, values[i], 1, colour(colours, i), false);
    }
}

void plotseriessteps(grcontextP grc, const TarrayD &values, double xoffset, TAlphaColor colour, bool flip)
{
    const int n = rows(values);
    for (int i = 1; i <= n; ++i) {
        if (ismissing(values[i]))
            continue;
        seriesline(grc, xoffset + i - 1, values[i], xoffset + i, values[i], colour, TStrokeDash::Solid, flip);
        // The last row has no next value to rise to, so the line ends with its tread.
        if (i < n)
            seriesline(grc, xoffset + i, values[i], xoffset + i, values[i + 1], colour, TStrokeDash::Solid, flip);
    }
}

void plotseriesstems(grcontextP grc, const TarrayD &values, double xoffset, TAlphaColor colour, bool flip)
{
    for (int i = 1; i <= rows(values); ++i) {
        if (ismissing(values[i]))
            continue;
        const double p = xoffset + i - 1;
        seriesline(grc, p, 0, p, values[i], colour, TStrokeDash::Solid, flip);
        double u, v;
        place(p, values[i], flip, u, v);
        adddot(grc, u, v, 1, colour);
    }
}

void addpolyline(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, TAlphaColor colour,
                 TStrokeDash dash, bool swap)
{
    std::vector<double> xs, ys;
    presentpoints(x, y, swap, xs, ys);
    grobject &o = grnewobject(grc, otype::Polyline, 0, 0, 0, 0, layer, colour);
    o.style = dash;
    o.pointlistx = TpointList(std::move(xs));
    o.pointlisty = TpointList(std::move(ys));
}

void addpolygon(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, TAlphaColor colour, bool swap)
{
    std::vector<double> xs, ys;
    // Collected unswapped even when swap is set: addarea closes the outline along y = 0 and
    // exchanges the axes itself, so swapping here too would undo it.
    presentpoints(x, y, false, xs, ys);
    addarea(grc, std::move(xs), std::move(ys), layer, colour, swap);
}

void addsilhouette(grcontextP grc, const TarrayD &values, int layer, TAlphaColor colour, bool flip)
{
    std::vector<double> xs, ys;
    for (int i = 1; i <= rows(values); ++i)
        if (!ismissing(values[i])) {
            // The row number serves as x, so missing rows keep their width instead of closing up.
            xs.push_back(i);
            ys.push_back(values[i]);
        }
    addarea(grc, std::move(xs), std::move(ys), layer, colour, flip);
}
