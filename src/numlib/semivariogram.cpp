#include "numlib/semivariogram.h"

#include "numlib/designfit.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <cmath>
#include <limits>

SemivarPairs SemivarPairs::frompoints(const TarrayD &x, const TarrayD &y, const TarrayD &z, int n)
{
    SemivarPairs pairs;
    pairs.n_ = n;
    pairs.x_.assign(x.begin(), x.begin() + n + 1);
    pairs.y_.assign(y.begin(), y.begin() + n + 1);
    pairs.z_.assign(z.begin(), z.begin() + n + 1);
    for (int i = 1; i <= n; i++)
        for (int k = 1; k < i; k++)
            pairs.maxdistance_ = std::max(pairs.maxdistance_, pairs.distance(i, k));
    return pairs;
}

SemivarPairs SemivarPairs::fromdistances(const TarrayDD &distances, const TarrayD &z, int n)
{
    SemivarPairs pairs;
    pairs.n_ = n;
    pairs.z_.assign(z.begin(), z.begin() + n + 1);
    pairs.distances_ = distances;
    pairs.maxdistance_ = 0; // distances are never negative
    for (int i = 1; i <= n; i++)
        for (int k = 1; k < i; k++)
            pairs.maxdistance_ = std::max(pairs.maxdistance_, distances[i][k]);
    return pairs;
}

double SemivarPairs::distance(int i, int k) const
{
    if (!distances_.empty())
        return distances_[i][k];
    const double dx = x_[i] - x_[k], dy = y_[i] - y_[k];
    return std::sqrt(dx * dx + dy * dy);
}

TarrayD SemivarPairs::distances() const
{
    TarrayD d(std::size_t(count()) + 1);
    std::size_t p = 0;
    for (int i = 1; i <= n_; i++)
        for (int k = 1; k < i; k++)
            d[++p] = distance(i, k);
    return d;
}

namespace semivariogram_unit {

// The class t of a distance with (t-1) max/numbins <= d < t max/numbins, or 0
// when it lies in none: a first guess by division, checked against the bounds
// as written.
int distanceclass(double d, double maxxsemi, int numbins)
{
    if (!(maxxsemi > 0) || d < 0 || d >= maxxsemi)
        return 0;
    int t = std::clamp(int(d * numbins / maxxsemi) + 1, 1, numbins);
    while (t > 1 && d < (t - 1) * maxxsemi / numbins)
        t--;
    while (t <= numbins && d >= t * maxxsemi / numbins)
        t++;
    return t <= numbins ? t : 0;
}

} // namespace semivariogram_unit

SemivarBins calcbins(const SemivarPairs &pairs, int numbins)
{
    SemivarBins bins;
    bins.numbins = numbins;
    bins.maxxsemi = pairs.maxdistance();
    // Rows of pairs in pieces of about equal numbers of pairs, each summed on
    // its own, then added up in piece order: the same result on any machine.
    const int n = pairs.places(), pieces = std::clamp(n / 64, 1, 64);
    std::vector<int> first(size_t(pieces) + 1, n + 1);
    for (int piece = 0, i = 1; piece < pieces; piece++) {
        first[size_t(piece)] = i;
        const double end = double(pairs.count()) * (piece + 1) / pieces;
        while (i <= n && double(i) * (i - 1) / 2 < end)
            i++;
    }
    struct Sums {
        std::vector<double> d, s;
        std::vector<std::int64_t> c;
    };
    std::vector<Sums> sums(size_t(pieces), Sums{std::vector<double>(numbins + 1, 0.0),
                                                std::vector<double>(numbins + 1, 0.0),
                                                std::vector<std::int64_t>(numbins + 1, 0)});
    parallelpieces(pieces, double(pairs.count()) * 4, [&](int piece) {
        Sums &own = sums[size_t(piece)];
        for (int i = first[size_t(piece)]; i < first[size_t(piece) + 1]; i++)
            for (int k = 1; k < i; k++) {
                const double d = pairs.distance(i, k);
                const int t = semivariogram_unit::distanceclass(d, bins.maxxsemi, numbins);
                if (t == 0)
                    continue;
                own.c[size_t(t)]++;
                own.d[size_t(t)] += d;
                own.s[size_t(t)] += pairs.semivariance(i, k);
            }
    });
    bins.bindvec.assign(numbins + 1, 0.0);
    bins.binsvec.assign(numbins + 1, 0.0);
    bins.counts.assign(numbins + 1, 0);
    for (const Sums &own : sums)
        for (int t = 1; t <= numbins; t++) {
            bins.counts[t] += own.c[size_t(t)];
            bins.bindvec[t] += own.d[size_t(t)];
            bins.binsvec[t] += own.s[size_t(t)];
        }
    for (int t = 1; t <= numbins; t++)
        if (bins.counts[t] > 0) {
            bins.bindvec[t] /= double(bins.counts[t]);
            bins.binsvec[t] /= double(bins.counts[t]);
        }
    return bins;
}

double semivarshape(int model, double a)
{
    switch (model) {
    case spherical:
        return a <= 1 ? 1.5 * a - 0.5 * a * a * a : 1;
    case exponential:
        return 1 - std::exp(-a);
    case gaussianmodel:
        return 1 - std::exp(-a * a);
    case cubic:
        return a <= 1 ? 7 * a * a - 8.75 * a * a * a + 3.5 * std::pow(a, 5) - 0.75 * std::pow(a, 7) : 1;
    default:
        return 0;
    }
}

double SemivarModel::operator()(double h) const
{
    if (model < spherical || model > cubic)
        return 0;
    // Every model starts at the nugget, whatever the range.
    const double a = h == 0 ? 0 : h / range;
    return nugget + scale * semivarshape(model, a);
}

SemivarModel semivarstart(const SemivarBins &bins, int model)
{
    double largest = bins.numbins >= 1 ? bins.binsvec[1] : 0;
    for (int t = 2; t <= bins.numbins; t++)
        largest = std::max(largest, bins.binsvec[t]);
    return {model, 0, largest, 0.8 * bins.maxxsemi};
}

double semivarsserror(const SemivarBins &bins, const SemivarModel &model)
{
    double ss = 0;
    for (int t = 1; t <= bins.numbins; t++) {
        const double e = bins.binsvec[t] - model(bins.bindvec[t]);
        ss += e * e;
    }
    return ss;
}

namespace semivariogram_unit {

// The ranges the search tries: j / 1000 of the largest distance, j = 1 .. this.
constexpr int rangesteps = 1500;

// The sum of squares of the classes about nugget + scale * shape.
double semivarchisq(const SemivarBins &bins, const std::vector<double> &shape, double nugget, double scale)
{
    double chisq = 0;
    for (int t = 1; t <= bins.numbins; t++) {
        const double e = bins.binsvec[t] - (nugget + scale * shape[size_t(t)]);
        chisq += e * e;
    }
    return chisq;
}

} // namespace semivariogram_unit

SemivarFit fitsemivariogram(const SemivarBins &bins, int model, double range)
{
    const int ndata = bins.numbins;
    TarrayDD design(ndata + 1, 3, 0.0);
    std::vector<double> shape(size_t(ndata) + 1, 0.0);
    for (int t = 1; t <= ndata; t++) {
        shape[size_t(t)] = semivarshape(model, bins.bindvec[t] == 0 ? 0 : bins.bindvec[t] / range);
        design[t][1] = 1;
        design[t][2] = shape[size_t(t)];
    }
    SemivarFit fit;
    const DesignFit ls = designfit(design, ndata, 2, bins.binsvec, true);
    fit.converged = ls.converged;
    // Below rank 2 the shape cannot be told from the nugget (one class, or a
    // shape of 1 at every class).
    if (ls.rank == 2 && ls.coef[1] >= 0 && ls.coef[2] >= 0) {
        fit.nugget = ls.coef[1];
        fit.scale = ls.coef[2];
        fit.chisq = semivariogram_unit::semivarchisq(bins, shape, fit.nugget, fit.scale);
        return fit;
    }
    // A negative nugget or scale is no semivariogram (a negative sill makes
    // kriging's variances negative): the least squares with both at least 0
    // then lies on an edge, with one of them 0 and the other fitted alone.
    // Where the shape cannot be told from the nugget, the nugget alone is
    // taken.
    double mean = 0, sy = 0, ss = 0;
    for (int t = 1; t <= ndata; t++) {
        mean += bins.binsvec[t] / ndata;
        sy += shape[size_t(t)] * bins.binsvec[t];
        ss += shape[size_t(t)] * shape[size_t(t)];
    }
    fit.nugget = std::max(mean, 0.0);
    fit.scale = 0;
    fit.chisq = semivariogram_unit::semivarchisq(bins, shape, fit.nugget, 0);
    if (ss > 0) {
        const double scale = std::max(sy / ss, 0.0);
        const double chisq = semivariogram_unit::semivarchisq(bins, shape, 0, scale);
        if (chisq < fit.chisq) {
            fit.nugget = 0;
            fit.scale = scale;
            fit.chisq = chisq;
        }
    }
    return fit;
}

SemivarOptimum optimizesemivariogram(const SemivarBins &bins, const SemivarModel &start)
{
    SemivarOptimum best;
    best.model = start;
    // The search only ever improves on the model it starts from, when that
    // is a semivariogram at all.
    const bool startusable = start.model >= spherical && start.model <= cubic && start.range > 0 &&
                             start.nugget >= 0 && start.scale >= 0;
    double bestchisq = startusable ? semivarsserror(bins, start) : std::numeric_limits<double>::infinity();
    // Points all at one place have no distance to search.
    if (!(bins.maxxsemi > 0))
        return best;
    for (int m = spherical; m <= cubic; m++)
        for (int j = 1; j <= semivariogram_unit::rangesteps; j++) {
            const double range = j * bins.maxxsemi / 1000;
            const SemivarFit fit = fitsemivariogram(bins, m, range);
            best.converged = best.converged && fit.converged;
            if (fit.chisq < bestchisq) {
                bestchisq = fit.chisq;
                best.model = {m, fit.nugget, fit.scale, range};
            }
        }
    return best;
}
