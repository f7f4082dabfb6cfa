/*
 * Turns the world coordinates of a polyline or polygon into pixels once and sends the same points
 * to the canvas and, where the context has them, to its SVG and PDF output. Both drawing routines
 * call pixelpoints, settle the colours from the object and the context, paint the canvas and then
 * write the documents. PDF heights are counted from the bottom, so each y is written there as the
 * canvas height less y.
 */
#include "graph/graphpolys.h"

#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphviewport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixel coordinates far outside any bitmap are held at this distance, so they
// stay finite in single precision and safe for the rasteriser.
constexpr double farPixel = 1e7;

// The points in pixels, held in single precision as the documents write them;
// points that are not finite are left out.
std::vector<QPointF> pixelpoints(const grcontext &grc, const grobject &o)
{
    const auto &xs = *o.pointlistx;
    const auto &ys = *o.pointlisty;
    const size_t n = std::min(xs.size(), ys.size());
    std::vector<QPointF> points;
    // Room for one more point is reserved because drawpolygonobject repeats the first point at the
    // end.
    points.reserve(n + 1);
    for (size_t i = 0; i < n; ++i) {
        double x = grc.logx ? safelog10(xs[i]) : xs[i];
        double y = grc.logy ? safelog10(ys[i]) : ys[i];
        topixel(grc, x, y);
        // This test comes before the clamp, which would turn an infinite value into a far point
        // and draw it.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        x = std::clamp(x, -farPixel, farPixel);
        y = std::clamp(y, -farPixel, farPixel);
        points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return points;
}

// A path element holds at most this many segments; longer polylines continue
// in further elements from the last point of the previous one.
constexpr size_t maxSegments = 30000;

// p must hold at least one point, or the unsigned p.size() - 1 wraps round; drawpolyline calls
// with two or more. Of 40000 points, the first element takes points 0 to 30000 and the second
// starts again at 30000, so the line has no gap.
void svgpolyline(grcontextP grc, const std::vector<QPointF> &p, TAlphaColor colour)
{
    const size_t last = p.size() - 1;
    const std::string tail = R"(" stroke=")" + svgcolor(colour) + R"(" fill="none" stroke-width=")" +
                             std::to_string(grc->penwidth) + R"("/>)";
    for (size_t k = 1; k <= last;) {
        const size_t end = std::min(k == 1 ? maxSegments : k + maxSegments, last);
        DocText e(DocText::Svg);
        e << R"(<path d="M )" << p[k - 1].x() << " " << p[k - 1].y() << " L";
        for (size_t i = k; i <= end; ++i)
            e << " " << p[i].x() << " " << p[i].y();
        e << tail;
        svgwrite(grc, e.str());
        k = end + 1;
    }
}

void pdfpolyline(grcontextP grc, const std::vector<QPointF> &p, TAlphaColor colour, int H)
{
    const size_t last = p.size() - 1;
    auto point = [&](size_t i, const char *op) {
        DocText e(DocText::Pdf);
        e << p[i].x() << " " << H - p[i].y() << op;
        return e.str();
    };
    for (size_t k = 1; k <= last;) {
        const size_t end = std::min(k == 1 ? maxSegments : k + maxSegments, last);
        // Colour and width are set once, before the first path. The PDF graphics state keeps them
        // after S ends a path, so later pieces only need a new starting point.
        if (k == 1)
            pdfstream(grc, pdfcolor(colour) + " RG " + std::to_string(grc->penwidth) + " w " + point(0, " m "));
        else
            pdfstream(grc, point(k - 1, " m "));
        for (size_t i = k; i <= end; ++i)
            pdfstream(grc, point(i, " l "));
        pdfstream(grc, "S ");
        k = end + 1;
    }
}

} // namespace

void drawpolyline(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    const std::vector<QPointF> points = pixelpoints(*grc, o);
    const TAlphaColor colour = grc->colors ? o.Color : colors::Black;
    canvas.strokeColor = colour;
    canvas.dash = o.style;
    canvas.thickness = static_cast<float>(grc->penwidth);
    if (points.size() < 2)
        return;
    canvas.drawPolyline(points.data(), static_cast<int>(points.size()));
    if (grc->svg)
        svgpolyline(grc, points, colour);
    if (grc->pdf)
        pdfpolyline(grc, points, colour, canvas.height());
}

void drawpolygon(grcontextP grc, int index, TCanvas &canvas)
{
    drawpolygonobject(grc, grc->grobjects[index], canvas);
}

void drawpolygonobject(grcontextP grc, const grobject &o, TCanvas &canvas)
{
    std::vector<QPointF> points = pixelpoints(*grc, o);
    const TAlphaColor stroke = grc->colors ? o.Color : colors::Black;
    // The graph's filled regions or the object's own fill colour ask for a fill, and force_nofill
    // overrides both. A polygon without a fill colour of its own borrows the stroke colour and is
    // then translucent.
    const bool filled = (grc->filledpoly || o.fillColor != 0) && !o.force_nofill;
    const bool translucent = o.fillColor == 0 || o.transparent;
    TAlphaColor fill = 0;
    if (filled) {
        TAlphaColor base = stroke;
        if (o.fillColor != 0)
            base = o.colormapped ? gradientcolor(*grc, o.fillValue) : o.fillColor;
        if (!grc->colors)
            base = colortogray(base);
        // Alpha 0x40 is 64 of 255, about the 0.25 written as opacity in the documents, so the
        // bitmap and the documents agree.
        fill = (base & 0x00FFFFFFu) | (translucent ? 0x40000000u : 0xFF000000u);
    }
    const std::string opacity = filled && translucent ? "0.25" : "1";
    canvas.dash = o.style;
    canvas.thickness = static_cast<float>(grc->penwidth);
    if (points.empty())
        return;
    // The outline is closed by repeating the first point; three corners give n = 4.
    points.push_back(points.front());
    const int n = static_cast<int>(points.size());
    if (filled) {
        canvas.fillColor = fill;
        canvas.fillPolygon(points.data(), n);
    }
    if (!o.nostroke) {
        canvas.strokeColor = stroke;
        canvas.drawPolygon(points.data(), n);
    }
    if (grc->svg) {
        DocText e(DocText::Svg);
        e << R"(<path d="M )" << points[0].x() << " " << points[0].y() << " L";
        for (int i = 1; i < n; ++i)
            e << " " << points[i].x() << " " << points[i].y();
        e << R"(" stroke=")" << (o.nostroke ? std::string("none") : svgcolor(stroke)) << R"(" fill=")"
          << (filled ? svgcolor(fill) : std::string("none")) << R"(" stroke-width=")" << grc->penwidth
          << R"(" fill-opacity=")" << opacity << R"("/>)";
        svgwrite(grc, e.str());
    }
    if (grc->pdf) {
        const int H = canvas.height();
        DocText e(DocText::Pdf);
        // The q here and the Q at the end keep this polygon's width, colours and opacity state
        // from reaching what is written after it.
        e << "q " << grc->penwidth << " w " << pdfcolor(stroke) << " RG ";
        if (filled)
            e << pdfcolor(fill) << " rg ";
        if (opacity != "1")
            e << "/GS1 gs ";
        e << points[0].x() << " " << H - points[0].y() << " m ";
        // The repeated last point is left out here, since the operators b and s close the path
        // themselves and f fills it as closed.
        for (int i = 1; i < n - 1; ++i)
            e << points[i].x() << " " << H - points[i].y() << " l ";
        // Neither filled nor stroked paints nothing, as on the bitmap.
        e << (filled ? (o.nostroke ? "f " : "b ") : (o.nostroke ? "n " : "s ")) << "Q ";
        pdfstream(grc, e.str());
    }
}
