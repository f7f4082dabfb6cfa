#pragma once
// Analysis of similarities: the statistic R of a ranked distance triangle
// and group labels, the label shuffles of the ANOSIM tests, and the
// one-way test with its pairwise tests.
//
// R = (mean rank between groups - mean rank within) / (n(n-1)/4). With the
// group sizes fixed, the rank sum and the pair counts are fixed, so a
// labelling reaches the observed R exactly when its within-group sum of
// ranks is no larger: the permutations compare exact integer sums of
// doubled ranks.

#include "multivariate/distancetests.h"
#include "univariate/pairwise.h"

#include <cstdint>
#include <functional>
#include <vector>

struct AnosimStatistic {
    int nwithin = 0, nbetween = 0;
    double meanwithin = 0, meanbetween = 0, R = 0;
    int64_t withinsum = 0, ranksum = 0; // doubled ranks
};

// The statistic of the labels g[0..n-1]; nbetween = 0 leaves the means and R 0.
AnosimStatistic anosimstatistic(const RankedTriangle &t, const std::vector<int> &g);
// R of n rows with the pair counts and rank sum of s and another within sum.
double anosimR(const AnosimStatistic &s, int n, int64_t withinsum);
// The within-group sum of doubled ranks for the labels g[0..n-1].
int64_t anosimwithin(const RankedTriangle &t, const int *g);

// The one-way shuffle: for k = n down to 3, exchange g[k] with g[trunc(u k) + 1]
// (1-based). It stops at 3, not 2, as the test has always done.
void anosimshuffle(std::vector<int> &g);
// exchanges random exchanges of h[r1] and h[r2] (1-based), r1 then r2 drawn
// as trunc(u k) + 1; r1 may equal r2.
void exchangeshuffle(int *h, int k, int exchanges);

// p = (c + 1) / (P + 1) of a ranked triangle: c counts the rounds of shuffle,
// started from labels, whose within sum is at most observed. progress(done)
// after each block of rounds; false when the run was cancelled.
bool anosimcount(const RankedTriangle &t, std::vector<int> labels, int64_t observed, int permutations,
                 const std::function<void(std::vector<int> &)> &shuffle,
                 const std::function<void(int64_t done)> &progress, int64_t &count);

using OnewayAnosimInput = GroupTestInput;

enum class AnosimOutcome { done, distancefailed, cancelled };

struct OnewayAnosim {
    AnosimOutcome outcome = AnosimOutcome::done;
    int permutations = 0;
    AnosimStatistic stat;
    double p = 1;
    RankedTriangle ranks; // the whole data's, for the box plot
};

// The global test (reports progress and polls cancellation of its task).
OnewayAnosim onewayanosim(const OnewayAnosimInput &in);
// The test of every pair of groups i > j, each on its own rows' matrix; a
// failed build leaves that and every later pair untested. Bonferroni and
// sequential Bonferroni over the tested pairs.
PairwiseTests anosimpairs(const OnewayAnosimInput &in, AnosimOutcome &outcome);

// The ranks of the box plot: "Between" (pairs of different groups) first,
// then within each group 1..ng, in row order.
std::vector<std::vector<double>> anosimboxranks(const RankedTriangle &t, const std::vector<int> &groups, int ng);
