#pragma once
// Rectangles (bars of bar charts and histograms), arcs about the world origin
// (circular data) and pie sectors, with the Bezier approximation of arcs that
// the PDF writer uses.

#include "graph/graphrecord.h"

class TCanvas;

// Lower left (x1, y1), upper right (x2, y2); colour fills it, transparent at
// half opacity.
void addrect(grcontextP grc, double x1, double y1, double x2, double y2, int tag, TAlphaColor colour,
             bool transparent);
// Arc of radius r about the origin from a1 to a2 radians.
void addarc(grcontextP grc, double a1, double a2, double r, int tag, TAlphaColor colour, TStrokeDash style);
// Sector from a1 to a2 degrees about (xoffset, yoffset) with radius value (or
// its square root); with label, a centred text of the integer part of value
// at 0.8 of the radius along the middle angle.
void addsector(grcontextP grc, double a1, double a2, double value, double xoffset, double yoffset, int tag,
               TAlphaColor colour, TStrokeDash style, bool sqrtradius, bool label);

void drawrect(grcontextP grc, int index, TCanvas &canvas);
void drawarc(grcontextP grc, int index, TCanvas &canvas);
void drawsector(grcontextP grc, int index, TCanvas &canvas);

// One cubic Bezier segment of the ellipse inscribed in the box (x, y, w, h)
// from angle start over sweep degrees, measured clockwise with y upwards.
void pdfarcbezier(double x, double y, double w, double h, double start, double sweep, double &p0x, double &p0y,
                  double &p1x, double &p1y, double &p2x, double &p2y, double &p3x, double &p3y);
// A stroked arc, and a filled and outlined sector about (cx, cy), appended
// to the PDF content stream in the canvas colours.
void pdfarc(grcontextP grc, TCanvas &canvas, double x, double y, double w, double h, double start, double sweep);
void pdfsector(grcontextP grc, TCanvas &canvas, double cx, double cy, double x, double y, double w, double h,
               double start, double sweep);
