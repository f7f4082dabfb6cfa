#include "plots/venncircles.h"

#include "numlib/minimise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;
constexpr double nooverlap = 1e-10;

// Pair p (A-B, B-C, C-A) joins circle p and the circle after it.
int pairof(int u, int v) { return (u + 1) % 3 == v ? u : v; }

// The one-overlap and no-overlap placements keep the circles on the x axis.
void onaxis(double centersx[3], double centersy[3])
{
    for (int i = 0; i < 3; ++i)
        centersx[i] = centersy[i] = 0;
}

// Each distance at most the sum of the other two.
void repairtriangle(double dists[3])
{
    for (int i = 0; i < 3; ++i) {
        const double dj = dists[(i + 1) % 3], dk = dists[(i + 2) % 3];
        if (dj + dk < dists[i])
            dists[i] = std::max(dj, dk) + 0.8 * std::min(dj, dk);
    }
}

// Two overlapping pairs: the circles in a chain i - k - j along the x axis,
// i and j pushed apart around the middle of their overlap if the chain
// makes them overlap.
void placechain(double centersx[3], double centersy[3], const double radii[3], const double dists[3], int apart)
{
    const int i = apart, j = (apart + 1) % 3, k = (apart + 2) % 3;
    onaxis(centersx, centersy);
    const double dki = dists[pairof(k, i)], djk = dists[pairof(j, k)];
    centersx[k] = dki;
    centersx[j] = dki + djk;
    if (centersx[j] - radii[j] < centersx[i] + radii[i]) {
        const double m = (centersx[i] + radii[i] + centersx[j] - radii[j]) / 2;
        centersx[i] = m - radii[i] - 0.00001;
        centersx[j] = m + radii[j] + 0.00001;
    }
}

} // namespace

void compute_venn3_areas(const double values[7], bool proportional, double a[7])
{
    static const double fixedvalues[7] = {1, 1, 0.5, 1, 0.5, 0.5, 0.25};
    double q[7], S = 0;
    for (int i = 0; i < 7; ++i)
        S += q[i] = proportional ? std::fabs(values[i]) : fixedvalues[i];
    if (!(S > 0)) { // values of any size count: only all 0 has no areas
        std::fill(a, a + 7, 0.0);
        a[0] = a[1] = a[2] = 1e-6;
        return;
    }
    for (double &v : q)
        v /= S;
    a[0] = std::max(q[0] + q[2] + q[4] + q[6], 1e-6);
    a[1] = std::max(q[1] + q[2] + q[5] + q[6], 1e-6);
    a[2] = std::max(q[3] + q[4] + q[5] + q[6], 1e-6);
    a[3] = q[2] + q[6];
    a[4] = q[5] + q[6];
    a[5] = q[4] + q[6];
    a[6] = q[6];
}

double fx(double d, double r1, double r2, double AB)
{
    double overlap;
    if (d >= r1 + r2)
        overlap = 0;
    else if (d <= std::fabs(r2 - r1))
        overlap = r2 > r1 ? pi * r1 * r1 : pi * r2 * r2;
    else {
        // Rounding may carry the cosines just beyond 1 and the product of
        // the square root just below 0.
        const double c2 = std::clamp((d * d + r2 * r2 - r1 * r1) / (2 * d * r2), -1.0, 1.0);
        const double c1 = std::clamp((d * d + r1 * r1 - r2 * r2) / (2 * d * r1), -1.0, 1.0);
        const double k = (-d + r2 + r1) * (d + r2 - r1) * (d - r2 + r1) * (d + r2 + r1);
        overlap = r2 * r2 * std::acos(c2) + r1 * r1 * std::acos(c1) - 0.5 * std::sqrt(std::max(k, 0.0));
    }
    return overlap - AB;
}

double rtbis(double x1, double x2, double xacc, double r1, double r2, double AB)
{
    // A probe on the root itself is taken.
    return bisectroot([r1, r2, AB](double d) { return fx(d, r1, r2, AB); }, x1, x2, xacc, true);
}

double find_distance_by_area(double r, double rr, double a)
{
    const double small = std::min(r, rr), large = std::max(r, rr);
    if (std::fabs(a) < nooverlap)
        return small + large;
    if (std::fabs(pi * small * small - a) < nooverlap || std::fabs(pi * large * large - a) < nooverlap)
        return std::fabs(large - small + 0.0001);
    return rtbis(large - small, large + small, 0.0001, small, large, a);
}

void solve_venn3_circles(double centersx[3], double centersy[3], double radii[3], const double areas[7])
{
    for (int i = 0; i < 3; ++i)
        radii[i] = std::sqrt(areas[i] / pi);
    double dists[3];
    for (int p = 0; p < 3; ++p)
        dists[p] = find_distance_by_area(radii[p], radii[(p + 1) % 3], areas[3 + p]);
    int overlaps = 0, firstapart = -1, firstoverlap = -1;
    for (int p = 0; p < 3; ++p) {
        if (areas[3 + p] > nooverlap) {
            ++overlaps;
            if (firstoverlap < 0)
                firstoverlap = p;
        } else if (firstapart < 0)
            firstapart = p;
    }
    if (overlaps == 3) {
        repairtriangle(dists);
        position_venn3_circles_generic(centersx, centersy, dists);
    } else if (overlaps == 2)
        placechain(centersx, centersy, radii, dists, firstapart);
    else if (overlaps == 1) {
        const int i = firstoverlap, j = (i + 1) % 3, k = (i + 2) % 3;
        onaxis(centersx, centersy);
        centersx[j] = dists[i];
        centersx[k] = dists[i] + radii[j] + 1.1 * radii[k];
    } else {
        onaxis(centersx, centersy);
        centersx[1] = radii[0] + 1.1 * radii[1];
        centersx[2] = centersx[1] + radii[1] + 1.1 * radii[2];
    }
    normalize_by_center_of_mass(centersx, centersy, radii);
}

void position_venn3_circles_generic(double centersx[3], double centersy[3], const double dists[3])
{
    const double dab = dists[0], dbc = dists[1], dca = dists[2];
    centersx[0] = centersy[0] = 0;
    centersx[1] = dab;
    centersy[1] = 0;
    const double x = std::fabs(dab) <= 1e-10 ? 0 : (dca * dca - dbc * dbc + dab * dab) / 2 / dab;
    centersx[2] = x;
    // Distances that still break the triangle inequality put C on the line.
    centersy[2] = -std::sqrt(std::max(dca * dca - x * x, 0.0));
}

void normalize_by_center_of_mass(double centersx[3], double centersy[3], const double radii[3])
{
    double W = 0, mx = 0, my = 0;
    for (int i = 0; i < 3; ++i) {
        const double w = radii[i] * radii[i];
        W += w;
        mx += w * centersx[i];
        my += w * centersy[i];
    }
    if (W < 1e-10)
        return;
    for (int i = 0; i < 3; ++i) {
        centersx[i] -= mx / W;
        centersy[i] -= my / W;
    }
}
