/*
 * Stores lines, error bars and bubbles as graph objects and later draws them by index on the
 * canvas and, when the graph is writing one, into an SVG or PDF document. Coordinates stay in data
 * units until drawing, which takes logarithms for log axes, drops what is out of view and then
 * converts to pixels. That order matters, because the view limits are on the axes' scales. The
 * documents reuse the canvas pixel positions, with y turned over for PDF. Lines and bars hand the
 * canvas back with a solid stroke 1 pixel wide.
 */
#include "graph/graphlines.h"

#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphsymbols.h"
#include "graph/graphviewport.h"
#include "platform/backgroundtask.h"

void addline(grcontextP grc, double x1, double y1, double x2, double y2, int tag, TAlphaColor colour,
             TStrokeDash style, double width)
{
    if (ismissing(x1) || ismissing(y1) || ismissing(x2) || ismissing(y2))
        return;
    grobject &o = grnewobject(grc, otype::Line, x1, y1, x2, y2, tag, colour);
    o.style = style;
    // Kept as given, -1 included, so the penwidth is looked up when the line is drawn, not when it
    // is added.
    o.width = width;
}

void addlineseries(grcontextP grc, std::vector<SeriesSegment> segments, int tag, TStrokeDash style)
{
    std::erase_if(segments, [](const SeriesSegment &g) {
        return ismissing(g.x1) || ismissing(g.y1) || ismissing(g.x2) || ismissing(g.y2);
    });
    // Added even when no segment is left, in which case drawline loops over nothing. The object's
    // own corners and colour are 0 because each segment carries its own.
    grobject &o = grnewobject(grc, otype::Segments, 0, 0, 0, 0, tag, 0);
    o.style = style;
    o.segments = SharedData(std::move(segments));
}

grobject lineobject(const grobject &series, size_t k)
{
    // The series must hold segments and k must be below their number; neither is checked here.
    const SeriesSegment &g = (*series.segments)[k];
    grobject o;
    o.otyp = otype::Line;
    o.x1 = g.x1;
    o.y1 = g.y1;
    o.x2 = g.x2;
    o.y2 = g.y2;
    o.tag = series.tag;
    o.Color = g.colour;
    o.style = series.style;
    o.width = g.width;
    return o;
}

void addhoribarline(grcontextP grc, double x1, double x2, double y, int tag, TAlphaColor colour, TStrokeDash style)
{
    // The same y at both ends makes the bar level. The object type, not the coordinates, later
    // decides which way the caps point.
    grnewobject(grc, otype::Horibarline, x1, y, x2, y, tag, colour).style = style;
}

void addvertbarline(grcontextP grc, double y1, double y2, double x, int tag, TAlphaColor colour, TStrokeDash style)
{
    grnewobject(grc, otype::Vertbarline, x, y1, x, y2, tag, colour).style = style;
}

void addbubble(grcontextP grc, double x, double y, double r, TAlphaColor colour, TAlphaColor fillcolour,
               bool colormapped, double value)
{
    grobject &o = grnewobject(grc, otype::Bubble, x, y, x, y, 1, colour);
    o.r = r;
    // The value is kept in z1, where drawbubble looks for it when it needs the gradient colour.
    o.z1 = value;
    o.fillColor = fillcolour;
    o.colormapped = colormapped;
}

namespace {

// A segment's two points on the axes' scales, and whether they are in view.
bool segmentInView(const grcontext &grc, double &x1, double &y1, double &x2, double &y2)
{
    // The caller's variables are converted in place, so they hold axis-scale values even when the
    // answer is false.
    if (grc.logx) {
        x1 = safelog10(x1);
        x2 = safelog10(x2);
    }
    if (grc.logy) {
        y1 = safelog10(y1);
        y2 = safelog10(y2);
    }
    return !segmentoutofview(grc, x1, y1, x2, y2);
}

bool segmentInView(const grcontext &grc, const grobject &o, double &x1, double &y1, double &x2, double &y2)
{
    // Works on copies, so the object keeps its data units and can be drawn again on another scale.
    x1 = o.x1;
    y1 = o.y1;
    x2 = o.x2;
    y2 = o.y2;
    return segmentInView(grc, x1, y1, x2, y2);
}

TAlphaColor strokeColour(const grcontext &grc, TAlphaColor colour) { return grc.colors ? colour : colors::Black; }
TAlphaColor strokeColour(const grcontext &grc, const grobject &o) { return strokeColour(grc, o.Color); }

// After a line the bitmap's stroke is solid and 1 pixel wide again; the PDF
// follows, so a dash or width does not carry over to the next objects.
std::string pdfstrokereset(bool dashed, double width)
{
    // A dashed line of width 1 gives "[] 0 d ", a solid one of width 2 gives "1 w ", and a solid
    // one of width 1 gives nothing.
    return std::string(dashed ? "[] 0 d " : "") + (width != 1 ? "1 w " : "");
}

void resetStroke(TCanvas &canvas)
{
    canvas.dash = TStrokeDash::Solid;
    canvas.thickness = 1;
}

// A segment from world (x1, y1) to (x2, y2), cut at the viewport, on the
// canvas and in the documents; width -1 is the graph's penwidth.
void drawsegment(grcontextP grc, double x1, double y1, double x2, double y2, TAlphaColor colour, TStrokeDash style,
                 double width, TCanvas &canvas)
{
    if (!segmentInView(*grc, x1, y1, x2, y2))
        return;
    // The limits are in axis units, as the ends still are here; after topixel the two could no
    // longer be compared.
    clipline(x1, y1, x2, y2, grc->xscalestart, grc->xscaleend, grc->yscalestart, grc->yscaleend);
    topixel(*grc, x1, y1);
    topixel(*grc, x2, y2);
    colour = strokeColour(*grc, colour);
    canvas.strokeColor = colour;
    canvas.dash = style;
    canvas.thickness = static_cast<float>(width == -1 ? grc->penwidth : width);
    canvas.drawLine(x1, y1, x2, y2);
    // Read back from the canvas so the documents get the resolved width: with a penwidth of 2, a
    // width of -1 is written as 2.
    const double t = canvas.thickness;
    const bool dashed = style != TStrokeDash::Solid;
    if (grc->svg) {
        DocText e(DocText::Svg);
        e << R"(<line x1=")" << x1 << R"(" y1=")" << y1 << R"(" x2=")" << x2 << R"(" y2=")" << y2
          << R"(" stroke-width=")" << t << R"(" stroke=")" << svgcolor(colour) << R"(")";
        svgwrite(grc, e.str());
        // Written between the open tag and its "/>", so a solid line simply goes without the
        // attribute.
        if (dashed)
            svgwrite(grc, R"( stroke-dasharray="5,5")");
        svgwrite(grc, "/>");
    }
    if (grc->pdf) {
        // PDF measures y upwards from the bottom of the page: with H at 400, pixel row 30 becomes
        // 370.
        const int H = canvas.height();
        DocText e(DocText::Pdf);
        e << (dashed ? "[5] 0 d " : "[] 0 d ") << t << " w " << pdfcolor(colour) << " RG " << x1 << " " << H - y1
          << " m " << x2 << " " << H - y2 << " l S " << pdfstrokereset(dashed, t);
        pdfstream(grc, e.str());
    }
    resetStroke(canvas);
}

// The segments drawn between two looks at the cancel flag of a drawing made
// on a background task.
constexpr size_t segmentsbetweenpolls = 4096;

} // namespace

void drawline(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    // Whatever is not a Line is taken to be a Segments object, so the index must point at one of
    // these two.
    if (o.otyp == otype::Line) {
        drawsegment(grc, o.x1, o.y1, o.x2, o.y2, o.Color, o.style, o.width, canvas);
        return;
    }
    const std::vector<SeriesSegment> &segments = *o.segments;
    for (size_t k = 0; k < segments.size(); ++k) {
        // Tested at k = 0, 4096, 8192 and so on. After a cancel the segments already drawn remain,
        // so the picture is incomplete.
        if (k % segmentsbetweenpolls == 0 && platform::BackgroundTask::cancelled())
            return;
        const SeriesSegment &g = segments[k];
        drawsegment(grc, g.x1, g.y1, g.x2, g.y2, g.colour, o.style, g.width, canvas);
    }
}

void drawbarline(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    double x1, y1, x2, y2;
    if (!segmentInView(*grc, o, x1, y1, x2, y2))
        return;
    // The ends are not cut at the viewport as in drawsegment, so the caps mark the bar's true ends
    // and not the place where it leaves the view.
    topixel(*grc, x1, y1);
    topixel(*grc, x2, y2);
    const TAlphaColor colour = strokeColour(*grc, o);
    canvas.strokeColor = colour;
    canvas.dash = o.style;
    canvas.thickness = static_cast<float>(grc->penwidth);
    // The bar, then the caps reaching 3 pixels to either side of each end.
    struct Segment {
        double ax, ay, bx, by;
    };
    const bool horizontal = o.otyp == otype::Horibarline;
    // A horizontal bar from pixel (20, 100) to (80, 100) gets caps from (20, 97) to (20, 103) and
    // from (80, 97) to (80, 103).
    const Segment seg[3] = {
        {x1, y1, x2, y2},
        horizontal ? Segment{x1, y1 - 3, x1, y1 + 3} : Segment{x1 - 3, y1, x1 + 3, y1},
        horizontal ? Segment{x2, y2 - 3, x2, y2 + 3} : Segment{x2 - 3, y2, x2 + 3, y2},
    };
    for (const Segment &g : seg)
        canvas.drawLine(g.ax, g.ay, g.bx, g.by);
    if (grc->svg) {
        DocText e(DocText::Svg);
        e << R"(<path d=")";
        // Each stroke starts with its own M, so one path element holds all three without joining
        // the caps to the bar.
        for (int k = 0; k < 3; ++k)
            e << (k ? " M " : "M ") << seg[k].ax << " " << seg[k].ay << " L " << seg[k].bx << " " << seg[k].by;
        e << R"(" stroke=")" << svgcolor(colour) << R"(" fill="none" stroke-width=")" << grc->penwidth << R"("/>)";
        svgwrite(grc, e.str());
    }
    if (grc->pdf) {
        const int H = canvas.height();
        DocText e(DocText::Pdf);
        e << pdfcolor(colour) << " RG " << grc->penwidth << " w ";
        for (const Segment &g : seg)
            e << g.ax << " " << H - g.ay << " m " << g.bx << " " << H - g.by << " l ";
        e << "S " << pdfstrokereset(false, grc->penwidth);
        pdfstream(grc, e.str());
    }
    resetStroke(canvas);
}

void drawbubble(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    double x = grc->logx ? safelog10(o.x1) : o.x1;
    double y = grc->logy ? safelog10(o.y1) : o.y1;
    // Only the centre is tested: a bubble centred outside the view is left out even if its rim
    // would reach in.
    if (outofview(*grc, x, y))
        return;
    topixel(*grc, x, y);
    // A radius of 2 at 50 pixels per x unit gives 100 pixels. A colour-mapped radius is in pixels
    // already and keeps its size when the axis range changes.
    const double rp = o.colormapped ? o.r : o.r * grc->scalex;
    const QRectF rect(x - rp - 1, y - rp - 1, 2 * rp + 2, 2 * rp + 2);
    const TAlphaColor outline = !grc->colors ? colors::Black : (o.colormapped ? gradientcolor(*grc, o.z1) : o.Color);
    // The documents show the fill the bitmap shows, a colour-mapped one included.
    bool filled = true;
    bool translucent = false;
    TAlphaColor fill = 0;
    // A fillColor of 0 means no fill of its own. For a colour-mapped bubble a nonzero one only
    // switches the fill on, as the gradient colour replaces it.
    if (o.fillColor != 0) {
        fill = o.colormapped ? gradientcolor(*grc, o.z1) : o.fillColor;
        canvas.fillColor = fill;
        canvas.fillEllipse(rect);
    } else if (grc->filledpoly) {
        const TAlphaColor base = grc->colors ? outline : colortogray(outline);
        // Keeps red, green and blue and sets alpha to 0x40, so 0xFF3366CC becomes 0x403366CC. That
        // is 64 of 255, about the 0.25 opacity written to the documents.
        fill = (base & 0x00FFFFFFu) | 0x40000000u;
        translucent = true;
        canvas.fillColor = fill;
        canvas.fillEllipse(rect, 0.75);
    } else {
        filled = false;
    }
    canvas.dash = o.style;
    canvas.thickness = static_cast<float>(grc->penwidth);
    canvas.strokeColor = outline;
    // Drawn after the fill, which would otherwise cover the inner part of the outline.
    canvas.drawEllipse(rect);
    canvas.fillColor = colors::Black;
    // The bitmap draws a bubble of radius 0 as a circle of one pixel; so do
    // the documents, where a radius of 0 would draw nothing.
    const double docr = std::max(rp, 1.0);
    if (grc->svg) {
        DocText e(DocText::Svg);
        e << R"(<circle cx=")" << x << R"(" cy=")" << y << R"(" r=")" << docr << R"(" stroke=")" << svgcolor(outline)
          << R"(" fill=")" << (filled ? svgcolor(fill) : std::string("none")) << R"(" stroke-width=")"
          << grc->penwidth << R"(" fill-opacity=")" << (translucent ? "0.25" : "1") << R"("/>)";
        svgwritepart(grc, e.str());
    }
    if (grc->pdf)
        pdfstream(grc, pdfellipse(x, canvas.height() - y, docr, docr, true, filled, false, pdfcolor(outline),
                                  filled ? pdfcolor(fill) : std::string(), grc->penwidth,
                                  translucent ? "0.25" : "", ""));
}
