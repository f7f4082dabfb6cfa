/*
 * Appends rectangles, arcs and sectors to the display list and later draws them from it by index.
 * The add functions keep data units; each draw function rejects what is out of view, converts to
 * pixels, paints the canvas and then writes the same shape to the SVG and PDF output when these
 * are switched on. Pixel y runs downwards and PDF y upwards, so the PDF parts subtract y from the
 * canvas height. Arc angles are brought into one form by Sweep, which the canvas, SVG and PDF
 * parts share. The PDF helpers take their colours from the canvas, so these must be set before the
 * call.
 */
#include "graph/graphshapes.h"

#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <numbers>


void addrect(grcontextP grc, double x1, double y1, double x2, double y2, int tag, TAlphaColor colour,
             bool transparent)
{
    grnewobject(grc, otype::Rec, x1, y1, x2, y2, tag, colour).transparent = transparent;
}

void addarc(grcontextP grc, double a1, double a2, double r, int tag, TAlphaColor colour, TStrokeDash style)
{
    // The two ends of the arc serve as the object's corners, which drawarc uses for its view test;
    // the shape itself comes from the angles and radius below, kept in radians.
    grobject &o = grnewobject(grc, otype::Arc, r * std::cos(a1), r * std::sin(a1), r * std::cos(a2), r * std::sin(a2),
                              tag, colour);
    o.a1 = a1;
    o.a2 = a2;
    o.r = r;
    o.style = style;
}

void addsector(grcontextP grc, double a1, double a2, double value, double xoffset, double yoffset, int tag,
               TAlphaColor colour, TStrokeDash style, bool sqrtradius, bool label)
{
    // A value of 9 gives radius 9, or 3 with sqrtradius, where the area then grows in proportion
    // to the value. The value must not be negative for the root.
    const double f = sqrtradius ? std::sqrt(value) : value;
    const QString text = QString::fromStdString(numfmt::fixed(std::trunc(value), 0, 15, '.'));
    // The box is centred on the origin; the offset is kept apart in x1r and y1r and added by
    // drawsector.
    grobject &o = grnewobject(grc, otype::Sector, -f, -f, f, f, tag, colour);
    o.r = f;
    o.a1 = a1;
    o.a2 = a2;
    o.x1r = xoffset;
    o.y1r = yoffset;
    o.style = style;
    o.text = text;
    // An empty sector gets no label, which would otherwise put a 0 on the centre. The sector's
    // fields are complete by now, so o is not used after the label has been appended.
    if (label && f > 0) {
        const double middle = (a1 + a2) / 2 * degree;
        addtextcenter(grc, 0.8 * f * std::cos(middle), 0.8 * f * std::sin(middle), 2, colors::Black, text, true);
    }
}

void drawrect(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    double x1 = grc->logx ? safelog10(o.x1) : o.x1, x2 = grc->logx ? safelog10(o.x2) : o.x2;
    double y1 = grc->logy ? safelog10(o.y1) : o.y1, y2 = grc->logy ? safelog10(o.y2) : o.y2;
    // Tested before the cut below, which would otherwise squash a rectangle lying wholly outside
    // onto the edge and leave a line there. The limits are compared with the logarithms on log
    // axes, so they are in the same units.
    if (segmentoutofview(*grc, x1, y1, x2, y2))
        return;
    // Cut at the viewport edges (the corners may come in either order).
    x1 = std::clamp(x1, grc->xscalestart, grc->xscaleend);
    x2 = std::clamp(x2, grc->xscalestart, grc->xscaleend);
    y1 = std::clamp(y1, grc->yscalestart, grc->yscaleend);
    y2 = std::clamp(y2, grc->yscalestart, grc->yscaleend);
    topixel(*grc, x1, y1);
    topixel(*grc, x2, y2);
    // The corners may come in either order and the pixel y axis is reversed, so the sides are
    // sorted again after the conversion.
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    const TAlphaColor base = grc->colors ? o.Color : colortogray(o.Color);
    // The alpha of the stored colour is dropped and set from the transparent flag alone: 0x80 is
    // about half, matching the 0.5 and 1 written to the SVG below.
    const TAlphaColor fill = (base & 0x00FFFFFFu) | (o.transparent ? 0x80000000u : 0xFF000000u);
    // Colour 0 stands for an outline only, unless filledpoly asks for filling all the same.
    const bool filled = o.Color != 0 || grc->filledpoly;
    const QRectF rect(left, top, right - left, bottom - top);
    canvas.thickness = static_cast<float>(grc->penwidth);
    canvas.dash = TStrokeDash::Solid;
    if (filled) {
        canvas.fillColor = fill;
        canvas.fillRect(rect);
    }
    canvas.strokeColor = colors::Black;
    canvas.drawRect(rect);
    canvas.thickness = 1;
    if (grc->svg) {
        DocText e(DocText::Svg);
        e << R"(<rect width=")" << right - left << R"(" height=")" << bottom - top << R"(" x=")" << left
          << R"(" y=")" << top << R"(" fill=")" << (filled ? svgcolor(fill) : std::string("none"))
          << R"(" stroke="black" stroke-width=")" << grc->penwidth << R"(" fill-opacity=")"
          << (o.transparent ? "0.5" : "1") << R"("/>)";
        svgwrite(grc, e.str());
    }
    if (grc->pdf) {
        DocText e(DocText::Pdf);
        e << "q 0 0 0 RG ";
        if (filled)
            e << pdfcolor(fill) << " rg ";
        if (o.transparent)
            e << "/GS1 gs ";
        // The re operator takes the lower left corner with y upwards, hence the height minus
        // bottom. The operator b fills and strokes, s only strokes; q and Q keep colour, width and
        // opacity from reaching later content.
        e << grc->penwidth << " w " << left << " " << canvas.height() - bottom << " " << right - left << " "
          << bottom - top << " re " << (filled ? "b " : "s ") << "Q ";
        pdfstream(grc, e.str());
    }
}

namespace {

// Arc angles in degrees, anticlockwise, the sweep at most one turn.
struct Sweep {
    double from, to;
    // The angles are sorted, not taken modulo 360: 350 and 10 mean the 340 degrees from 10 to 350,
    // so an arc across 0 must be given as 350 to 370. From 0 to 400 is cut to 0 to 360.
    Sweep(double a1, double a2) : from(std::min(a1, a2)), to(std::min(std::max(a1, a2), std::min(a1, a2) + 360)) {}
    double length() const { return to - from; }
};

// The elliptic arc of an SVG path from the point at angle from to the point
// at angle to, anticlockwise on the screen, after "A rx ry 0 ": its large-arc
// flag, then the rest. A whole turn goes as two halves, since an arc between
// equal points would vanish.
struct SvgArc {
    std::string flag, tail;
};

SvgArc svgarc(double cx, double cy, double rx, double ry, const Sweep &s)
{
    auto point = [&](DocText &e, double angle) {
        // Minus for the sine, as pixel y grows downwards while the angles run anticlockwise.
        e << cx + rx * std::cos(angle * degree) << " " << cy - ry * std::sin(angle * degree);
    };
    const bool whole = s.length() >= 360;
    DocText tail(DocText::Svg);
    // Sweep flag 0 is the anticlockwise direction in SVG's downward y axis.
    tail << " 0 ";
    if (whole) {
        point(tail, s.from + 180);
        tail << " A " << rx << " " << ry << " 0 0 0 ";
    }
    point(tail, s.to);
    // Of the two arcs in this direction's ellipses the flag picks the longer from 180 degrees on.
    // The halves of a whole turn use 0 in both places.
    return {!whole && s.length() >= 180 ? "1" : "0", tail.str()};
}

QRectF arcbox(double cx, double cy, double rx, double ry) { return QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry); }

// The Bezier segments of an arc for PDF: the first point once, then the
// control and end points of each segment of at most 8 degrees (at least one).
void pdfarcsegments(DocText &e, double x, double y, double w, double h, double start, double sweep,
                    const char *firstop)
{
    // The division is cut to an integer, so a step can exceed 8 degrees: 90 degrees give 11
    // segments of about 8.18, and anything below 16 goes as one segment.
    const int n = std::max(1, static_cast<int>(std::min(std::fabs(sweep), 360.0) / 8));
    const double step = sweep / n;
    for (int i = 0; i < n; ++i) {
        double p0x, p0y, p1x, p1y, p2x, p2y, p3x, p3y;
        pdfarcbezier(x, y, w, h, start + i * step, step, p0x, p0y, p1x, p1y, p2x, p2y, p3x, p3y);
        // The caller's operator decides how the arc begins: m starts a new path, l draws a line
        // from the current point, which pdfsector uses for the first radius.
        if (i == 0)
            e << p0x << " " << p0y << firstop;
        e << p1x << " " << p1y << " " << p2x << " " << p2y << " " << p3x << " " << p3y << " c ";
    }
}

} // namespace

void drawarc(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    if (segmentoutofview(*grc, o.x1, o.y1, o.x2, o.y2) || !std::isfinite(o.r))
        return;
    canvas.strokeColor = o.Color;
    canvas.dash = o.style;
    canvas.thickness = static_cast<float>(grc->penwidth);
    // The arc is centred on the pixel of the world origin.
    double cx = 0, cy = 0;
    topixel(*grc, cx, cy);
    const double rp = o.r * grc->scalex;
    const Sweep s(o.a1 / degree, o.a2 / degree);
    QPainterPath path;
    path.arcMoveTo(arcbox(cx, cy, rp, rp), s.from);
    path.arcTo(arcbox(cx, cy, rp, rp), s.from, s.length());
    canvas.drawPath(path);
    if (grc->svg) {
        DocText e(DocText::Svg);
        const SvgArc arc = svgarc(cx, cy, rp, rp, s);
        e << R"(<path d="M )" << cx + rp * std::cos(s.from * degree) << " " << cy - rp * std::sin(s.from * degree)
          << " A " << rp << " " << rp << " 0 " << arc.flag << arc.tail << R"(" fill="none" stroke=")" << svgcolor(o.Color) << R"(" stroke-width=")" << grc->penwidth << R"("/>)";
        svgwrite(grc, e.str());
    }
    // pdfarcbezier measures clockwise, so the arc is traced backwards from its end: 30 to 90
    // degrees becomes start -90 with sweep 60, ending at -30.
    if (grc->pdf)
        pdfarc(grc, canvas, cx - rp, canvas.height() - cy - rp, 2 * rp, 2 * rp, -s.to, s.length());
}

void drawsector(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    double x1 = o.x1 + o.x1r, y1 = o.y1 + o.y1r, x2 = o.x2 + o.x1r, y2 = o.y2 + o.y1r;
    if (segmentoutofview(*grc, x1, y1, x2, y2) || !std::isfinite(o.r))
        return;
    topixel(*grc, x1, y1);
    topixel(*grc, x2, y2);
    // Centre and radii come from the converted box, so different scales on the two axes turn the
    // circle into an ellipse.
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const double rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
    canvas.strokeColor = colors::Black;
    canvas.dash = TStrokeDash::Solid;
    canvas.thickness = static_cast<float>(grc->penwidth);
    // Without colours the sectors share one grey, and the black outlines tell them apart.
    const TAlphaColor fill = grc->colors ? o.Color : 0xFFD3D3D3u;
    canvas.fillColor = fill;
    const Sweep s(o.a1, o.a2);
    QPainterPath path(QPointF(cx, cy));
    path.arcTo(arcbox(cx, cy, rx, ry), s.from, s.length());
    path.closeSubpath();
    canvas.fillPath(path);
    canvas.drawPath(path);
    if (grc->svg) {
        const SvgArc arc = svgarc(cx, cy, rx, ry, s);
        DocText head(DocText::Svg);
        head << R"(<path d="M )" << cx << " " << cy << " L " << cx + rx * std::cos(s.from * degree) << " "
             << cy - ry * std::sin(s.from * degree) << " A " << rx << " " << ry << " 0 ";
        // The three pieces form one path element, so they must be written in this order with
        // nothing between them.
        svgwrite(grc, head.str());
        svgwrite(grc, arc.flag);
        DocText tail(DocText::Svg);
        tail << arc.tail << R"( z" fill=")" << svgcolor(fill) << R"(" stroke="black" stroke-width=")" << grc->penwidth
             << R"("/>)";
        svgwrite(grc, tail.str());
    }
    if (grc->pdf) {
        // The radii of both axes, so the page shows the bitmap's shape also
        // when the two scales differ.
        const double rpx = o.r * grc->scalex, rpy = o.r * grc->scaley;
        const double Y = canvas.height() - cy;
        pdfsector(grc, canvas, cx, Y, cx - rpx, Y - rpy, 2 * rpx, 2 * rpy, -s.to, s.length());
    }
    // Reset only after pdfsector, which reads the fill colour from the canvas.
    canvas.fillColor = colors::Black;
}

void pdfarcbezier(double x, double y, double w, double h, double start, double sweep, double &p0x, double &p0y,
                  double &p1x, double &p1y, double &p2x, double &p2y, double &p3x, double &p3y)
{
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    const double t = start * degree, v = (start + sweep) * degree, a = sweep * degree;
    const double half = std::tan(a / 2);
    // The length of the control arms as a fraction of the radius: about 0.0466 for 8 degrees and
    // 0.549 for 90. The tangent grows without bound towards 180 degrees, so long arcs must be
    // split first, as pdfarcsegments does.
    const double k = std::sin(a) * (std::sqrt(4 + 3 * half * half) - 1) / 3;
    p0x = cx + rx * std::cos(t);
    p0y = cy - ry * std::sin(t);
    p3x = cx + rx * std::cos(v);
    p3y = cy - ry * std::sin(v);
    // Each control point lies on the tangent at its end, forwards from the start and backwards
    // from the end, so neighbouring segments join without a corner.
    p1x = p0x - k * rx * std::sin(t);
    p1y = p0y - k * ry * std::cos(t);
    p2x = p3x + k * rx * std::sin(v);
    p2y = p3y + k * ry * std::cos(v);
}

void pdfarc(grcontextP grc, TCanvas &canvas, double x, double y, double w, double h, double start, double sweep)
{
    DocText e(DocText::Pdf);
    e << grc->penwidth << " w " << pdfcolor(canvas.strokeColor) << " RG ";
    pdfarcsegments(e, x, y, w, h, start, sweep, " m ");
    e << "S ";
    pdfstream(grc, e.str());
}

void pdfsector(grcontextP grc, TCanvas &canvas, double cx, double cy, double x, double y, double w, double h,
               double start, double sweep)
{
    DocText e(DocText::Pdf);
    // The path starts at the centre; the l given to pdfarcsegments adds the first radius, and the
    // closing b adds the second before it fills and strokes.
    e << grc->penwidth << " w " << pdfcolor(canvas.fillColor) << " rg 0 0 0 RG " << cx << " " << cy << " m ";
    pdfarcsegments(e, x, y, w, h, start, sweep, " l ");
    e << "b ";
    pdfstream(grc, e.str());
}
