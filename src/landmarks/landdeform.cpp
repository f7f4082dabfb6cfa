/*
 * Moves a mean shape along a displacement and plots the outcome. The first function splits
 * interleaved coordinates into x and y arrays, and the second adds them to the graph layer by
 * layer. The caller keeps rect between drawings, so the grid holds its place while the score
 * changes.
 */
#include "landmarks/landdeform.h"

#include "graph/graphUnit.h"

Landshape2d deformedshape2d(const TarrayD &meanshape, int N, double s, const std::function<double(int j)> &displacement)
{
    Landshape2d shape;
    const int n = N / 2;
    shape.n = n;
    // Slot 0 stays unused, so index k is landmark k; with N = 7, n is 3 and coordinate 7 is never
    // read.
    for (TarrayD *v : {&shape.mx, &shape.my, &shape.tx, &shape.ty})
        v->assign(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        shape.mx[k] = meanshape[2 * k - 1];
        shape.my[k] = meanshape[2 * k];
        shape.tx[k] = shape.mx[k] + s * displacement(2 * k - 1);
        shape.ty[k] = shape.my[k] + s * displacement(2 * k);
    }
    return shape;
}

void plotdeformation2d(grcontextP grc, const Landshape2d &shape, const TpsFactor &meanfactor,
                       const Deformoptions2d &o, const LandmarkPolygons &links, bool first, Gridrectangle &rect)
{
    plotxydots(grc, shape.tx, shape.ty, colors::Black, false);
    if (o.links)
        plotlandmarklinks(grc, links, shape.tx, shape.ty, shape.n);
    // Must come before the grid and vectors are added, or they would widen the captured extent.
    if (first) {
        grautoscale(grc, true, true);
        rect = {grc->xscalestart, grc->yscalestart, grc->xscaleend, grc->yscaleend};
    }
    grc->colorscale = false;
    if (o.grid && meanfactor.solved) {
        TpsSpline spline;
        splinefromfactor(meanfactor, shape.tx, shape.ty, spline);
        plottpsgrid(grc, spline, o.expansion, rect.xstart, rect.ystart, rect.xend, rect.yend, o.gridlines);
    }
    if (o.vectors)
        for (int k = 1; k <= shape.n; ++k)
            addline(grc, shape.mx[k], shape.my[k], shape.tx[k], shape.ty[k], 1, o.vectorcolor, TStrokeDash::Solid,
                    o.vectorwidth);
}
