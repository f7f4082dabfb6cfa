#pragma once
// The routines of circular statistics shared by the one-sample, two-sample
// and correlation dialogs. Angles are degrees unless a name says radians;
// axial data (orientations modulo 180 degrees) are summed on doubled angles.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>

namespace circstat {

// The refusal of the first angle of the selection too large to point
// anywhere, naming its row and column: beyond 2^53 neighbouring doubles lie
// more than a degree apart, so the cell holds no direction, only its
// rounding. Empty when every angle keeps its direction.
QString lostdirection(const Tcolumns &columns);

// a brought into [lo, lo + period] as repeated steps of period would bring
// it: a value already in the range stays, lo + period too; computed in
// closed form, so a huge angle costs no more than a small one.
double wraprange(double a, double lo, double period);
// x - y floor(x / y): for y > 0 in [0, y).
double fmod(double x, double y);

// An angle in degrees as radians on the circle, doubled when axial: brought
// into one turn first (exactly), so that an angle of 1e9 degrees carries
// the rounding of its own double only, not that of its product with pi /
// 180 (4E-9).
double circleradians(double degrees, bool axial);
// What an angle as stored carries into its direction, in radians: half a
// unit in its last place (the most by which the double misses the decimal
// written), doubled when axial, and the rounding of its sine and cosine.
double angleroundingradians(double degrees, bool axial);

// The sums of sines and cosines of the angles v[1..n] (doubled when axial)
// and the mean direction they give, in degrees: [0, 360), axial [0, 180).
// A sum is 0 only within the rounding the angles carry into it, never by a
// share of n: 1000000 and 1000180.00000001 degrees leave a resultant of
// 1.7E-10, which their rounding (1E-12 each) does not reach.
struct Circsums {
    double s = 0, c = 0;
    // What the angles' rounding and the arithmetic move s and c by: the
    // angles' own (angleroundingradians) summed, and 4 units of rounding
    // for each unit vector summed.
    double rounding = 0;
    double resultant() const;
    double meandeg(bool axial) const;
    // Whether the unit vectors summed leave a resultant beyond the rounding
    // of their sums: angles that cancel (0 and 180, the four compass points)
    // have no mean direction, whatever atan2 makes of the rounding left.
    bool hasdirection() const;
    // The rounding of the mean direction, in radians (doubled when axial):
    // what the rounding of the sums moves it by.
    double directionrounding() const;
    // s and c that are 0 within their rounding (the sines of 0 and 180, of
    // 10 and 350) become 0: a resultant that cancels is 0, and a direction
    // that lies on an axis lies on it, not 6.6E-16 off.
    void settle();
};
Circsums circsums(const TarrayD &v, int n, bool axial);

// The spread of the angles v[1..n] about the mean direction of their sums:
// the sum of 1 - cos(angle - mean) (n - R), formed as 2 sin^2 of the half
// differences, which keep the digits of angles 1E-5 degrees apart where n -
// R keeps none; 0 when every angle lies within its rounding and the
// mean's of the mean (all angles equal within rounding).
double circularspread(const TarrayD &v, int n, bool axial, const Circsums &sums);

// I1(x) / I0(x).
double A(double x);
// r - A(x); n is not used.
double fx(double x, double r, double n);
// The maximum-likelihood concentration of a mean resultant length rbar:
// the root of A(kappa) = rbar in [0.0001, upper], 0 when it lies outside.
double kapparoot(double rbar, double upper);

// Rayleigh's probability of a mean resultant length r of n angles (the
// series of the exact distribution; Zar's approximation where the series
// leaves (0, 1]).
double rayleigh(double r, int n);
// The von Mises distribution function from 0 to theta (radians) for mean
// theta0 and concentration kappa, a midpoint sum of 1000 steps.
double vonmises_cdf(double theta, double theta0, double kappa);
// The chi-squared test of counts bins[1..nbins] against expected ebins;
// false when an expected count is not positive.
bool chsone(const TarrayD &bins, const TarrayD &ebins, int nbins, int knstrn, double &df, double &chsq,
            double &prob);

// Rao's spacing statistic of the ascending angles s[1..n], and its
// probability read from the generated table (rows and columns interpolated
// as the dialog's manual says).
double raospacing(const TarrayD &s, int n);
double raoprobability(double u, int n);

// Watson's U^2 for the von Mises distribution of the ascending angles
// s[1..n] (radians) about mu with concentration kappa, and the text of its
// probability from the table of critical values interpolated in kappa.
double watsonu2(const TarrayD &s, int n, double mu, double kappa);
QString watsonptext(double u2, double kappa);

} // namespace circstat
