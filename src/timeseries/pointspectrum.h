#pragma once
// The spectrum of a series of event times: at each of 500 trial periods the
// events are folded onto the cycle and the mean resultant length R of their
// phases measures how strongly they cluster (optionally corrected for the
// incomplete last cycle). A Monte Carlo test of 1000 simulated series (a
// Poisson process, or a renewal process with gamma intervals) gives the 95%
// level of the highest peak of the whole scan, and that of a peak at each
// period.
//
// The trial periods run from a quarter of the mean interval (events at a
// period with some of them missing have a mean interval a multiple of it)
// to a third of the span, in even steps of frequency; a step wider than a
// peak of R (about 1/span in frequency) could pass over it, so the period
// of each local maximum of the data's R is moved to the highest R within
// half a step of it. A peak so found is higher than R at a period fixed in
// advance, so the levels are those of the same statistic in the
// simulations: the highest R of the same scan about each local maximum of a
// simulated series' R, at the period where the simulation has it, and the
// highest of them in each simulation.

#include "numlib/arrays.h"

#include <functional>

namespace pointspectrum {

constexpr int Periods = 500, Simulations = 1000;
// The most frequencies scanned about one local maximum.
constexpr int MaxScan = 2000;

struct Options {
    int gammashape = 1;  // 1 (exponential), 2 or 3
    bool wrapping = true; // weight the phases of the last, incomplete cycle
};

// sigvec holds the level of the highest peak of the whole scan at every
// period (the line drawn), peaksigvec the level of a peak at each period.
struct Result {
    TarrayD periodvec, Rvec, sigvec, peaksigvec, phasevec; // [1 .. Periods]
};

// R of the times s[1..n] at period P over the span T; S and C receive the
// weighted mean sine and cosine of the phases.
double resultant(const double *s, int n, double P, double T, bool wrapping, double &S, double &C);

// The spectrum of the sorted times t[1..n] (n >= 4, t[n] > t[1]) without
// the levels (sigvec and peaksigvec stay 0).
Result spectrum(const TarrayD &t, int n, bool wrapping);

// The spectrum with the levels of simulations drawn in order from the
// shared generator (blocks of simulations are evaluated over the cores).
// progress(percent) is called every 50 simulations; cancelled, when it turns
// true, stops the simulations.
Result compute(const TarrayD &t, int n, Options options, const std::function<void(int)> &progress = {},
               const std::function<bool()> &cancelled = {});

} // namespace pointspectrum
