#include "spatial/ripley.h"

#include "numlib/descriptive.h"
#include "numlib/permutation.h"
#include "numlib/random.h"
#include "numlib/widevectors.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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

// acos(x) for -1 <= x <= 1 without branches, so that loops over many
// arguments run on vector lanes; within an ulp or so of the library's acos.
// The rational approximation of asin on [0, 1/2] is fdlibm's (Copyright (C)
// 1993 by Sun Microsystems, Inc. Permission to use, copy, modify, and
// distribute this software is freely granted, provided that this notice is
// preserved.)
inline double arccos(double x)
{
    constexpr double pio2hi = 1.57079632679489655800e+00, pio2lo = 6.12323399573676603587e-17;
    constexpr double p0 = 1.66666666666666657415e-01, p1 = -3.25565818622400915405e-01,
                     p2 = 2.01212532134862925881e-01, p3 = -4.00555345006794114027e-02,
                     p4 = 7.91534994289814532176e-04, p5 = 3.47933107596021167570e-05;
    constexpr double q1 = -2.40339491173441421878e+00, q2 = 2.02094576023350569471e+00,
                     q3 = -6.88283971605453293030e-01, q4 = 7.70381505559019352791e-02;
    const bool middle = std::fabs(x) <= 0.5;
    // asin's argument: x near 0, sqrt((1 - |x|) / 2) near the ends
    const double z = middle ? x * x : (1 - std::fabs(x)) * 0.5;
    const double r = z * (p0 + z * (p1 + z * (p2 + z * (p3 + z * (p4 + z * p5))))) /
                     (1 + z * (q1 + z * (q2 + z * (q3 + z * q4))));
    const double s = std::sqrt(z);
    // s as a head whose square is exact (its low 32 bits cleared) and a
    // tail, for the last bits near x = 1
    const double head = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & 0xffffffff00000000ull);
    const double tail = s > 0 ? (z - head * head) / (s + head) : 0.0;
    const double nearone = 2 * (head + (r * s + tail));
    const double nearminusone = 2 * pio2hi - 2 * (s + (r * s - pio2lo));
    const double nearzero = pio2hi - (x - (pio2lo - x * r));
    return middle ? nearzero : (x > 0 ? nearone : nearminusone);
}

// The angle of the arc beyond one side at distance s (0 when d does not
// pass it): theta on each side of the perpendicular, or the corner's angle
// where the chord passes the corner.
inline double beyondside(double s, double d, double room1, double corner1, double room2, double corner2)
{
    // half the chord, d sin(acos(s / d)); no number when d < s, and then unused
    const double h = std::sqrt(d * d - s * s);
    const double theta = arccos(std::min(s / d, 1.0));
    const double arc = (h > room1 ? corner1 : theta) + (h > room2 ? corner2 : theta);
    return d > s ? arc : 0.0;
}

constexpr double twopi = 2 * std::numbers::pi;

// 2 pi over the angle inside the rectangle of the circle of radius d.
inline double weight(const SideView &v, double d)
{
    double f = 0;
    f += beyondside(v.l, d, v.t, v.LT, v.b, v.LB);
    f += beyondside(v.r, d, v.t, v.RT, v.b, v.RB);
    f += beyondside(v.b, d, v.l, v.BL, v.r, v.BR);
    f += beyondside(v.t, d, v.l, v.TL, v.r, v.TR);
    return twopi / (twopi - f);
}

// One side of the rectangle as every point sees it: its distance and the
// rooms and corner angles of beyondside, point by point.
struct SideArrays {
    std::vector<double> s, room1, corner1, room2, corner2;
    explicit SideArrays(int n) : s(size_t(n)), room1(size_t(n)), corner1(size_t(n)), room2(size_t(n)), corner2(size_t(n)) {}
    void set(int i, double side, double r1, double c1, double r2, double c2)
    {
        s[size_t(i)] = side, room1[size_t(i)] = r1, corner1[size_t(i)] = c1, room2[size_t(i)] = r2, corner2[size_t(i)] = c2;
    }
};

// The sides that circles shorter than reach may pass, in the order left,
// right, bottom, top. When no point lies closer than reach to both left and
// right, nor to both bottom and top, a point's nearer side of each pair
// stands for the pair: the farther adds nothing, and f keeps its order.
std::vector<SideArrays> passablesides(const double *xy, int n, const PatternRectangle &r, double reach)
{
    std::vector<SideView> views(static_cast<size_t>(n));
    bool twosided = true;
    for (int i = 0; i < n; ++i) {
        const SideView v = views[size_t(i)] = sideview(xy[2 * i], xy[2 * i + 1], r);
        twosided = twosided && std::max(v.l, v.r) >= reach && std::max(v.b, v.t) >= reach;
    }
    std::vector<SideArrays> sides(twosided ? 2 : 4, SideArrays(n));
    for (int i = 0; i < n; ++i) {
        const SideView &v = views[size_t(i)];
        SideArrays &left = sides[0], &right = twosided ? sides[0] : sides[1];
        SideArrays &bottom = twosided ? sides[1] : sides[2], &top = twosided ? sides[1] : sides[3];
        if (!twosided || v.l <= v.r)
            left.set(i, v.l, v.t, v.LT, v.b, v.LB);
        if (!twosided || v.r < v.l)
            right.set(i, v.r, v.t, v.RT, v.b, v.RB);
        if (!twosided || v.b <= v.t)
            bottom.set(i, v.b, v.l, v.BL, v.r, v.BR);
        if (!twosided || v.t < v.b)
            top.set(i, v.t, v.l, v.TL, v.r, v.TR);
    }
    return sides;
}

// w[c] := the sum of the edge weights of point i and its partner[c] at
// distance d[c], c < m; g is room for the partner's angles.
VURN_WIDE_VECTORS
void pairweights(const std::vector<SideArrays> &sides, int i, const int *partner, const double *d, int m, double *w,
                 double *g)
{
    // The angles outside the rectangle: w for point i's circles, g for the partners'.
    double *f = w;
    std::fill(f, f + m, 0.0);
    std::fill(g, g + m, 0.0);
    for (const SideArrays &q : sides) {
        const size_t at = size_t(i);
        const double s = q.s[at], room1 = q.room1[at], corner1 = q.corner1[at], room2 = q.room2[at],
                     corner2 = q.corner2[at];
        for (int c = 0; c < m; ++c)
            f[c] += beyondside(s, d[c], room1, corner1, room2, corner2);
        const double *ss = q.s.data(), *rooms1 = q.room1.data(), *corners1 = q.corner1.data(),
                     *rooms2 = q.room2.data(), *corners2 = q.corner2.data();
        // g is none of the side arrays
#ifndef __clang__
#pragma GCC ivdep
#endif
        for (int c = 0; c < m; ++c) {
            const int j = partner[c];
            g[c] += beyondside(ss[j], d[c], rooms1[j], corners1[j], rooms2[j], corners2[j]);
        }
    }
    for (int c = 0; c < m; ++c)
        w[c] = twopi / (twopi - f[c]) + twopi / (twopi - g[c]);
}

// d[c] := the distance from point i to point i + 1 + c, for every later point.
VURN_WIDE_VECTORS
void distancesafter(const double *x, const double *y, int i, int n, double *d)
{
    const double xi = x[i], yi = y[i];
    for (int j = i + 1; j < n; ++j) {
        const double dx = xi - x[j], dy = yi - y[j];
        d[j - i - 1] = std::sqrt(dx * dx + dy * dy);
    }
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
    const std::vector<ripley::SideArrays> sides = ripley::passablesides(xy, n, r, reach);
    const size_t count = static_cast<size_t>(n);
    std::vector<int> partner(count);
    std::vector<double> x(count), y(count), d(count), w(count), room(count);
    for (size_t i = 0; i < count; ++i)
        x[i] = xy[2 * i], y[i] = xy[2 * i + 1];
    // Each pair once: its distance and class serve both points, each with its own edge weight.
    for (int i = 0; i < n; ++i) {
        ripley::distancesafter(x.data(), y.data(), i, n, d.data());
        // Only the partners closer than the last distance, kept in order
        // without a branch: pairs at the last distance or farther count nowhere.
        int m = 0;
        for (int j = i + 1; j < n; ++j) {
            partner[size_t(m)] = j;
            d[size_t(m)] = d[size_t(j - i - 1)];
            m += d[size_t(m)] < reach;
        }
        ripley::pairweights(sides, i, partner.data(), d.data(), m, w.data(), room.data());
        for (int c = 0; c < m; ++c)
            sums[ripley::firstclass(d[size_t(c)], dist, bins, perstep)] += w[size_t(c)];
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
