#pragma once
// The computations of the "Smoothing spline" dialog: the intake of its
// columns (x, y, errors, interpolation abscissae, x boundaries, a second y
// error), the fit at a smoothing factor, the choice of the factor by
// leave-one-out cross-validation and the bootstrap of the curve.

#include "fitting/deboor.h"
#include "numlib/records.h"

#include <QString>

#include <functional>

struct SplineData {
    int ncols = 0;
    int npoints = 0;                   // rows with x and y present
    TarrayD x, y, dy;                  // those rows in data order, 1..npoints
    TarrayD dx1, dx2;                  // x boundaries (six or more columns)
    TarrayD dy2;                       // second y error (seven or more columns)
    QStringList names;                 // the rows' names
    int npointsred = 0;                // sorted, equal x merged
    TarrayD xred, yred, dyred;
    int ninterp = 0;
    TarrayD interpx;                   // column 4's present values
};

// The selection's columns checked and read; the message of a refusal, or
// empty.
QString takesplinedata(const Tcolumns &columns, SplineData &data);

// Sorts x[1..n] with y and dy and merges each run of equal x into one point
// (the inverse-variance mean of y, error 1/sqrt(sum of 1/dy^2)); returns the
// number of points left. perm receives the sorting permutation.
int mergeequalx(TarrayD &x, TarrayD &y, TarrayD &dy, int n, TarrayD &perm);

struct SplineFit {
    bool ok = false;        // false: the parameter search stalled
    TarrayDD a, coef;
    TarrayD expy;           // at the used x, data order
    TarrayD interpy, diff;  // at the interpolation abscissae, and their successive differences
};

// The spline with s = factor^2 · npointsred through the merged data.
SplineFit fitspline(const SplineData &data, double factor);
// Its value at x.
double splinevalue(const SplineFit &fit, const SplineData &data, double x, int &ilo);

// The cross-validation score of one factor: the root of the summed squared
// errors with which the splines without each interior point predict it;
// infinity when a fit stalls or, with onlymonotone, is not monotone.
double crossvalidationscore(double factor, const TarrayD &x, const TarrayD &y, const TarrayD &dy, int n,
                            bool onlymonotone);

// Leave-one-out cross-validation over the factors 0, 0.025, ..., 10: the
// factor with the smallest root summed squared prediction error of the
// interior points (ties keep the smaller); factors whose fit stalls, or
// with onlymonotone gives a non-monotone spline, are rejected. -1 when
// none qualifies. spread: the factors are spread over the cores. On a
// background task that is cancelled it stops between fits, its result then
// meaningless.
double crossvalidate(const TarrayD &x, const TarrayD &y, const TarrayD &dy, int n, bool onlymonotone,
                     bool spread = true);

// The stored second deviate of the polar method.
struct GaussState {
    int iset = 0;
    double gset = 0;
};
// A standard normal deviate from uniform draws of next() (the polar method).
double gasdev(GaussState &state, const std::function<double()> &next);

struct SplineBootstrap {
    bool ok = false, cancelled = false;
    int replicates = 0, attempts = 0;
    TarrayD interplo, interphi, difflo, diffhi; // 1..ninterp, 1..ninterp-1
    TarrayD confx, conflo, confhi;              // 1..50
    GaussState gauss;                           // handed back to the dialog
};

// 1000 replicates perturbed with the stated errors (at most 2000 attempts),
// each merged and refitted at a factor chosen by its own cross-validation;
// the 2.5% and 97.5% points of the replicate curves, of their values at the
// interpolation abscissae and of the differences. Attempts are drawn in
// order from next() and cross-validated in parallel unless spread is false.
// progress and cancelled are called from the threads that cross-validate,
// after and before each attempt.
SplineBootstrap splinebootstrap(const SplineData &data, bool onlymonotone, GaussState gauss,
                                const std::function<double()> &next, bool spread = true,
                                const std::function<void(int)> &progress = {},
                                const std::function<bool()> &cancelled = {});
