#pragma once
// The sum-of-sinusoids fit: a constant plus 1 to 8 sinusoids of given
// periods, fitted by linear least squares through a singular value
// decomposition, and the two-stage grid search that finds the periods one
// after the other.
//
// Every fit works on the phase abscissa t = 2 pi (x - minx) / (maxx - minx);
// sinusoid i has the argument 2 pi (x - minx) / P_i, so phases are measured
// from x = minx.

#include "numlib/arrays.h"

#include <functional>

enum class PhaseMode { Free = 0, Cosines = 1, Sines = 2 };

inline constexpr int maxSinusoids = 8;

// The number of coefficients: 2k + 1 (Free) or k + 1 (Cosines, Sines).
int sinusoidcoefficients(PhaseMode mode, int count);

// The last successful fit: all that the panel, the plot, the spectrum and
// the grid read. Coefficients a[1] (constant), then per sinusoid i
// a[2i], a[2i+1] (cosine, sine; Free) or a[i+1] (Cosines, Sines).
struct SinusoidFit {
    bool ok = false;
    PhaseMode mode = PhaseMode::Free;
    int count = 1;
    TarrayD periods; // 1..8
    TarrayD a;       // 1..mma
    double minx = 0, maxx = 0;
    double chisq = 0, r2 = 0, F = 0; // r2, F NaN when the total about the constant is 0
    double aic = 0, p = 0;           // NaN when not available
};

// The fitted curve at x.
double sinusoidvalue(const SinusoidFit &fit, double x);
// Amplitude of sinusoid i: hypot of its two coefficients (Free) or its
// signed coefficient.
double sinusoidamplitude(const SinusoidFit &fit, int i);
// Phase of sinusoid i in radians (Free mode): sinusoid i = A cos(theta - phase).
double sinusoidphase(const SinusoidFit &fit, int i);

struct SinusoidRun {
    bool svdFailed = false; // some decomposition did not converge
    bool cancelled = false;
    SinusoidFit fit;        // fit.ok false when the final decomposition failed or cancelled
};

// Fits count sinusoids of the mode to x[1..n], y[1..n] with the given
// periods (1..8); with search the periods of sinusoids 1..count are first
// found one after the other, each with a model of that many sinusoids.
// progress(percent) and cancelled() are called between search stages.
SinusoidRun sinusoidalfit(const TarrayD &x, const TarrayD &y, int n, PhaseMode mode, int count,
                          const TarrayD &periods, bool search, const std::function<void(int)> &progress = {},
                          const std::function<bool()> &cancelled = {});

// The period that the search of sinusoid harm finds while sinusoids
// 1..harm-1 keep the given periods; the coarse stage runs the frequency in
// cycles per x range from 1 towards n/2 + 0.5 in 1000 steps, the fine stage
// 1000 steps over the bracket of the coarse minimum. Ties keep the period
// tried first. Left as it was when no fit gives a finite sum of squares.
double searchperiod(const TarrayD &x, const TarrayD &y, int n, PhaseMode mode, int harm, const TarrayD &periods,
                    bool &svdFailed);
