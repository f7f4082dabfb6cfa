/*
 * Computes the ANOSIM R of ranked distances and tests it by shuffling the group labels, for the
 * whole data and for each pair of groups. Each test ranks its distances once and takes the pair
 * counts and rank sum from anosimstatistic; the rounds run by anosimcount then only sum the
 * within-group ranks again and compare integers. The ranks are stored doubled, so each mean
 * divides by 2.
 */
#include "multivariate/anosim.h"

#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <QString>


// With n = 4, labels 1 1 2 2 and within-group ranks 1 and 2, the doubled sums are 42 in all and 6
// within. The means are 6/2/2 = 1.5 and 36/2/4 = 4.5, and R is 3 / (4 * 3 / 4) = 1.
AnosimStatistic anosimstatistic(const RankedTriangle &t, const std::vector<int> &g)
{
    AnosimStatistic s;
    for (int i = 2; i <= t.n; ++i)
        for (int j = 1; j < i; ++j) {
            s.ranksum += t.at(i, j);
            if (g[i - 1] == g[j - 1])
                ++s.nwithin;
            else
                ++s.nbetween;
        }
    s.withinsum = anosimwithin(t, g.data());
    if (s.nbetween == 0)
        return s;
    s.meanwithin = s.nwithin > 0 ? s.withinsum / 2.0 / s.nwithin : 0;
    s.meanbetween = (s.ranksum - s.withinsum) / 2.0 / s.nbetween;
    s.R = anosimR(s, t.n, s.withinsum);
    return s;
}

// s.nbetween must not be 0, as it is a divisor; anosimstatistic returns before calling this when
// it is.
double anosimR(const AnosimStatistic &s, int n, int64_t withinsum)
{
    const double meanwithin = s.nwithin > 0 ? withinsum / 2.0 / s.nwithin : 0;
    const double meanbetween = (s.ranksum - withinsum) / 2.0 / s.nbetween;
    return (meanbetween - meanwithin) / (n * (n - 1) / 4.0);
}

// Walks the packed triangle in storage order: 0-based row i holds i entries, so rank moves on by i
// after each row, and n = 4 reads 1 + 2 + 3 = 6 values.
int64_t anosimwithin(const RankedTriangle &t, const int *g)
{
    int64_t sum = 0;
    const int32_t *rank = t.doubled.data();
    for (int i = 1; i < t.n; ++i) {
        const int gi = g[i];
        for (int j = 0; j < i; ++j)
            sum += g[j] == gi ? rank[j] : 0;
        rank += i;
    }
    return sum;
}

void anosimshuffle(std::vector<int> &g)
{
    for (int k = int(g.size()); k >= 3; --k) {
        // For u below 1, r lies in 1..k: k = 5 and u = 0.5 give int(2.5) + 1 = 3. Exchanges leave
        // the group sizes as they were, which the fixed pair counts depend on.
        const int r = int(randomuniform() * k) + 1;
        std::swap(g[r - 1], g[k - 1]);
    }
}

void exchangeshuffle(int *h, int k, int exchanges)
{
    for (int e = 0; e < exchanges; ++e) {
        // Separate statements fix the order of the two draws.
        const int r1 = int(randomuniform() * k) + 1;
        const int r2 = int(randomuniform() * k) + 1;
        std::swap(h[r1 - 1], h[r2 - 1]);
    }
}

// labels is a copy, so the shuffling leaves the caller's groups in row order.
bool anosimcount(const RankedTriangle &t, std::vector<int> labels, int64_t observed, int permutations,
                 const std::function<void(std::vector<int> &)> &shuffle,
                 const std::function<void(int64_t done)> &progress, int64_t &count)
{
    // The labels carry over from round to round, never reset, as the test has always permuted them.
    return countrounds(
        std::move(labels), permutations, shuffle, [&](const int *g) { return anosimwithin(t, g) <= observed; },
        double(t.doubled.size()), progress, count);
}

OnewayAnosim onewayanosim(const OnewayAnosimInput &in)
{
    OnewayAnosim r;
    r.permutations = in.permutations;
    if (!rankeddistances(in.d, r.ranks)) {
        r.outcome = AnosimOutcome::distancefailed;
        return r;
    }
    r.stat = anosimstatistic(r.ranks, in.groups);
    // The outcome stays done here, with R 0 and p 1.
    if (r.stat.nbetween == 0) {
        platform::BackgroundTask::message(QStringLiteral("Insufficient group level combinations"));
        return r;
    }
    const int P = in.permutations;
    int64_t count = 0;
    const bool complete = anosimcount(r.ranks, in.groups, r.stat.withinsum, P, anosimshuffle,
                                      [P](int64_t done) { platform::BackgroundTask::progress(int(done * 100 / P)); },
                                      count);
    r.outcome = complete ? AnosimOutcome::done : AnosimOutcome::cancelled;
    // p is set after a cancelled run too, so look at outcome first. A count of 4 in P = 99 rounds
    // gives 5/100 = 0.05.
    r.p = permutationp(count, P);
    return r;
}

PairwiseTests anosimpairs(const OnewayAnosimInput &in, AnosimOutcome &outcome)
{
    PairwiseTests tests = pairwisetests(in.ng);
    outcome = AnosimOutcome::done;
    const int P = in.permutations;
    // P is converted first, so the product is formed in floating point: P = 9999 and 4 groups make
    // 59994 rounds.
    const double allrounds = double(P) * in.ng * (in.ng - 1) / 2;
    int64_t before = 0; // rounds of the pairs already tested
    bool building = true; // no build has failed yet
    for (int i = 1; i <= in.ng && building && outcome == AnosimOutcome::done; ++i)
        for (int j = 1; j < i; ++j) {
            std::vector<int> rows, labels;
            pairrows(in.groups, i, j, rows, labels);
            RankedTriangle t;
            if (!rankeddistances(subsetdata(in.d, rows), t)) {
                building = false;
                // Leaves only the inner loop; building ends the outer one.
                break;
            }
            const AnosimStatistic s = anosimstatistic(t, labels);
            if (s.nbetween == 0) {
                platform::BackgroundTask::message(
                    QStringLiteral("Insufficient group level combinations in pairwise tests"));
                continue;
            }
            const int k = int(labels.size());
            int64_t count = 0;
            const bool complete = anosimcount(
                t, labels, s.withinsum, P, [k](std::vector<int> &h) { exchangeshuffle(h.data(), k, k); },
                [&](int64_t done) {
                    platform::BackgroundTask::progress(allrounds > 0 ? int((before + done) / allrounds * 100) : 100);
                },
                count);
            if (!complete) {
                outcome = AnosimOutcome::cancelled;
                break;
            }
            before += P;
            setpair(tests, i, j, permutationp(count, P), s.R);
        }
    // Must follow the loops, since the corrections depend on how many pairs were tested.
    correctpairs(tests);
    return tests;
}

std::vector<std::vector<double>> anosimboxranks(const RankedTriangle &t, const std::vector<int> &groups, int ng)
{
    std::vector<std::vector<double>> boxes(ng + 1);
    for (int i = 2; i <= t.n; ++i)
        for (int j = 1; j < i; ++j) {
            const int gi = groups[i - 1], gj = groups[j - 1];
            // Halving restores the rank: two distances tied for ranks 3 and 4 are stored as 7 and
            // give 3.5. Slot 0 collects the pairs between groups.
            boxes[gi == gj ? gi : 0].push_back(t.at(i, j) / 2.0);
        }
    return boxes;
}
