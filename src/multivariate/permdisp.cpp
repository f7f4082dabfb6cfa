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

// Whether the values z[0..n-1] of each label are alike within their
// rounding (rounding[0..n-1]): the largest less its rounding is no more
// than the smallest plus its own.
bool alikewithinlabels(const double *z, const double *rounding, const int *labels, int n, int ng)
{
    std::vector<double> low(ng + 1, -INFINITY), high(ng + 1, INFINITY);
    for (int i = 0; i < n; ++i) {
        low[labels[i]] = std::max(low[labels[i]], z[i] - rounding[i]);
        high[labels[i]] = std::min(high[labels[i]], z[i] + rounding[i]);
    }
    for (int g = 1; g <= ng; ++g)
        if (low[g] > high[g])
            return false;
    return true;
}

// Whether the means of the labels' values are alike within the mean of
// their rounding.
bool meansalike(const std::vector<double> &z, const std::vector<double> &rounding, const std::vector<int> &labels,
                int ng)
{
    std::vector<double> sum(ng + 1, 0), carried(ng + 1, 0), sizes(ng + 1, 0);
    for (size_t i = 0; i < z.size(); ++i) {
        sum[labels[i]] += z[i];
        carried[labels[i]] += rounding[i];
        ++sizes[labels[i]];
    }
    std::vector<double> means, meanrounding;
    for (int g = 1; g <= ng; ++g)
        if (sizes[g] > 0) {
            means.push_back(sum[g] / sizes[g]);
            meanrounding.push_back(carried[g] / sizes[g]);
        }
    const std::vector<int> one(means.size(), 1);
    return alikewithinlabels(means.data(), meanrounding.data(), one.data(), int(means.size()), 1);
}

// The ANOVA F of z by labels from the group sums, the label-free parts
// (the values less their mean, their sum and sum of squares, 1 / group
// sizes) fixed: one pass per labelling. Centred, the sums of squares of
// distances to centroid near 1 that differ by 1E-7 keep their digits.
struct PermdispFixed {
    std::vector<double> z, rounding, invn;
    double sum = 0, sumsq = 0;
    double most = 0; // the within sum at most when each label's values are alike
    int n = 0, ng = 0, dfb = 0, dfw = 0;
};

PermdispFixed permdispfixed(const std::vector<double> &z, const std::vector<double> &rounding,
                            const std::vector<int> &labels, int ng)
{
    PermdispFixed f;
    f.n = int(z.size());
    f.ng = ng;
    f.rounding = rounding;
    double mean = 0;
    for (double v : z)
        mean += v / f.n;
    f.z = z;
    for (double &v : f.z)
        v -= mean;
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
    double largest = 0;
    for (size_t i = 0; i < f.z.size(); ++i) {
        f.sum += f.z[i];
        f.sumsq += f.z[i] * f.z[i];
        largest = std::max(largest, rounding[i]);
    }
    // Alike values lie within twice the largest rounding of their mean.
    f.most = 4 * f.n * largest * largest;
    f.dfb = groups - 1;
    f.dfw = f.n - groups;
    return f;
}

double permdispF(const PermdispFixed &f, const int *labels)
{
    thread_local std::vector<double> sums;
    sums.assign(f.invn.size(), 0.0);
    for (int i = 0; i < f.n; ++i)
        sums[labels[i]] += f.z[i];
    double explained = 0;
    for (size_t g = 1; g < sums.size(); ++g)
        explained += sums[g] * sums[g] * f.invn[g];
    const double ssw = f.sumsq - explained;
    if (f.dfw <= 0)
        return NaN;
    const bool nowithin = ssw <= f.most && alikewithinlabels(f.z.data(), f.rounding.data(), labels, f.n, f.ng);
    return pseudof((explained - f.sum * f.sum / f.n) / f.dfb, nowithin ? 0 : ssw / f.dfw);
}

// p of the labels' F over permutations of the labels (Fisher-Yates down to
// 2); false when cancelled.
bool permdispcount(const PermdispFixed &f, const std::vector<int> &labels, double F, double carried,
                   int permutations, double &p)
{
    int64_t count = 0;
    const bool complete = countreaching(
        labels, permutations, [](std::vector<int> &g) { fisheryates(g, 2); },
        // A between sum within rounding is 0 in the observed F: permuted Fs
        // of rounding reach it in every unit.
        [&f](const int *g) { return permdispF(f, g); }, F, 0, carried, double(f.n), [](int64_t) {}, count);
    p = permutationp(count, permutations);
    return complete;
}

// The F of the distances to centroid z (rounding: what each carries) by
// labels, as it is shown: 0 when the group means are alike within
// rounding, infinite when the values of each group are (undefined when
// both are, or without degrees of freedom within).
double dispersionF(const std::vector<double> &z, const std::vector<double> &rounding, const std::vector<int> &labels,
                   int ng)
{
    const ZAnova a = zanova(z, labels, ng);
    if (a.dfw <= 0)
        return NaN;
    const bool nowithin = alikewithinlabels(z.data(), rounding.data(), labels.data(), int(z.size()), ng);
    return pseudof(meansalike(z, rounding, labels, ng) ? 0.0 : a.msb(), nowithin ? 0.0 : a.msw());
}

} // namespace

double centredrounding(double largest, double zero, int n)
{
    return arithmeticshare * largest * largest + n * (2 * largest * zero + zero * zero);
}

TarrayDD principalcoordinates(const TarrayDD &dist, int n, int K, double rounding, int &axes)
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
    while (axes < std::min(K, n) && values[axes + 1] > rounding)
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
// coordinates of their distances, and what each carries (zrounding, from
// 1): twice the largest change of it over patterns of the values' rounding,
// and what the builder's arithmetic and that on the centred matrix leave
// in its square (a square of a distance to centroid is a sum of the squared
// distances of its group, their coefficients' sizes below 2, formed from
// entries up to the largest squared distance). false when the distances
// could not be built.
bool dispersions(DistanceData d, const std::vector<int> &groups, int ng, std::vector<double> &z,
                 TarrayD &zrounding)
{
    TarrayDD dist;
    if (!builddistances(d, dist))
        return false;
    double largest = 0;
    for (int i = 2; i <= d.n; ++i)
        for (int j = 1; j < i; ++j)
            largest = std::max(largest, std::fabs(dist[i][j]));
    const double rounding = centredrounding(
        largest, distancezerotolerance(d.index, distancerounding(d.index, d.data, dist, d.n, d.ncols)), d.n);
    const auto centroiddistancesof = [&](const TarrayDD &distances) {
        int axes = 0;
        const TarrayDD x = principalcoordinates(distances, d.n, std::min(d.n, d.ncols), rounding, axes);
        return centroiddistances(x, d.n, axes, groups, ng);
    };
    z = centroiddistancesof(dist);
    zrounding.assign(z.size() + 1, 0.0);
    TarrayDD carried;
    const TarrayDD inputs = distanceinputs(d.index, d.data, d.n, d.ncols, carried);
    for (unsigned pattern = 0; pattern < roundingpatterns && distancesfollowdigits(d.index); ++pattern) {
        TarrayDD moved;
        int err = 0;
        distancematrix(d.index, movedby(inputs, carried, pattern), moved, d.n, d.ncols, err, true);
        if (err != 0)
            break;
        const std::vector<double> again = centroiddistancesof(moved);
        for (size_t i = 0; i < z.size() && i < again.size(); ++i)
            if (std::isfinite(again[i] - z[i]))
                zrounding[i + 1] = std::max(zrounding[i + 1], 2 * std::fabs(again[i] - z[i]));
    }
    const double arithmetic = distancezerotolerance(d.index, 0);
    const double squares = valuerounding(largest * largest) + 2 * (2 * largest * arithmetic + arithmetic * arithmetic);
    // z within what moves its square by that
    for (size_t i = 0; i < z.size(); ++i)
        zrounding[i + 1] += squares / (std::sqrt(z[i] * z[i] + squares) + z[i]);
    return true;
}

// What the rounding of the distances to centroid (rounding[0..]) moves the F
// of the labels by, twice over (an observed and a permuted F).
double carriedF(const std::vector<double> &z, const std::vector<double> &rounding, const std::vector<int> &labels,
                int ng)
{
    TarrayD values(1, 0.0), carried(1, 0.0);
    values.insert(values.end(), z.begin(), z.end());
    carried.insert(carried.end(), rounding.begin(), rounding.end());
    return 2 * carriedrounding(values, carried, [&](const TarrayD &moved) {
        return permdispF(permdispfixed(std::vector<double>(moved.begin() + 1, moved.end()), rounding, labels, ng),
                         labels.data());
    });
}

// The test of the labels on the distances to centroid z: F as shown and its
// p, counted against the F the permutations form by the same formula;
// false when cancelled.
bool dispersiontest(const std::vector<double> &z, const std::vector<double> &rounding,
                    const std::vector<int> &labels, int ng, int permutations, double &F, double &p)
{
    F = dispersionF(z, rounding, labels, ng);
    p = NaN;
    if (std::isnan(F))
        return true;
    const PermdispFixed fixed = permdispfixed(z, rounding, labels, ng);
    const double observed = std::isinf(F) || F == 0 ? F : permdispF(fixed, labels.data());
    return permdispcount(fixed, labels, observed, carriedF(z, rounding, labels, ng), permutations, p);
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
    const std::vector<double> rounding(zrounding.begin() + 1, zrounding.end());
    r.anova = zanova(r.z, in.groups, in.ng);
    // One row per group, or the distances of each group alike within their
    // rounding.
    if (r.anova.dfw == 0 ||
        alikewithinlabels(r.z.data(), rounding.data(), in.groups.data(), int(r.z.size()), in.ng)) {
        r.outcome = PermdispOutcome::zerovariance;
        return r;
    }
    if (!dispersiontest(r.z, rounding, in.groups, in.ng, in.permutations, r.F, r.p)) {
        r.outcome = PermdispOutcome::cancelled;
        return r;
    }
    platform::BackgroundTask::progress(75);

    r.pairs = FPairs{pairwisetests(in.ng), {}};
    for (int i = 1; i <= in.ng; ++i)
        for (int j = 1; j < i; ++j) {
            std::vector<int> rows, labels;
            pairrows(in.groups, i, j, rows, labels);
            std::vector<double> z, pairrounding;
            for (int row : rows) {
                z.push_back(r.z[row - 1]);
                pairrounding.push_back(rounding[size_t(row - 1)]);
            }
            double F = NaN, p = NaN;
            if (!dispersiontest(z, pairrounding, labels, in.ng, in.permutations, F, p)) {
                r.outcome = PermdispOutcome::cancelled;
                return r;
            }
            setfpair(r.pairs, i, j, F, p);
        }
    correctpairs(r.pairs.tests);
    return r;
}
