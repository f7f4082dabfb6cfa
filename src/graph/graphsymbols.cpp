/*
 * Records point symbols in the display list and draws them on the canvas and into SVG and PDF
 * text. A symbol is either an object of its own or one entry of a Points object that holds a whole
 * series; drawpointsymbol sends both through drawpoint, so they look alike. SVG gets the full
 * shape at each point, while PDF gets a short reference to a form that pdfsymbolforms describes
 * once per kind. Both PDF sides choose the kind with drawnkind and the name with pdfformname, so
 * the symbol size and the dots-only setting must be the same for both. The canvas, SVG and PDF
 * shapes are written out separately and have to be changed together.
 */
#include "graph/graphsymbols.h"

#include "graph/graphcanvas.h"
#include "graph/graphdocs.h"
#include "graph/graphviewport.h"
#include "platform/symbolimages.h"

void addpointsymbol(grcontextP grc, otype kind, double x, double y, int layer, TAlphaColor colour)
{
    // A symbol has a position but no extent, so both corners are the same point.
    grnewobject(grc, kind, x, y, x, y, layer, colour);
}

// This and the following functions differ only in the kind they store; the size is not recorded,
// as it is taken from the context when drawing.
void adddot(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Dot, x, y, layer, colour); }
void addcross(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Cross, x, y, layer, colour); }
void addsquare(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Square, x, y, layer, colour); }
void addcrossx(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Crossx, x, y, layer, colour); }
void addtriangle(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Triangle, x, y, layer, colour); }
void addcircle(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Circle, x, y, layer, colour); }
void adddiamond(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Diamond, x, y, layer, colour); }
void addlinesymbol(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Linesymbol, x, y, layer, colour); }
void addbar(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Bar, x, y, layer, colour); }
void addfilledsq(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Filledsq, x, y, layer, colour); }
void addstar(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Star, x, y, layer, colour); }
void addoval(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Oval, x, y, layer, colour); }
void addfilledtri(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Filledtri, x, y, layer, colour); }
void addinvtri(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Invtri, x, y, layer, colour); }
void addfillinvtri(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Fillinvtri, x, y, layer, colour); }
void addfilldiamond(grcontextP grc, double x, double y, int layer, TAlphaColor colour) { addpointsymbol(grc, otype::Filldiamond, x, y, layer, colour); }

void addimage(grcontextP grc, double x, double y, int layer, int image, TAlphaColor colour)
{
    addpointsymbol(grc, otype::Image, x, y, layer, colour);
    // Relies on the object just added being the last in the list. The number is what drawimage
    // later uses to look up the picture.
    grc->grobjects.back().symbol = image;
}

bool ispointsymbolkind(otype kind)
{
    // Tests ranges of the enumeration, so the order of its members matters: a kind inserted
    // between Dot and Oval or between Filledtri and Filldiamond counts as a point symbol.
    return (kind >= otype::Dot && kind <= otype::Oval) || (kind >= otype::Filledtri && kind <= otype::Filldiamond) ||
           kind == otype::Image;
}

void pdfpathstyle(DocText &t, bool stroke, bool fill, std::string_view strokecolour, std::string_view fillcolour,
                  double linewidth, std::string_view opacity, std::string_view transform)
{
    // Opens a saved graphics state that pdfpathpaint closes with Q, so the two must be called as a
    // pair with the path between them. The settings then end with this one shape.
    t << "q ";
    if (!transform.empty())
        t << transform << " ";
    // A width of 1 is the PDF default and is left out.
    if (linewidth != 1)
        t << linewidth << " w ";
    if (stroke)
        t << strokecolour << " RG ";
    if (fill)
        t << fillcolour << " rg ";
    // Only whether opacity is empty counts; its text is not written.
    if (!opacity.empty())
        t << "/GS1 gs ";
}

void pdfpathpaint(DocText &t, bool stroke, bool fill, bool clip)
{
    // B fills first and strokes second, so the outline stays visible on top of the fill.
    if (clip)
        t << "W n ";
    else if (fill && stroke)
        t << "B ";
    else if (fill)
        t << "f ";
    else if (stroke)
        t << "S ";
    t << "Q ";
}

namespace {

// The four cubic curves of an axis-parallel ellipse from its left end.
void pdfellipsepath(DocText &t, double cx, double cy, double rx, double ry)
{
    constexpr double k = 0.551784;
    // The path uses five x and five y values; each is formatted once.
    std::string X[5], Y[5];
    // Index 0 is one end of the axis, 2 the centre and 4 the other end; 1 and 3 are the control
    // positions. With cx = 0 and rx = 10 the x values are -10, -5.51784, 0, 5.51784 and 10.
    const double xs[5] = {cx - rx, cx - k * rx, cx, cx + k * rx, cx + rx};
    const double ys[5] = {cy - ry, cy - k * ry, cy, cy + k * ry, cy + ry};
    for (int i = 0; i < 5; ++i) {
        X[i] = (DocText(DocText::Pdf) << xs[i]).str();
        Y[i] = (DocText(DocText::Pdf) << ys[i]).str();
    }
    auto point = [&](int i, int j) { t << X[i] << " " << Y[j]; };
    // The arguments are index pairs into X and Y: two control points and then the end point. The
    // start is the current point, so each curve must begin where the one before ended.
    auto curve = [&](int ai, int aj, int bi, int bj, int ei, int ej) {
        point(ai, aj);
        t << " ";
        point(bi, bj);
        t << " ";
        point(ei, ej);
        t << " c ";
    };
    // From the left end over the top, the right end and the bottom back to the left, with y
    // upwards.
    point(0, 2);
    t << " m ";
    curve(0, 3, 1, 4, 2, 4);
    curve(3, 4, 4, 3, 4, 2);
    curve(4, 1, 3, 0, 2, 0);
    curve(1, 0, 0, 1, 0, 2);
}

} // namespace

std::string pdfellipse(double cx, double cy, double rx, double ry, bool stroke, bool fill, bool clip,
                       std::string_view strokecolour, std::string_view fillcolour, double linewidth,
                       std::string_view opacity, std::string_view transform)
{
    DocText t(DocText::Pdf);
    // The order is fixed: the style operators must precede the path, and the painting operator
    // must follow it. The text is returned, not written to the document.
    pdfpathstyle(t, stroke, fill, strokecolour, fillcolour, linewidth, opacity, transform);
    pdfellipsepath(t, cx, cy, rx, ry);
    pdfpathpaint(t, stroke, fill, clip);
    return t.str();
}

namespace {

// Decides whether a symbol takes its colour as fill or as stroke, on the canvas and in the PDF
// placement. It has to agree with the fill calls in drawshape and the f operators in pdfshape; a
// kind listed wrongly would be painted in whatever colour was set before.
bool isfilledkind(otype kind)
{
    switch (kind) {
    case otype::Dot:
    case otype::Linesymbol:
    case otype::Bar:
    case otype::Filledsq:
    case otype::Filledtri:
    case otype::Fillinvtri:
    case otype::Filldiamond: return true;
    default: return false;
    }
}

void drawshape(TCanvas &canvas, otype kind, double x, double y, double s)
{
    // The factors are rounded roots of 2 and 3. The diagonal arms of the star, a in both
    // directions, come out as long as its straight arms of d. The triangles have a base of 4 s and
    // a height of 3.464 s, which makes them equilateral. At s = 5 a dot is 20 pixels across.
    const double a = 1.414 * s, t = 1.732 * s, d = 2 * s;
    // Pixel y grows downwards, so y - t is the upper tip. The last corner repeats the first to
    // close the outline.
    const QPointF triangle[] = {{x, y - t}, {x - d, y + t}, {x + d, y + t}, {x, y - t}};
    const QPointF invtri[] = {{x, y + t}, {x - d, y - t}, {x + d, y - t}, {x, y + t}};
    const QPointF diamond[] = {{x, y - d}, {x - d, y}, {x, y + d}, {x + d, y}, {x, y - d}};
    switch (kind) {
    case otype::Dot: canvas.fillEllipse(QRectF(x - d, y - d, 2 * d, 2 * d)); break;
    case otype::Cross:
        canvas.drawLine(x - d, y, x + d, y);
        canvas.drawLine(x, y - d, x, y + d);
        break;
    case otype::Square: canvas.drawRect(QRectF(x - d, y - d, 2 * d, 2 * d)); break;
    case otype::Crossx:
        canvas.drawLine(x - d, y - d, x + d, y + d);
        canvas.drawLine(x - d, y + d, x + d, y - d);
        break;
    case otype::Triangle: canvas.drawPolygon(triangle, 4); break;
    case otype::Circle: canvas.drawEllipse(QRectF(x - d, y - d, 2 * d, 2 * d)); break;
    case otype::Diamond: canvas.drawPolygon(diamond, 5); break;
    case otype::Linesymbol: canvas.fillRect(QRectF(x - d, y - s, 2 * d, 2 * s)); break;
    case otype::Bar: canvas.fillRect(QRectF(x - s, y - d, 2 * s, 2 * d)); break;
    case otype::Filledsq: canvas.fillRect(QRectF(x - d, y - d, 2 * d, 2 * d)); break;
    case otype::Star:
        canvas.drawLine(x - a, y - a, x + a, y + a);
        canvas.drawLine(x - a, y + a, x + a, y - a);
        canvas.drawLine(x, y - d, x, y + d);
        canvas.drawLine(x - d, y, x + d, y);
        break;
    case otype::Oval: canvas.drawEllipse(QRectF(x - d, y - s, 2 * d, 2 * s)); break;
    case otype::Filledtri: canvas.fillPolygon(triangle, 4); break;
    case otype::Invtri: canvas.drawPolygon(invtri, 4); break;
    case otype::Fillinvtri: canvas.fillPolygon(invtri, 4); break;
    case otype::Filldiamond: canvas.fillPolygon(diamond, 5); break;
    // Other kinds leave the canvas untouched.
    default: break;
    }
}

struct Pt {
    double x, y;
};

// "M a L b M c L d ..." for SVG, "a m b l c m d l ..." for PDF.
void segments(DocText &e, bool svg, std::initializer_list<Pt> ends)
{
    int i = 0;
    for (const Pt &p : ends) {
        // Entries with an even index start a stroke and the next entry ends it, so the list needs
        // an even number of points.
        const bool start = i % 2 == 0;
        if (svg)
            e << (i == 0 ? "M " : (start ? " M " : " L ")) << p.x << " " << p.y;
        else
            e << p.x << " " << p.y << (start ? " m " : " l ");
        ++i;
    }
}

// "M p0 L p1 p2 ..." for SVG, "p0 m p1 l p2 l ..." for PDF.
void polyline(DocText &e, bool svg, std::initializer_list<Pt> points)
{
    bool first = true;
    for (const Pt &p : points) {
        // In SVG, further pairs after one L continue the line, so the letter is written once; PDF
        // needs an operator after each point.
        if (svg)
            e << (first ? "M " : " ") << p.x << " " << p.y << (first ? " L" : "");
        else
            e << p.x << " " << p.y << (first ? " m " : " l ");
        first = false;
    }
}

std::string svgshape(otype kind, double x, double y, double s, const std::string &C)
{
    // The same measures as in drawshape, also in pixels with y downwards, so the file matches the
    // canvas.
    const double a = 1.414 * s, t = 1.732 * s, d = 2 * s;
    DocText e(DocText::Svg);
    auto rect = [&](double w, double h, double left, double top, bool filled) {
        e << R"(<rect width=")" << w << R"(" height=")" << h << R"(" x=")" << left << R"(" y=")" << top;
        if (filled)
            e << R"(" fill=")" << C << R"(" stroke="none"/>)";
        else
            e << R"(" stroke=")" << C << R"(" fill="none"/>)";
    };
    // Opens a path element and leaves its d attribute unfinished. The points go in next, and one
    // of the three functions below must then end the attribute and the element.
    auto path = [&]() -> DocText & { return e << R"(<path d=")"; };
    auto outline = [&]() { e << R"(" stroke=")" << C << R"(" fill="none"/>)"; };
    auto filled = [&]() { e << R"(" fill=")" << C << R"(" stroke="none"/>)"; };
    auto stroked = [&]() { e << R"(" stroke-width="1" stroke=")" << C << R"("/>)"; };
    switch (kind) {
    case otype::Dot:
        e << R"(<circle cx=")" << x << R"(" cy=")" << y << R"(" r=")" << d << R"(" fill=")" << C
          << R"(" stroke="none"/>)";
        break;
    case otype::Circle:
        e << R"(<circle cx=")" << x << R"(" cy=")" << y << R"(" r=")" << d << R"(" stroke=")" << C
          << R"(" fill="none"/>)";
        break;
    case otype::Oval:
        e << R"(<ellipse cx=")" << x << R"(" cy=")" << y << R"(" rx=")" << d << R"(" ry=")" << s << R"(" stroke=")"
          << C << R"(" fill="none"/>)";
        break;
    case otype::Square: rect(2 * d, 2 * d, x - d, y - d, false); break;
    case otype::Filledsq: rect(2 * d, 2 * d, x - d, y - d, true); break;
    // The height d equals the 2 * s that drawshape uses, so starting at y - s centres the bar on
    // the point.
    case otype::Linesymbol: rect(2 * d, d, x - d, y - s, true); break;
    case otype::Bar: rect(d, 2 * d, x - s, y - d, true); break;
    case otype::Cross:
        segments(path(), true, {{x - d, y}, {x + d, y}, {x, y - d}, {x, y + d}});
        stroked();
        break;
    case otype::Crossx:
        segments(path(), true, {{x - d, y - d}, {x + d, y + d}, {x - d, y + d}, {x + d, y - d}});
        stroked();
        break;
    case otype::Star:
        segments(path(), true,
                 {{x - a, y - a}, {x + a, y + a}, {x - a, y + a}, {x + a, y - a}, {x, y - d}, {x, y + d},
                  {x - d, y}, {x + d, y}});
        stroked();
        break;
    case otype::Triangle:
        polyline(path(), true, {{x, y - t}, {x - d, y + t}, {x + d, y + t}, {x, y - t}});
        outline();
        break;
    case otype::Invtri:
        polyline(path(), true, {{x, y + t}, {x - d, y - t}, {x + d, y - t}, {x, y + t}});
        outline();
        break;
    case otype::Diamond:
        polyline(path(), true, {{x, y - d}, {x - d, y}, {x, y + d}, {x + d, y}, {x, y - d}});
        outline();
        break;
    case otype::Filledtri:
        // The filled shapes leave out the repeated first corner, since filling closes an open path
        // by itself; the outlines above need it for their last side.
        polyline(path(), true, {{x, y - t}, {x - d, y + t}, {x + d, y + t}});
        filled();
        break;
    case otype::Fillinvtri:
        polyline(path(), true, {{x, y + t}, {x - d, y - t}, {x + d, y - t}});
        filled();
        break;
    case otype::Filldiamond:
        polyline(path(), true, {{x, y - d}, {x - d, y}, {x, y + d}, {x + d, y}});
        filled();
        break;
    default: break;
    }
    // Empty for a kind without a case above.
    return e.str();
}

// The shape of a symbol about the page origin, as its PDF form draws it in the
// colour set before it: the outlines with their own line width.
std::string pdfshape(otype kind, double s)
{
    // The measures of drawshape again, but with y upwards: the triangle's tip is at +t here and at
    // y - t there.
    const double a = 1.414 * s, t = 1.732 * s, d = 2 * s;
    DocText e(DocText::Pdf);
    switch (kind) {
    case otype::Dot:
        pdfellipsepath(e, 0, 0, d, d);
        e << "f ";
        break;
    case otype::Circle:
        pdfellipsepath(e, 0, 0, d, d);
        e << "S ";
        break;
    case otype::Oval:
        pdfellipsepath(e, 0, 0, d, s);
        e << "S ";
        break;
    // The re operator takes the lower left corner, then width and height.
    case otype::Square: e << "1 w " << -d << " " << -d << " " << 2 * d << " " << 2 * d << " re S "; break;
    case otype::Filledsq: e << -d << " " << -d << " " << 2 * d << " " << 2 * d << " re f "; break;
    case otype::Linesymbol: e << -d << " " << -s << " " << 2 * d << " " << d << " re f "; break;
    case otype::Bar: e << -s << " " << -d << " " << d << " " << 2 * d << " re f "; break;
    case otype::Cross:
        segments(e << "1 w ", false, {{-d, 0}, {d, 0}, {0, -d}, {0, d}});
        e << "S ";
        break;
    case otype::Crossx:
        segments(e << "1 w ", false, {{-d, d}, {d, -d}, {-d, -d}, {d, d}});
        e << "S ";
        break;
    case otype::Star:
        segments(e << "1 w ", false, {{-a, a}, {a, -a}, {-a, -a}, {a, a}, {0, d}, {0, -d}, {-d, 0}, {d, 0}});
        e << "S ";
        break;
    case otype::Triangle:
        // Three corners are enough, because the s that follows closes the path before stroking.
        // The crosses and the star use S, which leaves their separate strokes open.
        polyline(e << "1 w ", false, {{0, t}, {-d, -t}, {d, -t}});
        e << "s ";
        break;
    case otype::Invtri:
        polyline(e << "1 w ", false, {{0, -t}, {-d, t}, {d, t}});
        e << "s ";
        break;
    case otype::Diamond:
        polyline(e << "1.5 w ", false, {{0, d}, {-d, 0}, {0, -d}, {d, 0}});
        e << "s ";
        break;
    case otype::Filledtri:
        polyline(e, false, {{0, t}, {-d, -t}, {d, -t}});
        e << "f ";
        break;
    case otype::Fillinvtri:
        polyline(e, false, {{0, -t}, {-d, t}, {d, t}});
        e << "f ";
        break;
    case otype::Filldiamond:
        polyline(e, false, {{0, d}, {-d, 0}, {0, -d}, {d, 0}});
        e << "f ";
        break;
    default: break;
    }
    return e.str();
}

// The name depends on the enumeration value alone, so the form list and the placements agree
// without sharing a table.
std::string pdfformname(otype kind) { return "P" + std::to_string(static_cast<int>(kind)); }

// The kind a point of a kind is drawn as, or Image for one drawn as nothing
// in the documents (pictures, and every symbol at size 0).
otype drawnkind(const grcontext &grc, otype kind)
{
    // Image doubles as the mark for no form at all; pdfsymbolforms strikes it from its list.
    if (kind == otype::Image || grc.symbolsize == 0)
        return otype::Image;
    // With pointsymbols set, all remaining kinds are reduced to dots, so one form serves the whole
    // graph.
    return grc.pointsymbols ? otype::Dot : kind;
}

// Places the form of a symbol's kind at page point (x, Y) in its colour; the
// place is written to a thousandth of a pixel.
std::string pdfplacement(otype kind, bool filled, double x, double Y, const std::string &C)
{
    DocText e(DocText::Pdf);
    // The form sets no colour itself, so the colour must come first, as rg for filled shapes and
    // RG for outlines. The matrix only moves the origin to the point, and q and Q keep that shift
    // from adding up over the points. An x of 12.34567 is written as 12.346.
    e << C << (filled ? " rg q 1 0 0 1 " : " RG q 1 0 0 1 ") << std::round(x * 1000) / 1000 << " "
      << std::round(Y * 1000) / 1000 << " cm /" << pdfformname(kind) << " Do Q ";
    return e.str();
}

void drawimage(grcontextP grc, double x, double y, int image, TCanvas &canvas)
{
    if (outofview(*grc, x, y))
        return;
    topixel(*grc, x, y);
    const QImage &picture = platform::symbolImage(image);
    if (picture.isNull())
        return;
    const double s = grc->symbolsize;
    // A symbol size of 3 shows the picture at its own size; at 6 a picture 30 pixels wide covers
    // 60. The rectangle is centred on the point.
    const double w = picture.width() * s / 3, h = picture.height() * s / 3;
    canvas.drawImage(QRectF(x - w / 2, y - h / 2, w, h), picture, QRectF(0, 0, picture.width(), picture.height()));
}

// One point of a kind at (x, y) in data units, on the canvas and in the
// documents being written.
void drawpoint(grcontextP grc, otype kind, int image, double x, double y, TAlphaColor colour, TCanvas &canvas)
{
    // Pictures are handled first and leave here, so nothing is written to SVG or PDF for them.
    if (kind == otype::Image) {
        drawimage(grc, x, y, image, canvas);
        return;
    }
    const double s = grc->symbolsize;
    // Size 0 hides the symbols; drawnkind treats it the same way, so no form is listed either.
    if (s == 0)
        return;
    const otype drawn = drawnkind(*grc, kind);
    if (grc->logx)
        x = safelog10(x);
    if (grc->logy)
        y = safelog10(y);
    // Follows the logarithms because the limits of a log axis are logarithms too, and precedes
    // topixel because the test is in axis units.
    if (outofview(*grc, x, y))
        return;
    topixel(*grc, x, y);
    if (!grc->colors)
        colour = colors::Black;
    // Kind, position and colour are final from here on; the canvas, SVG and PDF all get the same
    // values.
    stamppointsymbol(canvas, drawn, x, y, s, colour);
    if (grc->svg)
        svgwrite(grc, svgshape(drawn, x, y, s, svgcolor(colour)));
    // Flipped to upward y. The kind asked about filling is the one drawn, not the one stored: a
    // circle reduced to a dot needs the fill colour.
    if (grc->pdf)
        pdfstream(grc, pdfplacement(drawn, isfilledkind(drawn), x, canvas.height() - y, pdfcolor(colour)));
}

} // namespace

void stamppointsymbol(TCanvas &canvas, otype kind, double x, double y, double size, TAlphaColor colour)
{
    // Only the colour that the shape uses is set; the other one keeps its value on the canvas.
    const bool filled = isfilledkind(kind);
    if (filled)
        canvas.fillColor = colour;
    else
        canvas.strokeColor = colour;
    // Outlines take the stroke the canvas holds: its thickness and dash are
    // part of the mark.
    const TCanvas::MarkKey key{static_cast<int>(kind), colour, filled ? 0.0f : canvas.thickness,
                               filled ? TStrokeDash::Solid : canvas.dash, size};
    // Half the side of the area the mark needs. No shape goes further than 2 * size from the
    // centre along either axis; outlines add room for the line, and 1 is left for the edge. Size 4
    // gives 9 when filled and 11 as an outline of thickness 1. The absolute value keeps the area
    // positive for a negative size.
    const double reach = 2 * std::fabs(size) + (filled ? 0 : 2 * canvas.thickness) + 1;
    // The shape is drawn about the centre handed to the function, not about x and y, and on the
    // canvas handed to it. That one gets the colours and stroke of the real canvas first, so the
    // result fits the key.
    canvas.drawMark(key, reach, x, y, [&](TCanvas &mark, double cx, double cy) {
        mark.strokeColor = canvas.strokeColor;
        mark.fillColor = canvas.fillColor;
        mark.thickness = canvas.thickness;
        mark.dash = canvas.dash;
        drawshape(mark, kind, cx, cy, size);
    });
}

void drawpointsymbol(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    // A single symbol carries its position, colour and picture number in the object itself; for a
    // series those fields are unused and each point brings its own.
    if (o.otyp != otype::Points) {
        drawpoint(grc, o.otyp, o.symbol, o.x1, o.y1, o.Color, canvas);
        return;
    }
    // The calls enclose the whole series. A point that is out of view returns from drawpoint only,
    // so endMarks is still reached.
    canvas.beginMarks(o.points->size());
    for (const SeriesPoint &p : *o.points)
        drawpoint(grc, p.kind, p.image, p.x, p.y, p.colour, canvas);
    canvas.endMarks();
}

std::vector<PdfForm> pdfsymbolforms(const grcontext &grc)
{
    // One flag per kind, indexed by enumeration value, so a kind used by a thousand points still
    // gives one form.
    std::vector<bool> used(otypecount, false);
    for (const grobject &o : grc.grobjects) {
        // Objects with a tag outside 0 to 3 do not contribute a form.
        if (o.tag < 0 || o.tag > 3)
            continue;
        if (o.otyp == otype::Points)
            for (const SeriesPoint &p : *o.points)
                used[static_cast<int>(drawnkind(grc, p.kind))] = true;
        else if (ispointsymbolkind(o.otyp))
            used[static_cast<int>(drawnkind(grc, o.otyp))] = true;
    }
    // Clears the mark that drawnkind returns for pictures and for symbols of size 0; at that size
    // the result is an empty list.
    used[static_cast<int>(otype::Image)] = false;
    std::vector<PdfForm> forms;
    const double s = grc.symbolsize;
    for (int k = 0; k < otypecount; ++k)
        if (used[k])
            forms.push_back({pdfformname(otype(k)), 2 * std::fabs(s) + 2, pdfshape(otype(k), s)});
    return forms;
}

void addpointseries(grcontextP grc, std::vector<SeriesPoint> points, int layer)
{
    // The object's own corners and colour stay 0, as each point has its own. The list is moved in,
    // so the caller's vector is not copied.
    grnewobject(grc, otype::Points, 0, 0, 0, 0, layer, 0).points = SharedData(std::move(points));
}

std::vector<grobject> pointobjects(const grobject &series)
{
    std::vector<grobject> objects;
    // Reserving the full number avoids moving the finished objects while the list grows.
    objects.reserve(series.points->size());
    for (const SeriesPoint &p : *series.points) {
        grobject &o = objects.emplace_back();
        o.otyp = p.kind;
        // Both corners are set to the point, as addpointsymbol does, so the results can be drawn
        // like symbols added singly. They keep the order of the series.
        o.x1 = o.x2 = p.x;
        o.y1 = o.y2 = p.y;
        // The layer belongs to the series, not to its points, so all objects inherit it.
        o.tag = series.tag;
        o.Color = p.colour;
        o.symbol = p.kind == otype::Image ? p.image : 0;
    }
    return objects;
}
