#include "multivariate/permdisp.h"
#include "numlib/distranks.h"
#include "numlib/rounding.h"

#include "numlib/eigen.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>

void doublecentre(TarrayDD &a, int n)
{
    std::vector<double> rowmean(n + 1, 0), colmean(n + 1, 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            rowmean[i] += a[i][j] / n;
            colmean[j] += a[i][j] / n;
        }
    double grand = 0;
    for (int i = 1; i <= n; ++i)
        grand += rowmean[i] / n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a[i][j] += grand - rowmean[i] - colmean[j];
}

namespace {

// Eigenvalues (descending) and eigenvectors of the symmetric a (destroyed):
// Jacobi up to 500 rows, above them Householder and QL with Jacobi when QL
// does not converge.
void permdispeigen(TarrayDD &a, int n, TarrayD &values, TarrayDD &vectors)
{
    values.assign(n + 1, 0.0);
    vectors = TarrayDD(n + 1, n + 1);
    int iterations = 0;
    if (n > 500) {
        TarrayDD copy = a;
        eigensym(copy, n, values, vectors, iterations, true);
    }
    if (n <= 500 || iterations == 100000) {
        values.assign(n + 1, 0.0);
        jacobieigen(a, n, values, vectors, iterations, false);
    }
    eigsort(values, vectors, n);
}

// Sum of each group's z by label (index 0 unused) into sums.
void permdispgroupsums(const double *z, const int *labels, int n, std::vector<double> &sums)
{
    std::fill(sums.begin(), sums.end(), 0.0);
    for (int i = 0; i < n; ++i)
        sums[labels[i]] += z[i];
}

// The ANOVA F of z by labels from the group sums, the label-free parts
// (sum, sum of squares, 1 / group sizes) fixed: one pass per labelling.
struct PermdispFixed {
    std::vector<double> z, invn;
    double sum = 0, sumsq = 0;
    int n = 0, dfb = 0, dfw = 0;
};

PermdispFixed permdispfixed(const std::vector<double> &z, const std::vector<int> &labels, int ng)
{
    PermdispFixed f;
    f.z = z;
    f.n = int(z.size());
    std::vector<int> sizes(ng + 1, 0);
    for (int g : labels)
        ++sizes[g];
    f.invn.assign(ng + 1, 0);
    int groups = 0;
    for (int g = 1; g <= ng; ++g)
        if (sizes[g] > 0) {
            ++groups;
            f.invn[g] = 1.0 / sizes[g];
        }
    for (double v : z) {
        f.sum += v;
        f.sumsq += v * v;
    }
    f.dfb = groups - 1;
    f.dfw = f.n - groups;
    return f;
}

// F of the sums of squares; a sum below 1e-12 of the sum of squared z
// (scale) is rounding in the coordinates and counts as 0, so that equal
// distances to centroid give 0 / 0 and not a ratio of rounding errors.
double dispersionF(double ssb, double ssw, int dfb, int dfw, double scale)
{
    auto cleaned = [scale](double ss) { return ss <= 1e-12 * scale ? 0.0 : ss; };
    return pseudof(cleaned(ssb) / dfb, cleaned(ssw) / dfw);
}

double permdispF(const PermdispFixed &f, const int *labels)
{
    thread_local std::vector<double> sums;
    sums.resize(f.invn.size());
    permdispgroupsums(f.z.data(), labels, f.n, sums);
    double explained = 0;
    for (size_t g = 1; g < sums.size(); ++g)
        explained += sums[g] * sums[g] * f.invn[g];
    return dispersionF(explained - f.sum * f.sum / f.n, f.sumsq - explained, f.dfb, f.dfw, f.sumsq);
}

// p of the labels' F over permutations of the labels (Fisher-Yates down to
// 2); false when cancelled.
bool permdispcount(const PermdispFixed &f, const std::vector<int> &labels, double F, double carried,
                   int permutations, double &p)
{
    int64_t count = 0;
    const bool complete = countreaching(
        labels, permutations, [](std::vector<int> &g) { fisheryates(g, 2); },
        // The sums are cleaned of rounding before F is formed: an F of 0 is 0 in every unit.
        [&f](const int *g) { return permdispF(f, g); }, F, 0, carried, double(f.n), [](int64_t) {}, count);
    p = permutationp(count, permutations);
    return complete;
}

} // namespace

TarrayDD principalcoordinates(const TarrayDD &dist, int n, int K, int &axes)
{
    TarrayDD a(n + 1, n + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a[i][j] = -0.5 * dist[i][j] * dist[i][j];
    doublecentre(a, n);
    TarrayD values;
    TarrayDD vectors;
    permdispeigen(a, n, values, vectors);
    axes = 0;
    while (axes < std::min(K, n) && values[axes + 1] > 1e-10 * values[1])
        ++axes;
    TarrayDD x(n + 1, axes + 1);
    for (int k = 1; k <= axes; ++k) {
        const double scale = std::sqrt(values[k]);
        for (int i = 1; i <= n; ++i)
            x[i][k] = vectors[i][k] * scale;
    }
    return x;
}

std::vector<double> centroiddistances(const TarrayDD &x, int n, int axes, const std::vector<int> &groups, int ng)
{
    TarrayDD centroid(ng + 1, axes + 1);
    std::vector<int> sizes(ng + 1, 0);
    for (int i = 1; i <= n; ++i) {
        ++sizes[groups[i - 1]];
        for (int k = 1; k <= axes; ++k)
            centroid[groups[i - 1]][k] += x[i][k];
    }
    for (int g = 1; g <= ng; ++g)
        for (int k = 1; k <= axes && sizes[g] > 0; ++k)
            centroid[g][k] /= sizes[g];
    std::vector<double> z(n);
    for (int i = 1; i <= n; ++i) {
        double s = 0;
        for (int k = 1; k <= axes; ++k) {
            const double d = x[i][k] - centroid[groups[i - 1]][k];
            s += d * d;
        }
        z[i - 1] = std::sqrt(s);
    }
    return z;
}

ZAnova zanova(const std::vector<double> &z, const std::vector<int> &labels, int ng)
{
    std::vector<double> mean(ng + 1, 0);
    std::vector<int> sizes(ng + 1, 0);
    double grand = 0;
    for (size_t i = 0; i < z.size(); ++i) {
        mean[labels[i]] += z[i];
        ++sizes[labels[i]];
        grand += z[i];
    }
    grand /= double(z.size());
    ZAnova a;
    for (int g = 1; g <= ng; ++g)
        if (sizes[g] > 0) {
            mean[g] /= sizes[g];
            a.ssb += sizes[g] * (mean[g] - grand) * (mean[g] - grand);
            ++a.dfb;
        }
    for (size_t i = 0; i < z.size(); ++i)
        a.ssw += (z[i] - mean[labels[i]]) * (z[i] - mean[labels[i]]);
    a.dfw = int(z.size()) - a.dfb;
    --a.dfb;
    return a;
}

namespace {

// The distances of the rows of d to their group's centroid in the principal
// coordinates of their distances, and what each carries from the rounding
// of the values (the largest change of it over patterns of that rounding,
// twice over); false when the distances could not be built.
bool dispersions(DistanceData d, const std::vector<int> &groups, int ng, std::vector<double> &z,
                 TarrayD &zrounding)
{
    TarrayDD dist;
    if (!builddistances(d, dist))
        return false;
    const auto centroiddistancesof = [&](const TarrayDD &distances) {
        int axes = 0;
        const TarrayDD x = principalcoordinates(distances, d.n, std::min(d.n, d.ncols), axes);
        return centroiddistances(x, d.n, axes, groups, ng);
    };
    z = centroiddistancesof(dist);
    zrounding.assign(z.size() + 1, 0.0);
    if (!distancesfollowdigits(d.index))
        return true;
    TarrayDD rounding;
    const TarrayDD inputs = distanceinputs(d.index, d.data, d.n, d.ncols, rounding);
    for (unsigned pattern = 0; pattern < roundingpatterns; ++pattern) {
        TarrayDD moved;
        int err = 0;
        distancematrix(d.index, movedby(inputs, rounding, pattern), moved, d.n, d.ncols, err, true);
        if (err != 0)
            return true;
        const std::vector<double> again = centroiddistancesof(moved);
        for (size_t i = 0; i < z.size() && i < again.size(); ++i)
            if (std::isfinite(again[i] - z[i]))
                zrounding[i + 1] = std::max(zrounding[i + 1], 2 * std::fabs(again[i] - z[i]));
    }
    return true;
}

// What the rounding zrounding[1..] of the distances to centroid moves the F
// of the labels by, twice over (an observed and a permuted F).
double carriedF(const std::vector<double> &z, const TarrayD &zrounding, const std::vector<int> &labels, int ng)
{
    TarrayD values(1, 0.0);
    values.insert(values.end(), z.begin(), z.end());
    return 2 * carriedrounding(values, zrounding, [&](const TarrayD &moved) {
        return permdispF(permdispfixed(std::vector<double>(moved.begin() + 1, moved.end()), labels, ng),
                         labels.data());
    });
}

} // namespace

Permdisp permdisp(const PermdispInput &in)
{
    Permdisp r;
    r.permutations = in.permutations;
    TarrayD zrounding;
    if (!dispersions(in.d, in.groups, in.ng, r.z, zrounding)) {
        r.outcome = PermdispOutcome::distancefailed;
        return r;
    }
    platform::BackgroundTask::progress(50);
    r.anova = zanova(r.z, in.groups, in.ng);
    const PermdispFixed fixed = permdispfixed(r.z, in.groups, in.ng);
    // One row per group, or a spread within the groups that is rounding
    // beside the distances themselves (as the permuted F decides it).
    if (r.anova.dfw == 0 || !(r.anova.ssw > 1e-12 * fixed.sumsq)) {
        r.outcome = PermdispOutcome::zerovariance;
        return r;
    }
    r.F = r.anova.msb() / r.anova.msw();
    // Counted against the observed F by the same formula as the permuted ones.
    const double observedF = permdispF(fixed, in.groups.data());
    if (!permdispcount(fixed, in.groups, observedF, carriedF(r.z, zrounding, in.groups, in.ng), in.permutations,
                       r.p)) {
        r.outcome = PermdispOutcome::cancelled;
        return r;
    }
    platform::BackgroundTask::progress(75);

    r.pairs = FPairs{pairwisetests(in.ng), {}};
    for (int i = 1; i <= in.ng; ++i)
        for (int j = 1; j < i; ++j) {
            std::vector<int> rows, labels;
            pairrows(in.groups, i, j, rows, labels);
            std::vector<double> z;
            TarrayD rounding(1, 0.0);
            for (int row : rows) {
                z.push_back(r.z[row - 1]);
                rounding.push_back(zrounding[size_t(row)]);
            }
            const PermdispFixed pair = permdispfixed(z, labels, in.ng);
            if (pair.dfw == 0) {
                setfpair(r.pairs, i, j, NaN, 1);
                continue;
            }
            const ZAnova a = zanova(z, labels, in.ng);
            const double F = dispersionF(a.ssb, a.ssw, a.dfb, a.dfw, pair.sumsq);
            double p = NaN;
            const double observed = std::isinf(F) ? F : permdispF(pair, labels.data());
            if (!std::isnan(F) &&
                !permdispcount(pair, labels, observed, carriedF(z, rounding, labels, in.ng), in.permutations, p)) {
                r.outcome = PermdispOutcome::cancelled;
                return r;
            }
            setfpair(r.pairs, i, j, F, p);
        }
    correctpairs(r.pairs.tests);
    return r;
}
