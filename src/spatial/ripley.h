#pragma once
// Ripley's K function of a point pattern in a rectangle, with Ripley's
// isotropic edge correction, and its envelope from 400 patterns of uniform
// random points in the same rectangle.
//
// Points are held interleaved (xy[2j], xy[2j + 1]), as random patterns
// draw them.

#include "spatial/csrcurves.h"

#include <functional>

constexpr int RipleyPatterns = 400;

// The distances dist[1..bins]: k times half the rectangle's shorter side
// over bins.
TarrayD ripleydistances(const PatternRectangle &r, int bins);

// The weight of a pair at distance d from point (x, y): 2 pi over the angle
// of the circle of radius d about the point that lies inside the rectangle.
double ripleyweight(double x, double y, double d, const PatternRectangle &r);

// kd[1..bins] := K at dist[k] of the n points: A / n^2 times the weights of
// the ordered pairs closer than dist[k].
void ripleyk(const double *xy, int n, double A, const PatternRectangle &r, const TarrayD &dist, double *kd);

struct RipleyResult {
    int bins = 0;
    double A = 0;
    TarrayD dist, kd, kdlo, kdhi; // kdlo, kdhi: the 10th and 390th of the sorted 400
};

// The observed function with a zero envelope.
RipleyResult observedripley(const TarrayD &x, const TarrayD &y, int n, double A, const PatternRectangle &r, int bins);
// Fills the envelope from the 400 random patterns (x then y for each
// point, drawn from the shared generator, evaluated in blocks over the
// cores). between(patterns done); false stops and returns false.
bool simulateripley(RipleyResult &result, int n, const PatternRectangle &r,
                    const std::function<bool(int done)> &between = {});
