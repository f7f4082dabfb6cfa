#pragma once
// One-way multivariate analysis of variance of the groups of the first
// group column: Wilks' lambda and Pillai's trace with their F
// approximations, and two-sample Hotelling tests of every pair of groups on
// the covariance matrix pooled over all groups.

#include "numlib/arrays.h"
#include "numlib/records.h"
#include "univariate/pairwise.h"

#include <QString>
#include <QStringList>

#include <vector>

// The refusal of a selection at entry, empty to accept it.
QString manovarefusal(const Tmyarray &a);

// What the tests need of the data, whatever the constraints.
struct ManovaFit {
    QString refusal;           // a singular within-groups matrix: nothing else is set
    int m = 0, n = 0, g = 0;  // rows, variables, groups
    std::vector<int> sizes;    // rows of group 1..g (entry 0 unused)
    TarrayD eval;              // eigenvalues of W^-1 B, descending, negatives as 0
    TarrayDD Gmeans;           // [group][variable], about the columns' recorded centres
    TarrayDD covWbak;          // inverse of the pooled within-group covariance matrix
    bool inverted = false;     // covWbak can be used
    QStringList notes;         // "MANOVA failed" when every eigenvalue is 0
};
ManovaFit manovafit(const Tmyarray &a);

// The eigenvalues of W^-1 B for the within- and between-groups scatter
// matrices W and B (n x n), descending, negatives as 0. A direction that W
// does not span (an eigenvalue rounding beside its largest) is left out.
TarrayD manovaeigenvalues(const TarrayDD &W, const TarrayDD &B, int n);

struct ManovaTests {
    double lambda = 1, df1 = 0, df2 = 0, F = 0, pW = NaN; // Wilks; no test when F <= 0
    double V = 0, df1p = 0, df2p = 0, Fp = NaN, pP = 0;   // Pillai; no F when V / s >= 1
    QStringList notes;
    QString markup;
};
// c constraints lower the number of variables in every df to n - c.
ManovaTests manovatests(const ManovaFit &fit, int constraints);

// The pairs' p values and squared Mahalanobis distances (the statistic); a
// pair with na + nb <= n + 1, and every pair when the pooled matrix could
// not be inverted, is untested (NaN).
PairwiseTests manovapairs(const ManovaFit &fit, int constraints);
// The p of Hotelling's two-sample test of groups of ma and mb rows at the
// squared distance d2 with p variables.
double hotelling_p(int ma, int mb, int p, double d2);
