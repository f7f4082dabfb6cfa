#pragma once
// The tests of the paired two-sample dialog: each returns its part of the
// result markup and touches no widget.

#include "numlib/arrays.h"

#include <QString>

// Two columns as complete pairs: x1[k] and x2[k] for k = 1..N.
struct PairedSamples {
    QString name1, name2;
    TarrayD x1, x2;
    int count() const { return int(x1.size()) - 1; }
    // The differences x1 - x2 as recorded (recordeddifferences: tenths at
    // 3.7e7 whose differences are 0.4 give 0.4 each), [1..N]; rounding, when
    // given, receives what each carries.
    TarrayD differences(TarrayD *rounding = nullptr) const;
    // The differences that are not 0 within the rounding they carry, in
    // order, [1..N0], and (when given) their rounding.
    TarrayD nonzerodifferences(TarrayD *rounding = nullptr) const;
};

// The means and medians of both columns, the paired t test with the 95%
// interval of the mean difference and, up to 22 pairs, the exact sign-flip
// permutation test.
QString pairedttest(const PairedSamples &s);
// The sign test on the non-zero differences d[1..N0].
QString signtest(const TarrayD &d);
// The Wilcoxon signed-rank test on the non-zero differences d[1..N0]
// (carrying rounding[1..N0], none when empty): normal approximation, 99999
// Monte Carlo sign patterns (run-time generator) and, up to 22 differences,
// the exact p.
QString wilcoxontest(const TarrayD &d, const TarrayD &rounding = {});
// The window's tests of the pairs: pairedttest, then the sign and Wilcoxon
// tests of the non-zero differences.
QString pairedtests(const PairedSamples &s);

// The non-zero differences d[1..n] (as recorded: recordeddifferences,
// carrying rounding[1..n], none when empty) ranked by size (ties get their
// mean rank; sizes equal within the rounding they carry and the
// arithmetic's are ties): the ranks ascending with the signed differences beside them,
// the tie sum of t^3 - t, W the larger signed rank sum, its normal deviate
// with the tie correction and no continuity correction, and the two-sided p
// of it.
struct SignedRanks {
    int n = 0;
    TarrayD ranks, signs;
    double ties = 0, W = 0, z = 0, p = 1;
};
// The differences all[1..] that are not 0 within the rounding carried[k]
// each carries; rounding, when given, receives theirs.
TarrayD nonzerodifferences(const TarrayD &all, const TarrayD &carried, TarrayD *rounding = nullptr);
SignedRanks signedranks(const TarrayD &d, const TarrayD &rounding = {});

// The share of the 2^N sign patterns of d[1..N] (as recorded, carrying
// rounding[1..N], none when empty) whose mean reaches |mean| in absolute
// value.
double signflipexactp(const TarrayD &d, const TarrayD &rounding = {});
// The share of the 2^n ways to sign the ranks r[1..n] whose larger signed
// rank sum reaches W.
double wilcoxonexactp(const TarrayD &ranks, double W);

// Sizes up to which the exact paired tests run.
constexpr int pairedexactlimit = 22;
