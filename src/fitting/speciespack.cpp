#include "fitting/speciespack.h"

#include "numlib/curvemodels.h"
#include "numlib/descriptive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace speciespacking {

// The number of different values in x[1..], counted up to limit.
int distinctvalues(const TarrayD &x, int limit)
{
    std::vector<double> seen;
    for (size_t i = 1; i < x.size() && int(seen.size()) < limit; ++i)
        if (std::find(seen.begin(), seen.end(), x[i]) == seen.end())
            seen.push_back(x[i]);
    return int(seen.size());
}

TaxonResponse fittaxon(const TarrayD &x, const TarrayD &y, double range)
{
    const int n = int(x.size()) - 1;
    TaxonResponse t;
    if (n == 0)
        return t;
    const double amax = *std::max_element(y.begin() + 1, y.end());
    if (amax == 0) {
        t = {true, 0, 1, 1};
        return t;
    }
    // The curve is fitted on the gradient about its mean and moved back: far
    // from 0 (a gradient near -2.5e8) the optimum's own digits would leave
    // the minimiser's steps and the start's sums no resolution.
    const double centre = meanvec(x);
    TarrayD u(x.size(), 0.0);
    for (int i = 1; i <= n; ++i)
        u[i] = x[i] - centre;
    double sxy = 0, sy = 0;
    TarrayD occupied(1, 0.0); // the gradient where the taxon is present
    for (int i = 1; i <= n; ++i) {
        sxy += u[i] * y[i];
        sy += y[i];
        if (y[i] > 0)
            occupied.push_back(x[i]);
    }
    if (!(amax > 0) || !(sy > 0))
        return t;
    // Every occurrence at one gradient value, decided on the values: the
    // spread of equal decimals about their weighted mean is a rounding error
    // above 0, which took them for a curve to fit.
    if (allequal(occupied))
        return {true, amax, occupied[1], range / 100};
    const double b0 = sxy / sy;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        if (y[i] > 0)
            ss += (u[i] - b0) * (u[i] - b0);
    const double c0 = std::sqrt(ss / double(occupied.size() - 1));
    // Three parameters need three gradient values: fewer leave the curve
    // undetermined and the minimiser would hand back its start.
    if (distinctvalues(x, 3) < 3)
        return t;
    double par[3] = {amax, b0, c0};
    if (lmmin(3, par, u, y, n, curvemodel::Gaussian, false) <= 0)
        return t;
    // The model holds c only squared: its sign is the minimiser's accident.
    return {true, par[0], par[1] + centre, std::fabs(par[2])};
}

} // namespace speciespacking

using namespace speciespacking;

SpeciesPacking speciespack(const TarrayDD &arr, int M, int N)
{
    SpeciesPacking s;
    s.tvec.assign(M + 1, 0.0);
    s.minx = std::numeric_limits<double>::infinity();
    s.maxx = -s.minx;
    for (int j = 1; j <= M; ++j) {
        s.tvec[j] = arr[j][1];
        if (!ismissing(s.tvec[j])) {
            s.minx = std::min(s.minx, s.tvec[j]);
            s.maxx = std::max(s.maxx, s.tvec[j]);
        }
    }
    if (!(s.minx <= s.maxx)) // no gradient value
        s.minx = s.maxx = 0;
    s.spread = stdevvec(s.tvec);
    s.taxa.resize(N + 1);
    for (int i = 1; i <= N; ++i) {
        TarrayD x(1, 0.0), y(1, 0.0);
        for (int j = 1; j <= M; ++j)
            if (!ismissing(s.tvec[j]) && !ismissing(arr[j][i + 1])) {
                x.push_back(s.tvec[j]);
                y.push_back(arr[j][i + 1]);
            }
        s.taxa[i] = fittaxon(x, y, s.maxx - s.minx);
    }
    return s;
}

double taxonresponse(const TaxonResponse &t, double x)
{
    // The maximum at the optimum also for a curve of no width (a taxon on a
    // gradient of one value), where the formula gives 0 / 0.
    if (x == t.b)
        return t.a;
    return t.a * std::exp(-(x - t.b) * (x - t.b) / (2 * t.c * t.c));
}
