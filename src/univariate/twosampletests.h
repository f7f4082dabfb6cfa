#pragma once
// The tests of the two-sample dialog: each takes the two samples (and its
// resampling counts) and returns the markup of its tab. They touch no widget
// and run in the dialog's background task, except moodtests, which the
// dialog runs at once.

#include "numlib/arrays.h"

#include <QString>

#include <functional>

// The two samples of the dialog: their names and their present values from
// index 1.
struct TwoSamples {
    QString name1, name2;
    TarrayD x1, x2;
    int n1() const { return int(x1.size()) - 1; }
    int n2() const { return int(x2.size()) - 1; }
};

// Pooled and unequal-variance t tests, confidence intervals of the means and
// of their difference (parametric and from bootN bootstrap replicates), a
// permutation test of permN rounds and, up to 26 values in all, the exact
// permutation test.
QString ttests(const TwoSamples &s, int bootN, int permN);

// The 2.5th and 97.5th percentiles (positions (N + 1) 0.025 and
// (N + 1) 0.975 of the ascending replicates) of bootN values of
// replicate(); false when the task running it is cancelled, which it asks
// between replicates and while it sorts them.
bool bootstrappercentiles(int bootN, const std::function<double()> &replicate, double &low, double &high);
// The F test of equal variances with its critical value, a permutation test
// of permN rounds and, up to 26 values in all, the exact permutation test.
QString Ftests(const TwoSamples &s, int permN);
// The Mann-Whitney U test: normal approximation, permN rounds of random
// exchanges (run-time generator) and, up to 26 values in all, the exact p.
QString manntests(const TwoSamples &s, int permN);
// Mood's median test as a chi-square test of the 2 x 2 table of values above
// and not above the pooled median.
QString moodtests(const TwoSamples &s);

// The Kolmogorov-Smirnov D with its asymptotic p and a permutation p of
// permN rounds. Sorts both samples, which the tests that follow see so.
QString kstests(TwoSamples &s, int permN);
// The two-sample Anderson-Darling test (Scholz and Stephens): A2, its
// standardised value, the p of a fitted approximation and, below 4000 values
// in all, a permutation p of 999 rounds.
QString adtest(const TwoSamples &s);
// The Epps-Singleton test of equal distributions.
QString eppstest(const TwoSamples &s);
// The coefficients of variation with bootstrap intervals of bootN
// replicates, and a Fligner-Killeen-type rank test of their equality.
QString cvartests(const TwoSamples &s, int bootN);

// The permutation p of the Kolmogorov-Smirnov distance d over permN
// shuffles of the pooled samples, each round's distance taken as
// kstwosample takes it (every tied value from both samples before
// comparing) and compared with d as the whole number D n1 n2. NaN once the
// task running it is cancelled.
double kstwoperm(const TarrayD &x1, const TarrayD &x2, int permN, double d);

// The two-sample Anderson-Darling statistic and its standardisation.
struct AndersonDarling {
    double A2 = 0;    // the statistic
    double sigma = 0; // its standard deviation under the null hypothesis
    double T = 0;     // (A2 - 1) / sigma
    double p = 1;     // from the fitted approximation of its distribution
    bool pbound = false; // T beyond the approximation: p is its bound, the p is less
};
AndersonDarling andersondarling2(const TarrayD &x1, const TarrayD &x2);
// The upper-tail p of the standardised statistic T from the fitted
// distribution function, within [0, 1]: 1 below T = -1.1 (and wherever the
// polynomial dips below 0, down to T = -1.0925), and from T = 5 on, where the
// fit ends, its value at T = 5 (0.00559), which the p is below.
double andersondarlingp(double T);
// Where andersondarlingp gives that bound.
constexpr double andersondarlingTlimit = 5;
// The share of 999 shuffles of the pooled samples whose A2 reaches A2
// (counting the observed one): (count + 1) / 1000.
double andersondarlingpermp(const TarrayD &x1, const TarrayD &x2, double A2);
// Pooled sizes from which the Anderson-Darling permutation test is left out.
constexpr int adpermlimit = 4000;

// The exact permutation p values over every split of the pooled values into
// min(n1, n2) and the rest: the share of splits whose absolute difference of
// means reaches d, and among the splits whose two parts both vary, the share
// whose variance ratio (larger over smaller) reaches F.
double exactmeansp(const TwoSamples &s, double d);
double exactvariancesp(const TwoSamples &s, double F);

// Pooled sizes up to which the exact tests run.
constexpr int exactlimit = 26;
