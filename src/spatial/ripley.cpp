#include "spatial/ripley.h"

#include "numlib/descriptive.h"
#include "numlib/permutation.h"
#include "numlib/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ripley {

// A point's distances to the four sides and the angles, from the
// perpendicular to each side, at which that side's corners lie.
struct SideView {
    double l, r, b, t;
    double LT, LB, RT, RB, BL, BR, TL, TR;
};

SideView sideview(double x, double y, const PatternRectangle &rect)
{
    SideView v;
    v.l = x - rect.minx;
    v.r = rect.maxx - x;
    v.b = y - rect.miny;
    v.t = rect.maxy - y;
    v.LT = std::atan(v.t / v.l);
    v.LB = std::atan(v.b / v.l);
    v.RT = std::atan(v.t / v.r);
    v.RB = std::atan(v.b / v.r);
    v.BL = std::atan(v.l / v.b);
    v.BR = std::atan(v.r / v.b);
    v.TL = std::atan(v.l / v.t);
    v.TR = std::atan(v.r / v.t);
    return v;
}

// The angle of the arc beyond one side at distance s: theta on each side of
// the perpendicular, or the corner's angle where the chord passes the corner.
inline double beyondside(double s, double d, double room1, double corner1, double room2, double corner2)
{
    // half the chord, d sin(acos(s / d)); the angle only where a corner does not bound the arc
    const double h = std::sqrt(d * d - s * s);
    const bool past1 = h > room1, past2 = h > room2;
    if (past1 && past2)
        return corner1 + corner2;
    const double theta = std::acos(s / d);
    return (past1 ? corner1 : theta) + (past2 ? corner2 : theta);
}

// 2 pi over the angle inside the rectangle of the circle of radius d.
inline double weight(const SideView &v, double d)
{
    double f = 0;
    if (d > v.l)
        f += beyondside(v.l, d, v.t, v.LT, v.b, v.LB);
    if (d > v.r)
        f += beyondside(v.r, d, v.t, v.RT, v.b, v.RB);
    if (d > v.b)
        f += beyondside(v.b, d, v.l, v.BL, v.r, v.BR);
    if (d > v.t)
        f += beyondside(v.t, d, v.l, v.TL, v.r, v.TR);
    return 2 * std::numbers::pi / (2 * std::numbers::pi - f);
}

// The first k with d < dist[k] (bins + 1 when none), the rule of the sorted walk.
inline int firstclass(double d, const TarrayD &dist, int bins, double perstep)
{
    int k = std::clamp(int(d * perstep) + 1, 1, bins + 1);
    while (k > 1 && d < dist[k - 1])
        --k;
    while (k <= bins && !(d < dist[k]))
        ++k;
    return k;
}

} // namespace ripley

TarrayD ripleydistances(const PatternRectangle &r, int bins)
{
    const double C = std::min(r.maxx - r.minx, r.maxy - r.miny) / 2;
    TarrayD dist(bins + 1, 0.0);
    for (int k = 1; k <= bins; ++k)
        dist[k] = k * C / bins;
    return dist;
}

double ripleyweight(double x, double y, double d, const PatternRectangle &r)
{
    return ripley::weight(ripley::sideview(x, y, r), d);
}

void ripleyk(const double *xy, int n, double A, const PatternRectangle &r, const TarrayD &dist, double *kd)
{
    const int bins = int(dist.size()) - 1;
    std::vector<double> sums(bins + 2, 0.0);
    const double reach = dist[bins], perstep = bins / reach;
    std::vector<ripley::SideView> views(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        views[std::size_t(i)] = ripley::sideview(xy[2 * i], xy[2 * i + 1], r);
    // Each pair once: its distance and class serve both points, each with its own edge weight.
    for (int i = 0; i < n; ++i) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1];
        const ripley::SideView &view = views[std::size_t(i)];
        for (int j = i + 1; j < n; ++j) {
            const double dx = xi - xy[2 * j], dy = yi - xy[2 * j + 1];
            const double d = std::sqrt(dx * dx + dy * dy);
            // Pairs at the last distance or farther count nowhere.
            if (!(d < reach))
                continue;
            sums[ripley::firstclass(d, dist, bins, perstep)] += ripley::weight(view, d) + ripley::weight(views[std::size_t(j)], d);
        }
    }
    const double scale = (double(n) / A) * n;
    double running = 0;
    for (int k = 1; k <= bins; ++k) {
        running += sums[k];
        kd[k] = running / scale;
    }
}

RipleyResult observedripley(const TarrayD &x, const TarrayD &y, int n, double A, const PatternRectangle &r, int bins)
{
    RipleyResult result;
    result.bins = bins;
    result.A = A;
    result.dist = ripleydistances(r, bins);
    result.kd = result.kdlo = result.kdhi = TarrayD(bins + 1, 0.0);
    const std::vector<double> xy = interleavedpoints(x, y, n);
    ripleyk(xy.data(), n, A, r, result.dist, result.kd.data());
    return result;
}

bool simulateripley(RipleyResult &result, int n, const PatternRectangle &r, const std::function<bool(int done)> &between)
{
    const int bins = result.bins;
    TarrayDD all(RipleyPatterns, bins + 1);
    DrawnRounds how;
    how.width = 2 * n;
    how.draw = [&](double *xy) { randompattern(xy, n, r); };
    how.evaluate = [&](int64_t s, const double *xy) { ripleyk(xy, n, result.A, r, result.dist, &all[int(s)][0]); };
    how.cost = double(n) * n;
    how.blocksize = 40;
    if (between)
        how.between = [&](int64_t done) { return between(int(done)); };
    if (!rundrawnrounds(RipleyPatterns, how))
        return false;
    TarrayD column(RipleyPatterns + 1);
    for (int k = 1; k <= bins; ++k) {
        for (int s = 0; s < RipleyPatterns; ++s)
            column[s + 1] = all[s][k];
        sortvec(RipleyPatterns, column);
        result.kdlo[k] = column[10];
        result.kdhi[k] = column[390];
    }
    return true;
}
