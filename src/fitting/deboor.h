#pragma once
// De Boor's cubic smoothing spline (SMOOTH with SETUPQ and CHOL1D, the
// smoothing parameter found by a secant search on 1/sqrt(S) as Reinsch
// recommends), the evaluation of a piecewise polynomial (PPVALU, INTERV) and
// a test of whether a fitted spline is monotone.
//
// Data are x strictly increasing, y and errors dy > 0, 1..npoint. The result
// matrix a (at least npoint + 1 rows by 5 columns) holds on return, for
// i < npoint, f(x[i]), f'(x[i]), f''(x[i]) and f''' on [x[i], x[i+1]] in its
// columns 1 to 4, and f(x[npoint]), f''(x[npoint]) in row npoint. The
// piecewise-polynomial form for evaluation is a breakpoint vector and
// coef[j][i] = the (j-1)-th derivative at break[i] of piece i: a transposed.

#include "numlib/arrays.h"

// The working storage of the spline routines, one per thread that fits:
// the band matrix of smooth, the start of interv's search and the status
// of the last fit.
struct SplineWork {
    TarrayDD v;  // npoint + 1 rows by 8 columns, grown as needed
    int ilo = 1; // where interv starts; set to 1 before a series of evaluations
    int err = 0; // 1 after a smooth whose parameter search stalled
};

// v columns 1..7 from x and the errors dx; Q^T y into column qtycol of qty
// (rows 2..npoint-1).
void setupq(const TarrayD &x, const TarrayD &dx, const TarrayD &y, int npoint, TarrayDD &v, TarrayDD &qty,
            int qtycol);
// For the parameter p: factorises six1mp Q^T D^2 Q + p R, six1mp = 6(1-p)
// given apart so that a p within rounding of 1 keeps it, solves for u
// (column ucol of u) and forms Q u (column qucol of qu).
void chol1d(double six1mp, double p, TarrayDD &v, TarrayDD &qty, int qtycol, int npoint, TarrayDD &u, int ucol,
            TarrayDD &qu, int qucol);
// The smoothing spline whose weighted squared distance S from the data is
// at most s (within 1%), results in a; s <= 0 gives the natural
// interpolating spline. work.err is 1 (no spline in a) when the secant
// search stalls or takes 200 steps. Returns S (0 for two points and after
// a stall).
double smooth(const TarrayD &x, const TarrayD &y, const TarrayD &dy, int npoint, double s, TarrayDD &a,
              SplineWork &work);

// The interval of the non-decreasing xt[1..lxt] that holds x: the largest
// left with xt[left] <= x and xt[left] < xt[lxt]; mflag -1 below xt[1], 1
// above xt[lxt], otherwise 0. ilo is where the search starts.
void interv(const TarrayD &xt, int lxt, double x, int &left, int &mflag, int &ilo);
// The jderiv-th derivative at x of the piecewise polynomial of order k with
// l pieces; outside the breakpoints the end pieces are extended.
double ppvalu(const TarrayD &brk, const TarrayDD &coef, int l, int k, double x, int jderiv, int &ilo);
// True when the first derivative of the cubic spline keeps one sign (a
// zero slope at an interval's left end, or a touch of zero inside it,
// counts as not monotone unless the piece is linear).
bool monotone(const TarrayD &brk, const TarrayDD &coef, int l);

// coef (at least 5 rows by npoint columns) := the transpose of a's
// columns 1..4, rows 1..npoint-1.
void splinecoefs(const TarrayDD &a, int npoint, TarrayDD &coef);
