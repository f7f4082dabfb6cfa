#pragma once
// The thin-plate spline that maps n reference landmarks exactly onto n target
// landmarks (Bookstein 1989): for a point p,
//     S(p) = c + A p + sum_k w_k U(|p - r_k|),   U(r) = r^2 ln r, U(0) = 0,
// with the weights w_k and the affine part (c, A) solved from the bordered
// (n + 3)-order system of the kernel values and the reference coordinates.
// Solved once, it is evaluated at any number of points: grid nodes, the
// Jacobian for expansion factors and local strains.

#include "numlib/arrays.h"

struct TpsSpline {
    int n = 0;
    // The system is solved on the reference landmarks less their centre
    // (cx, cy), in a power of two (unit) near their extent, and on the target
    // less its centre (tx, ty), which the image adds back: landmarks far from
    // the origin or in any unit give the same spline but for the rounding of
    // their coordinates.
    double cx = 0, cy = 0, unit = 1, tx = 0, ty = 0;
    TarrayD x, y; // the reference landmarks 1..n in that frame
    // Rows 1..n: the weights (column 1 for the x image, 2 for y); row n + 1 the
    // constant terms, rows n + 2 and n + 3 the coefficients of x and y; all in
    // that frame.
    TarrayDD W;

    // The coefficients of the formula above in the data's coordinates.
    double weight(int k, int c) const { return W[k][c] / (unit * unit); }
    // c[1], c[2] of the image's x and y.
    double constant(int c) const;
    // A[r][c]: the coefficient of x (c = 1) or y (c = 2) in component r.
    double linear(int r, int c) const { return W[n + 1 + c][r] / unit; }

    // The image (X, Y) of the point (px, py).
    void map(double px, double py, double &X, double &Y) const;
    // The Jacobian of the mapping at (px, py), J[r][c] = d S_r / d p_c (from 0).
    void jacobian(double px, double py, double J[2][2]) const;
    // |det J|: the local area expansion factor.
    double expansion(double px, double py) const;
};

// Solves the spline of reference (rx, ry) onto target (tx, ty), landmarks
// 1..n, by Gauss-Jordan elimination. A singular system (fewer than three
// landmarks, all on one line, two on one point) shows the solver's message
// unless silent and gives false; the spline is then not to be used.
bool fitspline(const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n, TpsSpline &s,
               bool silent = false);

// The reference's system factorised once, for the splines of many targets
// onto one reference (each then costs a back substitution, not a solve).
struct TpsFactor {
    bool solved = false; // false: the system is singular, no spline exists
    TpsSpline reference; // the reference landmarks, weights not set
    TarrayDD lu;
    TarrayI index;
};

// Factorises the system of the reference (rx, ry), landmarks 1..n. False,
// without a message, when it is singular to working precision (fewer than
// three landmarks, all on one line, two on one point).
bool factorspline(const TarrayD &rx, const TarrayD &ry, int n, TpsFactor &f);
// The spline of a solved factor's reference onto (tx, ty).
void splinefromfactor(const TpsFactor &f, const TarrayD &tx, const TarrayD &ty, TpsSpline &s);
