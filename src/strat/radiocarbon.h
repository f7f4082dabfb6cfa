#pragma once
// Calibration of a radiocarbon age against a calibration curve: the
// calendar grid of one sample, its probability density, mode, median,
// central 95 % range and 95 % highest-density (level-set) intervals. The grid
// holds every calendar year where the curve comes within 8 sigmas of the
// age, the sample's sigma and the curve's combined.

#include "numlib/arrays.h"
#include "strat/calcurvesUnit.h"

#include <array>
#include <vector>

namespace radiocarbon {

// The curve's 14C age at calendar age T, and in csigma its sigma,
// interpolated between the rows that bracket T.
double g(const CalCurve &curve, double T, double &csigma);
// area minus the sum of yvec[1..] above level.
double efunc(double level, double area, const TarrayD &yvec);
// The level at which efunc changes sign between x1 and x2, by bisection;
// 0 without a sign change.
double rtbis(const TarrayD &yvec, double area, double x1, double x2, double xacc);

enum class Output { BP1950, BP2000, CE };

struct Interval {
    double start = 0, end = 0; // output coordinates
    double prob = 0;           // percent
};

struct Sample {
    double age = 0, sigma = 0;     // measured 14C age and its 1-sigma
    double deltaR = 0, sigmaR = 0; // reservoir offset and its 1-sigma
};

// A density is cut at an end of the curve when it stands there at this share
// of its peak or more: a normal density's share at its 2.5 % and 97.5 %
// points (exp(-1.96^2 / 2)), so that a 95 % range running on beyond the
// curve's end is flagged.
inline constexpr double endshare = 0.1465000644860842;

struct Calibration {
    bool valid = false;    // false: no grid point with a positive density, sigmarefused or spanrefused
    bool sigmarefused = false; // the sample's sigma is not above 0 (or the reservoir's below 0)
    bool spanrefused = false;  // the density is cut at both ends: the sigma spans the whole curve
    // The density at the curve's young and old ends (1 and 54950 cal BP, or
    // the ends of a shorter curve) as a share of its peak; 0 where the grid
    // does not reach an end.
    double youngend = 0, oldend = 0;
    bool cutyoung() const { return youngend >= endshare; }
    bool cutold() const { return oldend >= endshare; }
    bool absolute = false; // a BP format: results are shown as positive years BP
    // Output coordinates (negative in the BP formats), as the plot takes them.
    double mode = 0, median = 0, low = 0, high = 0;
    std::vector<Interval> intervals;  // every level-set interval, in order, signed
    std::array<int, 3> best{-1, -1, -1}; // the most probable intervals (index or -1)
    TarrayD x, p;                     // the grid [1..N]: coordinates and peak-scaled densities
    // A result as the table shows it: in the BP formats its absolute value.
    double shown(double v) const;
    double bestvalue(int k, bool end) const; // start or end of best[k], shown
};

// The calendar ages (cal BP) of the curve's young and old ends that carry a
// density: 1 and 54950 on the shipped curves.
double youngestyear(const CalCurve &curve);
double oldestyear(const CalCurve &curve);

// The first intervals that take part in the choice of the most probable.
inline constexpr int recordedintervals = 100;

Calibration calibrate(const CalCurve &curve, const Sample &sample, Output format);

} // namespace radiocarbon
