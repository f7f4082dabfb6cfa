#pragma once
// One-way PERMANOVA: the pseudo-F of the squared distances between rows
// grouped by a label vector, with its permutation p, optionally with
// repeated measures (subjects by row position), and the same test on every
// pair of groups. Also what the pseudo-F tests of the folder share: the
// squared distances as a flat lower triangle, the rule for zero
// denominators and the count of permuted F values that reach the observed.
//
// Zero denominators: a positive numerator over 0 is +infinity; 0 / 0, and a
// negative numerator (of a measure that is not Euclidean) over 0, are
// undefined (NaN). An infinite observed F is reached only by infinite
// permuted ones, an undefined one has no p; an infinite permuted F reaches
// every observed F, an undefined one none.

#include "multivariate/distancetests.h"
#include "univariate/pairwise.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Squared distances row by row: [2][1], [3][1], [3][2], ... (rows from 1).
struct SquaredTriangle {
    int n = 0;
    std::vector<double> d2;
    double total = 0; // the sum of every entry
    // A distance within this of 0 is 0 within the rounding it carries
    // (distancezerotolerance); 0 where it is not known.
    double zero = 0;
    // The entries [i][1..i-1] of row i.
    const double *row(int i) const { return d2.data() + size_t(i - 1) * (i - 2) / 2; }
};
// Builds the distances, squares them and finds within what they are 0;
// false (the builder has shown its message) when the build failed.
bool squareddistances(DistanceData d, SquaredTriangle &t);

// Sums of squared distances are 0 only within the rounding the distances
// carry into them, never by a share of another sum: a within-group sum of
// 1E-6 beside a total of 1E12 (groups a million apart, spread by
// thousandths) is a sum, and the 1E-33 that rows alike under Cosine leave
// is none.
//
// Whether every pair of rows with the same label g[i] (rows from 0) lies
// within t.zero of 0 apart: a sum of their squared distances, each
// weighted by at most 1 / (size of its label), is then 0 within rounding.
// sum is that sum; most what it is at most when each distance is t.zero (a
// larger sum holds a distance beyond it, and no pair is looked at).
bool labelsalike(const SquaredTriangle &t, const int *g, double sum, double most);
// What the rounding of the distances (each moved by up to t.zero) and of
// the arithmetic moves a sum over the pairs i > j (rows from 1) of
// coefficient(i, j) d[i][j]^2 by: the coefficients' sizes times 2 d t.zero +
// t.zero^2 + d^2 times the arithmetic's share.
double sumrounding(const SquaredTriangle &t, const std::function<double(int i, int j)> &coefficient);

// The squares of the distances dist of n rows.
SquaredTriangle squaredtriangle(const TarrayDD &dist, int n);
// What the rounding the values of d carry moves figure(squared distances)
// by (carriedbydistances): a permuted figure within twice this of the
// observed one ties with it.
double carriedrounding(const DistanceData &d, const std::function<double(const SquaredTriangle &)> &figure);

// numerator / denominator under the zero-denominator rule.
double pseudof(double numerator, double denominator);
// Whether a permuted F counts towards p of the observed one; within
// rounding of it counts (reachesobserved with the given scale: the F that the
// whole total sum of squares would give over the observed denominator, so
// that an observed F of 0 ties with permuted ones that are rounding noise;
// and carried, what the distances' rounding moves both by).
bool freaches(double permuted, double observed, double scale = 0, double carried = 0);

// The count of the rounds of shuffle, started from labels, whose statistic
// reaches observed (freaches with scale and carried); progress(done) after each block of
// rounds. false when the run was cancelled. cost: operations of one
// statistic.
bool countreaching(std::vector<int> labels, int permutations,
                   const std::function<void(std::vector<int> &)> &shuffle,
                   const std::function<double(const int *)> &statistic, double observed, double scale, double carried, double cost,
                   const std::function<void(int64_t done)> &progress, int64_t &count);

// Fisher-Yates down to lowest: for k = n down to lowest, exchange g[k] with
// g[trunc(u k) + 1] (1-based).
void fisheryates(std::vector<int> &g, int lowest);

// What stays fixed over the labellings of one test.
struct PermanovaDesign {
    int groups = 0;              // labels present
    std::vector<double> invn;    // 1 / group size by label (index 0 unused)
    int subjects = 0;            // rows per group with repeated measures, else 0
    int persubject = 0;          // the divisor of the subject sum
    double subjectsum = 0;       // sum of the same-subject squared distances / persubject
    // The most the within-group sum is when each of its distances is zero
    // (labelsalike); with repeated measures, the most by which the distances'
    // rounding moves the error sum of any labelling (a cheap bound of
    // sumrounding: the largest size of a coefficient times every pair's share).
    double withinmost = 0, errormost = 0;
};

struct PermanovaSums {
    double sst = 0, ssw = 0, ssbsub = 0;
    double error() const { return ssw - ssbsub; }
};

// The sums of the labels g[0..n-1]: sst the sum of all squared distances
// over n, ssw each group's sum over its size, ssbsub sst less the subject
// sum (0 without repeated measures).
PermanovaSums dostat(const SquaredTriangle &t, const int *g, const PermanovaDesign &design);
// Whether the denominator of the labels' F is 0 within rounding: the
// within-group sum (labelsalike), with repeated measures the error sum
// (within sumrounding of 0).
bool nodenominator(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design);
// Whether the observed between-group sum sst - ssw is 0 within sumrounding.
bool nobetween(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design);
// The pseudo-F of the labels g: ((sst - ssw) / (groups - 1)) over ssw / (n -
// groups), or with repeated measures over error / ((groups - 1)(subjects -
// 1)); a denominator 0 within rounding (nodenominator) counts as 0.
double permanovaF(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design);
// The scale of freaches for the observed sums: the F of a between sum equal
// to sst over their denominator.
double permanovaFscale(const SquaredTriangle &t, const int *g, const PermanovaSums &s, const PermanovaDesign &design);

// The design of labels 1..ng (sizes from the labels); repeated: subjects are
// the rows at the same position in each group's block, and the subject sum
// divides by perSubject.
PermanovaDesign permanovadesign(const SquaredTriangle &t, const std::vector<int> &labels, int ng, bool repeated,
                                int perSubject);

// Repeated measures: the labels of each subject (positions s, s + n, ...)
// shuffled among themselves, Fisher-Yates down to 2.
void subjectshuffle(std::vector<int> &g, int groups, int subjects);
// A pair with repeated measures: positions k and k + n exchanged on a coin flip.
void paircoinflips(std::vector<int> &g, int subjects);

// Whether the rows of the groups 1..ng form one consecutive block per group,
// all blocks of one size: the layout repeated measures read subjects from
// (row k of every block is subject k).
bool subjectblocks(const std::vector<int> &groups, int ng);

struct PermanovaInput : GroupTestInput {
    bool repeated = false; // equal group sizes, groups in consecutive blocks
};

enum class PermanovaOutcome { done, distancefailed, zerowithin, cancelled };

struct OnewayPermanova {
    PermanovaOutcome outcome = PermanovaOutcome::done;
    int permutations = 0;
    PermanovaSums sums;
    double F = NaN, p = NaN;
};

// Pairwise pseudo-F tests: the grid's tables (untested pairs NaN) and the
// tested pairs whose observed F was undefined, so that p shows "NA".
struct FPairs {
    PairwiseTests tests;
    std::vector<std::pair<int, int>> undefinedp;
};
// Stores a tested pair; an undefined F has no p (NaN).
void setfpair(FPairs &pairs, int i, int j, double F, double p);

// An F as the results write it: "Infinite" (a zero denominator under a
// positive numerator), "NA" when undefined, else its digits.
QString ftext(double F, int digits);

// The overall test (reports progress and polls cancellation of its task).
OnewayPermanova onewaypermanova(const PermanovaInput &in);
// Every pair of groups i > j on its own rows' matrix; a failed build leaves
// that and every later pair untested, silently. A pair without a
// within-group sum of squares has F "Infinite" with its p, or F and p "NA"
// when it has no between-group sum either (two one-row groups).
FPairs permanovapairs(const PermanovaInput &in, PermanovaOutcome &outcome);
