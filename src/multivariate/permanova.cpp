/*
 * Computes pseudo-F values from a flat triangle of squared distances and counts how many shuffled
 * labellings reach the observed one. Distances are built and squared once per test;
 * permanovadesign then fixes what no shuffle changes, and dostat recomputes only the sums that
 * depend on the labels. Each sum is compared with the rounding its distances carry before it
 * serves as a denominator or a difference. The overall test and the pairwise tests share observedF
 * and permanovacount, and differ in their rows and shuffles. Labels sit in 0-based vectors while
 * rows and triangle indices start at 1, hence g[i - 1] for row i.
 */
#include "multivariate/permanova.h"

#include "multivariate/anosim.h"
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "numlib/distranks.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

SquaredTriangle squaredtriangle(const TarrayDD &dist, int n)
{
    SquaredTriangle t;
    t.n = n;
    // 4 rows give 4 * 3 / 2 = 6 entries, and row 4 starts at offset 3 * 2 / 2 = 3.
    // SquaredTriangle::row relies on this push order.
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
    // This assignment replaces the whole struct and leaves zero at 0, so the tolerance has to be
    // set after it.
    t = squaredtriangle(dist, d.n);
    t.zero = distancezerotolerance(d.index, distancerounding(d.index, d.data, dist, d.n, d.ncols));
    return true;
}

bool labelsalike(const SquaredTriangle &t, const int *g, double sum, double most)
{
    // Written as a negation so that a NaN sum is refused as well.
    if (!(sum <= most))
        return false;
    // The entries are squares, so the tolerance is squared once here instead of taking a root for
    // each pair.
    const double zero2 = t.zero * t.zero;
    for (int i = 2; i <= t.n; ++i) {
        const double *row = t.row(i);
        for (int j = 1; j < i; ++j)
            if (g[i - 1] == g[j - 1] && row[j - 1] > zero2)
                return false;
    }
    return true;
}

double sumrounding(const SquaredTriangle &t, const std::function<double(int i, int j)> &coefficient)
{
    double rounding = 0;
    for (int i = 2; i <= t.n; ++i) {
        const double *row = t.row(i);
        for (int j = 1; j < i; ++j) {
            const double c = std::fabs(coefficient(i, j));
            // A distance d that moves by z changes its square by 2 d z + z^2: for d = 3 and z =
            // 0.1, 9 becomes 9.61, and 0.6 + 0.01 = 0.61. The last term adds the arithmetic's
            // share of the square itself.
            if (c > 0)
                rounding += c * (2 * std::sqrt(row[j - 1]) * t.zero + t.zero * t.zero + arithmeticshare * row[j - 1]);
        }
    }
    return rounding;
}

double carriedrounding(const DistanceData &d, const std::function<double(const SquaredTriangle &)> &figure)
{
    return carriedbydistances(d.index, d.data, d.n, d.ncols,
                              [&](const TarrayDD &dist) { return figure(squaredtriangle(dist, d.n)); });
}

double pseudof(double numerator, double denominator)
{
    if (denominator == 0) {
        return numerator > 0 ? std::numeric_limits<double>::infinity() : NaN;
    }
    return numerator / denominator;
}

bool freaches(double permuted, double observed, double scale, double carried)
{
    if (std::isnan(permuted) || std::isnan(observed))
        return false;
    if (std::isinf(permuted) && permuted > 0)
        return true;
    // Here permuted is finite or -infinity, so an observed +infinity is not reached and an
    // observed -infinity is.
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
        // For a uniform below 1, r lies in 1..k, so an element may stay in place. With k = 5 and u
        // = 0.5, r is 3 and g[2] changes places with g[4].
        const int r = int(randomuniform() * k) + 1;
        std::swap(g[r - 1], g[k - 1]);
    }
}

void subjectshuffle(std::vector<int> &g, int groups, int subjects)
{
    // Labels move only between rows of one subject: with 3 groups of 4 subjects, subject 2 owns
    // indices 1, 5 and 9. Every subject therefore keeps one row in each group after any number of
    // shuffles.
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
        // Entries of other groups add 0.0 instead of being skipped, which keeps the loop free of a
        // branch on the label. For a row of 7 entries this loop takes 4 and the next one the
        // remaining 3.
        for (; j + 4 <= i; j += 4)
            for (int q = 0; q < 4; ++q)
                part[q] += g[j + q] == gi ? row[j + q] : 0.0;
        for (; j < i; ++j)
            part[0] += g[j] == gi ? row[j] : 0.0;
        // Both rows of an added pair have label gi, so the weight of row i + 1's group is the
        // right one for the whole row.
        s.ssw += (part[0] + part[1] + part[2] + part[3]) * design.invn[gi];
        row += i;
    }
    // error() is then ssw - sst + subjectsum; only ssw in it changes with the labels.
    if (design.subjects > 0)
        s.ssbsub = s.sst - design.subjectsum;
    return s;
}

namespace {

// The coefficient of d[i][j]^2 in the error sum of the labels g (rows
// from 1): ssw - sst + subject sum.
double errorcoefficient(const int *g, const PermanovaDesign &design, int n, int i, int j)
{
    // With 2 groups of 3 subjects, n is 6: a pair in one group gets 1/3 - 1/6 = 1/6, a pair of one
    // subject 1/2 - 1/6 = 1/3, and any other pair -1/6.
    return (g[i - 1] == g[j - 1] ? design.invn[g[i - 1]] : 0.0) +
           ((i - 1) % design.subjects == (j - 1) % design.subjects ? 1.0 / design.persubject : 0.0) - 1.0 / n;
}

double permanovadf(const PermanovaDesign &design, int n)
{
    // 3 groups of 5 subjects give 2 * 4 = 8; the same 15 rows without repeated measures give 15 -
    // 3 = 12.
    return design.subjects > 0 ? (design.groups - 1) * (design.subjects - 1.0) : n - design.groups;
}

// The denominator of F: 0 when its sum is 0 within rounding, undefined
// without degrees of freedom (two one-row groups).
double permanovadenominator(const SquaredTriangle &t, const int *g, const PermanovaSums &s,
                            const PermanovaDesign &design)
{
    const double df = permanovadf(design, t.n);
    // This comes before the zero test, so that a sum of 0 without degrees of freedom is undefined
    // and not an infinite F.
    if (!(df > 0))
        return NaN;
    return nodenominator(t, g, s, design) ? 0 : (design.subjects > 0 ? s.error() : s.ssw) / df;
}

} // namespace

bool nodenominator(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design)
{
    if (design.subjects == 0)
        return labelsalike(t, g, s.ssw, design.withinmost);
    const double error = s.error();
    // errormost bounds the rounding for every labelling, so a larger error is settled here without
    // the scan over all pairs below, which would otherwise run for each permutation. A NaN error
    // also ends here.
    if (!(std::fabs(error) <= design.errormost))
        return false;
    return std::fabs(error) <=
           sumrounding(t, [&](int i, int j) { return errorcoefficient(g, design, t.n, i, j); });
}

bool nobetween(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design)
{
    // The coefficients are those of sst - ssw: 1 / n for every pair, less 1 / group size when both
    // rows share a group.
    return std::fabs(s.sst - s.ssw) <= sumrounding(t, [&](int i, int j) {
               return 1.0 / t.n - (g[i - 1] == g[j - 1] ? design.invn[g[i - 1]] : 0.0);
           });
}

double permanovaF(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design)
{
    return pseudof((s.sst - s.ssw) / (design.groups - 1), permanovadenominator(t, g, s, design));
}

double permanovaFscale(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design)
{
    // The denominator is the one permanovaF uses, so both change together when it is 0 or
    // undefined.
    return pseudof(s.sst / (design.groups - 1), permanovadenominator(t, g, s, design));
}

PermanovaDesign permanovadesign(const SquaredTriangle &t, const std::vector<int> &labels, int ng, bool repeated,
                                int perSubject)
{
    PermanovaDesign design;
    std::vector<int> sizes(ng + 1, 0);
    for (int g : labels)
        ++sizes[g];
    design.invn.assign(ng + 1, 0);
    // Labels without rows keep a weight of 0 and are not counted, which lets permanovapairs pass
    // the full ng with the labels of just two groups. In withinmost, a group of 5 has 10 pairs at
    // 1/5 each, that is 2, or (5 - 1) / 2.
    for (int g = 1; g <= ng; ++g)
        if (sizes[g] > 0) {
            ++design.groups;
            design.invn[g] = 1.0 / sizes[g];
            // the group's pairs, each 1 / size of the sum
            design.withinmost += (sizes[g] - 1) / 2.0 * t.zero * t.zero;
        }
    if (!repeated)
        return design;
    // This division assumes equal blocks. 12 rows in 3 groups give 4 subjects, and rows 1, 5 and 9
    // are subject 1 because their (i - 1) % 4 is 0.
    design.subjects = t.n / design.groups;
    design.persubject = perSubject;
    for (int i = 2; i <= t.n; ++i)
        for (int j = 1; j < i; ++j)
            if ((i - 1) % design.subjects == (j - 1) % design.subjects)
                design.subjectsum += t.row(i)[j - 1];
    design.subjectsum /= perSubject;
    // A pair's coefficient in the error sum is within a group or of one
    // subject (never both), less 1 / n.
    const double largest = *std::max_element(design.invn.begin(), design.invn.end()) + 1.0 / perSubject + 1.0 / t.n;
    // With unit coefficients sumrounding gives the plain total of every pair's share; scaling it
    // by the largest coefficient can only overstate the rounding of a particular labelling.
    design.errormost = largest * sumrounding(t, [](int, int) { return 1.0; });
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
        // A label met again has its rows split, as in 1 1 2 2 1 1, and a block of another length
        // breaks the pairing, as in 1 1 2. The first block has nothing to be compared with, hence
        // the test of blocksize.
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
    // setpair takes p before the statistic, the reverse of this function's own order.
    setpair(pairs.tests, i, j, p, F);
    if (std::isnan(p))
        pairs.undefinedp.push_back({i, j});
}

QString ftext(double F, int digits)
{
    return std::isinf(F) && F > 0 ? QStringLiteral("Infinite") : numfmt::gen(F, digits, 2);
}

namespace {

// The count of one labelling's test, F compared within scale: p, or NaN
// for an undefined F. false when cancelled.
bool permanovacount(const DistanceData &d, const SquaredTriangle &t, const std::vector<int> &labels,
                    const PermanovaDesign &design, double F, double scale, int permutations,
                    const std::function<void(std::vector<int> &)> &shuffle,
                    const std::function<void(int64_t)> &progress, double &p)
{
    // An undefined F ends the test without any rounds. It returns true because nothing was
    // cancelled, so callers go on to the next step.
    if (std::isnan(F)) {
        p = NaN;
        return true;
    }
    int64_t count = 0;
    // The triangle is a parameter because the same F is evaluated on t for the permutations and on
    // the altered distances of carriedrounding. Those triangles come from squaredtriangle, so
    // their zero is 0, while the design stays that of the observed distances.
    const auto statistic = [&](const SquaredTriangle &s, const int *g) {
        return permanovaF(s, g, dostat(s, g, design), design);
    };
    // Doubled because the permuted and the observed F can each move by this much, in opposite
    // directions.
    const double carried =
        2 * carriedrounding(d, [&](const SquaredTriangle &s) { return statistic(s, labels.data()); });
    const bool complete = countreaching(
        labels, permutations, shuffle, [&](const int *g) { return statistic(t, g); }, F, scale, carried,
        double(t.d2.size()), progress, count);
    p = permutationp(count, permutations);
    return complete;
}

// The observed F of the labels g: 0 when the between-group sum is 0
// within rounding (no rounding of either sign stands for it), undefined
// when the denominator is 0 too.
double observedF(const SquaredTriangle &t, const std::vector<int> &g, const PermanovaSums &s,
                 const PermanovaDesign &design)
{
    const double F = permanovaF(t, g.data(), s, design);
    if (std::isnan(F) || !nobetween(t, g.data(), s, design))
        return F;
    // With no between-group sum, an infinite F is really 0 / 0 and becomes undefined; a finite one
    // becomes exactly 0.
    return std::isinf(F) ? NaN : 0.0;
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
    // Each subject has one row in every group, so the subject sum divides by the number of groups;
    // a pair of groups divides by 2 instead.
    const PermanovaDesign design = permanovadesign(t, in.groups, in.ng, in.repeated, in.ng);
    r.sums = dostat(t, in.groups.data(), design);
    // Checked on the within-group distances with repeated measures too, and before any
    // permutation. The sums are already stored, but F and p stay NaN.
    if (labelsalike(t, in.groups.data(), r.sums.ssw, design.withinmost)) {
        r.outcome = PermanovaOutcome::zerowithin;
        return r;
    }
    r.F = observedF(t, in.groups, r.sums, design);
    const int P = in.permutations;
    auto shuffle = [&](std::vector<int> &g) {
        if (in.repeated)
            subjectshuffle(g, in.ng, design.subjects);
        else
            fisheryates(g, 2);
    };
    const bool complete = permanovacount(
        in.d, t, in.groups, design, r.F, permanovaFscale(t, in.groups.data(), r.sums, design), P, shuffle,
        [P](int64_t done) { platform::BackgroundTask::progress(int(done * 100 / P)); }, r.p);
    r.outcome = complete ? PermanovaOutcome::done : PermanovaOutcome::cancelled;
    return r;
}

FPairs permanovapairs(const PermanovaInput &in, PermanovaOutcome &outcome)
{
    // The tables start with every pair untested, so leaving the loops early needs no clearing up.
    FPairs pairs{pairwisetests(in.ng), {}};
    outcome = PermanovaOutcome::done;
    const int P = in.permutations;
    // The denominator of the progress: 999 permutations over 4 groups make 999 * 4 * 3 / 2 = 5994
    // rounds. It is a double, so the product cannot overflow an int.
    const double allrounds = double(P) * in.ng * (in.ng - 1) / 2;
    int64_t before = 0; // rounds of the pairs already tested
    bool building = true;
    // A break below leaves only the inner loop; building and outcome are what stop the outer one.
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
            const double F = observedF(t, labels, sums, design);
            const int s = t.n;
            auto shuffle = [&](std::vector<int> &h) {
                if (in.repeated)
                    paircoinflips(h, design.subjects);
                else
                    exchangeshuffle(h.data(), s, s);
            };
            double p = NaN;
            const double scale = permanovaFscale(t, labels.data(), sums, design);
            const bool complete = permanovacount(pair, t, labels, design, F, scale, P, shuffle, [&](int64_t done) {
                platform::BackgroundTask::progress(allrounds > 0 ? int((before + done) / allrounds * 100) : 100);
            }, p);
            if (!complete) {
                outcome = PermanovaOutcome::cancelled;
                break;
            }
            // A pair with an undefined F ran no rounds but still counts for P, which keeps the
            // progress in step with allrounds.
            before += P;
            setfpair(pairs, i, j, F, p);
        }
    // This also runs after a cancelled or failed pair, on the pairs tested until then.
    correctpairs(pairs.tests);
    return pairs;
}
