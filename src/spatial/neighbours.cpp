#include "spatial/neighbours.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/geometry.h"
#include "numlib/rounding.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace neighbours {

// The points sorted into a grid of about one point per cell over the
// bounding rectangle; cell lists hold point numbers in ascending order.
class BucketGrid {
public:
    BucketGrid(const TarrayD &x, const TarrayD &y, int n, double minx, double miny, double W, double H)
        : minx_(minx), miny_(miny)
    {
        // About one point per cell; points on one line get cells along it.
        double side = std::sqrt(W) * std::sqrt(H / n);
        if (!(side > 0))
            side = std::max(W, H) / n;
        if (!(side > 0))
            side = 1; // all points at one place: one cell
        nx = int(std::clamp(W / side, 1.0, 2048.0));
        ny = int(std::clamp(H / side, 1.0, 2048.0));
        cw = W / nx;
        ch = H / ny;
        start.assign(size_t(nx) * ny + 1, 0);
        std::vector<int> cells(n + 1);
        for (int i = 1; i <= n; ++i)
            ++start[(cells[i] = cellof(x[i], y[i])) + 1];
        for (size_t c = 1; c < start.size(); ++c)
            start[c] += start[c - 1];
        members.resize(n);
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 1; i <= n; ++i)
            members[fill[cells[i]]++] = i;
    }
    int column(double x) const { return cw > 0 ? std::clamp(int((x - minx_) / cw), 0, nx - 1) : 0; }
    int row(double y) const { return ch > 0 ? std::clamp(int((y - miny_) / ch), 0, ny - 1) : 0; }
    int cellof(double x, double y) const { return row(y) * nx + column(x); }

    int nx = 1, ny = 1;
    double cw = 0, ch = 0;
    std::vector<int> start, members;

private:
    double minx_, miny_;
};

struct Nearest {
    double distance = std::numeric_limits<double>::infinity();
    int neighbour = 0;
};

// Point i's nearest neighbour by searching rings of cells around its cell
// until no cell further out can hold a point as near.
Nearest searchrings(const BucketGrid &g, const TarrayD &x, const TarrayD &y, int i, bool wrap, double W, double H)
{
    Nearest best;
    auto consider = [&](int cell) {
        for (int k = g.start[cell]; k < g.start[cell + 1]; ++k) {
            const int j = g.members[k];
            if (j == i)
                continue;
            double dx = std::abs(x[i] - x[j]), dy = std::abs(y[i] - y[j]);
            if (wrap) {
                if (W - dx < dx)
                    dx = W - dx;
                if (H - dy < dy)
                    dy = H - dy;
            }
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < best.distance || (d == best.distance && j < best.neighbour)) {
                best.distance = d;
                best.neighbour = j;
            }
        }
    };
    auto visit = [&](int cx, int cy) {
        if (wrap) {
            cx = ((cx % g.nx) + g.nx) % g.nx;
            cy = ((cy % g.ny) + g.ny) % g.ny;
        } else if (cx < 0 || cy < 0 || cx >= g.nx || cy >= g.ny) {
            return;
        }
        consider(cy * g.nx + cx);
    };
    const int ci = g.column(x[i]), cj = g.row(y[i]);
    const double cmin = std::min(g.cw > 0 ? g.cw : g.ch, g.ch > 0 ? g.ch : g.cw);
    const int last = std::max(g.nx, g.ny);
    for (int r = 0; r <= last; ++r) {
        if (best.neighbour > 0 && best.distance < (r - 1) * cmin)
            break;
        if (r == 0) {
            visit(ci, cj);
            continue;
        }
        for (int d = -r; d <= r; ++d) {
            visit(ci + d, cj - r);
            visit(ci + d, cj + r);
        }
        for (int d = -r + 1; d <= r - 1; ++d) {
            visit(ci - r, cj + d);
            visit(ci + r, cj + d);
        }
    }
    return best;
}

QString neighbournum(double v) { return numfmt::gen(v, 5); }

struct Extent {
    double lo = 0, width = 0;
};

// The range of v[1..n], and with studyarea the study area's side: wider
// than the range by the points' spacing along the axis (the range over the
// distinct values less one), so that the points on opposite edges lie one
// spacing apart on the torus, as the points of a lattice or of a random
// pattern lie within.
Extent extentof(const TarrayD &v, int n, bool studyarea)
{
    std::vector<double> sorted(v.begin() + 1, v.begin() + n + 1);
    std::sort(sorted.begin(), sorted.end());
    Extent e{sorted.front(), sorted.back() - sorted.front()};
    const auto distinct = std::unique(sorted.begin(), sorted.end()) - sorted.begin();
    if (studyarea && distinct > 1)
        e.width += e.width / double(distinct - 1);
    return e;
}

} // namespace neighbours

using namespace neighbours;

namespace {

// Twice the area of the convex hull of (x, y), its corners taken from the
// first, so that coordinates far from 0 leave their products the digits of
// the hull's size; arithmetic receives the rounding of those products and
// edges the sum of the hull's edges' |dx| + |dy|.
double twicehullarea(const TarrayD &x, const TarrayD &y, double &arithmetic, double &edges)
{
    TarrayD hx, hy;
    convexhullsorted(x, y, hx, hy);
    const int m = int(hx.size()) - 1;
    double twice = 0, span = 0;
    edges = 0;
    for (int k = 1; k <= m; ++k) {
        const int next = k == m ? 1 : k + 1;
        const double ax = hx[k] - hx[1], ay = hy[k] - hy[1], bx = hx[next] - hx[1], by = hy[next] - hy[1];
        twice += ax * by - bx * ay;
        span = std::max({span, std::fabs(ax), std::fabs(ay)});
        edges += std::fabs(bx - ax) + std::fabs(by - ay);
    }
    arithmetic = 8 * m * DBL_EPSILON * span * span;
    return twice;
}

double largestof(const TarrayD &v) { return v.size() > 1 ? *std::max_element(v.begin() + 1, v.end()) : 0.0; }

} // namespace

double convexarea(const TarrayD &x, const TarrayD &y)
{
    // The coordinates read about their centres, each with the rounding it
    // carries: an area within what that rounding and the arithmetic move it
    // by is that of points on one line, which far from 0 (metres to the
    // decimetre beside 5e6) leave a hull of the rounding of the values as
    // stored. Corners moved by up to r in each coordinate move twice the
    // area by at most 2 r times the edges' |dx| + |dy|, and points inside
    // moved out widen the hull by no more.
    const Readings rx = readings(x), ry = readings(y);
    double arithmetic = 0, edges = 0;
    const double twice = twicehullarea(rx.value, ry.value, arithmetic, edges);
    const double r = std::max(largestof(rx.rounding), largestof(ry.rounding));
    return std::fabs(twice) <= 4 * r * edges + 8 * r * r + arithmetic ? 0 : twice / 2;
}

NearestNeighbours nearestneighbours(const TarrayD &x, const TarrayD &y, int n, bool wrap)
{
    const Extent ex = extentof(x, n, wrap), ey = extentof(y, n, wrap);
    const double W = ex.width, H = ey.width;
    const BucketGrid grid(x, y, n, ex.lo, ey.lo, W, H);
    NearestNeighbours nn{TarrayD(n + 1), TarrayD(n + 1)};
    for (int i = 1; i <= n; ++i) {
        const Nearest best = searchrings(grid, x, y, i, wrap, W, H);
        const int j = best.neighbour;
        double direction = std::atan2(y[i] - y[j], x[i] - x[j]) * 180 / std::numbers::pi;
        while (direction < 0)
            direction += 180;
        nn.distance[i] = best.distance;
        nn.direction[i] = direction;
    }
    return nn;
}

bool neighbouranalysis(const TarrayD &x, const TarrayD &y, int n, NeighbourArea area, NeighbourEdge edge,
                       NeighbourResult &result)
{
    NeighbourResult r;
    r.n = n;
    r.edge = edge;
    r.W = extentof(x, n, false).width;
    r.H = extentof(y, n, false).width;
    r.A = area == NeighbourArea::ConvexHull ? convexarea(x, y) : r.W * r.H;
    // The torus and Donnelly's rectangle are the study area the points were
    // drawn in: their range widened by one spacing on each axis. The points'
    // bare range or hull lies inside it, and the expected distance taken
    // from that smaller area is too short (random patterns rejected far
    // more often than the nominal level).
    if (edge != NeighbourEdge::None && r.A > 0) {
        r.W = extentof(x, n, true).width;
        r.H = extentof(y, n, true).width;
        r.A = r.W * r.H;
    }
    if (!(r.A > 0))
        return false;
    const double N = n;
    r.delta = std::sqrt(r.A / N) / 2;
    r.SE = std::sqrt(r.A * (4 - std::numbers::pi) / (N * 4 * std::numbers::pi * N));
    if (edge == NeighbourEdge::Donnelly) {
        const double P = 2 * (r.W + r.H);
        r.delta += (0.0514 + 0.0412 / std::sqrt(N)) * P / N;
        r.SE = std::sqrt(0.07 * r.A / (N * N) + 0.037 * P * std::sqrt(r.A / std::pow(N, 5)));
    }
    r.nearest = nearestneighbours(x, y, n, edge == NeighbourEdge::WrapAround);
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += r.nearest.distance[i];
    r.dmean = sum / N;
    r.R = r.dmean / r.delta;
    r.Z = (r.dmean - r.delta) / r.SE;
    r.p = erfcc(std::abs(r.Z) / std::numbers::sqrt2);
    result = std::move(r);
    return true;
}

QString neighbourtext(const NeighbourResult &r)
{
    const QString ind = QStringLiteral("<ind x=\"130\">");
    const QString correction = r.edge == NeighbourEdge::None         ? QStringLiteral("no")
                               : r.edge == NeighbourEdge::WrapAround ? QStringLiteral("wrap-around")
                                                                     : QStringLiteral("Donnelly's");
    QString t;
    t += QStringLiteral("<b>Number of points:</b>") + ind + QString::number(r.n) + QStringLiteral("<br>");
    t += QStringLiteral("<b>Area:</b>") + ind + neighbournum(r.A) + QStringLiteral("<br>");
    t += QStringLiteral("<b>Mean density:</b>") + ind + neighbournum(r.n / r.A) + QStringLiteral("<br><br>");
    t += QStringLiteral("<b>Nearest neighbours analysis with ") + correction + QStringLiteral(" edge correction</b><br>");
    t += QStringLiteral("<b>Mean distance:</b>") + ind + neighbournum(r.dmean) + QStringLiteral("<br>");
    t += QStringLiteral("<b>Expected distance:</b>") + ind + neighbournum(r.delta) + QStringLiteral("<br>");
    t += QStringLiteral("<b><i>R</i> :</b>") + ind + neighbournum(r.R) + QStringLiteral("<br>");
    t += QStringLiteral("<b><i>Z</i> :</b>") + ind + neighbournum(r.Z) +
         QStringLiteral("<ind x=\"260\"><b><i>p</i> (random):</b><ind x=\"390\">") + neighbournum(r.p) +
         QStringLiteral("<br><br>");
    if (r.p < 0.05)
        t += r.R < 1 ? QStringLiteral("There is statistically significant clustering<br>")
                     : QStringLiteral("There is statistically significant overdispersion<br>");
    else
        t += QStringLiteral("The null hypothesis of a random pattern (Poisson process)<br>"
                            "can not be rejected at <i>p</i>&lt;0.05<br>");
    return t;
}
