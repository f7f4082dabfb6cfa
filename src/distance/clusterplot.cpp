/*
 * Turns finished cluster trees into drawing objects of a graph, either as one dendrogram or as a
 * data image with a tree for its rows and another for its columns. Both pictures first number the
 * leaves, which fills in leftx and rightx; the drawing recursions only read those values, so the
 * numbering has to come first. The two-way picture then settles its axis scales, because the room
 * for its labels depends on them, before it places the column labels, the trees and the image.
 */
#include "distance/clusterplot.h"

#include "distance/cladeboot.h"
#include "graph/graphUnit.h"
#include "graph/graphcanvas.h"

#include <QPointF>
#include <QString>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace clusterplot {

constexpr TAlphaColor treeblue = 0xFF0000FFu;
constexpr TAlphaColor textblack = 0xFF000000u;

double middle(const Clusternode &node) { return (node.leftx + node.rightx) / 2; }

// The counter is shared by the whole recursion and the left child goes first, so leaves get 1, 2,
// 3 in drawing order. Children must be finished before their parent, whose ends are their middles:
// for ((a, b), c) the inner node gets 1 and 2, and the root gets 1.5 and 3.
void numberleaves(Clusternode &node, int &position)
{
    if (node.isleaf()) {
        node.leftx = node.rightx = ++position;
        return;
    }
    numberleaves(*node.left, position);
    numberleaves(*node.right, position);
    node.leftx = middle(*node.left);
    node.rightx = middle(*node.right);
}

const Clusternode &leftmostleaf(const Clusternode &node) { return node.isleaf() ? node : leftmostleaf(*node.left); }
const Clusternode &rightmostleaf(const Clusternode &node) { return node.isleaf() ? node : rightmostleaf(*node.right); }

// Draws in (position, level) coordinates, turned when the dendrogram is rotated.
struct Treepen {
    grcontextP grc;
    bool rotate;
    int n;
    // Rotation swaps the axes and reverses the positions, so the first leaf comes out on top: with
    // n = 4, position 1 is drawn at height 4 and position 4 at height 1.
    QPointF at(double p, double y) const { return rotate ? QPointF(y, n + 1 - p) : QPointF(p, y); }
    void line(double p1, double y1, double p2, double y2) const
    {
        const QPointF a = at(p1, y1), b = at(p2, y2);
        addline(grc, a.x(), a.y(), b.x(), b.y(), 1, treeblue, TStrokeDash::Solid, -1);
    }
};

void plotnode(const Treepen &pen, const Clusternode &node, const Dendrogramstyle &style)
{
    if (node.isleaf())
        return;
    // The triangle has its apex at this node's level and its base at the leaf level, from the
    // first to the last leaf below the node. Returning here keeps the branches inside it from
    // being drawn.
    if (style.collapse && node.group == 0 && node.left->group != 0) {
        const QPointF a = pen.at(middle(node), node.level), b = pen.at(leftmostleaf(*node.left).leftx, style.leaflevel),
                      c = pen.at(rightmostleaf(*node.right).rightx, style.leaflevel);
        addpolygonobject(pen.grc, {a.x(), b.x(), c.x()}, {a.y(), b.y(), c.y()}, 0, node.color);
        return;
    }
    // A bar joins the two children, and a leg runs from each end to that child's level. The ends
    // are the children's middles, so each leg meets the child's own bar at its centre.
    pen.line(node.leftx, node.level, node.rightx, node.level);
    pen.line(node.leftx, node.level, node.leftx, node.left->level);
    pen.line(node.rightx, node.level, node.rightx, node.right->level);
    if (style.bootn > 0) {
        const QPointF m = pen.at(middle(node), node.level);
        addtext(pen.grc, m.x(), m.y(), 1, textblack, QString::number(bootpercent(node.numrep, style.bootn)), true);
    }
    plotnode(pen, *node.left, style);
    plotnode(pen, *node.right, style);
}

void levelrange(const Clusternode &node, double &lo, double &hi)
{
    lo = std::min(lo, node.level);
    hi = std::max(hi, node.level);
    if (!node.isleaf()) {
        levelrange(*node.left, lo, hi);
        levelrange(*node.right, lo, hi);
    }
}

void scalelevels(Clusternode &node, double bias, double factor)
{
    node.level = (node.level - bias) * factor;
    if (!node.isleaf()) {
        scalelevels(*node.left, bias, factor);
        scalelevels(*node.right, bias, factor);
    }
}

// Levels from 0 (lowest) to top (highest); equal levels are only shifted to 0.
void rescalelevels(Clusternode &root, double top)
{
    // Starting from the infinities lets the first node visited set both limits, whatever the sign
    // of the levels.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    levelrange(root, lo, hi);
    // Levels 2 to 10 with top 4 give the factor 0.5, so level 6 becomes (6 - 2) * 0.5 = 2. The
    // test keeps a tree with equal levels from dividing by zero.
    scalelevels(root, lo, hi > lo ? top / (hi - lo) : 1.0);
}

// Every internal node in pre-order, drawn through a point map.
void plotlines(grcontextP grc, const Clusternode &node, const std::function<QPointF(double, double)> &at)
{
    if (node.isleaf())
        return;
    const auto line = [&](double p1, double y1, double p2, double y2) {
        const QPointF a = at(p1, y1), b = at(p2, y2);
        addline(grc, a.x(), a.y(), b.x(), b.y(), 1, treeblue, TStrokeDash::Solid, -1);
    };
    line(node.leftx, node.level, node.rightx, node.level);
    line(node.leftx, node.level, node.leftx, node.left->level);
    line(node.rightx, node.level, node.rightx, node.right->level);
    plotlines(grc, *node.left, at);
    plotlines(grc, *node.right, at);
}

} // namespace clusterplot

using namespace clusterplot;

void settreexpos(Clusternode &root)
{
    int position = 0;
    numberleaves(root, position);
}

void plotdendrogram(grcontextP grc, Clusternode &root, int n, const Dendrogramstyle &style)
{
    grc->axes = true;
    grc->colorscale = false;
    const QString title = style.similarity ? QStringLiteral("Similarity") : QStringLiteral("Distance");
    grc->xlabeltext = style.rotate ? title : QString();
    grc->ylabeltext = style.rotate ? QString() : title;
    grc->negativex = style.rotate && !style.similarity;
    grc->negativey = !style.rotate && !style.similarity;
    grc->nohorizaxis = !style.rotate;
    grc->novertaxis = style.rotate;
    grc->vertfontrotation = style.rotate ? 0 : 90;
    settreexpos(root);
    plotnode(Treepen{grc, style.rotate, n}, root, style);
    // The automatic scale needs the tree's lines to be in the graph already. Its start on the
    // level axis is kept, while the leaf axis and the end of the level axis are set by hand below,
    // so grsetscale must follow.
    grautoscale(grc, true, true);
    if (style.rotate) {
        grc->yscalestart = 0;
        grc->yscaleend = n + 1;
        grc->xscaleend = style.leaflevel;
    } else {
        grc->xscalestart = 0;
        grc->xscaleend = n + 1;
        grc->yscaleend = style.leaflevel;
    }
    grsetscale(grc);
    // k has to agree with the positions numberleaves gave, as the labels are placed by count and
    // not by leftx.
    int k = 0;
    for (const Clusternode *leaf : leavesinorder(root)) {
        ++k;
        if (style.rotate)
            addrightlabel(grc, k, n, 10, leaf->color, leaf->name);
        else
            addtoplabel(grc, k, n, 10, leaf->color, leaf->name);
    }
}

Twowaylabels plottwoway(grcontextP grc, Clusternode &root, Clusternode &root2, const Tmyarray &data)
{
    const int M = data.numrows, N = data.numcolumns;
    // The colour scale spans the known values, whatever their size.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            if (!ismissing(data.arr[i][j])) {
                lo = std::min(lo, data.arr[i][j]);
                hi = std::max(hi, data.arr[i][j]);
            }
    grc->axes = false;
    grc->xlabeltext.clear();
    grc->ylabeltext.clear();
    grc->negativex = grc->negativey = false;
    grc->vertfontrotation = 90;
    grc->colorscale = true;
    grc->colorscalemin = lo;
    grc->colorscalemax = hi;
    settreexpos(root);
    settreexpos(root2);
    const std::vector<const Clusternode *> rows = leavesinorder(root), columns = leavesinorder(root2);
    Twowaylabels widths;
    {
        // The widths are measured in the graph's own font because they are converted to axis units
        // with the graph's scale further down.
        TCanvas canvas(*grc->bitmap);
        canvas.setFont(grc->font, grc->fontsize);
        for (const Clusternode *leaf : rows)
            widths.rows = std::max(widths.rows, canvas.textWidth(leaf->name));
        for (const Clusternode *leaf : columns)
            widths.columns = std::max(widths.columns, canvas.textWidth(leaf->name));
    }
    // Tree positions count from 1 but the vector from 0, hence p - 1. These labels start just
    // above level M, the top of the row tree, so they can be placed before the scale is settled.
    for (int p = 1; p <= M; ++p)
        addtextrot(grc, p, M + 0.5, 2, 0, rows[p - 1]->color, rows[p - 1]->name);
    grc->xscalestart = grc->yscalestart = 0;
    grc->xscaleend = grc->yscaleend = M + N + 2;
    grsetscale(grc);
    double q = 0, r = 0;
    // Label widths are in pixels and the axes in units: 60 pixels at 20 pixels per unit need 3
    // units. Lengthening an axis to make that room changes its scale, and with it the units
    // needed, so the two are worked out in turn. Row names are turned upright and therefore use
    // the vertical scale.
    for (int round = 0; round < 10; ++round) {
        q = grc->scaley > 0 ? widths.rows / grc->scaley : 0;
        r = grc->scalex > 0 ? widths.columns / grc->scalex : 0;
        grc->xscaleend = M + N + r + 2;
        grc->yscaleend = M + N + q + 2;
        grsetscale(grc);
    }
    // The last round changed the scale once more, so the offsets are taken again from the scale
    // that will be drawn with.
    q = grc->scaley > 0 ? widths.rows / grc->scaley : 0;
    r = grc->scalex > 0 ? widths.columns / grc->scalex : 0;
    for (int p = 1; p <= N; ++p)
        addtext(grc, M + 1, M + p + q + 1, 2, columns[p - 1]->color, columns[p - 1]->name, true);
    // Each tree gets a depth equal to its number of leaves, in the same units as the cells of the
    // image.
    rescalelevels(root, M);
    rescalelevels(root2, N);
    plotlines(grc, root, [](double p, double y) { return QPointF(p, y); });
    // The column tree lies on its side: leaf positions run upwards beside the image rows, and the
    // highest level, N, falls at M + 1 + r, just past the room kept for the column labels.
    plotlines(grc, root2, [=](double p, double y) { return QPointF(M + N + 1 + r - y, p + M + q + 1); });
    TarrayDD image(N + 1, M + 1, missingcode);
    // Cells are reordered to follow both trees, with the columns reversed: for N = 3, image row 1
    // holds the column leaf at position 3 and image row 3 the one at position 1.
    for (int i = 1; i <= M; ++i)
        for (int t = 1; t <= N; ++t)
            image[t][i] = data.arr[rows[i - 1]->indx][columns[N - t]->indx];
    // The half-unit margins centre each cell on its leaf: the cell of row position p spans p - 0.5
    // to p + 0.5 across.
    addmatrix(grc, image, 0.5, M + q + 1.5, M + 0.5, M + N + q + 1.5, 0, 0, false);
    return widths;
}
