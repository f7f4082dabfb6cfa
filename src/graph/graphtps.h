#pragma once
// The thin-plate-spline deformation grid: the spline that maps reference
// landmarks exactly onto target landmarks (tpsspline.h), applied to a regular
// grid laid over the reference, with the deformed cells as polygons,
// optionally filled by the local expansion factor (the Jacobian determinant
// of the mapping).

#include "graph/graphrecord.h"
#include "graph/tpsspline.h"

constexpr int maxtpsgrid = 1000;

// The grid of a solved spline: G x G nodes (2 <= G <= maxtpsgrid) evenly
// spaced from (xstart, ystart) to (xend, yend), each mapped by the spline.
// Appends (G - 1)^2 blue cells on layer 0 (i outer, j inner), the corners of
// cell (i, j) being the images of nodes (i, j), (i + 1, j), (i + 1, j + 1),
// (i, j + 1). With expansion each cell is filled with the gradient colour of
// the factor at its centre and the colour scale spans the factors of all
// G x G centres (the last row and column included); else the colour scale is
// turned off.
void plottpsgrid(grcontextP grc, const TpsSpline &spline, bool expansion, double xstart, double ystart, double xend,
                 double yend, int G);

// Solves the spline of landmarks 1..n (n >= 3) of the reference (rx, ry)
// onto the target (tx, ty) and draws its grid as above. When the reference
// landmarks give a singular system the solver's message is shown and nothing
// is appended.
void plottpsgrid(grcontextP grc, const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n,
                 bool expansion, double &xstart, double &ystart, double &xend, double &yend, int G);
