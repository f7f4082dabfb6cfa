/*
 * Draws one box plot as separate graph objects: whiskers with end caps, a median line, a plain or
 * notched box and optional outlier symbols. The values are sorted first, because the quartile
 * ranks and the outlier scans read them by position, counting from 1. Positions are worked out as
 * for a vertical box, and flip exchanges the coordinates only as objects are added.
 */
#include "graph/graphboxplot.h"

#include "graph/graphlines.h"
#include "graph/graphrows.h"
#include "graph/graphseries.h"
#include "graph/graphshapes.h"
#include "graph/graphsymbols.h"
#include "numlib/descriptive.h"

#include <algorithm>
#include <cmath>

using namespace graphrows;

// Needs sorted values and at least one of them. With ten values, p = 0.25 gives rank 2.75, so the
// third value is taken; the clamp keeps ranks within 1 to n for very small samples.
double boxquartile(const TarrayD &values, double p, int method)
{
    const int n = rows(values);
    if (method == interpolatedQuartiles)
        return percentilevec(values, p);
    // Halves go to the even neighbour (the default rounding mode).
    const double rank = std::nearbyint((n + 1) * p);
    return values[static_cast<int>(std::clamp(rank, 1.0, double(n)))];
}

namespace {

// Sorted values beyond the fences as Circles, beyond twice the fences as
// Stars; the whisker ends are the outermost values inside the fences.
void outliersymbols(grcontextP grc, const TarrayD &values, double position, double q1, double q3, bool flip,
                    double &lower, double &upper)
{
    const int n = rows(values);
    // With quartiles 10 and 20, s is 15: circles start beyond -5 and 35, stars beyond -20 and 50.
    // A value exactly on a fence gets no symbol.
    const double s = 1.5 * (q3 - q1);
    int k = n;
    while (k > 1 && values[k] > q3 + s)
        --k;
    upper = values[k];
    k = 1;
    while (k < n && values[k] < q1 - s)
        ++k;
    lower = values[k];
    for (int i = 1; i <= n; ++i) {
        const double v = values[i];
        const bool far = v > q3 + 2 * s || v < q1 - 2 * s;
        if (v <= q3 + s && v >= q1 - s)
            continue;
        double x, y;
        place(position, v, flip, x, y);
        addpointsymbol(grc, far ? otype::Star : otype::Circle, x, y, 1, colors::Black);
    }
}

// A black line between two points given with the values vertical.
void boxline(grcontextP grc, double x1, double y1, double x2, double y2, bool flip)
{
    if (flip)
        addline(grc, y1, x1, y2, x2, 2, colors::Black, TStrokeDash::Solid, -1);
    else
        addline(grc, x1, y1, x2, y2, 2, colors::Black, TStrokeDash::Solid, -1);
}

} // namespace

void plotboxplot(grcontextP grc, TarrayD &values, double position, double width, int method, bool notch,
                 bool outliers, bool flip, TAlphaColor colour)
{
    const int n = rows(values);
    if (n < 1)
        return;
    // Sorts in place, so the caller's array is reordered.
    sortvec(n, values);
    const double q1 = boxquartile(values, 0.25, method), median = boxquartile(values, 0.5, method),
                 q3 = boxquartile(values, 0.75, method);
    const double c = position, w = width;
    double lower = values[1], upper = values[n];
    if (outliers)
        outliersymbols(grc, values, c, q1, q3, flip, lower, upper);
    // An interpolated quartile can lie beyond the outermost value inside the fences; the whisker
    // then shrinks to nothing instead of running back into the box.
    if (q3 >= upper)
        upper = q3;
    if (lower >= q1)
        lower = q1;
    // For 25 values with quartiles 10 and 20, g is 3.16. Limiting the notch to the quartiles keeps
    // the outline from folding over itself.
    const double g = 1.58 * (q3 - q1) / std::sqrt(double(n));
    const double notchlow = std::max(median - g, q1), notchhigh = std::min(median + g, q3);
    const double half = notch ? 0.125 * w : 0.25 * w;
    boxline(grc, c - 0.1 * w, lower, c + 0.1 * w, lower, flip);
    boxline(grc, c - 0.1 * w, upper, c + 0.1 * w, upper, flip);
    boxline(grc, c - half, median, c + half, median, flip);
    boxline(grc, c, q3, c, upper, flip);
    boxline(grc, c, q1, c, lower, flip);
    if (!notch) {
        if (flip)
            addrect(grc, q1, c - 0.25 * w, q3, c + 0.25 * w, 1, colour, false);
        else
            addrect(grc, c - 0.25 * w, q1, c + 0.25 * w, q3, 1, colour, false);
        return;
    }
    // Both lists run round the outline from one corner and pair by index, so their orders must
    // change together.
    std::vector<double> across = {c - w / 4, c + w / 4, c + w / 4, c + w / 8, c + w / 4,
                                  c + w / 4, c - w / 4, c - w / 4, c - w / 8, c - w / 4};
    std::vector<double> along = {q3, q3, notchhigh, median, notchlow, q1, q1, notchlow, median, notchhigh};
    if (flip)
        std::swap(across, along);
    addpolygonobject(grc, std::move(across), std::move(along), 0, colors::Black).fillColor = colour;
}
