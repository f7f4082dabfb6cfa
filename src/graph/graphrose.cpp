#include "graph/graphrose.h"

#include "graph/graphhistogram.h"
#include "graph/graphrows.h"
#include "graph/graphseries.h"
#include "graph/graphshapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace graphrows;

namespace {
constexpr TAlphaColor sectortan = 0xFFD2B48Cu;
constexpr TAlphaColor maroon = 0xFF800000u;
constexpr int densitypoints = 50;
constexpr double pi = std::numbers::pi;

// The kernel density of the directions as 50 points around the origin, the
// last repeating the first, scaled like the sectors.
void addrosedensity(grcontextP grc, const TarrayD &binned, double binwidth, bool squareroot)
{
    const int N = rows(binned);
    const double h = kernelbandwidth(binned) / 1.5;
    if (N == 0 || !(h > 0))
        return;
    const double S = N * binwidth;
    TarrayD xs(densitypoints + 1, 0), ys(densitypoints + 1, 0);
    for (int k = 1; k <= densitypoints; ++k) {
        const double theta = (k - 1) * 2 * pi / (densitypoints - 1);
        const double ct = std::cos(theta), st = std::sin(theta);
        double K = 0;
        for (int i = 1; i <= N; ++i) {
            const double phi = binned[i] * pi / 180;
            // Rounding can take the cosine just beyond 1 at a direction on the curve.
            const double cosine = std::clamp(ct * std::cos(phi) + st * std::sin(phi), -1.0, 1.0);
            const double delta = std::acos(cosine) * 180 / pi;
            K += std::exp(-0.5 * (delta / h) * (delta / h));
        }
        double f = S * K / (h * N * std::sqrt(2 * pi));
        if (squareroot)
            f = std::sqrt(f);
        xs[k] = ct * f;
        ys[k] = st * f;
    }
    addpolyline(grc, xs, ys, 1, maroon, TStrokeDash::Solid, false);
}

// A direction in 0..360: others are turned by whole circles (360 stays in the
// last bin); the missing value, NaN and infinities give NaN.
double withinturn(double a)
{
    if (a >= 0 && a <= 360)
        return a;
    if (!std::isfinite(a) || a == missingcode)
        return std::numeric_limits<double>::quiet_NaN();
    return a - 360 * std::floor(a / 360);
}

} // namespace

void plotrose(grcontextP grc, const TarrayD &angles, int bins, bool squareroot, bool axial, bool draw, bool sectors,
              bool density, bool counts, int &maxcount)
{
    maxcount = 0;
    if (bins < 1 || bins > maxbins)
        return;
    std::vector<int> count(bins + 1, 0);
    TarrayD binned(1, 0);
    for (int i = 1; i <= rows(angles); ++i) {
        const double a = withinturn(angles[i]);
        if (std::isnan(a))
            continue;
        ++count[std::min(static_cast<int>(bins * a / 360), bins - 1) + 1];
        binned.push_back(a);
    }
    maxcount = *std::max_element(count.begin() + 1, count.end());
    if (!draw)
        return;
    const double binwidth = 360.0 / bins;
    if (sectors)
        for (int j = 1; j <= bins; ++j)
            addsector(grc, (j - 1) * binwidth, j * binwidth, count[j], 0, 0, 1, sectortan, TStrokeDash::Solid, squareroot,
                      counts && (j <= bins / 2 || !axial));
    if (density)
        addrosedensity(grc, binned, binwidth, squareroot);
}
