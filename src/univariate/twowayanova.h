#pragma once
// Two-way ANOVA of one data column by two group columns (factor A, factor
// B): fixed or random effects of crossed factors, or B nested in A (fixed
// or random). Crossed designs with unequal cell counts take Type II sums of
// squares from a least-squares fit of the additive model on the cell counts
// and sums. Also the cell means for the graph of means and Tukey's
// comparisons for the post-hoc grid.

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class TwowayDesign { Fixed, Random, NestedFixed, NestedRandom };

struct TwowayData {
    TarrayD x;          // [1..N], missing values as the missing code
    TarrayI a, b;       // level numbers [1..N] from 1 in order of first appearance
    QStringList anames, bnames; // level k is entry k - 1
    QString aname, bname;
};

struct TwowayAnova {
    bool ok = false;     // false: refused, error says why, nothing to show
    QString error;
    bool emptycell = false; // a crossed design with an empty cell: text "FAIL"
    bool balanced = false, typeII = false;
    int M = 0, r = 0, c = 0;
    QStringList bnames;  // names of B's levels or, nested, of the subgroups 1..c
    TarrayDD meang, nij; // [1..r][1..c]; NaN mean for an empty cell
    TarrayD meanA, nA;   // [1..r]
    TarrayD meanB, nB;   // [1..c]
    double ssA = 0, ssB = 0, ssAB = 0, ssW = 0, ssT = 0;
    int dfA = 0, dfB = 0, dfAB = 0, dfW = 0, dfT = 0;
    double msA = 0, msB = 0, msAB = 0, msW = 0;
    double FA = 0, pA = 1, FB = 0, pB = 1, FAB = 0, pAB = 1;
    bool hascomponents = false;
    double varA = 0, varB = 0, varAB = 0, varE = 0;
    QString markup;      // the result text
};

TwowayAnova twowayanova(const TwowayData &d, TwowayDesign design);

// The interaction comparisons of the post-hoc grid: unconfounded pairs of
// cells (sharing the level of A or of B) in row order.
struct CellPair {
    int i, j, k, l;
};
std::vector<CellPair> unconfoundedpairs(int r, int c);
struct CellComparison {
    CellPair cells;
    double Q, p;
};
// Tukey's Q and p of the cells of each unconfounded pair, in that order.
std::vector<CellComparison> twowaycelltukey(const TwowayAnova &t);
// Tukey's Q and p [1..k][1..k] of each pair of levels of A (of B with
// factorB), the standard error from the geometric mean of the two counts.
void twowayleveltukey(const TwowayAnova &t, bool factorB, TarrayDD &Q, TarrayDD &p);
// The number of means for ptukey in the interaction comparisons of an
// r x c design.
int interactionmeans(int r, int c);
