#pragma once
// World coordinates to bitmap pixels. A bitmap of W x H pixels keeps margins
// of grc->left and grc->right (at least 60) left and right, grc->top and
// grc->bottom (at least 70) at the top and bottom; the plot area in between shows the
// viewport xscalestart..xscaleend by yscalestart..yscaleend (log10 units on a
// log axis). Pixel y grows downwards, world y upwards.

#include "graph/graphrecord.h"

constexpr double plotmargin = 60; // the least left and right margins
constexpr double plottop = 70;    // the least top margin
constexpr double plotbottom = 70; // the least bottom margin

// The plot area's height on a bitmap H pixels high.
inline double plotheight(const grcontext &grc, int H) { return H - grc.top - grc.bottom; }

// Plot-area size and pixel scales from the bitmap size and the viewport.
void grsetscale(grcontextP grc);
// A fixed viewport, x from xstart to xend and y from ystart to yend, then
// grsetscale.
void grsetviewport(grcontextP grc, double xstart, double xend, double ystart, double yend);
// Shows the region xstart..xend by ystart..yend whole at one scale for x and
// y, centred in the plot area, now and at every later size: the viewport is
// the region widened in one direction to the plot area's shape. It lasts until
// grsetviewport or a viewport typed in the settings window.
void grfitviewport(grcontextP grc, double xstart, double xend, double ystart, double yend);
// Widens the viewport x1..x2 by y1..y2 about its centre, in x or in y, so that
// its width over its height is aspect; nothing for an empty viewport.
void equalscaleview(double aspect, double &x1, double &x2, double &y1, double &y2);
// The present viewport shown whole at one scale for x and y, at every size
// (grfitviewport of it), so that a shape drawn keeps its proportions.
void grequalscale(grcontextP grc);
// Viewport to the extent of the display list, ends rounded outwards to nice
// numbers when roundx, roundy; an empty list changes nothing.
void grautoscale(grcontextP grc, bool roundx, bool roundy);
// Widens a range of (nearly) one value to reach 0: [min, 0] below zero,
// [0, max] above, [0, 1] at zero.
void widenflatrange(double &min, double &max);

void topixel(const grcontext &grc, double &x, double &y);
// log10 of x, -10 for x <= 0.
double safelog10(double x);
// The point lies outside the viewport (its edges are inside). A point that
// is not finite is never in view, nor is a segment with such an end.
bool outofview(const grcontext &grc, double x, double y);
// Both ends lie beyond the same side of the viewport.
bool segmentoutofview(const grcontext &grc, double x1, double y1, double x2, double y2);
// Cohen-Sutherland clipping in place; true when a part stays visible.
bool clipline(double &x1, double &y1, double &x2, double &y2, double xmin, double xmax, double ymin, double ymax);

// Semi-axes of an Ellipse object: x2 and y2 for a plain ellipse; for a
// confidence ellipse of n = a1 points (n >= 3) the principal variances x1r and
// y1r scaled to the graph's ellipselevel by the F quantile of 2 and n - 2
// degrees of freedom. A confidence ellipse of fewer than 3 points has none.
void ellipsesemiaxes(const grcontext &grc, const grobject &o, double &u, double &v);

// x = mantissa * 10^exponent with 1 <= |mantissa| < 10; x = 0 gives (0, 0).
// The mantissa is read from x's 15 significant decimal digits, so a value
// and the same value in another power-of-ten unit split alike.
void mantexp(double x, double &mantissa, int &exponent);
// lo = m1 * 10^e and hi = m2 * 10^e at the larger of their two exponents
// (decimal, as mantexp).
void commonmantissas(double lo, double hi, double &m1, double &m2, int &e);
// m * 10^e, exact for the small exponents of nice numbers.
double fromMantexp(double m, int e);
