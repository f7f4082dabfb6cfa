#pragma once
// REDFIT: the spectrum of an unevenly sampled series by the Lomb-Scargle
// Fourier transform, averaged over half-overlapping windowed segments, and
// its test against the first-order autoregressive (AR(1), red noise)
// process fitted to the same sample times: the persistence time tau, the
// theoretical AR(1) spectrum, chi-squared levels, Monte Carlo percentiles of
// simulated AR(1) spectra with the bias correction they give, and the runs
// test of the corrected spectrum against the theoretical one.
//
// The computation posts its warnings and errors through
// platform::BackgroundTask::message, so that inside a task they appear in
// order when it ends.

#include "numlib/arrays.h"
#include "timeseries/seriesintake.h"

#include <QString>
#include <functional>

class RuntimeRandom;

namespace redfit {

enum Window { Rectangle, Welch, Hanning, Triangle, BlackmanHarris };

// The series as REDFIT takes it: times ascending, no two equal, the mean
// removed from the values.
struct Series {
    int np = 0;
    TarrayD t, x; // 1..np
};

// Prepares the pairs of the intake (twocolumns: times came from a column,
// at most 6000 of them). False with the refusal in message.
bool prepare(const TimeSeries &taken, bool twocolumns, Series &series, QString &message);

struct Settings {
    int iwin = Rectangle;
    double ofac = 2;    // oversampling factor
    int n50 = 2;        // half-overlapping segments
    bool montecarlo = false;
    double hifac = 1;   // highest frequency in mean Nyquist frequencies
};

// Quantities fixed by the times and the settings.
struct Geometry {
    double delta = 0; // mean sampling interval
    int L = 0;        // points per segment
    double df = 0;    // frequency step
    int nfreq = 0;    // frequencies 0, df, .., (nfreq - 1) df
};
Geometry geometry(const TarrayD &t, int np, const Settings &settings);

// The number of simulated spectra: 1000 with Monte Carlo, else 1.
int simulations(const Settings &settings);

// Why these settings cannot be computed for the series (too few points per
// segment, too much memory); empty when they can.
QString refusal(const Series &series, const Settings &settings);

// The window weights of the n points t[1..n] into w[1..n], scaled so that
// their squares sum to n.
void winwgt(const TarrayD &t, int n, int iwin, TarrayD &w);
// The 6-dB bandwidth of the window; 0 for an unknown one.
double winbw(int iwin, double df, double ofac);
// The equivalent degrees of freedom of the spectrum averaged over n50 segments.
double getdof(int iwin, int n50);

// The averaged spectra of m series on the same times: values[j][k] is point
// j of series k (1..np, 1..m). Returns [i][k], frequency i = 1..nfreq.
// progress(done, total) is called on the calling thread as blocks of
// frequencies finish.
TarrayDD spectra(const TarrayD &t, int np, const Settings &settings, const TarrayDD &values, int m,
                 const std::function<void(int done, int total)> &progress = {});

// The least-squares function of the AR(1) coefficient a on the times t and
// values x, 1..n.
double ls(double a, const TarrayD &t, const TarrayD &x, int n);

// Tau of the whole series from its n50 segments; NaN after "Error in
// GETTAU" (the causes reported first).
double gettau(const Series &series, int n50);

// Standard normal deviates by the polar method from the run-time generator,
// every second one cached.
class Gasdev {
public:
    explicit Gasdev(RuntimeRandom &generator) : generator_(generator) {}
    double next();

private:
    RuntimeRandom &generator_;
    bool iset_ = false;
    double gset_ = 0;
};

// One AR(1) series of persistence time tau on the times t[1..np] into red.
void makear1(const TarrayD &t, int np, double tau, Gasdev &gasdev, TarrayD &red);

struct Result {
    Settings settings;
    double tau = NaN;      // NaN when the estimate failed
    bool complete = false; // false when tau or a chi-squared level failed
    int nout = 0;
    TarrayD freq, gxx, gredth, corr, gxxc; // 1..nout
    TarrayD ci80, ci90, ci95, ci99;        // Monte Carlo only
    double dof = 0, fac80 = 0, fac90 = 0, fac95 = 0, fac99 = 0, faccrit = 0;
    double bandwidth = 0, falsealarm = 0;   // falsealarm in percent
    int runs = 0, runslow = 0, runshigh = 0; // runs and their 5% acceptance interval
    // The spectrum drawn: bias-corrected with Monte Carlo.
    const TarrayD &power() const { return settings.montecarlo ? gxxc : gxx; }
};

// The whole analysis; progress(percent) on the calling thread. It works on
// the values divided by a power of two, so values near 1e308 give tau and
// the test; a spectrum whose power in the values' unit squared is beyond
// the doubles is reported ("Spectral power beyond the range of numbers")
// and leaves the result incomplete.
Result compute(const Series &series, const Settings &settings, RuntimeRandom &generator,
               const std::function<void(int percent)> &progress = {});

} // namespace redfit
