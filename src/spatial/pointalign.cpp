/*
 * Finds points whose neighbours lie along a common axis. pointalignments passes each point far
 * enough from the box's edges to neighbouraxis, which gathers the neighbour directions and gets p
 * from alignmentp; p and the mean distance then decide acceptance. Accepted axes stay in radians
 * until alignmentdegrees converts them.
 */
#include "spatial/pointalign.h"

#include "numlib/rounding.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pointalign {

// Thresholds t1 < t2 < t3 of Rbar for 2 to 7 neighbours: from t1 p is 0.07,
// from t2 0.03, from t3 0.
constexpr double SmallThresholds[6][3] = {{0.988, 0.997, 0.9992}, {0.885, 0.941, 0.97}, {0.768, 0.847, 0.905},
                                          {0.677, 0.754, 0.816},  {0.618, 0.69, 0.753},  {0.572, 0.642, 0.702}};

} // namespace pointalign

double alignmentp(int n, double Rbar)
{
    const double R2 = Rbar * Rbar;
    double p = GAMMQ(1, ((2.0 * n - 1) * R2 + n * R2 * R2 / 2) / 2);
    if (n >= 2 && n <= 7) {
        // The table overrides the formula from its first threshold up, tested from the highest
        // down: 3 neighbours with Rbar 0.9 get 0.07. Below t[0] the formula's p stands.
        const double *t = pointalign::SmallThresholds[n - 2];
        if (Rbar >= t[2])
            p = 0;
        else if (Rbar >= t[1])
            p = 0.03;
        else if (Rbar >= t[0])
            p = 0.07;
    }
    return p;
}

double samepointdistance(const TarrayD &x, const TarrayD &y, int n)
{
    double largest = 0;
    for (int i = 1; i <= n; ++i)
        largest = std::max({largest, std::fabs(x[i]), std::fabs(y[i])});
    return valuerounding(largest);
}

NeighbourAxis neighbouraxis(const TarrayD &x, const TarrayD &y, int n, int i, double R, double same)
{
    NeighbourAxis a;
    double C = 0, S = 0, sum = 0;
    constexpr double twopi = 2 * std::numbers::pi;
    for (int j = 1; j <= n; ++j) {
        if (j == i)
            continue;
        const double dx = x[j] - x[i], dy = y[j] - y[i], d = std::sqrt(dx * dx + dy * dy);
        if (!(d < R) || d <= same)
            continue;
        sum += d;
        double theta = std::atan2(y[j] - y[i], x[j] - x[i]);
        if (theta < 0)
            theta += twopi;
        // Doubling makes opposite directions agree, as an axis has no head: 10 and 190 degrees
        // both become 20, and halving the mean gives 10 again.
        double phi = 2 * theta;
        while (phi >= twopi)
            phi -= twopi;
        C += std::cos(phi);
        S += std::sin(phi);
        ++a.n;
    }
    a.m = sum;
    if (a.n <= 1)
        return a;
    a.m = sum / (a.n * R);
    a.Rbar = std::sqrt(C * C + S * S) / a.n;
    a.theta = std::atan2(S, C) / 2;
    a.p = alignmentp(a.n, a.Rbar);
    return a;
}

std::vector<Alignment> pointalignments(const TarrayD &x, const TarrayD &y, int n, double R, double alpha,
                                       bool dispersionfilter)
{
    const auto [xlo, xhi] = std::minmax_element(x.begin() + 1, x.begin() + n + 1);
    const auto [ylo, yhi] = std::minmax_element(y.begin() + 1, y.begin() + n + 1);
    const double same = samepointdistance(x, y, n);
    std::vector<Alignment> accepted;
    for (int i = 1; i <= n; ++i) {
        // The circle must fit inside the bounding box, so a box narrower than 2R on either axis
        // yields no point.
        if (!(*xlo + R <= x[i] && x[i] <= *xhi - R && *ylo + R <= y[i] && y[i] <= *yhi - R))
            continue;
        const NeighbourAxis a = neighbouraxis(x, y, n, i, R, same);
        // The fixed value lies inside the limits below, so without the filter p alone decides.
        const double m = dispersionfilter ? a.m : 0.666;
        if (alpha > a.p && m < 0.74 && m > 0.6)
            accepted.push_back({i, a.theta});
    }
    return accepted;
}

double alignmentdegrees(double theta)
{
    const double degrees = theta * 180 / std::numbers::pi;
    // A halved atan2 lies between -90 and 90 degrees; -30 becomes 150, the same axis.
    return degrees < 0 ? degrees + 180 : degrees;
}
