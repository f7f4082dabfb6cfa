#pragma once
// The chi-squared statistics of a contingency table: the test of
// independence with Cramer's V and the contingency coefficient, the
// goodness-of-fit test of observed against expected counts, their Monte
// Carlo tests, and the measures of each cell. None touches a widget.
//
// The Monte Carlo tests draw from the run-time generator (runtimerandom),
// so their p values differ from run to run.

#include "numlib/arrays.h"

#include <QString>
#include <functional>
#include <cstdint>

// Chi-squared test of independence of nn[1..r][1..c]. Empty rows and columns
// add nothing to chisq and are left out of df; df 0 gives prob 1, fewer than
// two non-empty rows or columns give cramrv 0.
struct IndependenceTest {
    double chisq = 0, df = 0, prob = 1, cramrv = 0, ccc = 0;
};
IndependenceTest cntab1(const TarrayII &nn);

// Chi-squared goodness of fit of observed[1..n] against expected[1..n]: an
// empty row expected 0 adds nothing but counts in df = n - 1; a row expected
// 0 (or below) that holds counts cannot arise in the expected proportions:
// chi-squared is infinite, with no p, and impossible names the first such
// row. prob is NaN when df is 0.
struct GoodnessOfFit {
    double chisq = 0;
    int df = 0;
    double prob = 0;
    int impossible = 0;
};
GoodnessOfFit goodnessoffit(const TarrayD &observed, const TarrayD &expected);

// A Monte Carlo p, or -1 when the test cannot run; message says why (empty
// when the table has a single row or column).
struct MonteCarloP {
    double p = -1;
    QString message;
};

// The refusal of the independence tests for a table with a row or column
// without counts, whose margins no random table of the Monte Carlo test
// can have ("Error in Monte Carlo: zero row total", or column); empty when
// every row and column holds a count.
QString emptymarginrefusal(const TarrayII &nn);

// The independence test: the share of n random tables with the margins of
// nn (rcont2) whose chi-squared reaches chisqorg, as (count + 1) / (n + 1).
// A large table takes long: the loop stops, with p -1, once cancelled says so.
MonteCarloP montecarl(const TarrayII &nn, double chisqorg, int n, const std::function<bool()> &cancelled = {});

// The goodness-of-fit test: n multinomial samples of sum(trunc(observed))
// items in the proportions of expected (each drawn as a chain of binomial
// counts), against the observed statistic. -1 when the expected counts sum
// to 0 or the loop was cancelled. The expected counts must not be negative.
double montecarl_exp(const TarrayD &observed, const TarrayD &expected, int n,
                     const std::function<bool()> &cancelled = {});

// One multinomial sample of items over the rows of expected[1..n], in the
// shares expected / sumexpected, into counts[1..n]: each row takes a binomial
// share of the items the rows before it left (runtimerandom).
void multinomialcounts(int64_t items, const TarrayD &expected, double sumexpected, TarrayD &counts);

enum class CellMeasure { Raw, Standardized, Adjusted, P, Bonferroni, Expected };

// The measure of every cell of nn, [1..r][1..c]; NaN where it divides by 0
// (an empty row or column). The Bonferroni p is p r c, at most 1.
TarrayDD cellmeasures(const TarrayII &nn, CellMeasure measure);
