#pragma once
// Clark and Evans' nearest-neighbour analysis of a point pattern: each
// point's nearest neighbour (on the plane or on the torus of the study
// area), the mean distance against the mean of a Poisson pattern of the same
// density, with Donnelly's edge correction as a choice.

#include "numlib/arrays.h"

#include <QString>

enum class NeighbourArea { ConvexHull, Rectangle };
enum class NeighbourEdge { None, WrapAround, Donnelly };

// The area of the convex hull of the points x[1..], y[1..] (0 for two
// points or points on one line).
double convexarea(const TarrayD &x, const TarrayD &y);

// Each point's nearest-neighbour distance and the direction (degrees,
// 0 .. 180) from that neighbour to it, 1..n. Among equally near neighbours
// the first in row order counts. With wrap, distances are taken on the
// torus of the study area: each side is the range of the coordinate plus
// the points' spacing along it (range / (distinct values - 1)), so that a
// point on one edge is a spacing, not 0, from its twin on the other. A
// bucket grid keeps the search near each point.
struct NearestNeighbours {
    TarrayD distance, direction;
};
NearestNeighbours nearestneighbours(const TarrayD &x, const TarrayD &y, int n, bool wrap);

struct NeighbourResult {
    int n = 0;
    double A = 0, W = 0, H = 0;
    double delta = 0, SE = 0; // expected mean distance and its standard error
    double dmean = 0, R = 0, Z = 0, p = 0;
    NeighbourEdge edge = NeighbourEdge::None;
    NearestNeighbours nearest;
};

// False (nothing computed) when the area is 0 or below. With an edge
// correction the area is the study area's, whichever estimate is chosen:
// the points' range widened by their spacing on each axis, the torus whose
// density the neighbours on it see, and the rectangle of Donnelly's
// expectation (W and H are then its sides).
bool neighbouranalysis(const TarrayD &x, const TarrayD &y, int n, NeighbourArea area, NeighbourEdge edge,
                       NeighbourResult &result);
// The result text (markup).
QString neighbourtext(const NeighbourResult &r);
