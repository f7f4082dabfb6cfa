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
};

// Makes theta[1..n] continuous: each step is brought within (-pi, pi].
void unwrapangles(TarrayD &theta, int n);

// The spiral's a, b and root mean square radial error about the centre
// (xc, yc); the error is +infinity when the spiral cannot be fitted there
// (a point on the centre of a logarithmic spiral).
double eval_logspiral(const TarrayD &x, const TarrayD &y, int n, SpiralType type, double xc, double yc,
                      double &afit, double &bfit);

// The start centre from the polyline's curvature (the mean of the points
// when that lies farther from it than 1e6 times the points' extent).
void spiralstartcentre(const TarrayD &x, const TarrayD &y, int n, double &xc, double &yc);

LogSpiralFit logspiralfit(const TarrayD &x, const TarrayD &y, int n, SpiralType type);

// The 201 points of the plotted spiral; extrapolate prolongs it inwards.
void spiralcurve(const LogSpiralFit &fit, bool extrapolate, TarrayD &xs, TarrayD &ys);

// The result markup, 5 significant digits.
QString logspiraltext(const LogSpiralFit &fit);
// W of the logarithmic spiral, |b| of the Archimedes spiral.
double spiralexpansion(const LogSpiralFit &fit);
