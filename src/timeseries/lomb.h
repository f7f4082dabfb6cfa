#pragma once
// The Lomb-Scargle periodogram of a series with unevenly spaced times.

#include "numlib/arrays.h"

#include <QString>
#include <functional>

struct Lombperiodogram {
    int nout = 0;   // frequencies computed
    TarrayD px, py; // frequency and normalised power, 1..nout
    int jmax = 1;   // index of the highest peak at or below 0.49 x the highest frequency
    double prob = 1;                // probability of that peak under white noise
    double sig001 = 0, sig005 = 0;  // power levels of probability 0.01 and 0.05
};

// The probability as printed: 4 significant digits, or "< 1E-300" when it
// is too small for a double (a peak of power beyond about 700), never 0.
QString lombptext(double prob);

// The series as the periodogram takes it: values centred, pairs in
// ascending time, the least-squares line on time removed. False with the
// refusal in message when all times are equal or no variance remains.
bool lombprepare(TarrayD &x, TarrayD &y, int n, QString &message);

// True when the values y[1..n] lie on a straight line in the times t (no
// variance is left once the least-squares line is removed, but for the
// rounding the values carry), at any offset: y as given, not centred.
bool trendonly(const TarrayD &t, const TarrayD &y, int n);

// The periodogram of the n points (x[j], y[j]) at nout = trunc(ofac hifac n / 2)
// frequencies spaced 1 / (ofac T). The frequencies are computed in blocks on
// all cores; progress(percent) is called on the calling thread as blocks finish.
Lombperiodogram period(const TarrayD &x, const TarrayD &y, int n, double ofac, double hifac,
                       const std::function<void(int percent)> &progress = {});
