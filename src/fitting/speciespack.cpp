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

// The gradient values where the curve par stands out of the rounding of its
// own squares: above sqrt(eps) of its maximum.
TarrayD reachedvalues(const TarrayD &u, const double *par)
{
    const double floor = std::sqrt(std::numeric_limits<double>::epsilon());
    TarrayD reached(1, 0.0);
    for (size_t i = 1; i < u.size(); ++i)
        if (std::exp(-(u[i] - par[1]) * (u[i] - par[1]) / (2 * par[2] * par[2])) > floor)
            reached.push_back(u[i]);
    return reached;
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
    double sy = 0;
    TarrayD occupied(1, 0.0); // the gradient where the taxon is present
    for (int i = 1; i <= n; ++i) {
        sy += y[i];
        if (y[i] > 0)
            occupied.push_back(x[i]);
    }
    if (!(amax > 0) || !(sy > 0))
        return t;
    // One abundance at every gradient value: a flat response has no
    // optimum, and the minimiser stops anywhere along its widening curves.
    if (allequal(y))
        return t;
    // Every occurrence at one gradient value, decided on the values: the
    // spread of equal decimals about their weighted mean is a rounding error
    // above 0, which took them for a curve to fit.
    if (allequal(occupied))
        return {true, amax, occupied[1], range / 100};
    // Three parameters need three gradient values: fewer leave the curve
    // undetermined and the minimiser would hand back its start.
    if (distinctvalues(x, 3) < 3)
        return t;
    // The curve is fitted on the gradient about its mean in units of its
    // standard deviation, and on the abundances in units of the largest, and
    // moved back: the start, the minimiser's steps and its tolerances are
    // then the same beside any offset (a gradient near -2.5e8) and in any unit.
    const double centre = meanvec(x), spread = stdevvec(x);
    TarrayD u(x.size(), 0.0), v(y.size(), 0.0);
    double su = 0;
    for (int i = 1; i <= n; ++i) {
        u[i] = (x[i] - centre) / spread;
        v[i] = y[i] / amax;
        su += u[i] * v[i];
    }
    const double b0 = su / (sy / amax);
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        if (y[i] > 0)
            ss += (u[i] - b0) * (u[i] - b0);
    const double c0 = std::sqrt(ss / double(occupied.size() - 1));
    double par[3] = {1, b0, c0};
    const int outcome = lmmin(3, par, u, v, n, curvemodel::Gaussian, false);
    // A curve that does not bend over the gradient has no optimum: the
    // minimiser walks the optimum and the tolerance off together until its
    // evaluations run out, and where it stops is the accident of its steps.
    // A spike on one or two gradient values is as undetermined: anywhere in
    // the gap beside them it fits alike.
    if (outcome <= 0 || outcome == lmEvaluationLimit || distinctvalues(reachedvalues(u, par), 3) < 3)
        return t;
    // The model holds c only squared: its sign is the minimiser's accident.
    return {true, par[0] * amax, centre + spread * par[1], spread * std::fabs(par[2])};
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
