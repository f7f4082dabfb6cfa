#pragma once
// The continuous wavelet transform of an evenly spaced series by the FFT
// method of Torrence and Compo (1998), with the Morlet, Paul and DOG
// wavelets, and the 5% significance level of its power against a red-noise
// (AR(1)) background. The transform works in samples (time step 1).
//
// The coefficient at time t and scale s_j is (1/npad) sum over k of
// psi_j(k) X_k exp(-2 pi i k (t - 1) / npad), X_k = sum over m of
// x_m exp(+2 pi i k m / npad): the real part and the power are those of
// Torrence and Compo, the imaginary part has the opposite sign.

#include "numlib/arrays.h"

#include <functional>

namespace wavelet {

constexpr double S0 = 2.0, Dj = 0.0625; // smallest scale in samples, scales per octave 16

// The analysing wavelets of the "Basis function" list, in its order:
// Morlet k0 = 6, Paul m = 4, DOG m = 2, DOG m = 6.
struct Basis {
    int mother = 0; // 0 Morlet, 1 Paul, 2 DOG
    double param = 6.0;
};
Basis basis(int item);

// n! as a double; 1 for n < 1.
double factoril(int n);

// The Fourier transform of the wavelet at scale scale1 on the nk
// frequencies kwave[1..nk]: daughter[0..2nk-1] as (real, imaginary) pairs,
// every imaginary part 0; period1 the Fourier period of the scale and coi1
// the e-folding factor of the cone of influence.
void wave_function(int nk, double dt, int mother, double param, double scale1, const TarrayD &kwave, double &period1,
                   double &coi1, TarrayD &daughter);

// J, the number of scales for n values (s0 = 2, dj = 1/16, up to about n/2).
int scalecount(int n);
// npad, four times the largest power of two not above n.
int padlength(int n);

// Receives the coefficients of scale j: n complex values as (real,
// imaginary) pairs from index 0 (time t at pair t - 1). Called for the
// scales in no set order, from several threads at once.
using ScaleSink = std::function<void(int j, const double *coefficients)>;

// The transform of y[1..n] at jtot scales s0 2^((j - 1) dj), padded with
// zeros to npad. Fills scale and period [1..jtot] and coi [1..n] (the caller
// sizes them) and hands every scale's coefficients to store; the scales are
// computed over the cores.
void WAVELET(int n, const TarrayD &y, double dt, int mother, double param, double s0, double dj, int jtot, int npad,
             TarrayD &scale, TarrayD &period, TarrayD &coi, const ScaleSink &store);

// The red-noise spectrum of lag-1 autocorrelation lag1 scaled to the
// variance of y[1..n] at the Fourier period of each scale, and the level of
// the power with upper-tail probability siglvl (chi-square with dof, 2 for
// the complex Morlet and Paul wavelets, 1 for DOG). err is set (and the
// level NaN) when GETCHI2 fails.
void WAVE_SIGNIF(int n, const TarrayD &y, double dt, int mother, int jtot, const TarrayD &period, double lag1,
                 double siglvl, TarrayD &dof, TarrayD &fft_theor, TarrayD &signif, int &err);

struct Result {
    int n = 0, J = 0, npad = 0;
    bool power = true;      // all holds powers (else real parts)
    TarrayD scale, coi;     // scale[1..J], coi[1..n], in samples
    TarrayD signif, dof;    // per scale
    TarrayDD all;           // [1..n][1..J]: scale j in column J + 1 - j
    TarrayDD allsig;        // [1..J][1..n]: power over signif of its scale
};

// false when the two result matrices of n values would exceed 1 GB.
bool fitsinmemory(int n);

// The transform of vec[1..n] (n >= 32, gaps filled and trend removed) with
// the basis of the list's item, the 5% level for the lag-1 autocorrelation
// lag1 and all holding powers or real parts.
Result compute(const TarrayD &vec, int n, int basisitem, bool power, double lag1, int &err);

} // namespace wavelet
