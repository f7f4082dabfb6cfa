#pragma once
// The outline rebuilt from its first Hangle harmonics: the tangent angle
// along the arc length is summed back from harmonics 2..modes + 1, and the
// harmonic of frequency 1, which the coefficients leave out, is found by
// Newton's method so that the curve closes. The outline has perimeter 2 pi
// and is centred on the origin.

#include "outlines/hangle.h"

struct Hangleshape {
    std::vector<double> x, y; // hanglesamples + 1 points, the last repeating the first
    double gap = 0;           // the distance from the end to the start before closing
    QString error;            // why nothing can be drawn, else empty
};

Hangleshape rebuildoutline(const Hanglecoeffs &coeffs, int modes);
