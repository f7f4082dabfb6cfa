#include "graph/graphaxes.h"

#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "numlib/rounding.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Whole numbers of this size and beyond are not all doubles.
constexpr double largestwhole = double(1ULL << std::numeric_limits<double>::digits);

// step as digits x 10^exponent with whole digits of three figures at most;
// false for any other step.
bool decimalstep(double step, double &digits, int &exponent)
{
    if (!(step > 0) || !std::isfinite(step))
        return false;
    int e = static_cast<int>(std::floor(std::log10(step))) - 2;
    double d = std::round(fromMantexp(step, -e));
    if (!(std::fabs(fromMantexp(d, e) - step) <= valuerounding(step)))
        return false;
    while (d > 0 && std::fmod(d, 10) == 0) {
        d /= 10;
        ++e;
    }
    digits = d;
    exponent = e;
    return true;
}

} // namespace

double tickvalue(double first, double step, double k)
{
    double digits;
    int e;
    if (decimalstep(step, digits, e)) {
        // first and the ticks in whole units of the step's last digit, while
        // a double holds such whole numbers exactly.
        const double unitsfirst = std::round(fromMantexp(first, -e));
        const double units = unitsfirst + k * digits;
        if (std::fabs(fromMantexp(unitsfirst, e) - first) <= valuerounding(first) && std::fabs(units) < largestwhole)
            return fromMantexp(units, e);
    }
    return first + k * step;
}

double TickLayout::at(double k) const { return tickvalue(first, step, k); }

TickLayout ticklayout(double min, double max, int ticks)
{
    TickLayout t;
    if (min > max || ticks <= 1 || !std::isfinite(min) || !std::isfinite(max))
        return t;
    const int n = ticks - 1;
    // A range within the rounding of its values' last digits is one value:
    // no two ticks in it could stand apart. Far from 0 a range of a few units
    // (4.4e11 + 2) is not, nor is a tiny one ending at 0.
    if (max - min <= valuerounding(std::max(std::fabs(min), std::fabs(max))))
        widenflatrange(min, max);
    // Ticks stand apart by more than that rounding, each a double of its own.
    const double e = std::max((max - min) / n, valuerounding(std::max(std::fabs(min), std::fabs(max))));
    if (!std::isfinite(e) || e <= 0)
        return t;
    t.fail = 0;
    double f = e;
    int p = 0;
    for (; f < 1; --p)
        f *= 10;
    for (; f >= 10; ++p)
        f /= 10;
    double s = 10;
    // The normalised step is the raw one's rounding: 100.01 / 10 gives an f
    // of 1.0001 a few units in the last place above, which passed factor 1
    // and stepped the percent axis 0 to 100.01 by 15, 100 unlabelled.
    for (const double factor : {1.0, 1.5, 2.0, 2.5, 5.0, 7.5, 10.0})
        if (f - 0.0001 <= factor * (1 + 1e-12)) {
            s = factor;
            break;
        }
    // The nice step written as the decimal it is (0.1, not 0.1 times the
    // rounding of the raw step); at the ends of the doubles' range from the
    // raw step.
    double step = fromMantexp(s * 10, p - 1);
    if (!(step > 0) || !std::isfinite(step))
        step = e * s / f;
    const double span = step * n;
    double m = ((min + max - span) / step + 1) * 0.5;
    if (!std::isfinite(m)) // the sums pass the largest double
        m = 0.5 * (min / step + max / step - n) + 0.5;
    double k0 = std::trunc(m - 0.0001);
    if (m < 0)
        k0 -= 1;
    t.step = step;
    t.first = tickvalue(0, step, k0);
    if (min >= 0 && max <= span)
        t.first = 0;
    t.count = n + 1;
    t.last = t.at(n);
    if (max <= 0 && span >= -min) {
        t.last = 0;
        t.first = tickvalue(0, step, -n);
    }
    return t;
}

TickLayout ticklayoutinside(double min, double max, int ticks)
{
    const auto inside = [&](const TickLayout &t) {
        const std::vector<double> at = t.positions();
        return std::count_if(at.begin(), at.end(), [&](double v) { return v >= min && v <= max; });
    };
    TickLayout t = ticklayout(min, max, ticks);
    for (int more = 0; !t.fail && inside(t) < 2 && more < 10 && ticks < ticklimit; ++more)
        t = ticklayout(min, max, ++ticks);
    return t;
}

std::vector<double> TickLayout::positions() const
{
    std::vector<double> out;
    if (fail)
        return out;
    const int shown = std::min(count, ticklimit);
    out.reserve(static_cast<size_t>(shown));
    // Near the largest doubles the last ticks may pass them: no ticks.
    for (int k = 0; k < shown; ++k)
        if (const double v = at(k); std::isfinite(v))
            out.push_back(v);
    return out;
}

namespace {

// The texts write(v, digits) of the values at the fewest digits, from `from`
// up to `most`, at which each reads back within tolerance of its value
// (exact; a value that is no number reads "NA" anyway); at `most` digits
// whatever they read when no count does.
struct Labels {
    QStringList texts;
    bool exact = false;
    qsizetype longest = 0;
};

template <class Write>
Labels fewestdigits(const std::vector<double> &values, int from, int most, double tolerance, Write write)
{
    Labels labels;
    for (int digits = from; digits <= most; ++digits) {
        labels.texts.clear();
        labels.exact = true;
        for (const double v : values) {
            const std::string text = write(v, digits);
            double back = 0;
            labels.exact = !std::isfinite(v) || (numfmt::parse(text, back, '.') && std::fabs(back - v) <= tolerance);
            if (!labels.exact && digits < most)
                break;
            labels.texts << QString::fromStdString(text);
        }
        if (labels.exact)
            break;
    }
    for (const QString &text : labels.texts)
        labels.longest = std::max(labels.longest, text.size());
    return labels;
}

} // namespace

QStringList ticklabels(const std::vector<double> &ticks, double step)
{
    std::vector<double> sorted;
    for (const double v : ticks)
        if (std::isfinite(v))
            sorted.push_back(v);
    std::sort(sorted.begin(), sorted.end());
    double largest = 0;
    for (const double v : sorted)
        largest = std::max(largest, std::fabs(v));
    if (!(step > 0)) {
        double closest = HUGE_VAL;
        for (size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i] > sorted[i - 1])
                closest = std::min(closest, sorted[i] - sorted[i - 1]);
        step = closest;
    }
    if (!(step > 0) || !std::isfinite(step)) // one value: it reads as itself to 7 digits or so
        step = largest > 0 ? largest : 1;
    // A tick this close to 0 beside the step is 0: the repeated addition of
    // steps leaves rounding there.
    std::vector<double> values;
    values.reserve(ticks.size());
    for (const double v : ticks)
        values.push_back(std::fabs(v) < 1e-9 * step ? 0.0 : v);
    const double tolerance = 1e-6 * step;
    const Labels scientific = fewestdigits(values, 1, 17, tolerance, [](double v, int digits) {
        return v == 0 ? std::string("0") : numfmt::exponent(v, digits, 2, '.');
    });
    // Fixed format while it writes the ticks exactly and no longer, and
    // always for ticks of up to seven digits before the point: whatever the
    // step, such values read alike on every axis (600000 beside 75000 as
    // beside 200000, never "6E+05").
    if (largest < 1e15) {
        Labels fixed = fewestdigits(values, 0, 18, tolerance,
                                    [](double v, int decimals) { return numfmt::fixed(v, decimals, 17, '.'); });
        const bool sevendigits = largest >= 1 && largest < 1e7;
        if (fixed.exact && (!scientific.exact || sevendigits || fixed.longest <= scientific.longest))
            return std::move(fixed.texts);
    }
    return scientific.texts;
}

namespace {

// How an axis's values are shown: a log axis shows 10^v at v, a linearised
// one 2^v, with negated or absolute values where the graph says, and with
// skipzero (centred axes) no tick at the crossing.
struct AxisValues {
    bool negative = false, absolute = false, skipzero = false, logaxis = false, linearize = false;
};

// The decimals that write a step exactly (0.25: 2), at most 10.
int decimalsof(double step)
{
    int d = 0;
    for (double scaled = step; d < 10 && std::fabs(scaled - std::round(scaled)) > 1e-6 * scaled; ++d)
        scaled *= 10;
    return d;
}

// The ticks of one axis inside [min, max] and their labels.
struct Ticks : TickLayout {
    std::vector<double> at;     // the ticks' places on the axis
    std::vector<double> values; // the values they show (negated or absolute where the graph says)
    QStringList texts;
    bool turned = false;  // a horizontal axis's labels stand turned, reading upwards
    bool crowded = false; // fewer ticks than wanted, for want of room

    Ticks(const TickLayout &layout, double min, double max, const AxisValues &shown) : TickLayout(layout)
    {
        for (const double v : positions()) {
            if (v < min || v > max)
                continue;
            double value = shown.negative ? -v : v;
            if (shown.absolute)
                value = std::fabs(value);
            if (shown.skipzero && value == 0)
                continue;
            at.push_back(v);
            values.push_back(value);
        }
        if (!shown.logaxis && !shown.linearize) {
            texts = ticklabels(values, step);
            return;
        }
        for (const double value : values)
            texts << powerlabel(std::pow(shown.logaxis ? 10.0 : 2.0, value));
    }
    // Calls draw(v, text) for each tick v inside [min, max], text its label.
    template <class F> void each(F draw) const
    {
        for (size_t k = 0; k < at.size(); ++k)
            draw(at[k], texts[static_cast<qsizetype>(k)]);
    }
    int inside() const { return static_cast<int>(at.size()); }
    // A value of a log or linearised axis with the step's decimals, and below 1
    // with as many as its first significant digit needs, so that 0.001 does
    // not show as "0.0"; values below 0.0001 in scientific format.
    QString powerlabel(double shown) const
    {
        int places = decimalsof(step);
        if (shown > 0 && shown < 1)
            places = std::max(places, static_cast<int>(std::ceil(-std::log10(shown) - 1e-9)));
        if (places > 4)
            return QString::fromStdString(numfmt::exponent(shown, 2, 2, '.'));
        return QString::fromStdString(numfmt::fixed(shown, places, 7, '.'));
    }
};

// Labels of neighbouring ticks stay at least this many pixels apart.
constexpr double tickLabelGap = 4;

// How an axis's tick labels are measured: along the axis, pixelsperunit
// pixels per world unit, by their width where they read along it (upright
// labels of a horizontal axis) and by their height where they read across it.
struct AxisLayout {
    const TCanvas &canvas;
    bool bywidth;
    double pixelsperunit;
};

// The largest extent of the labels of ticks along the axis when two of them
// come closer than tickLabelGap; 0 when they all keep clear.
double crowdedlabels(const Ticks &ticks, const AxisLayout &axis)
{
    double largest = 0, end = -HUGE_VAL;
    bool crowded = false;
    ticks.each([&](double v, const QString &text) {
        const double extent = axis.bywidth ? axis.canvas.textWidth(text) : axis.canvas.textHeight(text);
        const double centre = v * axis.pixelsperunit;
        crowded = crowded || centre - extent / 2 < end + tickLabelGap;
        end = centre + extent / 2;
        largest = std::max(largest, extent);
    });
    return crowded ? largest : 0;
}

// The ticks of an axis for at least count ticks, or for fewer where the
// labels would run into each other: the step grows until neighbouring labels
// clear each other at the canvas font. A horizontal axis's labels that would
// run into each other at the count wanted stand turned, reading upwards, and
// take only their height along the axis: an axis far from 0, whose labels
// are long, keeps as many ticks as the same axis near 0.
Ticks fittedticks(double min, double max, int count, const AxisValues &shown, AxisLayout axis)
{
    bool turned = false;
    const auto layout = [&](int n) {
        Ticks t(ticklayout(min, max, n), min, max, shown);
        t.turned = turned;
        return t;
    };
    // Two labels inside the range at least, also where the count wanted (a
    // minimal tick count of 2) leaves fewer.
    Ticks ticks(ticklayoutinside(min, max, count), min, max, shown);
    if (axis.bywidth && !ticks.fail && crowdedlabels(ticks, axis) > 0) {
        ticks.turned = turned = true;
        axis.bywidth = false;
    }
    int n = ticks.count;
    const double length = (max - min) * axis.pixelsperunit;
    while (!ticks.fail && n > 2) {
        const double extent = crowdedlabels(ticks, axis);
        if (extent == 0)
            break;
        // As many labels of that extent as the axis holds, and at least one
        // tick fewer than now; more where that leaves one label in the range.
        const double room = std::floor(length / (extent + tickLabelGap)) + 1;
        int fewer = static_cast<int>(std::max(2.0, std::min<double>(n - 1, room)));
        Ticks next = layout(fewer);
        while (next.inside() < std::min(2, ticks.inside()) && ++fewer < n)
            next = layout(fewer);
        if (fewer == n)
            break;
        ticks = std::move(next);
        ticks.crowded = true;
        n = fewer;
    }
    // Thinned labels that stop short of the range's end by more than the
    // next coarser step would leave (0 to 90 by 15 on an axis of 0 to 100)
    // give way to that step, whose labels reach further: 0 to 100 by 20.
    const auto reach = [](const Ticks &t) { return t.inside() < 2 ? 0.0 : t.at.back() - t.at.front(); };
    for (int fewer = n - 1; ticks.crowded && fewer >= 2; --fewer) {
        Ticks next = layout(fewer);
        if (next.fail || !(next.step > ticks.step))
            continue;
        if (next.inside() >= std::min(2, ticks.inside()) && reach(next) > reach(ticks) + 1e-9 * next.step &&
            crowdedlabels(next, axis) == 0) {
            ticks = std::move(next);
            ticks.crowded = true;
        }
        break;
    }
    return ticks;
}

// Draws an axis line or tick mark in black, width 1, on every output.
void axisline(grcontextP grc, TCanvas &canvas, double x1, double y1, double x2, double y2)
{
    canvas.drawLine(x1, y1, x2, y2);
    if (grc->svg)
        svgline(grc, x1, y1, x2, y2, 1, "black");
    if (grc->pdf) {
        const int H = canvas.height();
        pdfline(grc, "0 0 0 RG 1 w ", x1, H - y1, x2, H - y2);
    }
}

void boxtext(TCanvas &canvas, double left, double top, const QString &text)
{
    canvas.fillText(QRectF(left, top, canvas.textWidth(text), canvas.textHeight(text)), text,
                    Qt::AlignLeft | Qt::AlignTop);
}

void ternarylabels(grcontextP grc, TCanvas &canvas)
{
    const int W = canvas.width(), H = canvas.height();
    const double top = 74 + 0.1 * grc->scaley;
    const QString &l1 = grc->ternarylabel1, &l2 = grc->ternarylabel2, &l3 = grc->ternarylabel3;
    const double w1 = canvas.textWidth(l1), w2 = canvas.textWidth(l2);
    boxtext(canvas, W / 2.0 - w1 / 2, top - canvas.textHeight(l1), l1);
    boxtext(canvas, 60 - w2, H - grc->bottom, l2);
    boxtext(canvas, W - 60, H - grc->bottom, l3);
    if (grc->svg) {
        svgtext(grc, W / 2.0, top, colors::Black, "middle", l1);
        svgtext(grc, 60, H - 67, colors::Black, "end", l2);
        svgtext(grc, W - 60, H - 67, colors::Black, "", l3);
    }
    if (grc->pdf) {
        pdftext(grc, l1, W / 2.0 - w1 / 2, H - top, colors::Black, grc->fontsize);
        pdftext(grc, l2, 60 - w2, 67, colors::Black, grc->fontsize);
        pdftext(grc, l3, W - 60, 67, colors::Black, grc->fontsize);
    }
}

void axislines(grcontextP grc, TCanvas &canvas)
{
    const int W = canvas.width(), H = canvas.height();
    if (grc->centerAx) {
        double x0 = 0, y0 = 0;
        topixel(*grc, x0, y0);
        const double right = W - grc->right;
        canvas.drawLine(x0, grc->top, x0, H - grc->bottom);
        canvas.drawLine(grc->left, y0, right, y0);
        if (grc->svg) {
            svgline(grc, x0, grc->top, x0, H - grc->bottom, 1, "black");
            svgline(grc, grc->left, y0, right, y0, 1, "black");
        }
        if (grc->pdf) {
            DocText t(DocText::Pdf);
            t << "0 0 0 RG 1 w " << x0 << " " << H - grc->top << " m " << x0 << " " << grc->bottom << " l "
              << grc->left << " " << H - y0 << " m " << right << " " << H - y0 << " l S ";
            pdfstream(grc, t.str());
        }
    } else if (!grc->frame) {
        if (!grc->novertaxis)
            axisline(grc, canvas, grc->left, grc->top, grc->left, H - grc->bottom);
        if (!grc->nohorizaxis)
            axisline(grc, canvas, grc->left, H - grc->bottom, W - grc->right, H - grc->bottom);
    }
}

// Label string i of a list, cut to 20 characters.
QString labelstring(const QStringList &list, int i) { return i - 1 < list.size() ? list[i - 1].left(20) : QString(); }

// A label right-aligned 3 pixels left of the plot area with its top at
// py - 7; svgdy and pdfdy place the document baselines.
void leftlabel(grcontextP grc, TCanvas &canvas, double py, const QString &text, double svgdy, double pdfdy)
{
    const int H = canvas.height();
    const double w = canvas.textWidth(text), h = canvas.textHeight(text), right = grc->left - 3;
    boxtext(canvas, right - w, py - 7, text);
    if (grc->svg)
        svgtext(grc, right, py + svgdy, colors::Black, "end", text);
    if (grc->pdf)
        pdftext(grc, text, right - w, H - py - h + pdfdy, colors::Black, grc->fontsize);
}

void xlabelstrings(grcontextP grc, TCanvas &canvas)
{
    const int H = canvas.height();
    const double r = grc->vertfontrotation;
    for (int i = 1; i <= grc->M; ++i) {
        const QString text = labelstring(grc->xlabelstringlist, i);
        const double a = i < static_cast<int>(grc->xlabelpos.size()) ? grc->xlabelpos[i] : i;
        // A category beyond the axis's range (a row a plot left out at an
        // end) has no place on it: its label would stand outside the frame.
        const double start = grc->flipaxes ? grc->yscalestart : grc->xscalestart;
        const double end = grc->flipaxes ? grc->yscaleend : grc->xscaleend;
        if (a + grc->xlabeloffset < std::min(start, end) || a + grc->xlabeloffset > std::max(start, end))
            continue;
        if (grc->flipaxes) {
            const double py = H - grc->bottom - (a - grc->yscalestart + grc->xlabeloffset) * grc->scaley;
            leftlabel(grc, canvas, py, text, -7, 7);
        } else {
            const double u = grc->left + (a - grc->xscalestart + grc->xlabeloffset) * grc->scalex;
            const double w = canvas.textWidth(text);
            const double rad = r * std::numbers::pi / 180;
            rotatedtext(grc, canvas, u - std::cos(rad) * w / 2 - 8, H - grc->bottom + 3 + std::sin(rad) * w, -r, text);
        }
    }
}

void ylabelstrings(grcontextP grc, TCanvas &canvas)
{
    const int H = canvas.height();
    for (int i = 1; i <= grc->N; ++i) {
        const double py = H - grc->bottom - (1 - i - grc->yscalestart + grc->xlabeloffset) * grc->scaley;
        leftlabel(grc, canvas, py, labelstring(grc->ylabelstringlist, i), 3, 9);
    }
}

// A tick's place along its axis in pixels, its label's box (turned labels:
// the box they take, reading upwards), and the value it stands at on the
// axis (a power of ten or two on a log or linearised axis) with the step
// between ticks.
struct TickLabel {
    double at;
    QString text;
    QRectF box;
    double value, step;
    bool turned, crowded;
};

// A horizontal axis's tick labels stand this far below its line.
constexpr double xlabelgap = 5;

std::vector<TickLabel> xticklabels(grcontextP grc, const TCanvas &canvas)
{
    const int H = canvas.height();
    double x0 = 0, y0 = 0;
    topixel(*grc, x0, y0);
    const AxisValues shown{grc->negativex, grc->absolutex || (grc->flipaxes && grc->absolutey), grc->centerAx,
                           grc->logx, false};
    const Ticks ticks = fittedticks(grc->xscalestart, grc->xscaleend, grc->mintick, shown, {canvas, true, grc->scalex});
    std::vector<TickLabel> labels;
    std::size_t k = 0;
    ticks.each([&](double v, const QString &text) {
        const double px = grc->left + (v - grc->xscalestart) * grc->scalex;
        const double top = grc->centerAx ? y0 + 7 : H - grc->bottom + xlabelgap;
        const double w = canvas.textWidth(text), h = canvas.textHeight(text);
        const QRectF box = ticks.turned ? QRectF(px - h / 2, top + 2, h, w) : QRectF(px - w / 2, top, w, h);
        labels.push_back({px, text, box, ticks.values[k++], ticks.step, ticks.turned, ticks.crowded});
    });
    return labels;
}

// A tick label turned to read upwards in its box: on the canvas, and in the
// documents ending at the box's top with its baseline 4 pixels right of the
// tick (as a vertical axis's labels stand 4 pixels below theirs).
void turnedlabel(grcontextP grc, TCanvas &canvas, const TickLabel &label)
{
    const QTransform saved = canvas.matrix();
    canvas.setMatrix(QTransform().rotate(-90) * QTransform::fromTranslate(label.box.left(), label.box.bottom()) * saved);
    canvas.fillText(QRectF(0, 0, label.box.height(), label.box.width()), label.text, Qt::AlignLeft | Qt::AlignTop);
    canvas.setMatrix(saved);
    if (grc->svg)
        svgturnedtext(grc, label.at + 4, label.box.top(), label.text);
    if (grc->pdf)
        pdfturnedtext(grc, label.text, label.at + 4, canvas.height() - label.box.bottom());
}

// The horizontal axis's title stands at this distance from the picture's
// foot, or below turned tick labels that reach further down.
constexpr double xtitlefoot = 45;

double xtitletop(const grcontext &grc, const std::vector<TickLabel> &labels, int H)
{
    double below = H - xtitlefoot;
    for (const TickLabel &label : labels)
        if (label.turned)
            below = std::max(below, label.box.bottom() + 4);
    return below;
}

void xticks(grcontextP grc, TCanvas &canvas)
{
    const int W = canvas.width(), H = canvas.height();
    double x0 = 0, y0 = 0;
    topixel(*grc, x0, y0);
    const double tick = grc->centerAx ? y0 : H - grc->bottom;
    const double svgy = grc->centerAx ? y0 + 16 : H - grc->bottom + 16;
    const std::vector<TickLabel> labels = xticklabels(grc, canvas);
    for (const TickLabel &label : labels) {
        axisline(grc, canvas, label.at, tick, label.at, tick + 5);
        if (label.turned) {
            turnedlabel(grc, canvas, label);
            continue;
        }
        boxtext(canvas, label.box.left(), label.box.top(), label.text);
        if (grc->svg)
            svgtextanchored(grc, label.at, svgy, "middle", label.text);
        if (grc->pdf)
            pdftext(grc, label.text, label.box.left(), H - svgy, colors::Black, grc->fontsize);
    }
    const QString &title = grc->flipaxes ? grc->ylabeltext : grc->xlabeltext;
    const double w = canvas.textWidth(title), top = xtitletop(*grc, labels, H);
    boxtext(canvas, W / 2.0 - w / 2, top, title);
    if (grc->svg)
        svgtextanchored(grc, W / 2.0, top + 10, "middle", title);
    if (grc->pdf)
        pdftext(grc, title, W / 2.0 - w / 2, H - top - 10, colors::Black, grc->fontsize);
}

// absolutey is the absolute value of the graph's y, the counts of a
// histogram: with flipaxes they lie along the horizontal axis (xticklabels),
// and the vertical one shows the values as they are, of either sign.
Ticks verticalticks(grcontextP grc, const TCanvas &canvas)
{
    const AxisValues shown{grc->negativey, grc->absolutey && !grc->flipaxes, grc->centerAx, grc->logy, grc->linearizey};
    return fittedticks(grc->yscalestart, grc->yscaleend, grc->mintick2, shown, {canvas, false, grc->scaley});
}

// The vertical axis's title stands turned at this x, left of its tick labels
// by at least ytitlegap pixels.
constexpr double ytitleleft = 10;
constexpr double ytitlegap = 6;

// The vertical axis's tick marks end at this x.
double yaxisx(const grcontext &grc)
{
    double x0 = 0, y0 = 0;
    topixel(grc, x0, y0);
    return grc.centerAx ? x0 : grc.left;
}

std::vector<TickLabel> yticklabels(grcontextP grc, const TCanvas &canvas)
{
    const int H = canvas.height();
    const Ticks ticks = verticalticks(grc, canvas);
    const double labelright = yaxisx(*grc) - 7;
    std::vector<TickLabel> labels;
    std::size_t k = 0;
    ticks.each([&](double v, const QString &text) {
        const double py = H - grc->bottom - (v - grc->yscalestart) * grc->scaley;
        const double w = canvas.textWidth(text), h = canvas.textHeight(text);
        labels.push_back({py, text, QRectF(labelright - w, py - h / 2, w, h), ticks.values[k++], ticks.step, false,
                          ticks.crowded});
    });
    return labels;
}

void yticks(grcontextP grc, TCanvas &canvas)
{
    const int H = canvas.height();
    const double right = yaxisx(*grc);
    for (const TickLabel &label : yticklabels(grc, canvas)) {
        axisline(grc, canvas, right - 5, label.at, right, label.at);
        boxtext(canvas, label.box.left(), label.box.top(), label.text);
        if (grc->svg)
            svgtextanchored(grc, right - 8, label.at + 4, "end", label.text);
        if (grc->pdf)
            pdftext(grc, label.text, label.box.left(), H - label.at - 4, colors::Black, grc->fontsize);
    }
    const QString &title = grc->flipaxes ? grc->xlabeltext : grc->ylabeltext;
    rotatedtext(grc, canvas, ytitleleft, (H + canvas.textWidth(title)) / 2, -90, title);
}

bool drawsxticks(const grcontext &grc) { return (!grc.xlabels || grc.flipaxes) && !grc.nohorizaxis; }
bool drawsyticks(const grcontext &grc) { return (!grc.xlabels || !grc.flipaxes) && !grc.ylabels && !grc.novertaxis; }

// The widest of the first n labels of a list.
double widestlabel(const TCanvas &canvas, const QStringList &list, int n)
{
    double widest = 0;
    for (int i = 1; i <= n; ++i)
        widest = std::max(widest, canvas.textWidth(labelstring(list, i)));
    return widest;
}

// Pixels below the plot area that turned tick labels, the horizontal axis's
// title under them and a line of notes at the foot take; 0 for upright labels.
double bottommarginneeded(grcontextP grc, const TCanvas &canvas)
{
    if (!grc->axes || grc->ternary || grc->centerAx || !drawsxticks(*grc))
        return 0;
    const std::vector<TickLabel> labels = xticklabels(grc, canvas);
    double reach = 0;
    for (const TickLabel &label : labels)
        if (label.turned)
            reach = std::max(reach, xlabelgap + 2 + label.box.height());
    // Below them the title, 4 pixels apart, and the line of notes at the foot.
    const double line = canvas.textHeight(QStringLiteral("0"));
    return reach > 0 ? reach + 4 + line + 2 + line + 4 : 0;
}

// Pixels left of the plot area that the labels there (row labels or tick
// labels) and the vertical axis's title take, as drawaxes places them.
double leftmarginneeded(grcontextP grc, const TCanvas &canvas)
{
    if (!grc->axes || grc->ternary)
        return 0;
    constexpr double edge = 4;
    if (grc->ylabels)
        return edge + widestlabel(canvas, grc->ylabelstringlist, grc->N) + 3;
    if (grc->xlabels && grc->flipaxes)
        return edge + widestlabel(canvas, grc->xlabelstringlist, grc->M) + 3;
    if (grc->novertaxis || grc->centerAx)
        return 0;
    const Ticks ticks = verticalticks(grc, canvas);
    double widest = 0;
    ticks.each([&](double, const QString &text) { widest = std::max(widest, canvas.textWidth(text)); });
    const QString &title = grc->flipaxes ? grc->xlabeltext : grc->ylabeltext;
    const double titlewidth = title.isEmpty() ? edge : ytitleleft + canvas.textHeight(title) + ytitlegap;
    return titlewidth + widest + 7;
}

} // namespace

void fitmargins(grcontextP grc, const TCanvas &canvas)
{
    // Each margin takes a third of the picture at most, so that the plot
    // area never vanishes.
    const double highest = std::max(plottop, std::floor(canvas.height() / 3.0));
    const double widest = std::max(plotmargin, std::floor(canvas.width() / 3.0));
    double top = marginlabelroom(*grc, canvas, otype::Toplabel);
    if (grc->legend)
        top = std::max(top, legendroom(*grc, canvas, highest));
    top = std::clamp(std::ceil(top), plottop, highest);
    double right = marginlabelroom(*grc, canvas, otype::Rightlabel);
    if (grc->colorscale)
        right = std::max(right, colorscaleroom(*grc, canvas));
    right = std::clamp(std::ceil(right), plotmargin, widest);
    if (top != grc->top || right != grc->right) {
        grc->top = top;
        grc->right = right;
        grsetscale(grc);
    }
    // With one scale for x and y the y range follows the plot area's width,
    // and its tick labels with it; the horizontal axis's labels turn with its
    // length and take the bottom margin's height from the vertical axis: a
    // few rounds settle that. Turned labels may take two fifths of the
    // picture's height.
    const double lowest = std::max(plotbottom, std::floor(canvas.height() * 0.4));
    for (int round = 0; round < 3; ++round) {
        const double left = std::clamp(std::ceil(leftmarginneeded(grc, canvas)), plotmargin, widest);
        const double bottom = std::clamp(std::ceil(bottommarginneeded(grc, canvas)), plotbottom, lowest);
        if (left == grc->left && bottom == grc->bottom)
            return;
        grc->left = left;
        grc->bottom = bottom;
        grsetscale(grc);
    }
}

void drawaxes(grcontextP grc, TCanvas &canvas)
{
    canvas.strokeColor = colors::Black;
    canvas.fillColor = colors::Black;
    canvas.thickness = 1;
    canvas.dash = TStrokeDash::Solid;
    if (grc->ternary) {
        ternarylabels(grc, canvas);
        return;
    }
    axislines(grc, canvas);
    if (grc->xlabels)
        xlabelstrings(grc, canvas);
    if (grc->ylabels)
        ylabelstrings(grc, canvas);
    if (drawsxticks(*grc))
        xticks(grc, canvas);
    if (drawsyticks(*grc))
        yticks(grc, canvas);
}

std::vector<QRectF> ticklabelboxes(grcontextP grc, const TCanvas &canvas)
{
    std::vector<QRectF> boxes;
    if (!grc->axes || grc->ternary)
        return boxes;
    if (drawsxticks(*grc))
        for (const TickLabel &label : xticklabels(grc, canvas))
            boxes.push_back(label.box);
    if (drawsyticks(*grc))
        for (const TickLabel &label : yticklabels(grc, canvas))
            boxes.push_back(label.box);
    return boxes;
}

namespace {

// The tick texts of the plot's own scales that are drawn: shown, and with
// their point in view.
platform::DrawnAxis scaletexts(const grcontext &grc)
{
    platform::DrawnAxis axis{QStringLiteral("scale texts"), {}};
    for (const grobject &o : grc.grobjects)
        if (o.tickstep > 0 && o.visible && !o.thinned && !outofview(grc, o.x1r, o.y1r))
            axis.ticks.push_back({o.tickvalue, o.tickstep, 0, o.text});
    return axis;
}

} // namespace

std::vector<platform::DrawnAxis> axisticklabels(grcontextP grc)
{
    if (!grc->bitmap || grc->bitmap->isNull())
        return {};
    TCanvas canvas(*grc->bitmap);
    canvas.setFont(grc->font, grc->fontsize);
    platform::DrawnAxis horizontal{QStringLiteral("horizontal axis"), {}}, vertical{QStringLiteral("vertical axis"), {}};
    if (grc->axes && !grc->ternary) {
        if (drawsxticks(*grc))
            for (const TickLabel &label : xticklabels(grc, canvas)) {
                horizontal.ticks.push_back({label.value, label.step, grc->logx ? 10 : 0, label.text});
                horizontal.crowded = label.crowded;
            }
        if (drawsyticks(*grc))
            for (const TickLabel &label : yticklabels(grc, canvas)) {
                vertical.ticks.push_back(
                    {label.value, label.step, grc->logy ? 10 : grc->linearizey ? 2 : 0, label.text});
                vertical.crowded = label.crowded;
            }
    }
    platform::DrawnAxis colourscale{QStringLiteral("colour scale"), {}};
    if (grc->colorscale) {
        const ColourTicks ticks = colorscaleticks(*grc);
        for (size_t k = 0; k < ticks.values.size(); ++k)
            colourscale.ticks.push_back({ticks.values[k], ticks.step, 0, ticks.labels[qsizetype(k)]});
    }
    std::vector<platform::DrawnAxis> out;
    for (platform::DrawnAxis *axis : {&horizontal, &vertical, &colourscale})
        if (!axis->ticks.empty())
            out.push_back(std::move(*axis));
    if (platform::DrawnAxis texts = scaletexts(*grc); !texts.ticks.empty())
        out.push_back(std::move(texts));
    return out;
}

namespace {

// Grid positions k * 10^e between lo and hi: the common power of ten of the
// two ends is lowered until at least two steps lie between them. With
// droptop the line at hi is left out when hi is itself a whole step. The
// multiples k are whole numbers a double holds exactly (-7.3e9 + 2 at
// e = 0), a million lines at most.
bool gridsteps(double lo, double hi, bool droptop, double &kfirst, double &klast, int &e)
{
    double m1, m2;
    int e1;
    commonmantissas(lo, hi, m1, m2, e1);
    for (int guard = 0; m2 - m1 < 2; ++guard) {
        if (guard > 400)
            return false;
        m1 *= 10;
        m2 *= 10;
        --e1;
    }
    if (m1 < 0)
        m1 -= 1;
    if (m2 < 0)
        m2 -= 1;
    if (droptop && std::trunc(m2) == hi)
        m2 -= 1;
    if (!(m2 - m1 < 1e6) || !(std::fabs(m1) < largestwhole) || !(std::fabs(m2) < largestwhole))
        return false;
    kfirst = std::trunc(m1 + 1);
    klast = std::trunc(m2);
    e = e1;
    return true;
}

void gridline(grcontextP grc, TCanvas &canvas, double x1, double y1, double x2, double y2)
{
    canvas.drawLine(x1, y1, x2, y2);
    if (grc->svg)
        svgline(grc, x1, y1, x2, y2, 0.75, "gray", R"( stroke-dasharray="5,5" />)");
    if (grc->pdf) {
        const int H = canvas.height();
        pdfline(grc, "[5] 0 d 0.75 w 0.5 0.5 0.5 RG ", x1, H - y1, x2, H - y2);
    }
}

} // namespace

void drawgrid(grcontextP grc, TCanvas &canvas)
{
    if (grc->polargrid)
        return;
    const int W = canvas.width(), H = canvas.height();
    canvas.strokeColor = 0xFF808080u;
    canvas.dash = TStrokeDash::Dash;
    canvas.thickness = 1;
    if (grc->pdf)
        pdfstream(grc, "q ");
    double k1, k2;
    int e;
    if (gridsteps(grc->xscalestart, grc->xscaleend, false, k1, k2, e))
        for (double k = k1; k <= k2; ++k) {
            const double px = grc->left + (fromMantexp(k, e) - grc->xscalestart) * grc->scalex;
            gridline(grc, canvas, px, grc->top, px, H - grc->bottom);
        }
    if (gridsteps(grc->yscalestart, grc->yscaleend, true, k1, k2, e))
        for (double k = k1; k <= k2; ++k) {
            const double py = H - grc->bottom - (fromMantexp(k, e) - grc->yscalestart) * grc->scaley;
            gridline(grc, canvas, grc->left, py, W - grc->right, py);
        }
    if (grc->pdf)
        pdfstream(grc, "Q ");
    canvas.dash = TStrokeDash::Solid;
}
