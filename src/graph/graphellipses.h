#pragma once
// Ellipse objects (plain ellipses with semi-axes and a rotation, and
// confidence ellipses sized from a sample count and the graph's ellipselevel)
// and coloured circles (filled with the gradient colour of a value). Both are
// drawn in world units, so they stretch with the axes; they ignore log axes.

#include "graph/graphrecord.h"

#include <string>
#include <string_view>
#include <vector>

class TCanvas;

// An ellipse centred on (cx, cy) with semi-axes a and b along its own axes,
// turned counter-clockwise by angle radians. With n > 0 it is a confidence
// ellipse of n points: a and b are the variances along its principal axes.
// transparent fills at 25 % opacity; nofill never fills.
void addellipse(grcontextP grc, double cx, double cy, double a, double b, double angle, int layer,
                TAlphaColor colour, TStrokeDash style, int n, bool transparent, bool nofill);
// A circle of radius (world units) coloured by gradientcolor of value.
void addcolcircle(grcontextP grc, double x, double y, double radius, double value, int layer, bool transparent);

void drawellipse(grcontextP grc, int index, TCanvas &canvas);
void drawcolcircle(grcontextP grc, int index, TCanvas &canvas);

// Strokes, and fills when the graph's filledpoly is set and nofill is not, the
// ellipse of the unrotated world box turned by angle radians about its centre,
// in the canvas stroke; the fill takes the stroke colour (alpha 64 when
// transparent).
void ellipsepath(grcontextP grc, TCanvas &canvas, double xleft, double xright, double ytop, double ybottom,
                 double angle, bool transparent, bool nofill);
// Turns the points (xs[i], ys[i]) about (cx, cy) by angle radians in place.
void rotatepoints(std::vector<double> &xs, std::vector<double> &ys, double cx, double cy, double angle);
// The PDF path of the ellipse with semi-axes rx, ry (world units) turned by
// angle degrees about the centre of the world box, in page coordinates.
// The path alone: "X Y m " and four curves "... c " around the page point
// (X0, Y0); a point (p, q) of the unturned ellipse goes to
// X0 + (p cos - q sin) sx, Y0 + (p sin + q cos) sy, angle in degrees.
std::string pdfellipsecurves(double X0, double Y0, double sx, double sy, double rx, double ry, double angle);
std::string pdfrotellipse(const grcontext &grc, double rx, double ry, double angle, double xleft, double xright,
                          double ytop, double ybottom, bool stroke, bool fill, bool clip,
                          std::string_view strokecolour, std::string_view fillcolour, double linewidth,
                          std::string_view opacity);
