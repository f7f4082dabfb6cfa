#pragma once
// The several-sample repeated-measures tests of an N x k table x[1..N][1..k]
// (subjects by treatments, no missing values): the repeated-measures ANOVA
// with its permutation p, Levene's tests, the Greenhouse-Geisser and
// Huynh-Feldt corrections and Tukey's pairwise test; Friedman's test; and
// pairwise Wilcoxon signed-rank tests. Undefined values are NaN ("NA").

#include "univariate/pairwise.h"
#include "univariate/rowscolumns.h"

#include <QString>

struct RepmeasAnova {
    bool ok = false;
    QString error;
    RowsColumnsPartition part;
    // All NaN when the error mean square is 0.
    double F = 0, p = 1, permp = 1;
    double levenemeanp = 0, levenemedianp = 0; // NaN: "N/A"
    double gg = 0, ggdf1 = 0, ggdf2 = 0, ggp = 1;
    double hf = 0, hfdf1 = 0, hfdf2 = 0, hfp = 1;
    TarrayDD tukeyQ, tukeyP; // [1..k][1..k], symmetric
    QString markup;          // the "Repeated-measures ANOVA" tab
};

RepmeasAnova repmeasanova(const TarrayDD &x, int N, int k, int permrounds = 9999);

// The permutation p, (count + 1) / (rounds + 1), of the treatments' F: each
// round shuffles every subject's row (a Fisher-Yates pass, the rows carried
// over from round to round, draws from randomuniform a round at a time).
// Within-subject shuffles keep the total and the subjects' sums of squares,
// so a round counts when its treatment sum of squares reaches the observed.
double repmeaspermp(const TarrayDD &x, int N, int k, int rounds);

// The Greenhouse-Geisser epsilon from the double-centred covariance matrix
// of the levels, that of the partition's residuals; NaN when the error is 0.
double greenhousegeisser(const RowsColumnsPartition &t);
// The Huynh-Feldt epsilon from it, at most 1; NaN when its denominator is
// not above 0.
double huynhfeldt(double gg, int N, int k);

struct FriedmanTest {
    double chi2 = 0, chi2t = 0, chi2c = 0, p = 1; // NaN when every subject ties all
    double exactp = 0;                            // NaN without a table (or statistic)
    QString markup;                               // the "Friedman test" tab
};
FriedmanTest friedmantest(const TarrayDD &x, int N, int k);

// Whether a table of the exact distribution exists for k treatments and N
// subjects, and the exact p of a statistic from it by linear interpolation.
bool friedmanhasexact(int k, int N);
double friedmanexactp(int k, int N, double chi2);

// The Wilcoxon signed-rank test of d[1..n] (no zero): W, the larger of the
// two signed rank sums, and its two-sided p, exact for n below 20 (the
// share of the 2^n sign patterns reaching W, wilcoxonexactp), otherwise
// by the normal approximation without continuity correction. d holds
// differences as recorded (recordeddifferences), whose sizes equal within
// the rounding[1..n] they carry tie.
double wilcoxonsignedrank(const TarrayD &d, const TarrayD &rounding, int n, double &W);

// Every pair of treatments: p, W, Bonferroni p and Holm flags.
PairwiseTests pairwisewilcoxon(const TarrayDD &x, int N, int k);
