#pragma once
// The weighted wavelet Z-transform of a series with arbitrary sample times
// (Foster 1996): at each time shift and frequency a constant, a cosine and a
// sine are fitted by least squares with Gaussian weights centred on the
// time shift, and the Z statistic of the fit is reported. 401 time shifts
// over the span by 1001 frequencies from 1 to 100 cycles per span.

#include "numlib/arrays.h"

#include <QString>
#include <functional>

namespace wwz {

constexpr double Dcon = 1.0 / 72; // decay constant c of the window

// Sorts the pairs t[1..n], x[1..n] by time (values carried along) and
// removes the least-squares line of value on time; false with message when
// all times are equal.
bool prepare(TarrayD &t, TarrayD &x, int n, QString &message);

struct Grid {
    TarrayD tau, freq; // [1..ntau], [1..nfreq]
    double dtstep = 0;
    int ntau() const { return int(tau.size()) - 1; }
    int nfreq() const { return int(freq.size()) - 1; }
};
// The time shifts t1 + (k - 1) span/400 up to tN and the frequencies.
Grid makegrid(const TarrayD &t, int n);

// Inverts the 3 x 3 matrix m in place by Gauss-Jordan elimination, adding a
// later row to a zero pivot's row; false when no later row repairs a zero
// pivot (the matrix is then left partly reduced).
bool matinv(double m[3][3]);

// Z at time shift tau and angular frequency omega of the sorted times
// t[1..n] and values x[1..n]; start is the first pair whose weight may
// count, advanced past the pairs the window has left behind.
double zscore(const TarrayD &t, const TarrayD &x, int n, double tau, double omega, int &start);

struct Result {
    Grid grid;
    TarrayD coi;  // [1..ntau], the cone of influence as a frequency
    TarrayDD all; // [1..ntau][1..nfreq], Z
};

// The cone of influence at each time shift, as a frequency.
TarrayD cone(const Grid &grid);

// Z over the whole grid, the time shifts over the cores. progress(percent)
// is called from the calling thread; cancelled, when true, stops it.
Result compute(const TarrayD &t, const TarrayD &x, int n, const std::function<void(int)> &progress = {},
               const std::function<bool()> &cancelled = {});

} // namespace wwz
