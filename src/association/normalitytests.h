#pragma once
// The four tests for a normal distribution of one sample: Shapiro-Wilk,
// Anderson-Darling, Lilliefors and Jarque-Bera, the last three with a Monte
// Carlo p from simulated normal samples of the shared generator.

#include "numlib/records.h"

#include <vector>

struct NormalityResult {
    int n = 0;             // values present
    bool tested = false;   // false without values or without spread: no results
    double w = 0, pw = 0;  // NaN below three values
    double a2 = 0, pa = 0, pamc = 0;
    bool pabound = false;  // A2 beyond its p approximation: pa is a bound the p is below
    double l = 0, pl = 0, plmc = 0;
    double jb = 0, pjb = 0, pjbmc = 0;
};

// The tests of the values of v[1..] (missing cells left out), with nmc
// simulated samples for each Monte Carlo p. The generator's cached normal
// deviate is dropped first, so a run repeats from the same seed.
NormalityResult testnormality(const TarrayD &v, int nmc);
// testnormality of every column of samples, in order; in a background task
// that is cancelled, of those tested before.
std::vector<NormalityResult> testnormality(const Tcolumns &samples, int nmc);
