/*
 * Stores ellipses and value-coloured circles as graph objects and later draws them from those
 * records. A draw routine skips what lies out of view, sets the pen, lets ellipsepath paint a
 * Bezier outline on the canvas, then writes the same shape to the SVG or PDF text. The order
 * counts: ellipsepath derives the fill from the canvas's stroke colour, and the fill texts for the
 * documents are read back from the canvas. Angles are radians in the records and on the canvas,
 * degrees in the documents. On log axes an ellipse goes to the polygon routine instead.
 */
#include "graph/graphellipses.h"

#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphpolys.h"
#include "graph/graphsymbols.h"
#include "graph/graphviewport.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {
// Half the Bezier constant of a quarter circle, applied to the full box size.
constexpr double halfbezier = 0.27614237;
} // namespace

// n is the point count behind a confidence ellipse: drawellipse skips 1 and 2, while 0 marks an
// ellipse without that condition. The angle is in radians.
void addellipse(grcontextP grc, double cx, double cy, double a, double b, double angle, int layer,
                TAlphaColor colour, TStrokeDash style, int n, bool transparent, bool nofill)
{
    grobject &o = grnewobject(grc, otype::Ellipse, cx, cy, a, b, layer, colour);
    o.r = angle;
    o.a1 = n;
    if (n > 0) {
        o.x1r = a;
        o.y1r = b;
    }
    o.style = style;
    o.transparent = transparent;
    o.force_nofill = nofill;
}

void addcolcircle(grcontextP grc, double x, double y, double radius, double value, int layer, bool transparent)
{
    // The colour 0 is only a filler: drawcolcircle works out the stroke from the stored value at
    // draw time.
    grobject &o = grnewobject(grc, otype::Colcircle, x, y, x, y, layer, 0);
    o.r = radius;
    o.fillValue = value;
    o.transparent = transparent;
}

// Turns the points in place, counter-clockwise for a positive angle when y points up. Lists of
// unequal length are handled up to the shorter one.
void rotatepoints(std::vector<double> &xs, std::vector<double> &ys, double cx, double cy, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i) {
        const double dx = xs[i] - cx, dy = ys[i] - cy;
        xs[i] = cx + dx * c - dy * s;
        ys[i] = cy + dx * s + dy * c;
    }
}

// Takes the box in world units and the angle in radians. The stroke colour, dash and thickness
// must already be set on the canvas; a fill colour chosen here stays there for filltexts.
void ellipsepath(grcontextP grc, TCanvas &canvas, double xleft, double xright, double ytop, double ybottom,
                 double angle, bool transparent, bool nofill)
{
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    const double cx = (xleft + xright) / 2, cy = (ytop + ybottom) / 2;
    // The full box size times the half constant gives about 0.552 of the semi-axis: in a box 100
    // wide the control points lie 27.6 from the centre, for a semi-axis of 50.
    const double hx = (xright - xleft) * halfbezier, hy = (ybottom - ytop) * halfbezier;
    std::vector<double> xs = {xleft,  xleft,   cx - hx, cx,      cx + hx, xright, xright,
                              xright, cx + hx, cx,      cx - hx, xleft,   xleft};
    std::vector<double> ys = {cy,      cy - hy, ytop,    ytop,    ytop,    cy - hy, cy,
                              cy + hy, ybottom, ybottom, ybottom, cy + hy, cy};
    // Turned in world units and only then mapped: with different x and y scales, turning the
    // pixels instead would give another shape.
    rotatepoints(xs, ys, cx, cy, angle);
    for (size_t i = 0; i < xs.size(); ++i)
        topixel(*grc, xs[i], ys[i]);
    QPainterPath path(QPointF(xs[0], ys[0]));
    // Point 0 is the left end; the other twelve form four curves of two control points and an end
    // point, starting at 1, 4, 7 and 10. The last one returns to point 0.
    for (int k = 1; k < 13; k += 3)
        path.cubicTo(xs[k], ys[k], xs[k + 1], ys[k + 1], xs[k + 2], ys[k + 2]);
    if (grc->filledpoly && !nofill) {
        const TAlphaColor base = grc->colors ? canvas.strokeColor : colortogray(canvas.strokeColor);
        // Keeps the RGB part and replaces the alpha: 0x40 is 64 of 255, about the 0.25 opacity
        // given to the documents.
        canvas.fillColor = (base & 0x00FFFFFFu) | (transparent ? 0x40000000u : 0xFF000000u);
        canvas.fillPath(path);
    }
    canvas.drawPath(path);
}

// The centre is in page units, the radii in world units, the angle in degrees. Points are turned
// first and scaled after, as in ellipsepath, so both outlines agree. With rx 10, angle 90 and
// scales 2 and 3, the start (-10, 0) turns to (0, -10) and lands at (X0, Y0 - 30).
std::string pdfellipsecurves(double X0, double Y0, double sx, double sy, double rx, double ry, double angle)
{
    constexpr double k = 0.551784;
    const double c = std::cos(angle * degree), s = std::sin(angle * degree);
    DocText t(DocText::Pdf);
    auto point = [&](double p, double q) { t << (p * c - q * s) * sx + X0 << " " << (p * s + q * c) * sy + Y0; };
    auto curve = [&](double p1, double q1, double p2, double q2, double p3, double q3) {
        point(p1, q1);
        t << " ";
        point(p2, q2);
        t << " ";
        point(p3, q3);
        t << " c ";
    };
    point(-rx, 0);
    t << " m ";
    curve(-rx, k * ry, -k * rx, ry, 0, ry);
    curve(k * rx, ry, rx, k * ry, rx, 0);
    curve(rx, -k * ry, k * rx, -ry, 0, -ry);
    curve(-k * rx, -ry, -rx, -k * ry, -rx, 0);
    return t.str();
}

// The box serves only to find the centre; the size comes from rx and ry. Page y grows upwards like
// world y, so the angle keeps its sign.
std::string pdfrotellipse(const grcontext &grc, double rx, double ry, double angle, double xleft, double xright,
                          double ytop, double ybottom, bool stroke, bool fill, bool clip,
                          std::string_view strokecolour, std::string_view fillcolour, double linewidth,
                          std::string_view opacity)
{
    const double X0 = ((xleft + xright) / 2 - grc.xscalestart) * grc.scalex + grc.left;
    const double Y0 = ((ytop + ybottom) / 2 - grc.yscalestart) * grc.scaley + grc.bottom; // from the foot
    DocText t(DocText::Pdf);
    pdfpathstyle(t, stroke, fill, strokecolour, fillcolour, linewidth, opacity, "");
    t << pdfellipsecurves(X0, Y0, grc.scalex, grc.scaley, rx, ry, angle);
    pdfpathpaint(t, stroke, fill, clip);
    return t.str();
}

namespace {

// The world box of an ellipse lies wholly beside the viewport (its rotation
// is not considered; the plot-area clip does the rest).
bool boxoutofview(const grcontext &grc, double xleft, double xright, double ytop, double ybottom)
{
    return segmentoutofview(grc, xleft, ytop, xright, ybottom);
}

// The SVG element of an ellipse drawn in world units: the stroke width and
// dashes are divided by the x scale so they come out in pixels.
void svgworldellipse(grcontextP grc, double cx, double cy, double rx, double ry, double angle, TAlphaColor stroke,
                     bool transparent, const std::string &fill, bool dashed)
{
    const double sx = grc->scalex;
    DocText e(DocText::Svg);
    // SVG applies the transforms from right to left: turn about the centre, move to the world
    // position, scale with y flipped, then shift to the lower left corner of the plot area. That
    // is why rx and ry stay in world units.
    e << R"(<ellipse cx="0" cy="0" rx=")" << rx << R"(" ry=")" << ry << R"(" transform="translate()" << grc->left
      << "," << grc->height + grc->top << "),scale(" << sx << "," << -grc->scaley << "),translate("
      << cx - grc->xscalestart
      << "," << cy - grc->yscalestart << "),rotate(" << angle << R"x(,0,0)" stroke-width=")x" << grc->penwidth / sx
      << R"(" stroke=")" << svgcolor(stroke) << R"(" )";
    svgwrite(grc, e.str());
    if (transparent)
        svgwrite(grc, R"(fill-opacity="0.25" )");
    svgwrite(grc, R"(fill=")" + fill + R"(")");
    if (dashed) {
        DocText d(DocText::Svg);
        d << R"( stroke-dasharray=")" << 5 / sx << "," << 5 / sx << R"(")";
        svgwrite(grc, d.str());
    }
    svgwrite(grc, "/>");
}

// The documents' fill texts of a filled ellipse: its canvas fill colour.
struct FillTexts {
    std::string svg = "none", pdf;
};

// Call it after ellipsepath, which has just set the canvas fill. The "none" of an unfilled ellipse
// also tells drawellipse to leave the PDF path unfilled.
FillTexts filltexts(const grcontext &grc, const TCanvas &canvas, bool nofill)
{
    if (!grc.filledpoly || nofill)
        return {};
    return {svgcolor(canvas.fillColor), pdfcolor(canvas.fillColor)};
}

// On a log axis an ellipse in the data's units is no ellipse: its outline is
// drawn as a polygon through the axis's mapping, so it surrounds the points it
// belongs to (a part at or below zero runs down to the axis's far end).
void drawloggedellipse(grcontextP grc, const grobject &o, double u, double v, TCanvas &canvas)
{
    constexpr int corners = 180;
    std::vector<double> xs(corners), ys(corners);
    for (int i = 0; i < corners; ++i) {
        const double t = 2 * std::numbers::pi * i / corners;
        xs[i] = o.x1 + u * std::cos(t);
        ys[i] = o.y1 + v * std::sin(t);
    }
    rotatepoints(xs, ys, o.x1, o.y1, o.r);
    // Works on a copy, so the stored object is still an ellipse for the next pass.
    grobject outline = o;
    outline.otyp = otype::Polygon;
    outline.pointlistx = TpointList(std::move(xs));
    outline.pointlisty = TpointList(std::move(ys));
    // Filled as an ellipse is: only with filled polygons, opaque unless transparent.
    outline.fillColor = grc->filledpoly && !o.transparent ? o.Color : 0;
    outline.colormapped = false;
    outline.nostroke = false;
    drawpolygonobject(grc, outline, canvas);
}

} // namespace

void drawellipse(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    if (o.a1 > 0 && o.a1 < 3)
        return; // a confidence ellipse needs three points
    const double cx = o.x1, cy = o.y1;
    double u, v;
    ellipsesemiaxes(*grc, o, u, v);
    if (grc->logx || grc->logy) {
        drawloggedellipse(grc, o, u, v, canvas);
        return;
    }
    const double xleft = cx - u, xright = cx + u, ytop = cy + v, ybottom = cy - v;
    if (boxoutofview(*grc, xleft, xright, ytop, ybottom))
        return;
    const TAlphaColor stroke = grc->colors ? o.Color : colors::Black;
    canvas.dash = o.style;
    canvas.thickness = static_cast<float>(grc->penwidth);
    canvas.strokeColor = stroke;
    // Brings the angle into -180 to 180 degrees: 200 becomes -160. One step suffices up to 540
    // degrees either way.
    double d = o.r / degree;
    if (d < -180)
        d += 360;
    if (d > 180)
        d -= 360;
    ellipsepath(grc, canvas, xleft, xright, ytop, ybottom, d * degree, o.transparent, o.force_nofill);
    canvas.thickness = 1;
    const FillTexts fill = filltexts(*grc, canvas, o.force_nofill);
    if (grc->svg)
        svgworldellipse(grc, cx, cy, u, v, d, stroke, o.transparent, fill.svg, o.style != TStrokeDash::Solid);
    if (grc->pdf)
        pdfstream(grc, pdfrotellipse(*grc, u, v, d, xleft, xright, ytop, ybottom, true, fill.svg != "none",
                                     false, pdfcolor(stroke), fill.pdf, grc->penwidth,
                                     o.transparent ? "0.25" : ""));
}

void drawcolcircle(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    const double cx = o.x1, cy = o.y1, r = o.r;
    if (boxoutofview(*grc, cx - r, cx + r, cy + r, cy - r))
        return;
    const TAlphaColor stroke = grc->colors ? gradientcolor(*grc, o.fillValue) : colors::Black;
    canvas.dash = TStrokeDash::Solid;
    canvas.thickness = static_cast<float>(grc->penwidth);
    canvas.strokeColor = stroke;
    ellipsepath(grc, canvas, cx - r, cx + r, cy + r, cy - r, 0, o.transparent, false);
    canvas.thickness = 1;
    const FillTexts fill = filltexts(*grc, canvas, false);
    if (grc->svg)
        svgworldellipse(grc, cx, cy, r, r, 0, stroke, o.transparent, fill.svg, false);
    if (grc->pdf) {
        DocText t(DocText::Pdf);
        // The matrix moves the origin to the circle's centre, so the outline is written around (0,
        // 0). The radius is scaled separately for x and y, so unequal scales make the circle an
        // ellipse on the page, as on the bitmap.
        t << "1 0 -0 1 " << (cx - grc->xscalestart) * grc->scalex + grc->left << " "
          << (cy - grc->yscalestart) * grc->scaley + grc->bottom << " cm";
        pdfstream(grc, pdfellipse(0, 0, r * grc->scalex, r * grc->scaley, true, grc->filledpoly, false,
                                  pdfcolor(stroke), fill.pdf, grc->penwidth, o.transparent ? "0.25" : "", t.str()));
    }
}
