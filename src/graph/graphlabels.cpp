#include "graph/graphlabels.h"

#include "graph/graphaxes.h"
#include "graph/graphcanvas.h"
#include "graph/graphdocs.h"
#include "graph/graphgroups.h"
#include "graph/graphrows.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace graphrows;

namespace {
constexpr TAlphaColor groupLabelRed = 0xFFFF0000u;
constexpr int maxMovedLabels = 200;
constexpr int placementPasses = 10;
} // namespace

void plotlabelsoffset(grcontextP grc, const TarrayD &x, const TarrayD &y, TAlphaColor colour,
                      const QStringList &names, int offset, bool visible, bool swap)
{
    if (!visible)
        return; // hidden labels are not kept
    eachpoint(x, y, swap, [&](int i, double u, double v) {
        addtext(grc, u, v, 2, colour, name(names, i - 1 + offset), true);
        grc->grobjects.back().rowlabel = true;
    });
}

void plotrowlabels(grcontextP grc, const TarrayD &x, const TarrayD &y, TAlphaColor colour, const QStringList &names,
                   bool visible, bool swap)
{
    plotlabelsoffset(grc, x, y, colour, names, 0, visible, swap);
}

void plotgrouplabels(grcontextP grc, const TarrayD &x, const TarrayD &y, const TarrayI &groups,
                     const QStringList &names, bool swap)
{
    const GroupPoints points(x, y, groups, rows(groups), swap);
    for (int g = 1; g <= points.groupcount(); ++g) {
        const int k = points.count(g);
        if (k == 0)
            continue;
        double su = 0, sv = 0;
        for (int j = 0; j < k; ++j) {
            su += points.u(g, j);
            sv += points.v(g, j);
        }
        addtextcenter(grc, su / k, sv / k, 3, groupLabelRed, name(names, g - 1), true);
    }
}

void testlabelposition(int x, int y, int l, int &result, const std::vector<int> &widths, const LabelTable &table,
                       const LabelBoundsList &bounds, int h)
{
    const int right = x + widths[l] - 1;
    const LabelBounds &b = bounds[l];
    if (x < b.left || right > b.right || y > b.bottom || y < b.top)
        return;
    const int n = table.count();
    for (int i = 1; i <= n; ++i)
        if (i != l && table.ay[i] >= y && table.ay[i] <= y + h && table.ax[i] >= x - 3 && table.ax[i] <= right + 3)
            return;
    int overlapping = 0;
    for (int j = 1; j <= n; ++j) {
        if (j == l)
            continue;
        if (std::abs(table.ly[j] - y) <= h / 2 && table.lx[j] <= right && x <= table.lx[j] + widths[j]) {
            if (overlapping != 0 || table.ly[l] == -j)
                return;
            overlapping = j;
        }
    }
    result = overlapping;
}

namespace {

// Tests the candidate positions around label l's anchor in order and takes
// the first free one. result keeps the label that stood in the way at the
// last test that ran to its end.
bool placeatcandidate(int l, int &result, const std::vector<int> &widths, LabelTable &table,
                      const LabelBoundsList &bounds, int h)
{
    const int ax = table.ax[l], ay = table.ay[l], w = widths[l];
    auto take = [&](int x, int y) {
        testlabelposition(x, y, l, result, widths, table, bounds, h);
        if (result != 0)
            return false;
        table.lx[l] = x;
        table.ly[l] = y;
        return true;
    };
    if (take(ax + 4, ay - h / 2) || take(ax - w - 4, ay - h / 2))
        return true;
    const int s = ax - w > 1 ? ax - w : 1;
    for (const int y : {ay - h, ay})
        for (int x = s + (4 - s % 4) % 4; x <= ax; x += 4)
            if (take(x, y))
                return true;
    // A point at the edge of the label's room: beside it as near as the room allows.
    const LabelBounds &b = bounds[l];
    auto inside = [&](int x, int y) {
        const int cx = std::clamp(x, b.left, std::max(b.left, b.right - w + 1));
        const int cy = std::clamp(y, b.top, std::max(b.top, b.bottom));
        return (cx != x || cy != y) && take(cx, cy);
    };
    return inside(ax + 4, ay - h / 2) || inside(ax - w - 4, ay - h / 2);
}

// Finds label l a new place, pushing away the one label in its way when
// nothing is free. A label is pushed by l at most once, so this ends.
void placelabel(int l, const std::vector<int> &widths, LabelTable &table, const LabelBoundsList &bounds, int h)
{
    int result = -1;
    for (int pushes = 0; pushes <= table.count(); ++pushes) {
        if (placeatcandidate(l, result, widths, table, bounds, h))
            return;
        if (result <= 0 || result > table.movable || table.ly[result] == -l)
            break;
        table.ly[result] = -l;
    }
    table.ly[l] = 0;
}

} // namespace

void placelabels(const std::vector<int> &widths, LabelTable &table, const LabelBoundsList &bounds, int h)
{
    const int n = table.movable;
    for (int pass = 1; pass <= placementPasses; ++pass) {
        bool moved = false;
        for (int l = 1; l <= n; ++l) {
            int result = -1;
            testlabelposition(table.lx[l], table.ly[l], l, result, widths, table, bounds, h);
            if (result == 0)
                continue;
            moved = true;
            placelabel(l, widths, table, bounds, h);
        }
        if (!moved)
            break;
    }
}

namespace {

// The texts the de-overlap moves apart, in one of two frames: the horizontal
// texts (row labels, and the right-aligned and centred texts that overlap
// each other on pies, radar rings and mosaics) on the bitmap as it is, and
// the texts turned upright (reading upwards) in a frame turned with them, in
// which they are horizontal texts as well: u runs up the bitmap, v across.
struct LabelFrame {
    bool upright;
    int W, H; // the frame's extent
};

bool isrowlabel(const grobject &o) { return o.rowlabel && o.visible && o.otyp == otype::Txt && o.pin == 0; }

bool isplaintext(const grobject &o) { return o.visible && o.otyp == otype::Txt && o.pin == 0; }

// Whether o takes part in the frame's de-overlap. Frame labels stay put.
bool takespart(const grcontext &grc, const grobject &o, const LabelFrame &frame)
{
    if (frame.upright)
        return o.otyp == otype::TxtRot && grc.vertfontrotation == 90;
    return isplaintext(o) || (o.visible && (o.otyp == otype::TxtRight || o.otyp == otype::TxtCenter));
}

// A text's anchor as it is drawn: on the axes' scales for row labels (log10
// units on a log axis), as stored for the other kinds. Turned texts keep
// theirs in x2, y2.
void drawnanchor(const grcontext &grc, const grobject &o, double &x, double &y)
{
    if (o.otyp == otype::TxtRot) {
        x = o.x2;
        y = o.y2;
        return;
    }
    const bool logs = o.otyp == otype::Txt;
    x = logs && grc.logx ? safelog10(o.x1r) : o.x1r;
    y = logs && grc.logy ? safelog10(o.y1r) : o.y1r;
}

// Puts a text where it is drawn at pixel (px, py), its point staying.
void drawat(const grcontext &grc, grobject &o, double px, double py)
{
    const double x = (px - grc.left) / grc.scalex + grc.xscalestart;
    const double y = (grc.height - py + grc.top) / grc.scaley + grc.yscalestart;
    const bool logs = o.otyp == otype::Txt;
    o.x1 = logs && grc.logx ? std::pow(10.0, x) : x;
    o.y1 = logs && grc.logy ? std::pow(10.0, y) : y;
}

// Where a text's box starts along the frame's x relative to the point it is
// drawn at: row labels start at it, right-aligned texts end there, centred
// ones straddle it.
double boxstart(otype kind, double w)
{
    switch (kind) {
    case otype::TxtRight: return -w;
    case otype::TxtCenter: return -w / 2;
    default: return 0;
    }
}

// The frame position of a bitmap pixel, and back.
void toframe(const LabelFrame &frame, double px, double py, double &x, double &y)
{
    x = frame.upright ? frame.W - py : px;
    y = frame.upright ? px : py;
}

void fromframe(const LabelFrame &frame, double x, double y, double &px, double &py)
{
    px = frame.upright ? y : x;
    py = frame.upright ? frame.W - x : y;
}

void placeframe(grcontextP grc, TCanvas &canvas, const LabelFrame &frame)
{
    std::vector<int> movable;
    for (int i = 0; i < static_cast<int>(grc->grobjects.size()); ++i) {
        const grobject &o = grc->grobjects[i];
        if (!takespart(*grc, o, frame))
            continue;
        double x, y;
        drawnanchor(*grc, o, x, y);
        if (!outofview(*grc, x, y))
            movable.push_back(i);
        if (static_cast<int>(movable.size()) > maxMovedLabels)
            return;
    }
    if (movable.empty())
        return;
    const int n = static_cast<int>(movable.size());
    // Tick labels inside the plot area (centred axes) stand in the way of
    // row labels as fixed texts after them.
    const std::vector<QRectF> ticks = frame.upright ? std::vector<QRectF>() : ticklabelboxes(grc, canvas);
    const int total = n + static_cast<int>(ticks.size());
    LabelTable table(total);
    table.movable = n;
    std::vector<int> widths(total + 1);
    std::vector<double> starts(total + 1);
    LabelBoundsList bounds(total + 1);
    for (int k = n + 1; k <= total; ++k) {
        const QRectF &box = ticks[size_t(k - n - 1)];
        table.ax[k] = table.ay[k] = std::numeric_limits<int>::min() / 2; // no point to keep clear of
        table.lx[k] = static_cast<int>(box.left());
        table.ly[k] = static_cast<int>(box.center().y());
        widths[k] = static_cast<int>(std::ceil(box.width()));
    }
    int h = 0;
    for (int k = 1; k <= n; ++k) {
        const grobject &o = grc->grobjects[movable[k - 1]];
        double px, py, fx, fy;
        drawnanchor(*grc, o, px, py);
        topixel(*grc, px, py);
        toframe(frame, px, py, fx, fy);
        const double textwidth = canvas.textWidth(o.text);
        table.ax[k] = static_cast<int>(fx);
        table.ay[k] = static_cast<int>(fy);
        widths[k] = static_cast<int>(textwidth);
        h = static_cast<int>(canvas.textHeight(o.text));
        starts[k] = boxstart(o.otyp, textwidth);
        if (frame.upright) {
            // A turned text starts 2 pixels above its point, its line 2 pixels left of it.
            table.lx[k] = table.ax[k] + 2;
            table.ly[k] = table.ay[k] - 2;
        } else if (o.otyp == otype::Txt) {
            table.lx[k] = table.ax[k] + 4;
            table.ly[k] = table.ay[k] - 4;
            if (table.lx[k] > frame.W - grc->right)
                table.lx[k] = static_cast<int>(frame.W - grc->right - textwidth - 4);
            if (table.ly[k] < grc->top)
                table.ly[k] = static_cast<int>(grc->top);
        } else {
            table.lx[k] = static_cast<int>(fx + starts[k]);
            table.ly[k] = table.ay[k];
        }
    }
    // Row labels keep within the plot area, off the frame, the tick labels
    // and the axis titles; the other texts within the bitmap.
    const int half = h / 2 + 1; // h is the text height truncated
    const LabelBounds plotarea{static_cast<int>(grc->left + 1), static_cast<int>(grc->top) + half,
                               static_cast<int>(grc->left + static_cast<int>(grc->width) - 2),
                               static_cast<int>(grc->top + grc->height) - half};
    for (int k = 1; k <= n; ++k)
        bounds[k] = isrowlabel(grc->grobjects[movable[k - 1]]) ? plotarea : LabelBounds{1, 1, frame.W, frame.H};
    const LabelTable start = table;
    placelabels(widths, table, bounds, h);
    for (int k = 1; k <= n; ++k) {
        grobject &o = grc->grobjects[movable[k - 1]];
        // Row labels start beside their points; other texts that found their
        // own place free stay exactly at it.
        const bool stays = o.otyp != otype::Txt && table.lx[k] == start.lx[k] && table.ly[k] == start.ly[k];
        if (table.ly[k] <= 0 || stays) {
            o.x1 = o.otyp == otype::TxtRot ? o.x2 : o.x1r;
            o.y1 = o.otyp == otype::TxtRot ? o.y2 : o.y1r;
            continue;
        }
        double px, py;
        if (frame.upright)
            fromframe(frame, table.lx[k] - 2, table.ly[k] + 2, px, py);
        else
            fromframe(frame, table.lx[k] - starts[k], table.ly[k], px, py);
        drawat(*grc, o, px, py);
    }
}

} // namespace

namespace {

// Whether two text boxes meet or come within a pixel of each other.
bool meet(const QRectF &a, const QRectF &b) { return a.adjusted(-1, -1, 1, 1).intersects(b); }

struct Drawn {
    grobject *label;
    QRectF box;
    QPointF point; // the pixel of its point
};

// Puts a label that meets one drawn before it at the first place beside its
// point (right, left, above, below, then the corners) inside the plot area
// that meets none; false where every one does.
bool placebeside(const grcontext &grc, const Drawn &d, std::vector<QRectF> &kept)
{
    const double w = d.box.width(), h = d.box.height(), x = d.point.x(), y = d.point.y();
    const QRectF plotarea(grc.left, grc.top, grc.width, grc.height);
    const QPointF corners[] = {{x + 4, y - h / 2}, {x - w - 4, y - h / 2}, {x - w / 2, y - h - 2}, {x - w / 2, y + 2},
                               {x + 2, y - h - 1}, {x - w - 2, y - h - 1}, {x + 2, y + 1},        {x - w - 2, y + 1}};
    for (const QPointF &corner : corners) {
        const QRectF box(corner, QSizeF(w, h));
        if (!plotarea.contains(box) || std::any_of(kept.begin(), kept.end(), [&](const QRectF &k) { return meet(k, box); }))
            continue;
        drawat(grc, *d.label, box.left(), box.center().y());
        kept.push_back(box);
        return true;
    }
    return false;
}

// Leaves out the row labels that would meet a tick label or one drawn before
// them, as the 3D views thin their label groups: the labels the de-overlap
// moved come first, then those left at their points, each in display-list
// order; one that meets another is first tried at the other places beside
// its point. So a pile of labels at one point shows the few that found a
// place around it.
void thinrowlabels(grcontextP grc, TCanvas &canvas)
{
    std::vector<Drawn> moved, atpoint;
    for (grobject &o : grc->grobjects) {
        o.thinned = false;
        if (!isrowlabel(o))
            continue;
        double ax, ay;
        drawnanchor(*grc, o, ax, ay);
        if (outofview(*grc, ax, ay))
            continue;
        double x = grc->logx ? safelog10(o.x1) : o.x1, y = grc->logy ? safelog10(o.y1) : o.y1;
        topixel(*grc, x, y);
        topixel(*grc, ax, ay);
        const double w = canvas.textWidth(o.text), h = canvas.textHeight(o.text);
        const bool atanchor = o.x1 == o.x1r && o.y1 == o.y1r;
        (atanchor ? atpoint : moved).push_back({&o, QRectF(x, y - h / 2, w, h), QPointF(ax, ay)});
    }
    // Tick labels inside the plot area (centred axes) are drawn in any case.
    const QRectF plotarea(grc->left, grc->top, grc->width, grc->height);
    std::vector<QRectF> kept;
    for (const QRectF &tick : ticklabelboxes(grc, canvas))
        if (tick.intersects(plotarea))
            kept.push_back(tick);
    for (const std::vector<Drawn> *part : {&moved, &atpoint})
        for (const Drawn &d : *part) {
            d.label->thinned = std::any_of(kept.begin(), kept.end(), [&](const QRectF &k) { return meet(k, d.box); });
            if (!d.label->thinned)
                kept.push_back(d.box);
        }
    for (const std::vector<Drawn> *part : {&moved, &atpoint})
        for (const Drawn &d : *part)
            if (d.label->thinned)
                d.label->thinned = !placebeside(*grc, d, kept);
}

} // namespace

void deoverlaplabels(grcontextP grc, TCanvas &canvas)
{
    const int W = canvas.width(), H = canvas.height();
    placeframe(grc, canvas, {false, W, H});
    placeframe(grc, canvas, {true, H, W});
    thinrowlabels(grc, canvas);
}

void drawthinnednote(grcontextP grc, TCanvas &canvas)
{
    QStringList left;
    int labels = 0;
    for (const grobject &o : grc->grobjects)
        if (isrowlabel(o)) {
            ++labels;
            if (o.thinned)
                left << o.text;
        }
    if (left.isEmpty())
        return;
    const QString lead = QStringLiteral("Not labelled for want of room: ");
    const int W = canvas.width(), H = canvas.height();
    QString note = lead + left.join(QStringLiteral(", "));
    if (canvas.textWidth(note) > W - 8)
        note = lead + QStringLiteral("%1 of %2 labels").arg(left.size()).arg(labels);
    const double h = canvas.textHeight(note);
    canvas.fillColor = colors::Black;
    canvas.fillText(QRectF(4, H - 4 - h, canvas.textWidth(note), h), note, Qt::AlignLeft | Qt::AlignBottom);
    if (grc->svg)
        svgtext(grc, 4, H - 7, colors::Black, "start", note);
    if (grc->pdf)
        pdftext(grc, note, 4, 7, colors::Black, grc->fontsize);
}

void unthinlabels(grcontextP grc)
{
    for (grobject &o : grc->grobjects)
        o.thinned = false;
}
