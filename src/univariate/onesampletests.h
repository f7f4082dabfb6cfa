#pragma once
// The one-sample tests of one column's present values x[1..N] (N >= 2): the
// t test against a given mean, the Wilcoxon signed-rank test against a given
// median, a single case against the sample and the proportion of non-zero
// values against a hypothetical proportion. Each test has its record and its
// result markup; the markup routines take the entry as typed and answer with
// the test's message when it cannot be used.

#include "numlib/arrays.h"

#include <QString>

struct MeanTest {
    double mean = 0, halfwidth = 0; // the mean and the half-width of its 95% interval
    double difference = 0;          // |mean - given mean|
    double t = 0, p = 1;
};
// false when the values have no spread.
bool onesamplettest(const TarrayD &x, double mu0, MeanTest &r);

struct SignedRankTest {
    int n = 0; // differences left after dropping the values equal to the median
    double W = 0, z = 0, p = 1;
    double pexact = 0; // up to onesampleexactlimit differences, else NaN
};
constexpr int onesampleexactlimit = 12;
// false when every value equals the given median.
bool onesamplewilcoxon(const TarrayD &x, double m0, SignedRankTest &r);

struct SingleCaseTest {
    double mean = 0, z = 0, pz = 1, t = 0, pt = 1;
};
// false when the values have no spread.
bool singlecasetest(const TarrayD &x, double x0, SingleCaseTest &r);

QString onesamplettext(const TarrayD &x, const QString &meanEntry);
QString onesamplewilcoxontext(const TarrayD &x, const QString &medianEntry);
QString singlecasetext(const TarrayD &x, const QString &caseEntry);
// Every non-zero value, whatever its sign, counts as a success.
QString onesamplebinomialtext(const TarrayD &x, const QString &proportionEntry);
