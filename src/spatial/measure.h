#pragma once
// What the measure-on-image window computes: the points digitized on an
// image (pixels, y counted upward from the bottom edge) with the angle and
// length measured by a drag, the conversion between the viewer's canvas and
// image pixels, and the table of the points.

#include "platform/cellstore.h"

#include <QPointF>
#include <vector>

// Angle (degrees anticlockwise from the x axis, 0 to 360) and length (image
// pixels) are missing until measured.
struct Measurepoint {
    double x = 0, y = 0;
    double angle, length;
    Measurepoint(double x_, double y_);
    Measurepoint(double x_, double y_, double angle_, double length_);
    bool measured() const;
};

// The viewer's geometry: the scale and where the image's top left corner
// lies on the canvas (the scrolling view's visible area): centred in it, or
// moved by the scroll position.
struct Imagegeometry {
    double scale = 1;
    double left = 0, top = 0;
};

// Image pixel (row counted downward) to canvas, and back: exact inverses.
QPointF canvas_coords(const Imagegeometry &g, QPointF image);
QPointF bitmap_coords(const Imagegeometry &g, QPointF canvas);

// The direction and length of a drag between two image pixels (rows counted
// downward), as a point stores them.
void measuredrag(QPointF down, QPointF up, double &angle, double &length);

// Header "#", "x", "y", "angle", "length", a row per point (coordinates to
// the digits of the points' spread, lengths to at least 4 significant
// digits, angles to 4 significant digits: a tenth of a degree from 100 up),
// and an
// empty last row.
CellStore measurecells(const std::vector<Measurepoint> &points);
