#pragma once
// Species-abundance models fitted to one sample of abundances: the geometric
// series, Fisher's log series, MacArthur's broken stick and Preston's
// log-normal in octaves, each with a chi-square test of the classes whose
// expected value is at least 2. Also the numeric routines they rest on:
// Cohen's theta of the left-truncated normal, the normal distribution
// function and the exponential integral E1.

#include "numlib/arrays.h"

#include <QString>

enum class AbundanceModel { Geometric, LogSeries, BrokenStick, LogNormal };

// Cohen's auxiliary function theta(gamma) of a normal distribution truncated
// on the left, interpolated in its table at gamma = 0.050 .. 0.859; 0 outside.
double THETA(double X);
// The tabulated theta at gamma = 0.049 + 0.001 c, c = 1 .. 810.
double thetatable(int c);
// theta(gamma) from Cohen's rule without rounding, gamma in (0, 1).
double cohentheta(double gamma);
// The standard normal distribution function by a polynomial approximation
// (absolute error below 1e-7).
double PROB(double X);
// The exponential integral E1(x); 0 for x <= 0; expintfailure when neither
// its continued fraction nor its series reaches 1e-7 in 100 terms.
inline constexpr double expintfailure = -2147483647.0;
double expint(double x);

struct ChiSquareTest {
    bool made = false;
    QString message; // why no test was made
    double df = 0, chsq = 0, prob = 0;
};
// The chi-square test of bins[1..nbins] against ebins[1..nbins] with knstrn
// constraints.
ChiSquareTest chsone(const TarrayD &bins, const TarrayD &ebins, int nbins, int knstrn);
// chsone over the classes 1..n whose expected value is at least 2.
ChiSquareTest classtest(const TarrayD &observed, const TarrayD &expected, int n, int knstrn);

struct AbundanceFit {
    QString error; // the model stopped with this message; nothing else is set
    // Geometric: log10 abundance = a + b rank, k = 1 - 10^b.
    double a = 0, b = 0, k = 0;
    // Log series.
    double alpha = 0, x = 0;
    // Log-normal: mean and variance of log10 abundance.
    double mean = 0, variance = 0;
    // The expected abundance of ranks 1..S, or the curve value of octaves 1..16.
    TarrayD expected;
    // Log-normal: the species counted in octaves 1..16, and the 31 curve
    // points at octaves 1, 1.5, .., 16.
    TarrayD octavecounts, curvex, curvey;
    ChiSquareTest test;
};

// The model fitted to the abundances abundance[1..S] sorted descending (S >= 2).
AbundanceFit fitabundance(AbundanceModel model, const TarrayD &abundance);

// The log-series x for N individuals of S species: the start value from
// its table, refined while S <= 4000 (never reaching 1).
double logseriesx(double N, int S);
