/*
 * Turns a selection of rows into the things a map draws: markers, circles, polygons or lines. The
 * first two columns give latitude and longitude in degrees, and rows missing either are skipped.
 * mapcontent chooses by mode; circles get their outline from groundcircle, and polygons and lines
 * share one grouping routine.
 */
#include "spatial/mapcontent.h"

#include "graph/graphpoints.h"
#include "numlib/arrays.h"

#include <cmath>
#include <numbers>

namespace mapcontents {

constexpr double earthradius = 6371000.0;
constexpr double mapdegree = std::numbers::pi / 180;

bool located(const Tmyarray &a, int r) { return !ismissing(a.arr[r][1]) && !ismissing(a.arr[r][2]); }

Mapposition positionof(const Tmyarray &a, int r) { return {a.arr[r][1], a.arr[r][2]}; }

// A marker per located row with two columns, a circle per row with three.
void addpoints(const Tmyarray &a, TAlphaColor pointcolour, Mapcontent &out)
{
    for (int r = 1; r <= a.numrows; ++r) {
        if (!located(a, r))
            continue;
        const Mapposition at = positionof(a, r);
        // The name and symbol lists count from 0, while arr and rowcolors count from 1.
        const QString name = a.rownames.value(r - 1);
        if (a.numcolumns == 2) {
            out.markers.push_back({at, symbolkindof(a.rowsymbols.value(r - 1)), pointcolour, name});
        } else if (a.numcolumns == 3) {
            const double km = a.arr[r][3];
            // The third column is in kilometres and the radius in metres: 2.5 becomes 2500. A
            // missing value gives a circle of 1 metre, so the row still appears.
            const int radius = ismissing(km) ? 1 : saturatedint(km * 1000);
            out.circles.push_back({at, radius, a.rowcolors[size_t(r)], name, groundcircle(at, radius)});
        }
    }
}

// The located rows of each group, when there are more than two of them.
std::vector<Mapshape> groupshapes(const Tmyarray &a)
{
    std::vector<Mapshape> shapes;
    if (a.numgroups == 0)
        return shapes;
    for (int g = 1; g <= a.numgroups1; ++g) {
        Mapshape shape{{}, 0};
        for (int r = 1; r <= a.numrows; ++r)
            if (a.group1nums[size_t(r)] == g && located(a, r)) {
                // The first located row of the group sets the colour of the whole shape.
                if (shape.points.empty())
                    shape.colour = a.rowcolors[size_t(r)];
                // Vertices follow row order, so reordering the rows changes the outline.
                shape.points.push_back(positionof(a, r));
            }
        if (shape.points.size() > 2)
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

} // namespace mapcontents

std::vector<Mapposition> groundcircle(Mapposition centre, double radius, int npoints)
{
    using namespace mapcontents;
    // The angle the radius spans at the earth's centre; about 111195 m is one degree. From (0, 0),
    // bearing 0 then gives (1, 0) and a quarter turn gives (0, 1).
    const double delta = radius / earthradius;
    const double phi1 = centre.lat * mapdegree, lambda1 = centre.lon * mapdegree;
    std::vector<Mapposition> outline;
    outline.reserve(size_t(npoints));
    for (int k = 0; k < npoints; ++k) {
        const double bearing = 2 * std::numbers::pi * k / npoints;
        const double phi2 =
            std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(bearing));
        const double lambda2 = lambda1 + std::atan2(std::sin(bearing) * std::sin(delta) * std::cos(phi1),
                                                    std::cos(delta) - std::sin(phi1) * std::sin(phi2));
        // The longitude is not wrapped, so near the date line it can pass 180. The first point is
        // not repeated at the end.
        outline.push_back({phi2 / mapdegree, lambda2 / mapdegree});
    }
    return outline;
}

Mapcontent mapcontent(const Tmyarray &selection, Mapmode mode, TAlphaColor pointcolour)
{
    using namespace mapcontents;
    Mapcontent out;
    // Without two columns there is no position, so the content stays empty.
    if (selection.numcolumns < 2)
        return out;
    switch (mode) {
    case Mapmode::points: addpoints(selection, pointcolour, out); break;
    case Mapmode::polygons: out.polygons = groupshapes(selection); break;
    case Mapmode::lines: out.lines = groupshapes(selection); break;
    }
    return out;
}
