#include "graph/graphtexts.h"

#include "graph/graphcanvas.h"
#include "graph/graphdocs.h"
#include "graph/graphviewport.h"

#include <cmath>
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

void appendHorizontal(grcontextP grc, otype kind, double x, double y, int layer, TAlphaColor colour,
                      const QString &text, bool visible)
{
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

void rotatedtext(grcontextP grc, TCanvas &canvas, double x, double y, double angle, const QString &text)
{
    const QTransform saved = canvas.matrix();
    const double tx = saved.dx(), ty = saved.dy();
    canvas.setMatrix(saved * QTransform::fromTranslate(-tx, -ty) * QTransform().rotate(angle) *
                     QTransform::fromTranslate(tx + x, ty + y));
    const double w = canvas.textWidth(text), h = canvas.textHeight(text);
    canvas.fillText(QRectF(0, 0, w, h), text, Qt::AlignLeft | Qt::AlignTop);
    canvas.setMatrix(saved);

    const double fs = grc->fontsize;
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

void drawhorizontal(grcontextP grc, const grobject &o, TCanvas &canvas)
{
    if (!o.visible)
        return;
    double x = o.x1, y = o.y1;
    if (o.otyp == otype::Txt) {
        if (grc->logx)
            x = safelog10(x);
        if (grc->logy)
            y = safelog10(y);
    }
    if (outofview(*grc, x, y))
        return;
    topixel(*grc, x, y);
    const double w = canvas.textWidth(o.text), h = canvas.textHeight(o.text);
    const TAlphaColor colour = textColor(*grc, o);
    canvas.fillColor = colour;
    const int H = canvas.height();
    double left = x, svgy = y + h / 4, pdfx = x, pdfy = H - y - h / 4;
    std::string_view anchor;
    if (o.otyp == otype::TxtRight) {
        left = x - w;
        svgy = y + 10;
        pdfx = x - w;
        pdfy = H - y - 10;
        anchor = "end";
    } else if (o.otyp == otype::TxtCenter) {
        left = x - w / 2;
        svgy = y + 5;
        pdfx = x - w / 2;
        pdfy = H - y - 5;
        anchor = "middle";
    }
    canvas.fillText(QRectF(left, y - h / 2, w, h), o.text, Qt::AlignCenter);
    if (grc->svg)
        svgtext(grc, x, svgy, colour, anchor, o.text);
    if (grc->pdf)
        pdftext(grc, o.text, pdfx, pdfy, colour, grc->fontsize);
}

void drawtxtrot(grcontextP grc, const grobject &o, TCanvas &canvas)
{
    double x = o.x1, y = o.y1;
    if (outofview(*grc, x, y))
        return;
    topixel(*grc, x, y);
    canvas.fillColor = textColor(*grc, o);
    const double h = canvas.textHeight(o.text);
    const double offset = o.pin == 0 ? h : canvas.textWidth(o.text) / 2;
    const double v = grc->vertfontrotation;
    rotatedtext(grc, canvas, x - h / 2 * sindeg(v) - 2, y - offset * cosdeg(v) - 2, -v, o.text);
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

void drawmarginlabel(grcontextP grc, int index, TCanvas &canvas)
{
    const grobject &o = grc->grobjects[index];
    const QString shown = o.text.left(18);
    const double h = canvas.textHeight(o.text);
    canvas.fillColor = textColor(*grc, o);
    const double i = o.x1, n = o.x2, v = grc->vertfontrotation;
    const int W = canvas.width(), H = canvas.height();
    if (o.otyp == otype::Toplabel)
        rotatedtext(grc, canvas, i * (W - 120) / (n + 1) - h / 2 * sindeg(v) + 58, 64 - h * cosdeg(v) / 2, -v, shown);
    else
        rotatedtext(grc, canvas, W - 60 + h / 2 * cosdeg(v), i * (H - 140) / (n + 1) + h / 2 * sindeg(v) + 62, -v,
                    shown);
}
