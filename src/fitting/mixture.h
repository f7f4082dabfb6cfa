#pragma once
// Mixture analysis: one sample split into a given number of normal,
// exponential or Poisson groups by maximising the mixture's likelihood with
// the EM algorithm on the distinct values and their frequencies, from five
// random starts.

#include "numlib/arrays.h"

enum class MixtureKind { Normal = 1, Exponential, Poisson };

// The sample as its distinct values x[1..m], ascending, with their
// frequencies n[1..m].
struct MixtureSample {
    int N = 0, m = 0;
    TarrayD x, n;
    double min = 0, max = 0, sd = 0; // sd: the sample standard deviation
};
MixtureSample mixturesample(const TarrayD &values);

// Proportions, means and standard deviations of the groups, from 1.
struct MixtureParameters {
    TarrayD alpha, mu, sigma;
};

// Outcome of one EM run. ifault: 0 converged, 2 a proportion outside (0, 1],
// 3 a mean outside the range of the values, 4 a normal standard deviation of
// 0 or less, 8 two normal groups with equal means, 9 equal means and equal
// standard deviations; capped: still changing after maxiterations.
struct MixtureRun {
    int ifault = 0, counter = 0;
    bool capped = false;
    double logl = 0; // of the last completed iteration
};

inline constexpr int mixturemaxiterations = 10000;

// EM from p (updated in place) until the log likelihood changes by no more
// than tol. logl is the full log likelihood (with the normal's 1/sqrt(2 pi)
// and the Poisson's factorials), so the AICc compares with other programs'.
MixtureRun mixtureem(const MixtureSample &s, MixtureKind kind, int groups, MixtureParameters &p, double tol,
                     int maxiterations = mixturemaxiterations);

struct MixtureFit {
    bool failed = true;
    double logl = 0, aicc = 0; // aicc NaN when N - k - 1 <= 0
    TarrayD pk, mk, sk;        // the best start (or the held values after a failure)
};

// The five starts: 5 groups start means drawn first from the run-time
// generator, in start and component order, then the starts run in parallel
// and the best faultless one wins (the first on equal likelihoods). held
// gives pk, mk, sk after a failure, resized to groups + 1 with zeros.
MixtureFit mixturefit(const TarrayD &values, MixtureKind kind, int groups, const MixtureFit &held);

// pk_j times the density of group j at v; NaN when the group has no density
// (a zero exponential or Poisson mean), 0 for a normal sd of 0.
double mixturedensity(MixtureKind kind, double pk, double mk, double sk, double v);
