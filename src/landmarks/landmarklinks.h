#pragma once
// The landmark links that every landmark plot draws: the table-wide list of
// lines and polygons (TmainData::landmarkpolygons), each a list of landmark
// numbers from 1 in drawing order. Two landmarks make a line, three or more
// a closed polygon.

#include "graph/graphrecord.h"

#include <vector>

using LandmarkPolygons = std::vector<std::vector<int>>;

// Whether a link can be drawn among n landmarks: it names at least two
// landmarks, each one of 1..n. Links belong to the table, not to the data a
// plot shows, so a link may name landmarks the plot does not have; such a
// link is skipped (and kept in the list).
bool drawablelink(const std::vector<int> &polygon, int n);

// The drawable links among the landmarks (x[i], y[i]), i = 1..n, in list
// order on layer 1 in opaque black: a Line (the graph's pen width) for two
// landmarks, an unfilled closed Polygon for more. A link through a missing
// coordinate is not drawn.
void plotlandmarklinks(grcontextP grc, const LandmarkPolygons &polygons, const TarrayD &x, const TarrayD &y, int n);
