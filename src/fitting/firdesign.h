#pragma once
// Linear-phase FIR filters (lowpass, highpass, bandpass, bandstop) designed
// by the Parks-McClellan equiripple method (the Remez exchange on a dense
// frequency grid), their gain response, and their centred application to a
// series. Frequencies are in cycles per sample, 0 to 0.5.

#include "numlib/arrays.h"

enum class FirType { Lowpass, Highpass, Bandpass, Bandstop };

struct FirSettings {
    FirType type = FirType::Lowpass;
    int taps = 67;           // N, 5 to 255
    double from = 0;         // lower edge
    double to = 0.1;         // upper edge
    double transition = 0.02; // width of each transition band
};

struct FirDesign {
    FirSettings settings; // with the edges corrected for the type
    TarrayD h;            // h[0..N-1], symmetric
    int gridsize = 0;     // points of the dense grid
    int fftsize = 0;      // points of the response's transform
    int specN = 0;
    TarrayD hspec;        // gain at (k - 1)·0.5/specN, k = 1..specN
    bool failed = false;  // the exchange stopped after 80 rounds without converging
};

// Corrects the edges for the filter type, builds its bands (stopbands
// weighted five times the passbands), designs the filter and samples its
// gain.
FirDesign computefilter(const FirSettings &settings);

// The Remez exchange: numtaps symmetric coefficients into h[0..numtaps-1]
// for the bands bands[2b]..bands[2b+1] with desired gains des[b] and
// weights weight[b]; every band gets at least one grid point. gridsize
// receives the grid's size; the result is false after 80 rounds without
// convergence (the coefficients are still those of the last round).
bool remez(TarrayD &h, int numtaps, int numband, const TarrayD &bands, const TarrayD &des, const TarrayD &weight,
           int &gridsize);

// vec[1..n] convolved with h, centred (no delay for odd N), with zeros
// taken beyond both ends.
TarrayD firapply(const TarrayD &vec, int n, const TarrayD &h);
