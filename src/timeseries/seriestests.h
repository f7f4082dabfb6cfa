#pragma once
// The tests on one series behind the Timeseries menu's text dialogs: the
// runs test, the Mann-Kendall trend test and the point-event tests, each a
// result record and its result markup. Vectors are indexed from 1.

#include "numlib/arrays.h"

#include <QString>

#include <vector>

// ---- Runs test ----

enum class RunsPreprocessing { none, mean, differences };

// Counts of the two classes (x <= 0, x > 0) of the working series, its runs,
// their expectation, Z and the two-tailed p (NaN when the variance is not
// positive), and the Monte Carlo p of rounds random orders drawn with
// randomuniform. Runs up and down (differences) take the moments of the runs
// of N exchangeable values, E = (2N - 1)/3 and V = (16N - 29)/90, and the
// Monte Carlo p of the series in random orders; the two-class runs take the
// Wald-Wolfowitz moments and the Monte Carlo p of the observed classes in
// random orders (the exact conditional p given N1 and N2, to within the
// rounds' sampling error). For the runs up and down, a series in which
// successive values are equal is replaced by its ranks with equal values in
// a random order (N deviates drawn first; tiesbroken), so that the moments
// hold with ties too. The Monte Carlo rounds poll the background task's
// cancel flag; a cancelled test is incomplete.
struct RunsTest {
    int n = 0, N1 = 0, N2 = 0, R = 0;
    double E = 0, V = 0, Z = NaN, p = NaN, montecarlo = NaN;
    bool tiesbroken = false;
};
// vec[1 .. N] holds the present values in row order.
RunsTest runstest(const TarrayD &vec, int N, RunsPreprocessing how, int rounds = 9999);
QString runsmarkup(const RunsTest &test);

// ---- Mann-Kendall trend test ----

// S over the pairs of present values and its two-sided p: for n <= 10 the
// exact P(|S'| >= |S|) over the n! orders of the values, equal values kept
// equal (no Z), above the normal p of the continuity-corrected Z with the tie
// correction.
struct MannKendall {
    int n = 0;
    double S = 0, var = 0, Z = NaN, p = NaN;
    bool exact = false;
};
// vec[1 .. nall] the column with its missing cells.
MannKendall mannkendall(const TarrayD &vec, int nall);
// The exact two-sided p of S among the orders of values whose runs of equal
// values have the lengths runs (all 1 without ties).
double mannkendallexactp(const std::vector<int> &runs, double S);
QString mannkendallmarkup(const MannKendall &test);

// ---- Point events ----

// The Laplace test of a trend in the density of events and the M test of
// the waiting times against a Poisson process, with their normal p and the
// Monte Carlo p of rounds Poisson processes drawn from randomuniform. Both
// tests look at the N - 2 events between the first and the last, uniform
// between them under the null: U is the standard score of their mean
// position, M is taken with the mean interval of the span, and each round
// draws N - 2 such events and computes both statistics from them as from the
// data (U, its p values NaN for two events, where M is 0 in every round).
// The figures depend neither on the origin nor on the unit of time, times
// near +-1e308 included; a Monte Carlo p is NaN beside an undefined
// statistic. Where some times are equal, they are taken as recorded, and
// each round's events are recorded to the data's step (step), the smallest
// gap between distinct times, from the first event: E and S are then the
// mean and standard deviation of the rounds' M, and Z, its normal p and the
// Monte Carlo comparison take them.
struct PointEvents {
    int N = 0;
    double dmean = 0, M = 0, E = 0, S = 0, Z = 0, pPoisson = 0, U = NaN, pTrend = NaN;
    double mcTrend = NaN, mcPoisson = 0;
    double step = 0;
};
// t[1 .. N] the event times sorted ascending. False with the message when
// fewer than two distinct times leave the waiting time 0.
bool pointevents(const TarrayD &t, int N, PointEvents &result, QString &message, int rounds = 9999);
QString pointeventsmarkup(const PointEvents &test);
