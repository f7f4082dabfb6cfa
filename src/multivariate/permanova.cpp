#include "multivariate/permanova.h"

#include "multivariate/anosim.h"
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "numlib/distranks.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"

#include <cfloat>
#include <cmath>
#include <limits>

SquaredTriangle squaredtriangle(const TarrayDD &dist, int n)
{
    SquaredTriangle t;
    t.n = n;
    t.d2.reserve(size_t(n) * (n - 1) / 2);
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) {
            t.d2.push_back(dist[i][j] * dist[i][j]);
            t.total += t.d2.back();
        }
    return t;
}

bool squareddistances(DistanceData d, SquaredTriangle &t)
{
    TarrayDD dist;
    if (!builddistances(d, dist))
        return false;
    t = squaredtriangle(dist, d.n);
    return true;
}

double carriedrounding(const DistanceData &d, const std::function<double(const SquaredTriangle &)> &figure)
{
    return carriedbydistances(d.index, d.data, d.n, d.ncols,
                              [&](const TarrayDD &dist) { return figure(squaredtriangle(dist, d.n)); });
}

double pseudof(double numerator, double denominator)
{
    if (denominator == 0) {
        if (numerator == 0 || std::isnan(numerator))
            return NaN;
        return numerator > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }
    return numerator / denominator;
}

bool freaches(double permuted, double observed, double scale, double carried)
{
    if (std::isnan(permuted) || std::isnan(observed))
        return false;
    if (std::isinf(permuted) && permuted > 0)
        return true;
    if (std::isinf(observed))
        return observed < 0;
    return reachesobserved(permuted, observed, scale, carried);
}

bool countreaching(std::vector<int> labels, int permutations,
                   const std::function<void(std::vector<int> &)> &shuffle,
                   const std::function<double(const int *)> &statistic, double observed, double scale, double carried, double cost,
                   const std::function<void(int64_t done)> &progress, int64_t &count)
{
    return countrounds(
        std::move(labels), permutations, shuffle,
        [&](const int *g) { return freaches(statistic(g), observed, scale, carried); }, cost, progress, count);
}

void fisheryates(std::vector<int> &g, int lowest)
{
    for (int k = int(g.size()); k >= lowest; --k) {
        const int r = int(randomuniform() * k) + 1;
        std::swap(g[r - 1], g[k - 1]);
    }
}

void subjectshuffle(std::vector<int> &g, int groups, int subjects)
{
    for (int s = 1; s <= subjects; ++s)
        for (int k = groups; k >= 2; --k) {
            const int r = int(randomuniform() * k) + 1;
            std::swap(g[(r - 1) * subjects + s - 1], g[(k - 1) * subjects + s - 1]);
        }
}

void paircoinflips(std::vector<int> &g, int subjects)
{
    for (int k = 1; k <= subjects; ++k)
        if (int(randomuniform() * 2) == 0)
            std::swap(g[k - 1], g[k + subjects - 1]);
}

PermanovaSums dostat(const SquaredTriangle &t, const int *g, const PermanovaDesign &design)
{
    PermanovaSums s;
    s.sst = t.total / t.n;
    const double *row = t.d2.data();
    for (int i = 1; i < t.n; ++i) { // row i + 1 of the triangle, i entries
        const int gi = g[i];
        // Four running sums in a fixed order: the result does not depend on
        // the thread, and the additions overlap.
        double part[4] = {0, 0, 0, 0};
        int j = 0;
        for (; j + 4 <= i; j += 4)
            for (int q = 0; q < 4; ++q)
                part[q] += g[j + q] == gi ? row[j + q] : 0.0;
        for (; j < i; ++j)
            part[0] += g[j] == gi ? row[j] : 0.0;
        s.ssw += (part[0] + part[1] + part[2] + part[3]) * design.invn[gi];
        row += i;
    }
    if (design.subjects > 0)
        s.ssbsub = s.sst - design.subjectsum;
    return s;
}

namespace {

// Whether a within-group or error sum is rounding beside the total: rows
// equal but for decimals leave a few ulps where whole numbers leave 0.
bool nowithin(double sum, const PermanovaSums &s, int n) { return negligible(sum, s.sst, 4 * n * DBL_EPSILON); }

} // namespace

namespace {

// The denominator of F, 0 when its sum is rounding beside sst.
double permanovadenominator(const PermanovaSums &s, const PermanovaDesign &design, int n)
{
    const double within = design.subjects > 0 ? s.error() : s.ssw;
    const double df = design.subjects > 0 ? (design.groups - 1) * (design.subjects - 1.0) : n - design.groups;
    return nowithin(within, s, n) ? 0 : within / df;
}

} // namespace

double permanovaF(const PermanovaSums &s, const PermanovaDesign &design, int n)
{
    return pseudof((s.sst - s.ssw) / (design.groups - 1), permanovadenominator(s, design, n));
}

double permanovaFscale(const PermanovaSums &s, const PermanovaDesign &design, int n)
{
    return pseudof(s.sst / (design.groups - 1), permanovadenominator(s, design, n));
}

PermanovaDesign permanovadesign(const SquaredTriangle &t, const std::vector<int> &labels, int ng, bool repeated,
                                int perSubject)
{
    PermanovaDesign design;
    std::vector<int> sizes(ng + 1, 0);
    for (int g : labels)
        ++sizes[g];
    design.invn.assign(ng + 1, 0);
    for (int g = 1; g <= ng; ++g)
        if (sizes[g] > 0) {
            ++design.groups;
            design.invn[g] = 1.0 / sizes[g];
        }
    if (!repeated)
        return design;
    design.subjects = t.n / design.groups;
    for (int i = 2; i <= t.n; ++i)
        for (int j = 1; j < i; ++j)
            if ((i - 1) % design.subjects == (j - 1) % design.subjects)
                design.subjectsum += t.row(i)[j - 1];
    design.subjectsum /= perSubject;
    return design;
}

bool subjectblocks(const std::vector<int> &groups, int ng)
{
    std::vector<bool> seen(size_t(ng) + 1, false);
    size_t blocksize = 0;
    for (size_t start = 0; start < groups.size();) {
        size_t end = start;
        while (end < groups.size() && groups[end] == groups[start])
            ++end;
        if (seen[size_t(groups[start])] || (blocksize > 0 && end - start != blocksize))
            return false;
        seen[size_t(groups[start])] = true;
        blocksize = end - start;
        start = end;
    }
    return true;
}

void setfpair(FPairs &pairs, int i, int j, double F, double p)
{
    setpair(pairs.tests, i, j, p, F);
    if (std::isnan(p))
        pairs.undefinedp.push_back({i, j});
}

namespace {

// The count of one labelling's test, F compared within scale: p, or NaN
// for an undefined F. false when cancelled.
bool permanovacount(const DistanceData &d, const SquaredTriangle &t, const std::vector<int> &labels,
                    const PermanovaDesign &design, double F, double scale, int permutations,
                    const std::function<void(std::vector<int> &)> &shuffle,
                    const std::function<void(int64_t)> &progress, double &p)
{
    if (std::isnan(F)) {
        p = NaN;
        return true;
    }
    int64_t count = 0;
    const auto statistic = [&](const SquaredTriangle &s, const int *g) {
        return permanovaF(dostat(s, g, design), design, s.n);
    };
    const double carried =
        2 * carriedrounding(d, [&](const SquaredTriangle &s) { return statistic(s, labels.data()); });
    const bool complete = countreaching(
        labels, permutations, shuffle, [&](const int *g) { return statistic(t, g); }, F, scale, carried,
        double(t.d2.size()), progress, count);
    p = permutationp(count, permutations);
    return complete;
}

} // namespace

OnewayPermanova onewaypermanova(const PermanovaInput &in)
{
    OnewayPermanova r;
    r.permutations = in.permutations;
    SquaredTriangle t;
    if (!squareddistances(in.d, t)) {
        r.outcome = PermanovaOutcome::distancefailed;
        return r;
    }
    const PermanovaDesign design = permanovadesign(t, in.groups, in.ng, in.repeated, in.ng);
    r.sums = dostat(t, in.groups.data(), design);
    if (nowithin(r.sums.ssw, r.sums, t.n)) {
        r.outcome = PermanovaOutcome::zerowithin;
        return r;
    }
    r.F = permanovaF(r.sums, design, t.n);
    const int P = in.permutations;
    auto shuffle = [&](std::vector<int> &g) {
        if (in.repeated)
            subjectshuffle(g, in.ng, design.subjects);
        else
            fisheryates(g, 2);
    };
    const bool complete = permanovacount(
        in.d, t, in.groups, design, r.F, permanovaFscale(r.sums, design, t.n), P, shuffle,
        [P](int64_t done) { platform::BackgroundTask::progress(int(done * 100 / P)); }, r.p);
    r.outcome = complete ? PermanovaOutcome::done : PermanovaOutcome::cancelled;
    return r;
}

FPairs permanovapairs(const PermanovaInput &in, PermanovaOutcome &outcome)
{
    FPairs pairs{pairwisetests(in.ng), {}};
    outcome = PermanovaOutcome::done;
    const int P = in.permutations;
    const double allrounds = double(P) * in.ng * (in.ng - 1) / 2;
    int64_t before = 0; // rounds of the pairs already tested
    bool building = true;
    for (int i = 1; i <= in.ng && building && outcome == PermanovaOutcome::done; ++i)
        for (int j = 1; j < i; ++j) {
            std::vector<int> rows, labels;
            pairrows(in.groups, i, j, rows, labels);
            SquaredTriangle t;
            const DistanceData pair = subsetdata(in.d, rows);
            if (!squareddistances(pair, t)) {
                building = false;
                break;
            }
            const PermanovaDesign design = permanovadesign(t, labels, in.ng, in.repeated, 2);
            const PermanovaSums sums = dostat(t, labels.data(), design);
            if (nowithin(sums.ssw, sums, t.n)) {
                setfpair(pairs, i, j, NaN, 1);
                continue;
            }
            const double F = permanovaF(sums, design, t.n);
            const int s = t.n;
            auto shuffle = [&](std::vector<int> &h) {
                if (in.repeated)
                    paircoinflips(h, design.subjects);
                else
                    exchangeshuffle(h.data(), s, s);
            };
            double p = NaN;
            const double scale = permanovaFscale(sums, design, t.n);
            const bool complete = permanovacount(pair, t, labels, design, F, scale, P, shuffle, [&](int64_t done) {
                platform::BackgroundTask::progress(allrounds > 0 ? int((before + done) / allrounds * 100) : 100);
            }, p);
            if (!complete) {
                outcome = PermanovaOutcome::cancelled;
                break;
            }
            before += P;
            setfpair(pairs, i, j, F, p);
        }
    correctpairs(pairs.tests);
    return pairs;
}
