#pragma once
// Least trimmed squares regression of y on x, with or without an intercept:
// the line that minimises the sum of the h smallest squared residuals,
// h = (n + p + 1) div 2, found by the FAST-LTS search (Rousseeuw and Van
// Driessen 2006): exact fits through elementary subsets, each improved by
// concentration steps, the best ten kept and iterated to convergence; above
// 599 rows the search starts on disjoint random subsamples. The result is the
// raw LTS line (no reweighting).
//
// The search is split in two: drawing its plan (the subsamples and the
// elementary subsets, redraws of singular subsets included: every random draw,
// all of which depend on the data only) and evaluating the plan (the
// concentration steps, which draw nothing). A bootstrap draws the plans of its
// replicates in order and may evaluate them in parallel.

#include "numlib/arrays.h"

#include <vector>

class RuntimeRandom;

// ---- Subsets, selection and univariate LTS ----

// Draws ntot = sum of mini[1..ngroup] distinct rows out of 1..n: a[1][1..ntot]
// the rows ascending, a[2][..] the subsample each was drawn for.
void rdraw(TarrayII &a, int n, int ntot, const TarrayI &mini, int ngroup, RuntimeRandom &generator);
// index[1..nsel] := nsel distinct random rows out of 1..n, in drawing order.
void rangen(int n, int nsel, TarrayI &index, RuntimeRandom &generator);
// Advances index[1..nsel] to the next subset of 1..n in lexicographic order;
// start from (1, 2, ..., nsel - 1, nsel - 1).
void genpn(int n, int nsel, TarrayI &index);
// The number of subsets of k rows out of n.
int ncomb(int k, int n);
// Hoare's FIND: the k-th smallest of aw[1..ncas]; aw is rearranged so that
// aw[1..k-1] <= aw[k] <= aw[k+1..], and index[j] is the former place of the
// value now at aw[j].
double findq(TarrayD &aw, int ncas, int k, TarrayI &index);
// The median of aa[1..n] (aa rearranged).
double amdan(TarrayD &aa, int n);
// Univariate LTS of the ascending w[0..ncas-1] with coverage jqu: the mean of
// the window of jqu consecutive values with the least sum of squares about
// its mean (the middle one of tied windows); len := the place (from 1) of
// the first window that reached that least sum.
double mcduni(const double *w, int ncas, int jqu, int &len);

// ---- Standardisation and small solvers ----

// Standardises columns 1..nvad of x[1..n] in place (the constant column
// nvad - 1 is skipped when intercept): centre the median and scale 1.4826
// times the median absolute deviation, or 1.2533 times the mean absolute
// deviation when that is within the rounding of the column's values
// (spreadwithinrounding of its largest magnitude); without intercept the
// centre is 0. False when a column has no scale beyond that rounding: units
// and an offset change nothing.
bool statis(TarrayDD &x, TarrayD &xmed, TarrayD &xmad, bool intercept, int nvad, int n);
// Coefficients aa[1..nvar] of standardised data back into the units of the
// data; jcst: the last coefficient is the intercept.
void rtran(int nvar, bool jcst, const TarrayD &xmed, const TarrayD &xmad, TarrayD &aa);
// Gaussian elimination with partial pivoting of the na x na system in
// am[1..na][1..na] with nb right-hand sides in the columns after it; the
// solutions replace columns 1..nb. False (am partly eliminated) when a
// pivot is at most 1e-8 in magnitude.
bool equat(TarrayDD &am, int na, int nb);
// Gauss-Jordan inversion of an[1..na][1..na] in place, with the nb columns
// after it replaced by the solutions. A pivot within rounding of 0 (beside
// the largest entry) ends it, false, the columns left as they then are.
bool matnv(TarrayDD &an, int na, int nb);
// Least squares on rows 1..nnn of x (regressors in columns 1..k, response in
// k + 1, unit weights): the coefficients in f[1..k].
void lsreg(const TarrayDD &x, int k, int nnn, TarrayD &f);

// ---- The search ----

// The data of one search, standardised, with what the plan drew.
struct LtsPlan {
    bool ok = false;         // false: too few rows or a column without scale
    bool toofew = false;     // n <= 2p
    bool intercept = true;
    int n = 0, p = 2, h = 0;
    TarrayDD data;           // rows 1..n: x, [1,] y standardised
    TarrayD xmed, xmad;
    // The elementary subsets evaluated, p rows each, singular ones left out,
    // in drawing order.
    std::vector<std::vector<int>> subsets;
    std::vector<int> subsetgroup;  // n >= 600: the subsample of each subset
    // n >= 600: the merged rows ascending and the subsample of each.
    std::vector<int> merged, mergedgroup;
};

// Standardises the data and draws the plan from the generator.
LtsPlan drawltsplan(const TarrayD &x, const TarrayD &y, int n, bool zeroInter, RuntimeRandom &generator);

struct LtsFit {
    bool ok = false;
    bool toofew = false; // failed for too few rows (ltsrowsmessage says so)
    double slope = 0, intercept = 0;
};

// "The number of rows must be at least 5" (3 through the origin).
const char *ltsrowsmessage(bool zeroInter);

// Evaluates a plan that was drawn successfully.
LtsFit evaluateltsplan(const LtsPlan &plan);

// The LTS line of x[1..n], y[1..n], drawing from the run-time generator.
// It fails with too few rows (n <= 4 with an intercept, n <= 2 without) and
// when a column has no scale.
LtsFit fastlts(const TarrayD &x, const TarrayD &y, int n, bool zeroInter);
