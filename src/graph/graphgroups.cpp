/*
 * Sorts scatter points into their groups and adds one outline per group to the graph's display
 * list. GroupPoints does the sorting once; the hull and ellipse functions then walk the groups,
 * skip those with too few points and copy the others into 1-based vectors for the numeric
 * routines. An outline takes its colour from the group's first row, which exists only in a group
 * that has points, so the count is checked before the colour is looked up.
 */
#include "graph/graphgroups.h"

#include "graph/graphellipses.h"
#include "graph/graphrows.h"
#include "graph/graphseries.h"
#include "numlib/descriptive.h"
#include "numlib/eigen.h"
#include "numlib/geometry.h"

#include <cmath>
#include <numbers>

using namespace graphrows;

// A counting sort. Counts go one slot beyond their group, so the running sum turns them into start
// positions. With groupcount 2 and rows in groups 1, 2, 1, start_ goes from 0 0 2 1 to 0 0 2 3:
// group 1 holds points 0 and 1, group 2 holds point 2.
GroupPoints::GroupPoints(const TarrayD &x, const TarrayD &y, const TarrayI &groups, int groupcount, bool swap)
    : start_(static_cast<size_t>(std::max(groupcount, 0)) + 2, 0)
{
    auto ingroup = [&](int g) { return g >= 1 && g <= groupcount; };
    eachpoint(x, y, swap, [&](int i, double, double) {
        if (ingroup(group(groups, i)))
            ++start_[group(groups, i) + 1];
    });
    for (size_t g = 1; g < start_.size(); ++g)
        start_[g] += start_[g - 1];
    const size_t total = static_cast<size_t>(start_.back());
    u_.resize(total);
    v_.resize(total);
    rows_.resize(total);
    // The next free place of each group; a copy, because start_ must keep the group boundaries.
    std::vector<int> next(start_.begin(), start_.end() - 1);
    // This pass must accept the same rows as the counting pass, or points would land in a
    // neighbouring group's places.
    eachpoint(x, y, swap, [&](int i, double a, double b) {
        const int g = group(groups, i);
        if (!ingroup(g))
            return;
        const int at = next[g]++;
        u_[at] = a;
        v_[at] = b;
        rows_[at] = i;
    });
}

void GroupPoints::vectors(int g, TarrayD &us, TarrayD &vs) const
{
    // Slot 0 is a filler that makes the vectors 1-based; assign also drops the previous group's
    // points when the vectors are reused.
    us.assign(1, 0);
    vs.assign(1, 0);
    us.insert(us.end(), u_.begin() + start_[g], u_.begin() + start_[g + 1]);
    vs.insert(vs.end(), v_.begin() + start_[g], v_.begin() + start_[g + 1]);
}

void plotconvexhulls(grcontextP grc, const TarrayD &x, const TarrayD &y, const TarrayI &groups, int groupcount,
                     const TarrayCol &colours, bool swap)
{
    const GroupPoints points(x, y, groups, groupcount, swap);
    TarrayD us, vs, hx, hy;
    for (int g = 1; g <= points.groupcount(); ++g) {
        if (points.count(g) <= 2)
            continue;
        points.vectors(g, us, vs);
        convexhullsorted(us, vs, hx, hy);
        if (hx.size() < 4)
            continue; // fewer than three corners: no area
        // The polygon object takes 0-based corners, so the filler in slot 0 is left out.
        addpolygonobject(grc, std::vector<double>(hx.begin() + 1, hx.end()),
                         std::vector<double>(hy.begin() + 1, hy.end()), 0, colour(colours, points.firstrow(g)));
    }
}

namespace {

// The mean, the variances along the principal axes (largest first) and the
// angle in radians of the first axis of the points 1..k of u, v (k >= 2).
void principalvariances(const TarrayD &u, const TarrayD &v, double &mu, double &mv, double &l1, double &l2,
                        double &angle)
{
    const int k = rows(u);
    mu = meanvec(u);
    mv = meanvec(v);
    TarrayDD a(3, 3), vectors(3, 3);
    for (int i = 1; i <= k; ++i) {
        const double du = u[i] - mu, dv = v[i] - mv;
        a[1][1] += du * du;
        a[1][2] += du * dv;
        a[2][2] += dv * dv;
    }
    // Only the upper triangle is summed; it is divided by k - 1 for sample variances and then
    // mirrored. The points (1, 1), (2, 2), (3, 3) give 1 in all four places, so the principal
    // variances are 2 and 0.
    for (const auto &[r, c] : {std::pair{1, 1}, {1, 2}, {2, 2}})
        a[r][c] /= k - 1;
    a[2][1] = a[1][2];
    TarrayD values(3);
    int rotations = 0;
    jacobieigen(a, 2, values, vectors, rotations, false);
    eigsort(values, vectors, 2);
    // A covariance matrix has no negative eigenvalues except through rounding. The sign is
    // dropped, and turning the vector round leaves its axis the same line.
    for (int j = 1; j <= 2; ++j)
        if (values[j] < 0) {
            values[j] = -values[j];
            vectors[1][j] = -vectors[1][j];
            vectors[2][j] = -vectors[2][j];
        }
    l1 = values[1];
    l2 = values[2];
    const double e11 = vectors[1][1], e21 = vectors[2][1];
    if (e11 == 0)
        angle = e21 > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    else
        angle = std::atan2(e21, e11);
}

} // namespace

void plotellipses(grcontextP grc, const TarrayD &x, const TarrayD &y, const TarrayI &groups,
                  const TarrayCol &colours, bool swap)
{
    // The number of rows serves as the highest group number, so no separate group count is needed;
    // unused numbers give empty groups.
    const GroupPoints points(x, y, groups, rows(groups), swap);
    TarrayD us, vs;
    for (int g = 1; g <= points.groupcount(); ++g) {
        const int k = points.count(g);
        if (k < 3)
            continue;
        // Compares each point with the first and stops at the first difference. Identical points
        // would give two zero variances and no direction; points on one line do pass.
        bool spread = false;
        for (int j = 1; j < k && !spread; ++j)
            spread = points.u(g, j) != points.u(g, 0) || points.v(g, j) != points.v(g, 0);
        if (!spread)
            continue;
        points.vectors(g, us, vs);
        double mu, mv, l1, l2, angle;
        principalvariances(us, vs, mu, mv, l1, l2, angle);
        // Passing k above 0 makes this a confidence ellipse, so l1 and l2 go in as variances, not
        // as semi-axes.
        addellipse(grc, mu, mv, l1, l2, angle, 0, colour(colours, points.firstrow(g)), TStrokeDash::Solid, k, true,
                   false);
    }
}
