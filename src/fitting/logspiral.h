#pragma once
// The fit of a logarithmic spiral r = a e^(b theta) or an Archimedes spiral
// r = a + b theta, with its centre, to points given in their order along the
// curve. The centre minimises the root mean square radial error by a
// downhill simplex search started from the curvature of the polyline; for
// each trial centre a and b come from a straight-line fit of ln r (or r) on
// the unwrapped polar angle.

#include "numlib/arrays.h"

#include <QString>

enum class SpiralType { Logarithmic = 1, Archimedes = 2 };

struct LogSpiralFit {
    SpiralType spirtype = SpiralType::Logarithmic;
    double afit = 0, bfit = 0; // a and b at the fitted centre
    double xfit = 0, yfit = 0; // the centre
    double spread = 0;         // the smaller standard deviation of x and y: the resolution of the centre
    double rms = 0;            // root mean square radial error
    double th_min = 0, th_max = 0; // range of the unwrapped polar angles, radians
    bool centred = true;       // false: the search ran off, the points turn about no centre (all NA)
};

// Makes theta[1..n] continuous: each step is brought within (-pi, pi].
void unwrapangles(TarrayD &theta, int n);

// The spiral's a, b and root mean square radial error about the centre
// (xc, yc); the error is +infinity when the spiral cannot be fitted there
// (a point on the centre of a logarithmic spiral).
double eval_logspiral(const TarrayD &x, const TarrayD &y, int n, SpiralType type, double xc, double yc,
                      double &afit, double &bfit);

// The start centre from the polyline's curvature (the mean of the points
// when that lies farther from it than spiralFarCentre times the points'
// extent).
inline constexpr double spiralFarCentre = 1e6;
void spiralstartcentre(const TarrayD &x, const TarrayD &y, int n, double &xc, double &yc);

// A fit whose centre lies farther from the points than spiralFarCentre times
// their root mean square distance from their centroid has no centre: nearly
// straight points leave the search's rms falling without end as it moves
// off, and where it stops is the accident of its steps.
LogSpiralFit logspiralfit(const TarrayD &x, const TarrayD &y, int n, SpiralType type);

// The 201 points of the plotted spiral; extrapolate prolongs it inwards.
void spiralcurve(const LogSpiralFit &fit, bool extrapolate, TarrayD &xs, TarrayD &ys);

// The result markup, 5 significant digits.
QString logspiraltext(const LogSpiralFit &fit);
// W of the logarithmic spiral, |b| of the Archimedes spiral (NaN without a centre).
double spiralexpansion(const LogSpiralFit &fit);
