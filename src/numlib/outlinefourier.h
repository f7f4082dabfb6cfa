#pragma once
// The numeric core of outline morphometrics: elliptic Fourier coefficients
// of closed outlines (their computation, normalisation and reconstruction)
// and the complex Fourier transform of the Hangle tangent-angle method.
//
// An outline is a closed polygon of points (x[i], y[i]), i = 1..n; segment p
// runs from point p to point p + 1, the last one back to point 1. Harmonic h
// has the coefficients a[h], b[h] (cosine and sine terms of x) and c[h], d[h]
// (of y); A0 and C0 are the constant terms. Vectors are addressed from 1 and
// sized by the caller.

#include "numlib/arrays.h"

// The segment components dx, dy (p = 1..n), the mean (cx, cy) of the points
// and the first point (x1, y1).
void efacentroid(int n, const TarrayD &x, const TarrayD &y, TarrayD &dx, TarrayD &dy, double &cx, double &cy,
                 double &x1, double &y1);

// Coefficients of harmonics 1..nharm of the outline given by its segments,
// with (x0, y0) the starting point in the frame wanted for A0 and C0. ux, uy
// and dt receive the unit directions and lengths of the segments, T the
// perimeter. A segment of length 0 shows "Consecutive points identical - can
// not compute" and returns err = 1 with the coefficients not computed; err is
// 0 otherwise. The first argument is not used (callers pass the row).
void efacoeffs(int row, int n, const TarrayD &dx, const TarrayD &dy, int nharm, double x0, double y0, TarrayD &a,
               TarrayD &b, TarrayD &c, TarrayD &d, double &A0, double &C0, double &T, TarrayD &ux, TarrayD &uy,
               TarrayD &dt, int &err);

// Normalisation on the ellipse of the first harmonic: size (when sizeflag is
// not 0), rotation (rotflag) and starting point (startflag). Returns the scale
// and the angles applied: size 1, psi 0, theta 0 for what is switched off.
void efanormalize(int nharm, TarrayD &a, TarrayD &b, TarrayD &c, TarrayD &d, int &sizeflag, int &rotflag, int &startflag,
                  double &size, double &psi, double &theta, double &A0, double &C0);

// npts points of the outline given by its coefficients, evenly spaced in the
// Fourier parameter, into x[1..npts] and y[1..npts].
void efareconstruct(int nharm, const TarrayD &a, const TarrayD &b, const TarrayD &c, const TarrayD &d, double A0,
                    double C0, int npts, TarrayD &x, TarrayD &y);

// In-place discrete Fourier transform of nn complex values held as
// data[2k - 1] (real) and data[2k] (imaginary), k = 1..nn: value k becomes
// the sum over j of x[j] exp(isign 2 pi i j k / nn), counted from 0,
// unscaled. nn must be a power of two; otherwise data is left as it is.
void hanglefourier(TarrayD &data, int nn, int isign);
