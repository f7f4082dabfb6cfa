#include "graph/graphsymbols.h"

#include "graph/graphcanvas.h"
#include "graph/graphdocs.h"
#include "graph/graphviewport.h"
#include "platform/symbolimages.h"

void addpointsymbol(grcontextP grc, otype kind, double x, double y, int layer, TAlphaColor colour)
{
    grnewobject(grc, kind, x, y, x, y, layer, colour);
}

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
    grc->grobjects.back().symbol = image;
}

bool ispointsymbolkind(otype kind)
{
    return (kind >= otype::Dot && kind <= otype::Oval) || (kind >= otype::Filledtri && kind <= otype::Filldiamond) ||
           kind == otype::Image;
}

void pdfpathstyle(DocText &t, bool stroke, bool fill, std::string_view strokecolour, std::string_view fillcolour,
                  double linewidth, std::string_view opacity, std::string_view transform)
{
    t << "q ";
    if (!transform.empty())
        t << transform << " ";
    if (linewidth != 1)
        t << linewidth << " w ";
    if (stroke)
        t << strokecolour << " RG ";
    if (fill)
        t << fillcolour << " rg ";
    if (!opacity.empty())
        t << "/GS1 gs ";
}

void pdfpathpaint(DocText &t, bool stroke, bool fill, bool clip)
{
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

std::string pdfellipse(double cx, double cy, double rx, double ry, bool stroke, bool fill, bool clip,
                       std::string_view strokecolour, std::string_view fillcolour, double linewidth,
                       std::string_view opacity, std::string_view transform)
{
    constexpr double k = 0.551784;
    DocText t(DocText::Pdf);
    pdfpathstyle(t, stroke, fill, strokecolour, fillcolour, linewidth, opacity, transform);
    // The path uses five x and five y values; each is formatted once.
    std::string X[5], Y[5];
    const double xs[5] = {cx - rx, cx - k * rx, cx, cx + k * rx, cx + rx};
    const double ys[5] = {cy - ry, cy - k * ry, cy, cy + k * ry, cy + ry};
    for (int i = 0; i < 5; ++i) {
        X[i] = (DocText(DocText::Pdf) << xs[i]).str();
        Y[i] = (DocText(DocText::Pdf) << ys[i]).str();
    }
    auto point = [&](int i, int j) { t << X[i] << " " << Y[j]; };
    auto curve = [&](int ai, int aj, int bi, int bj, int ei, int ej) {
        point(ai, aj);
        t << " ";
        point(bi, bj);
        t << " ";
        point(ei, ej);
        t << " c ";
    };
    point(0, 2);
    t << " m ";
    curve(0, 3, 1, 4, 2, 4);
    curve(3, 4, 4, 3, 4, 2);
    curve(4, 1, 3, 0, 2, 0);
    curve(1, 0, 0, 1, 0, 2);
    pdfpathpaint(t, stroke, fill, clip);
    return t.str();
}

namespace {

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
    const double a = 1.414 * s, t = 1.732 * s, d = 2 * s;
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
        if (svg)
            e << (first ? "M " : " ") << p.x << " " << p.y << (first ? " L" : "");
        else
            e << p.x << " " << p.y << (first ? " m " : " l ");
        first = false;
    }
}

std::string svgshape(otype kind, double x, double y, double s, const std::string &C)
{
    const double a = 1.414 * s, t = 1.732 * s, d = 2 * s;
    DocText e(DocText::Svg);
    auto rect = [&](double w, double h, double left, double top, bool filled) {
        e << R"(<rect width=")" << w << R"(" height=")" << h << R"(" x=")" << left << R"(" y=")" << top;
        if (filled)
            e << R"(" fill=")" << C << R"(" stroke="none"/>)";
        else
            e << R"(" stroke=")" << C << R"(" fill="none"/>)";
    };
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
    return e.str();
}

// Y is the page y (bitmap height minus pixel y).
std::string pdfshape(otype kind, double x, double Y, double s, const std::string &C)
{
    const double a = 1.414 * s, t = 1.732 * s, d = 2 * s;
    switch (kind) {
    case otype::Dot: return pdfellipse(x, Y, d, d, false, true, false, "", C, 1, "", "");
    case otype::Circle: return pdfellipse(x, Y, d, d, true, false, false, C, "", 1, "", "");
    case otype::Oval: return pdfellipse(x, Y, d, s, true, false, false, C, "", 1, "", "");
    default: break;
    }
    DocText e(DocText::Pdf);
    auto re = [&](const char *style, double left, double bottom, double w, double h, const char *paint) {
        e << C << style << left << " " << bottom << " " << w << " " << h << " re " << paint;
    };
    switch (kind) {
    case otype::Square: re(" RG 1 w ", x - d, Y - d, 2 * d, 2 * d, "S "); break;
    case otype::Filledsq: re(" rg ", x - d, Y - d, 2 * d, 2 * d, "f "); break;
    case otype::Linesymbol: re(" rg ", x - d, Y - s, 2 * d, d, "f "); break;
    case otype::Bar: re(" rg ", x - s, Y - d, d, 2 * d, "f "); break;
    case otype::Cross:
        segments(e << C << " RG 1 w ", false, {{x - d, Y}, {x + d, Y}, {x, Y - d}, {x, Y + d}});
        e << "S ";
        break;
    case otype::Crossx:
        segments(e << C << " RG 1 w ", false, {{x - d, Y + d}, {x + d, Y - d}, {x - d, Y - d}, {x + d, Y + d}});
        e << "S ";
        break;
    case otype::Star:
        segments(e << C << " RG 1 w ", false,
                 {{x - a, Y + a}, {x + a, Y - a}, {x - a, Y - a}, {x + a, Y + a}, {x, Y + d}, {x, Y - d},
                  {x - d, Y}, {x + d, Y}});
        e << "S ";
        break;
    case otype::Triangle:
        polyline(e << C << " RG 1 w ", false, {{x, Y + t}, {x - d, Y - t}, {x + d, Y - t}});
        e << "s ";
        break;
    case otype::Invtri:
        polyline(e << C << " RG 1 w ", false, {{x, Y - t}, {x - d, Y + t}, {x + d, Y + t}});
        e << "s ";
        break;
    case otype::Diamond:
        polyline(e << C << " RG 1.5 w ", false, {{x, Y + d}, {x - d, Y}, {x, Y - d}, {x + d, Y}});
        e << "s ";
        break;
    case otype::Filledtri:
        polyline(e << C << " rg ", false, {{x, Y + t}, {x - d, Y - t}, {x + d, Y - t}});
        e << "f ";
        break;
    case otype::Fillinvtri:
        polyline(e << C << " rg ", false, {{x, Y - t}, {x - d, Y + t}, {x + d, Y + t}});
        e << "f ";
        break;
    case otype::Filldiamond:
        polyline(e << C << " rg ", false, {{x, Y + d}, {x - d, Y}, {x, Y - d}, {x + d, Y}});
        e << "f ";
        break;
    default: break;
    }
    return e.str();
}

void drawimage(grcontextP grc, const grobject &o, TCanvas &canvas)
{
    double x = o.x1, y = o.y1;
    if (outofview(*grc, x, y))
        return;
    topixel(*grc, x, y);
    const QImage &picture = platform::symbolImage(o.symbol);
    if (picture.isNull())
        return;
    const double s = grc->symbolsize;
    const double w = picture.width() * s / 3, h = picture.height() * s / 3;
    canvas.drawImage(QRectF(x - w / 2, y - h / 2, w, h), picture, QRectF(0, 0, picture.width(), picture.height()));
}

} // namespace

void drawpointsymbol(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    if (o.otyp == otype::Image) {
        drawimage(grc, o, canvas);
        return;
    }
    const double s = grc->symbolsize;
    if (s == 0)
        return;
    const otype kind = grc->pointsymbols ? otype::Dot : o.otyp;
    double x = grc->logx ? safelog10(o.x1) : o.x1;
    double y = grc->logy ? safelog10(o.y1) : o.y1;
    if (outofview(*grc, x, y))
        return;
    topixel(*grc, x, y);
    const TAlphaColor colour = grc->colors ? o.Color : colors::Black;
    if (isfilledkind(kind))
        canvas.fillColor = colour;
    else
        canvas.strokeColor = colour;
    drawshape(canvas, kind, x, y, s);
    if (grc->svg)
        svgwrite(grc, svgshape(kind, x, y, s, svgcolor(colour)));
    if (grc->pdf)
        pdfstream(grc, pdfshape(kind, x, canvas.height() - y, s, pdfcolor(colour)));
}
