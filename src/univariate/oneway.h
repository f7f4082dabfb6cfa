#pragma once
// The several-sample tests: the one-way ANOVA with its permutation p,
// variance components, omega squared, Levene's and Welch's tests, the
// multiple-t intervals and Tukey's pairwise Q; and the rank tests:
// Kruskal-Wallis with Dunn's and pairwise Mann-Whitney tests. Each sample
// holds its present values from 1, in row order. In a background task that
// is cancelled the pairwise tests stop early and the ANOVA is not ok.

#include "univariate/pairwise.h"

#include <QString>
#include <vector>

struct OnewayAnova {
    bool ok = false;
    QString error; // the message when the ANOVA could not be computed
    int k = 0, N = 0;
    TarrayD n, means; // [1..k]
    double ssb = 0, ssw = 0, msb = 0, msw = 0, F = 0, p = 1, permp = 1;
    double vargroup = 0, varerror = 0, icc = 0, omega2 = 0;
    double levenemeanp = 0, levenemedianp = 0; // NaN: no within-sample variation ("N/A")
    double welchF = 0, welchdf = 0, welchp = 1;
    // Every value's residual from the mean of its sample (from the values as
    // recorded, so that it does not move with the data's origin) and that
    // mean in the data's unit, sample after sample.
    TarrayD residuals, resmeans;
    // Multiple-t (Bonferroni) 95 % intervals of row mean minus column mean.
    TarrayDD effectlo, effecthi;
    // Tukey's Q (harmonic mean of the two sizes) and both p values.
    TarrayDD tukeyQ, lundP, copenhaverP;
    QString markup; // the "One-way ANOVA" tab
};

// permrounds shuffles of the sample labels for the permutation p.
OnewayAnova onewayanova(const std::vector<TarrayD> &samples, int permrounds = 99999);

// The permutation p of the samples' F, (count + 1) / (rounds + 1): the
// labels are shuffled by a Fisher-Yates pass per round, carried over from
// round to round, with draws from randomuniform taken a block of rounds at a
// time. The total sum of squares is fixed, so a round counts when its
// between-groups sum of squares reaches the observed one.
double onewaypermp(const std::vector<TarrayD> &samples, int rounds);

// Levene's test from absolute deviations from each group's mean (or median):
// its p, NaN when the within-group variation is 0.
double levenep(const std::vector<TarrayD> &groups, bool frommedians);

struct KruskalWallis {
    int k = 0; // samples with values
    double H = 0, Hc = 0, p = 1; // NaN when every value is the same
    PairwiseTests dunn;     // statistic: z
    PairwiseTests mannwhit; // statistic: U
    QString markup;         // the "Kruskal-Wallis" tab
};

// A sample without values takes part in no test (its pairs stay NA).
KruskalWallis kruskalwallis(const std::vector<TarrayD> &samples);
