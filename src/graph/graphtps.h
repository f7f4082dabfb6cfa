#pragma once
// The thin-plate-spline deformation grid: the spline that maps reference
// landmarks exactly onto target landmarks, applied to a regular grid laid
// over the reference, with the deformed cells as polygons, optionally filled
// by the local expansion factor (the Jacobian determinant of the mapping).

#include "graph/graphrecord.h"

// Landmarks 1..n (n >= 3, not on one line) of the reference (rx, ry) and the
// target (tx, ty); a G x G grid (2 <= G <= maxtpsgrid) from (xstart, ystart)
// to (xend, yend). Appends (G - 1)^2 blue cells on layer 0 (i outer, j inner); with
// expansion they are filled with the gradient colour of their factor and the
// colour scale spans the factors, else the colour scale is turned off. When
// the reference landmarks give a singular system nothing is appended.
constexpr int maxtpsgrid = 1000;
void plottpsgrid(grcontextP grc, const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n,
                 bool expansion, double &xstart, double &ystart, double &xend, double &yend, int G);
