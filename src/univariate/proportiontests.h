#pragma once
// A proportion against a hypothetical one: the exact (Clopper-Pearson) and
// normal (Wald) 95% intervals and the z test without continuity correction.
// Shared by the one-sample binomial test and the proportion dialogs.

#include <QString>

// The successes of a proportion of n trials: p n rounded to the nearest
// whole number, halves to the even neighbour (0.5 of 5 gives 2, of 7 gives 4).
int proportionsuccesses(double proportion, int n);

// The Clopper-Pearson 95% limits of the proportion k/n (0 <= k <= n, n >= 1):
// 0 for k = 0 and 1 for k = n.
void proportionlimits(int k, int n, double &lower, double &upper);

struct ProportionTest {
    double lower = 0, upper = 1;             // exact limits of k/N
    double normallower = 0, normalupper = 0; // phat -+ 1.96 SE, not clipped to 0..1
    double z = 0, p = 1;                     // phat against p0, two-sided
};

// phat the observed proportion, k its successes of N, p0 strictly between 0 and 1.
ProportionTest proportiontest(double phat, int k, int N, double p0);

// What the dialogs call their lines: the observed proportion, the exact and
// the normal interval, and the indent of the values.
struct ProportionLabels {
    QString proportion, exact, normal;
    int x;
};

// The result lines: the proportion, N, both intervals, the hypothetical
// proportion, Z and p.
QString proportionmarkup(double phat, int N, double p0, const ProportionTest &r, const ProportionLabels &labels);
