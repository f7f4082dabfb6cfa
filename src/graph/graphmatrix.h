#pragma once
// Colour-matrix objects: a matrix of values shown as a raster of cells
// coloured on the graph's continuous gradient, stretched over a world
// rectangle (row 1 at the top), optionally masked to the circle of radius 90
// about the origin (stereonets) or to the ternary triangle, and optionally
// smoothed when scaled. The cells are coloured once and kept with the object
// until the cells or the colour scale change; a repaint only scales them.

#include "graph/graphrecord.h"

#include <QImage>

class TCanvas;

// The coloured cells of a Matrix object and what they were made from.
struct MatrixRaster {
    SharedData<TarrayDD> cells; // the object's cells (kept, so they cannot change unseen)
    double colorscalemin = 0, colorscalemax = 0;
    int colorscheme = 0;
    QImage image; // at most 8192 x 8192: larger matrices are sampled
};

// Masks of a Matrix object (its symbol field).
enum MatrixMask { NoMask = 0, CircleMask = 1, TriangleMask = 2 };

// A Matrix object with its own copy of matrix[1..m][1..n] over the world
// rectangle from x1 (left edge of column 1) to x2 (right edge of column n)
// and from y1 (bottom edge of row m) to y2 (top edge of row 1).
void addmatrix(grcontextP grc, const TarrayDD &matrix, double x1, double y1, double x2, double y2, int tag,
               int mask, bool interpolate);
void drawmatrix(grcontextP grc, int index, TCanvas &canvas);

// The object's cell raster for the graph's current colour scale, made when
// the kept one no longer fits.
const QImage &matrixraster(const grcontext &grc, grobject &o);
