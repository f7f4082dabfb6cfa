#pragma once
// Classical two-sample tests, rank correlations and the studentized range.
// Inputs hold present values only. A statistic that the data leave undefined
// (no spread, too few values) comes back as NaN, shown as "NA"; the rank
// correlations report a statistic without a p value by a p of missingcode.
//
// The permutation routines draw from the shared generator (randomuniform)
// and may run in background tasks.

#include "numlib/arrays.h"
#include "numlib/rounding.h"

#include <cstdint>
#include <vector>

// The three tests below give NaN for t or F and p when a variance is 0 or
// beyond the doubles (values near 1e308): the statistic is then undefined.
// Two-sample t with pooled variance; two-sided p.
void ttestpooled(double vara, double varb, double meana, double meanb, int na, int nb, double &t, double &p);
// F = larger variance over smaller with its degrees of freedom; two-sided p.
void ftestvar(double vara, double varb, int na, int nb, double &F, double &p, double &df1, double &df2);
// Two-sample t with separate variances (Welch, unrounded df); two-sided p.
void ttestwelch(double vara, double varb, double meana, double meanb, int na, int nb, double &t, double &p);

// Whether a resampled floating-point statistic counts as at least as extreme
// as the observed one: the same split of the data summed in another order
// may miss the observed value by the arithmetic's rounding
// (arithmeticshare of the observed value's magnitude or of scale, whichever
// is larger), and splits of values that carry rounding (readings that are
// not exact decimals, numlib/rounding.h) by carried, the most that rounding
// moves a statistic; within both below it, whatever its sign, it reaches
// it. scale is the size of the terms the statistic is formed from (1 for a
// correlation or an R2, the spread of the values for a difference of
// means): a statistic that is 0 in whole numbers comes out as rounding
// noise of either sign in decimals, and only the scale of its terms says
// how large that noise may be. The lower tail is
// reachesobserved(-statistic, -observed, scale, carried).
bool reachesobserved(double statistic, double observed, double scale = 0, double carried = 0);

// |mean(a[1..]) - mean(b[1..])| of the pooled values as recorded
// (recordedvalues), as the permutation rounds form it: sums of values far
// from zero would hold the rounding of their offset (tenths at 3e9, 24 of
// them, sum to 7e10, whose last place is 1e-5).
double meandifference(const TarrayD &a, const TarrayD &b);
// The scale of reachesobserved for the differences of means of a[1..] and
// b[1..] split anew: the largest distance of a value from their pooled mean
// (not the largest value: beside an offset of 1e7 that counted every split
// of readings 0.002 apart).
double meandifferencescale(const TarrayD &a, const TarrayD &b);
// The most by which the rounding pooled values carry (rounding[1..], as
// readings gives it) moves an observed and a permuted difference of means
// of samples of na and nb values apart.
double meandifferencecarried(const TarrayD &rounding, int na, int nb);
// Permutation p of the absolute difference of means (observed from the
// caller, as meandifference gives it) over nperm shuffles of the pooled
// samples a[1..] and b[1..] as recorded, compared within
// meandifferencescale.
void permtestmeans(const TarrayD &a, const TarrayD &b, double observed, double &p, int nperm);
// Permutation p of the variance ratio (larger over smaller) of the pooled
// samples as recorded (observed from the variances of the recorded
// samples); shuffles in which a variance is 0 do not count. Both give p NaN
// once the task running them is cancelled.
void permtestvars(const TarrayD &a, const TarrayD &b, double observed, double &p, int nperm);

// Two-sample Kolmogorov-Smirnov D and p; d1[1..na] and d2[1..nb] come back
// sorted. Below smirnovexactlimit for na nb the p is exact (the share of all
// splits of the pooled values, ties as they are, that lie at least D apart),
// above it the asymptotic Kolmogorov tail with Stephens' small-sample factor.
constexpr double smirnovexactlimit = 10000;
void kstwosample(int na, int nb, TarrayD &d1, TarrayD &d2, double &D, double &p);

// Spearman's rank correlation of x[1..n] and y[1..n]: D, the sum of squared
// rank differences, its normal deviate zd and p; rs and its t-test p. A
// constant variable leaves the statistics 0 and both p missing.
void spearman(const TarrayD &x, const TarrayD &y, int n, double &D, double &zd, double &probd, double &rs,
              double &probrs);
// The same from the mid-ranks rx[1..n] and ry[1..n] of x and y (n >= 2) and
// their tie sums sum(t^3 - t): a table of many pairs ranks each column once.
void spearmanranked(const TarrayD &rx, const TarrayD &ry, int n, double sf, double sg, double &D, double &zd,
                    double &probd, double &rs, double &probrs);
// The exact two-sided permutation p of rs over all n! orders (n <= 12).
void spearmanexact(const TarrayD &x, const TarrayD &y, int n, double &p);
// Kendall's tau-b, its normal deviate and two-sided p; all three missing
// when there is no untied pair. z is Kendall's S over its standard deviation
// given the ties of both variables.
void kendalltau(const TarrayD &x, const TarrayD &y, int n, double &tau, double &z, double &p);

// The runs of tied values of one variable, summed over the run lengths t
// as the variance of Kendall's S needs them. A variable without ties has
// all sums 0.
struct TieRuns {
    int64_t pairs = 0;         // t(t - 1)/2: the tied pairs
    double pairproducts = 0;   // t(t - 1)
    double tripleproducts = 0; // t(t - 1)(t - 2)
    double spreadterms = 0;    // t(t - 1)(2t + 5)
    void add(int64_t t);
};
// The variance of Kendall's S over n pairs under independence, given the
// tie runs of both variables (Kendall 1970). The Mann-Kendall trend test is
// the case of one variable (time) without ties.
double kendallsvariance(int n, const TieRuns &x, const TieRuns &y);

// Kendall's tau-b of x[1..n] against y reordered, round after round of a
// permutation test: tau(order) pairs x[k] with y[order[k - 1]] and equals
// kendalltau's tau of those pairs to the last bit. What no reordering
// changes (the order and ties of x, the ties of y) is found once, so a round
// costs at most O(n log m) steps on integer codes, m the distinct values of
// y, and O(n) when x and y take few distinct values.
class KendallRounds {
public:
    KendallRounds(const TarrayD &x, const TarrayD &y, int n);
    // False when every pair is tied in x or in y: tau is then missing.
    bool defined() const { return cx_ * cy_ > 0; }
    // Callable from several threads at once.
    double tau(const int *order) const;

private:
    int n_;
    std::vector<int> xorder_;   // the rows by ascending x
    std::vector<int> runstart_; // x-runs: positions [runstart_[r], runstart_[r + 1]) of xorder_
    std::vector<int> ycode_;    // [row]: the rank of y[row] among y's distinct values, from 0
    int codes_ = 0;             // y's distinct values
    bool wholecounts_ = false;  // few runs and codes: counts kept whole, not in a Fenwick tree
    int64_t all_, tiedx_, tiedy_;
    double cx_, cy_;
};

// P(studentized range > q) for r means and v degrees of freedom: Lund and
// Lund's double integral over the normal range and the chi variable, taken as
// the upper tail directly and to about ten significant digits; ifault := 1
// and NaN for v < 1 or r < 2.
double studrangetail(double q, double v, double r, int &ifault);
// Probability that the range of cc normal means in rr groups is at most w
// (infinite degrees of freedom).
double wprob(double w, double rr, double cc);
// The studentized range distribution (Copenhaver and Holland); NaN for
// df < 2, rr < 1 or cc < 2.
double ptukey(double q, double rr, double cc, double df);
