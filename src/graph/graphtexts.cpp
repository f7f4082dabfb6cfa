#include "graph/graphtexts.h"

#include "graph/graphcanvas.h"
#include "graph/graphdocs.h"
#include "graph/graphviewport.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

double sindeg(double a) { return std::sin(a * std::numbers::pi / 180); }
double cosdeg(double a) { return std::cos(a * std::numbers::pi / 180); }

grobject &appendText(grcontextP grc, otype kind, double x, double y, int layer, TAlphaColor colour,
                     const QString &text)
{
    grobject &o = grnewobject(grc, kind, x, y, x, y, layer, colour);
    o.text = text;
    return o;
}

// A hidden text would never be drawn: it is not kept (a change of the option
// that shows it plots the graph again).
void appendHorizontal(grcontextP grc, otype kind, double x, double y, int layer, TAlphaColor colour,
                      const QString &text, bool visible)
{
    if (!visible)
        return;
    grobject &o = appendText(grc, kind, x, y, layer, colour, text);
    o.x1r = x;
    o.y1r = y;
    o.visible = visible;
}

void appendMargin(grcontextP grc, otype kind, double index, double count, int layer, TAlphaColor colour,
                  const QString &text)
{
    grnewobject(grc, kind, index, 0, count, 0, layer, colour).text = text;
}

TAlphaColor textColor(const grcontext &grc, const grobject &o) { return grc.colors ? o.Color : colors::Black; }

} // namespace

void addtext(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text, bool visible)
{
    appendHorizontal(grc, otype::Txt, x, y, layer, colour, text, visible);
}

void addtextright(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text, bool visible)
{
    appendHorizontal(grc, otype::TxtRight, x, y, layer, colour, text, visible);
}

void addtextcenter(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text,
                   bool visible)
{
    appendHorizontal(grc, otype::TxtCenter, x, y, layer, colour, text, visible);
}

void addticktext(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text, double value,
                 double step)
{
    appendHorizontal(grc, otype::TxtCenter, x, y, layer, colour, text, true);
    grc->grobjects.back().tickvalue = value;
    grc->grobjects.back().tickstep = step;
}

void addframelabel(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text)
{
    appendHorizontal(grc, otype::Txt, x, y, layer, colour, text, true);
    grc->grobjects.back().pin = 1;
}

void addtextrot(grcontextP grc, double x, double y, int layer, int pin, TAlphaColor colour, const QString &text)
{
    appendText(grc, otype::TxtRot, x, y, layer, colour, text).pin = pin;
}

void addtoplabel(grcontextP grc, double index, double count, int layer, TAlphaColor colour, const QString &text)
{
    appendMargin(grc, otype::Toplabel, index, count, layer, colour, text);
}

void addrightlabel(grcontextP grc, double index, double count, int layer, TAlphaColor colour, const QString &text)
{
    appendMargin(grc, otype::Rightlabel, index, count, layer, colour, text);
}

void rotatedtext(grcontextP grc, TCanvas &canvas, double x, double y, double angle, const QString &text, double size)
{
    const QTransform saved = canvas.matrix();
    const double tx = saved.dx(), ty = saved.dy();
    canvas.setMatrix(saved * QTransform::fromTranslate(-tx, -ty) * QTransform().rotate(angle) *
                     QTransform::fromTranslate(tx + x, ty + y));
    const double w = canvas.textWidth(text), h = canvas.textHeight(text);
    canvas.fillText(QRectF(0, 0, w, h), text, Qt::AlignLeft | Qt::AlignTop);
    canvas.setMatrix(saved);

    const double fs = size > 0 ? size : grc->fontsize;
    const double baseline = y + cosdeg(angle) * fs;
    if (grc->svg) {
        DocText t(DocText::Svg);
        t << R"(<text transform="translate()" << x + 10 << "," << baseline << "),rotate(" << angle
          << R"x()" font-size=")x" << fs << R"(" fill=")" << svgcolor(canvas.fillColor) << R"(" font-family="Arial">)"
          << xmlescape(text) << "</text>";
        svgwrite(grc, t.str());
    }
    if (grc->pdf) {
        double a = cosdeg(-angle), b = sindeg(-angle);
        if (std::fabs(a) < 1e-8)
            a = 0;
        if (std::fabs(b) < 1e-8)
            b = 0;
        DocText t(DocText::Pdf);
        t << pdfcolor(canvas.fillColor) << " rg BT /F1 " << fs << " Tf " << a << " " << b << " " << -b << " " << a
          << " " << x + 10 << " " << canvas.height() - baseline << " Tm 0 0 Td (" << pdfstring(text) << ")Tj ET ";
        pdfstream(grc, t.str());
    }
}

namespace {

// How far a box from start to start + size must move to lie inside
// 0..limit; one larger than the limit starts at 0.
double shiftinside(double start, double size, double limit)
{
    return std::clamp(start, 0.0, std::max(0.0, limit - size)) - start;
}

void drawhorizontal(grcontextP grc, const grobject &o, TCanvas &canvas)
{
    if (!o.visible || o.thinned)
        return;
    const bool logs = o.otyp == otype::Txt;
    auto onscales = [&](double &x, double &y) {
        if (logs && grc->logx)
            x = safelog10(x);
        if (logs && grc->logy)
            y = safelog10(y);
    };
    double x = o.x1, y = o.y1, ax = o.x1r, ay = o.y1r;
    onscales(x, y);
    onscales(ax, ay);
    // A text is drawn when its point is in view, where the label de-overlap
    // put it (row labels within the plot area, other texts in the margin,
    // too). A frame label stands in the margin, wherever its point lies on
    // the bitmap.
    const bool framelabel = o.otyp == otype::Txt && o.pin != 0;
    if (!framelabel && outofview(*grc, ax, ay))
        return;
    topixel(*grc, x, y);
    if (framelabel && !(x >= 0 && x <= canvas.width() && y >= 0 && y <= canvas.height()))
        return;
    const double w = canvas.textWidth(o.text), h = canvas.textHeight(o.text);
    const TAlphaColor colour = textColor(*grc, o);
    canvas.fillColor = colour;
    const int H = canvas.height();
    double left = x, svgy = y + h / 4, pdfy = H - y - h / 4;
    std::string_view anchor;
    if (o.otyp == otype::TxtRight) {
        left = x - w;
        svgy = y + 10;
        pdfy = H - y - 10;
        anchor = "end";
    } else if (o.otyp == otype::TxtCenter) {
        left = x - w / 2;
        svgy = y + 5;
        pdfy = H - y - 5;
        anchor = "middle";
    }
    // A row label that would cross the plot area's edge is moved inside it,
    // whole, and any other text that would leave the bitmap inside that.
    const bool inplot = o.otyp == otype::Txt && o.rowlabel;
    const double x0 = inplot ? grc->left : 0, y0 = inplot ? grc->top : 0;
    const double dx = shiftinside(left - x0, w, inplot ? grc->width : canvas.width()),
                 dy = shiftinside(y - h / 2 - y0, h, inplot ? grc->height : H);
    canvas.fillText(QRectF(left + dx, y - h / 2 + dy, w, h), o.text, Qt::AlignCenter);
    if (grc->svg)
        svgtext(grc, x + dx, svgy + dy, colour, anchor, o.text);
    if (grc->pdf)
        pdftext(grc, o.text, left + dx, pdfy - dy, colour, grc->fontsize);
}

void drawtxtrot(grcontextP grc, const grobject &o, TCanvas &canvas)
{
    // Drawn when its point (kept in x2, y2) is in view, where the label
    // de-overlap put it.
    if (outofview(*grc, o.x2, o.y2))
        return;
    double x = o.x1, y = o.y1;
    topixel(*grc, x, y);
    canvas.fillColor = textColor(*grc, o);
    const double w = canvas.textWidth(o.text), h = canvas.textHeight(o.text);
    const double offset = o.pin == 0 ? h : w / 2;
    const double v = grc->vertfontrotation;
    double left = x - h / 2 * sindeg(v) - 2, top = y - offset * cosdeg(v) - 2;
    // The turned text's box, kept inside the bitmap.
    const QRectF box = QTransform().rotate(-v).mapRect(QRectF(0, 0, w, h));
    left += shiftinside(left + box.left(), box.width(), canvas.width());
    top += shiftinside(top + box.top(), box.height(), canvas.height());
    rotatedtext(grc, canvas, left, top, -v, o.text);
}

} // namespace

void drawtextobject(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    if (o.otyp == otype::TxtRot)
        drawtxtrot(grc, o, canvas);
    else
        drawhorizontal(grc, o, canvas);
}

namespace {

// The margin labels of a kind: how many (the largest count they were added
// with), the widest as shown and the tallest; widest is -1 without any.
struct Marginlabels {
    double count = 0, widest = -1, h = 0;
};

Marginlabels marginlabels(const grcontext &grc, const TCanvas &canvas, otype kind)
{
    Marginlabels m;
    for (const grobject &o : grc.grobjects)
        if (o.tag == 10 && o.otyp == kind) {
            m.count = std::max(m.count, o.x2);
            m.widest = std::max(m.widest, canvas.textWidth(o.text));
            m.h = std::max(m.h, canvas.textHeight(o.text));
        }
    return m;
}

constexpr double marginlabelspace = 2; // pixels between neighbouring labels

} // namespace

double marginlabelroom(const grcontext &grc, const TCanvas &canvas, otype kind)
{
    const Marginlabels m = marginlabels(grc, canvas, kind);
    if (m.widest < 0)
        return 0;
    constexpr double edge = 2; // pixels kept clear of the picture's edge
    const double v = grc.vertfontrotation, across = std::fabs(sindeg(v)), along = std::fabs(cosdeg(v));
    if (kind == otype::Toplabel)
        return marginlabelgap + m.h * along / 2 + m.widest * across + edge;
    return m.h * along / 2 + m.widest * along + m.h * across + edge;
}

double marginlabelpitch(const QString &font, double size)
{
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont(font, size);
    return canvas.textHeight(QStringLiteral("Ag")) + marginlabelspace;
}

int marginlabellength(const grcontext *grc, int count, int minimum)
{
    if (!grc)
        return minimum;
    // The bottom margin as last laid out: turned tick labels may have grown it.
    const double margins = plottop + std::max(grc->bottom, plotbottom);
    const double length = marginlabelpitch(grc->font, grc->fontsize) * (count + 1) + margins;
    return std::max(minimum, static_cast<int>(std::ceil(length)));
}

double marginlabelsize(grcontextP grc, TCanvas &canvas, otype kind)
{
    const double full = grc->fontsize;
    const auto [count, widest, h] = marginlabels(*grc, canvas, kind);
    const double spacing = (kind == otype::Toplabel ? grc->width : plotheight(*grc, canvas.height())) / (count + 1);
    if (count < 2 || spacing <= 0)
        return full;
    // Labels of one turn lie side by side: apart when their distance along
    // the margin, measured across their lines or along them, exceeds their
    // height or their width. Text extents scale with the font's size.
    const double v = grc->vertfontrotation;
    const double across = std::fabs(kind == otype::Toplabel ? sindeg(v) : cosdeg(v));
    const double along = std::fabs(kind == otype::Toplabel ? cosdeg(v) : sindeg(v));
    auto fitting = [&](double share, double extent) {
        return share > 1e-9 && extent > 0 ? (spacing * share - marginlabelspace) / extent : 0.0;
    };
    // The margin is at most a third of the picture deep: a longer name is
    // drawn smaller, not cut at the picture's edge.
    const double fixed = kind == otype::Toplabel ? marginlabelgap + 2 : 2;
    const double depth = (kind == otype::Toplabel ? grc->top : grc->right) - fixed;
    const double needed = marginlabelroom(*grc, canvas, kind) - fixed;
    const double deep = needed > depth && needed > 0 ? depth / needed : 1;
    const double shrink = std::min(std::max(fitting(across, h), fitting(along, widest)), deep);
    return std::clamp(full * shrink, std::min(full, marginlabelfloor), full);
}

void drawmarginlabel(grcontextP grc, int index, TCanvas &canvas, double size)
{
    const grobject &o = grc->grobjects[index];
    const QString &shown = o.text;
    const double h = canvas.textHeight(o.text);
    canvas.fillColor = textColor(*grc, o);
    const double i = o.x1, n = o.x2, v = grc->vertfontrotation;
    const int W = canvas.width(), H = canvas.height();
    if (o.otyp == otype::Toplabel)
        rotatedtext(grc, canvas, i * grc->width / (n + 1) - h / 2 * sindeg(v) + grc->left - 2,
                    grc->top - marginlabelgap - h * cosdeg(v) / 2, -v, shown, size);
    else
        rotatedtext(grc, canvas, W - grc->right + h / 2 * cosdeg(v),
                    i * plotheight(*grc, H) / (n + 1) + h / 2 * sindeg(v) + grc->top - 8, -v, shown, size);
}
