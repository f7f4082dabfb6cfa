#pragma once
// One sample of directions or orientations: the circular mean with its
// parametric and bootstrapped 95% intervals, the concentration kappa,
// Watson's U^2 test for the von Mises distribution and the tests for a
// preferred direction (Rayleigh, Rao's spacing test, chi-squared), with the
// converted and wrapped angles the rose and arrow plots draw.

#include "numlib/arrays.h"

#include <QString>

struct CirconeResult {
    int n = 0;
    TarrayD vec;    // the valid angles converted (geographic) and wrapped, 1..n
    TarrayD vecd;   // axial: both ends of every axis, 1..2n, in [0, 360]
    TarrayI origrow; // the row within the column of each valid angle
    bool hasmean = true;    // false: the angles cancel, and the mean and its intervals are NA
    bool vonmises = true;   // false: all angles equal, kappa unbounded, Watson's test NA
    QString note;           // why a figure is NA
    double theta = 0;                      // mean direction, user's convention
    double conflow = 0, confhigh = 0;      // parametric 95% interval (not wrapped)
    double bconflow = 0, bconfhigh = 0;    // bootstrapped 95% interval (not wrapped)
    double rbar = 0, kappa = 0, u2 = 0;
    // 1.96 standard errors of the mean resultant along the mean direction:
    // rbar not above it widens the parametric interval to its limit
    double alongerror = 0;
    QString watsonp;
    double rayleighp = 1, raou = 0, raop = 1;
    int df = 0;
    double chi2 = 0, chip = 1;
    QString markup; // the statistics text
};

// The statistics of the present values of column[1..nall] (the missing code
// skipped); the caller has checked that there is one. The bootstrap draws
// from randomuniform in replicate order.
CirconeResult circonesample(const TarrayD &column, int nall, bool axial, bool geographic);

namespace circstat {
// The 5000 bootstrap deviations of the mean direction of v[1..n] from
// thetaorg, ascending in boot[1..5000] (axial: in [-90, 90], else [-180, 180]).
void meanbootstrap(const TarrayD &v, TarrayD &boot, int n, double thetaorg, bool axial);
} // namespace circstat
