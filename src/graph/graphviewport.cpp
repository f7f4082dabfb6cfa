#include "graph/graphviewport.h"

#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <string>

void grsetscale(grcontextP grc)
{
    const int W = grc->bitmap ? grc->bitmap->width() : 0;
    const int H = grc->bitmap ? grc->bitmap->height() : 0;
    grc->width = W - grc->left - grc->right > 0 ? W - grc->left - grc->right : 1;
    grc->height = plotheight(*grc, H) > 0 ? plotheight(*grc, H) : 1;
    if (grc->fitregion.on) {
        const grcontext::Region &r = grc->fitregion;
        grc->xscalestart = r.xstart;
        grc->xscaleend = r.xend;
        grc->yscalestart = r.ystart;
        grc->yscaleend = r.yend;
        equalscaleview(grc->width / grc->height, grc->xscalestart, grc->xscaleend, grc->yscalestart, grc->yscaleend);
    }
    if (grc->xscaleend != grc->xscalestart)
        grc->scalex = grc->width / (grc->xscaleend - grc->xscalestart);
    if (grc->yscaleend != grc->yscalestart)
        grc->scaley = grc->height / (grc->yscaleend - grc->yscalestart);
    if (grc->prefForm)
        grc->prefForm->showviewport(*grc);
}

void grsetviewport(grcontextP grc, double xstart, double xend, double ystart, double yend)
{
    grc->fitregion.on = false;
    grc->xscalestart = xstart;
    grc->xscaleend = xend;
    grc->yscalestart = ystart;
    grc->yscaleend = yend;
    grsetscale(grc);
}

void grfitviewport(grcontextP grc, double xstart, double xend, double ystart, double yend)
{
    grc->fitregion = {true, xstart, xend, ystart, yend};
    grsetscale(grc);
}

void equalscaleview(double aspect, double &x1, double &x2, double &y1, double &y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (!(aspect > 0) || !std::isfinite(aspect) || !(dx > 0) || !(dy > 0))
        return;
    if (aspect > dx / dy) {
        const double centre = (x1 + x2) / 2;
        x1 = centre - aspect * dy / 2;
        x2 = centre + aspect * dy / 2;
    } else {
        const double centre = (y1 + y2) / 2;
        y1 = centre - dx / aspect / 2;
        y2 = centre + dx / aspect / 2;
    }
}

void grequalscale(grcontextP grc)
{
    grfitviewport(grc, grc->xscalestart, grc->xscaleend, grc->yscalestart, grc->yscaleend);
}

namespace {

// x's 15 significant decimal digits as "d.dddddddddddddd" and the decimal
// exponent of the first.
void decimaldigits(double x, std::string &mantissa, int &exponent)
{
    const std::string text = numfmt::exponent(x, 15, 1, '.');
    const size_t e = text.find('E');
    mantissa = text.substr(0, e);
    exponent = std::stoi(text.substr(e + 1));
}

// x / 10^e read from x's 15 significant digits: a decimal value gives the
// same mantissa in any power-of-ten unit (3 and 3e-9 both 3, where repeated
// multiplication by 10 leaves 2.9999999999999996).
double decimalmantissa(double x, int e)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    std::string digits;
    int exponent;
    decimaldigits(x, digits, exponent);
    double m = x;
    numfmt::parse(digits + "E" + std::to_string(exponent - e), m, '.');
    return m;
}

} // namespace

void mantexp(double x, double &mantissa, int &exponent)
{
    exponent = 0;
    mantissa = x;
    if (!std::isfinite(x) || x == 0)
        return;
    std::string digits;
    decimaldigits(x, digits, exponent);
    numfmt::parse(digits, mantissa, '.');
}

void commonmantissas(double lo, double hi, double &m1, double &m2, int &e)
{
    int e1, e2;
    mantexp(lo, m1, e1);
    mantexp(hi, m2, e2);
    e = std::max(e1, e2);
    m1 = decimalmantissa(lo, e);
    m2 = decimalmantissa(hi, e);
}

double fromMantexp(double m, int e) { return e >= 0 ? m * std::pow(10.0, e) : m / std::pow(10.0, -e); }

void ellipsesemiaxes(const grcontext &grc, const grobject &o, double &u, double &v)
{
    const double n = o.a1;
    if (n <= 0) {
        u = o.x2;
        v = o.y2;
        return;
    }
    if (n < 3) {
        u = v = 0;
        return;
    }
    const double k = 2 * (n - 1) / (n - 2) * fquantile(2, std::trunc(n - 2), 1 - grc.ellipselevel / 100);
    u = std::sqrt(k * o.x1r);
    v = std::sqrt(k * o.y1r);
}

namespace {

struct Extent {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;

    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!any) {
            xmin = xmax = x;
            ymin = ymax = y;
            any = true;
            return;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
};

void addEllipse(Extent &ext, const grcontext &grc, const grobject &o)
{
    const double t = o.r;
    double u, v;
    ellipsesemiaxes(grc, o, u, v);
    const double dx = std::fabs(u * std::cos(t)) + std::fabs(v * std::sin(t));
    const double dy = std::fabs(v * std::cos(t)) + std::fabs(u * std::sin(t));
    ext.add(o.x1 - dx, o.y1 - dy);
    ext.add(o.x1 + dx, o.y1 + dy);
}

Extent displayExtent(const grcontext &grc)
{
    Extent ext;
    for (const grobject &o : grc.grobjects) {
        if (o.otyp == otype::Ellipse) {
            // On a log axis an ellipse may reach zero or below, which has no
            // place there: the points it surrounds set the scale.
            if (!grc.logx && !grc.logy)
                addEllipse(ext, grc, o);
        } else if (ispointlistkind(o.otyp)) {
            const auto &px = *o.pointlistx;
            const auto &py = *o.pointlisty;
            const size_t n = std::min(px.size(), py.size());
            for (size_t i = 0; i < n; ++i)
                ext.add(px[i], py[i]);
        } else if (o.otyp == otype::Points) {
            for (const SeriesPoint &p : *o.points)
                ext.add(p.x, p.y);
        } else if (o.otyp == otype::Segments) {
            for (const SeriesSegment &g : *o.segments) {
                ext.add(g.x1, g.y1);
                ext.add(g.x2, g.y2);
            }
        } else if (is3dkind(o.otyp)) {
            ext.add(o.x1r / o.z1r, o.y1r / o.z1r);
            ext.add(o.x2r / o.z2r, o.y2r / o.z2r);
        } else {
            ext.add(o.x1, o.y1);
            ext.add(o.x2, o.y2);
        }
    }
    return ext;
}

// Rounds [lo, hi] outwards to one significant digit of the larger end
// (truncated, one unit more on the far side), unless that more than doubles
// the range: then widens it by a tenth on each side. Data far from 0 beside
// their spread round at the range's digit instead, as positive ends round
// on either side of 0 (a whole low end stays, a whole high end takes one
// unit more): so a range and the same shifted far off round alike.
void roundRange(double &lo, double &hi)
{
    double m1, m2;
    int e;
    commonmantissas(lo, hi, m1, m2, e);
    double spread;
    int espread;
    mantexp(hi - lo, spread, espread);
    if (hi > lo && espread < e) {
        e = espread;
        m1 = std::floor(decimalmantissa(lo, e));
        m2 = std::floor(decimalmantissa(hi, e)) + 1;
    } else {
        m1 = m1 < 0 ? std::trunc(m1) - 1 : std::trunc(m1);
        m2 = m2 < 0 ? std::trunc(m2) : std::trunc(m2) + 1;
    }
    const double a = fromMantexp(m1, e), b = fromMantexp(m2, e);
    const double d = hi - lo;
    // Near the largest double a rounded or widened end may not exist: the
    // range then stays as the values give it.
    if (d >= 0.5 * (b - a)) {
        if (std::isfinite(b - a)) {
            lo = a;
            hi = b;
        }
    } else if (std::isfinite(hi + 0.1 * d) && std::isfinite(lo - 0.1 * d)) {
        lo -= 0.1 * d;
        hi += 0.1 * d;
    }
}

} // namespace

void grautoscale(grcontextP grc, bool roundx, bool roundy)
{
    Extent ext = displayExtent(*grc);
    if (!ext.any)
        return;
    if (grc->logx) {
        ext.xmin = safelog10(ext.xmin);
        ext.xmax = safelog10(ext.xmax);
    }
    if (grc->logy) {
        ext.ymin = safelog10(ext.ymin);
        ext.ymax = safelog10(ext.ymax);
    }
    // A single value (one point, a constant column, values apart by their
    // rounding alone) gets the range its axis ticks show, so the graph is
    // drawn rather than left blank.
    const auto flat = [](double lo, double hi) {
        return hi - lo <= valuerounding(std::max(std::fabs(lo), std::fabs(hi)));
    };
    if (flat(ext.xmin, ext.xmax))
        widenflatrange(ext.xmin, ext.xmax);
    if (flat(ext.ymin, ext.ymax))
        widenflatrange(ext.ymin, ext.ymax);
    if (roundx)
        roundRange(ext.xmin, ext.xmax);
    if (roundy)
        roundRange(ext.ymin, ext.ymax);
    grc->xscalestart = ext.xmin;
    grc->xscaleend = ext.xmax;
    grc->yscalestart = ext.ymin;
    grc->yscaleend = ext.ymax;
    grc->fitregion.on = false;
    grsetscale(grc);
}

void widenflatrange(double &min, double &max)
{
    if (max < 0)
        max = 0;
    else if (max != 0)
        min = 0;
    else
        max = 1;
}

void topixel(const grcontext &grc, double &x, double &y)
{
    x = (x - grc.xscalestart) * grc.scalex + grc.left;
    y = grc.height - (y - grc.yscalestart) * grc.scaley + grc.top;
}

double safelog10(double x) { return x > 0 ? std::log10(x) : -10; }

bool outofview(const grcontext &grc, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return true;
    return x < grc.xscalestart || x > grc.xscaleend || y < grc.yscalestart || y > grc.yscaleend;
}

bool segmentoutofview(const grcontext &grc, double x1, double y1, double x2, double y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return true;
    return (x1 < grc.xscalestart && x2 < grc.xscalestart) || (x1 > grc.xscaleend && x2 > grc.xscaleend) ||
           (y1 < grc.yscalestart && y2 < grc.yscalestart) || (y1 > grc.yscaleend && y2 > grc.yscaleend);
}

namespace {
enum : int { OutLeft = 1, OutRight = 2, OutBelow = 4, OutAbove = 8 };

int outcode(double x, double y, double xmin, double xmax, double ymin, double ymax)
{
    int code = 0;
    if (y > ymax)
        code = OutAbove;
    else if (y < ymin)
        code = OutBelow;
    if (x > xmax)
        code |= OutRight;
    else if (x < xmin)
        code |= OutLeft;
    return code;
}
} // namespace

bool clipline(double &x1, double &y1, double &x2, double &y2, double xmin, double xmax, double ymin, double ymax)
{
    int c1 = outcode(x1, y1, xmin, xmax, ymin, ymax);
    int c2 = outcode(x2, y2, xmin, xmax, ymin, ymax);
    // Each move puts a point on an edge line; four moves per point suffice,
    // the bound only guards against rounding at the corners.
    for (int step = 0; step < 16; ++step) {
        if (c1 == 0 && c2 == 0)
            return true;
        if (c1 & c2)
            return false;
        const bool first = c1 != 0;
        const int code = first ? c1 : c2;
        double x, y;
        if (code & OutBelow) {
            x = x1 + (x2 - x1) * (ymin - y1) / (y2 - y1);
            y = ymin;
        } else if (code & OutRight) {
            y = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
            x = xmax;
        } else if (code & OutLeft) {
            y = y1 + (y2 - y1) * (xmin - x1) / (x2 - x1);
            x = xmin;
        } else {
            x = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
            y = ymax;
        }
        if (first) {
            x1 = x;
            y1 = y;
            c1 = outcode(x1, y1, xmin, xmax, ymin, ymax);
        } else {
            x2 = x;
            y2 = y;
            c2 = outcode(x2, y2, xmin, xmax, ymin, ymax);
        }
    }
    return c1 == 0 && c2 == 0;
}
