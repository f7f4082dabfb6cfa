#pragma once
// Thomson's multitaper spectrum of an evenly spaced series: the series is
// multiplied by several orthogonal Slepian tapers, each product Fourier
// transformed into an eigenspectrum, and the eigenspectra combined with
// adaptive or fixed weights, with the harmonic F statistic for line
// components at every frequency.
//
// Index bases differ by array and are part of the interface:
// - series: series[0 .. count - 1];
// - tapers: taper k (k = 0 .. ntapers - 1) at tapers[k * count + i];
// - tapersums[k], k = 0 .. ntapers - 1; retention[1 .. ntapers];
// - eigenspectra, weights, re, im: frequency f of taper k at [k * nf + f];
// - spectrum, freedom, fstat: entry f + 1 for frequency index f = 0 .. nf - 1
//   (frequency f / (fftlength * interval)), nf = fftlength / 2 + 1.

#include "numlib/arrays.h"

// ntapers Slepian tapers of length count for the time-bandwidth product
// bandwidth, each with unit mean square, their sums and their bandwidth
// retention factors. The caller sizes retention (ntapers + 1), tapers
// (count * ntapers + 1) and tapersums (ntapers + 1). When the tapers cannot
// be found (for example more tapers than points) it shows "Could not compute
// the tapers" and returns false with the tapers zero.
bool mtmtapers(int count, int ntapers, TarrayD &retention, double bandwidth, TarrayD &tapers, TarrayD &tapersums);

// The multitaper spectrum of series with the tapers of mtmtapers. weighting 1
// = fixed weights (an amplitude), 2 = adaptive weights (a power); any other
// value leaves the results alone. normalisation 0: none, 1: by count, 2: by
// 1 / interval, 3: by sqrt(count). fftlength is a power of two not below
// count (the series is padded with zeros); bandwidth and taperlength are not
// used. The caller sizes spectrum, freedom and fstat with nf + 1 entries.
void mtmspectrum(const TarrayD &series, int count, int weighting, int ntapers, double bandwidth, int normalisation,
                 double interval, TarrayD &spectrum, TarrayD &freedom, TarrayD &fstat, const TarrayD &retention,
                 const TarrayD &tapers, const TarrayD &tapersums, int fftlength, int taperlength);

// In-place Fourier transform of n real values data[1 .. n], n a power of two.
// Direction 1 gives the packed transform: data[1] the zero-frequency term,
// data[2] the Nyquist term, data[2k + 1], data[2k + 2] the real and imaginary
// part of frequency k (sums of x[j] exp(2 pi i j k / n), unscaled). Any other
// direction turns a packed transform back into n real values times n / 2.
void realfft(TarrayD &data, int n, int direction);
// In-place complex transform of pairs values data[2j - 1] + i data[2j]
// (pairs a power of two), the exponent with the sign of direction, unscaled.
void realfftcore(TarrayD &data, int pairs, int direction);

// v[start .. stop - 1] := 0; nothing when stop <= start.
void zerorange(TarrayD &v, int start, int stop);

// The packed transform of series[0 .. count - 1] padded with zeros to
// fftlength values, 0-based in packed[0 .. fftlength - 1] (packed holds
// fftlength + 1 entries).
void mtmeigenspectrum(const TarrayD &series, int count, int fftlength, TarrayD &packed);

// Fixed-weight combination: result[f] (0-based) := the square root of the sum
// over tapers of S / (retention * ntapers). Where that sum is not positive
// the value stays as it is and "sqrt problem in hires" is shown (once).
void hires(const TarrayD &eigenspectra, const TarrayD &retention, int ntapers, int nfreq, TarrayD &result);

// Thomson's adaptive weighting: weights (eigenspectrum layout), result (a
// power) and freedom (degrees of freedom), both 0-based.
void mtmadaptive(const TarrayD &eigenspectra, TarrayD &weights, const TarrayD &retention, int ntapers, int nfreq,
                 TarrayD &result, TarrayD &freedom, double variance);

// The harmonic F statistic with 2 and 2 ntapers - 2 degrees of freedom at
// every frequency, fstat 0-based.
void mtmftest(const TarrayD &re, const TarrayD &im, int nfreq, int ntapers, TarrayD &fstat, const TarrayD &tapersums);

// Bisection (Sturm sequences) for the eigenvalues m11 .. m11 + m - 1 (counted
// from the smallest) of the symmetric tridiagonal matrix with diagonal d[1..n]
// and off-diagonal e[2..n] (e2 their squares; small ones are set to 0 where
// the matrix splits). w[1..m] receives them in ascending order, ind[1..m] the
// number of the submatrix each belongs to, lb and ub the interval searched.
// eps1 is the absolute tolerance (a value <= 0 is replaced by a relative
// one). ierr = 3n + 1 or 3n + 2 when no interval holds exactly the wanted
// eigenvalues, 3n + 5 when a bisection does not settle; 0 otherwise. A
// bisection stopped by its limit of 4000 halvings (undefined entries) also
// shows "No convergence after 4000 iterations".
void tridiagbisect(int n, double &eps1, const TarrayD &d, const TarrayD &e, TarrayD &e2, double &lb, double &ub, int m11,
                   int m, TarrayD &w, TarrayI &ind, int &ierr);

// Inverse iteration for the eigenvectors of the same matrix belonging to the
// m eigenvalues w with their submatrix numbers ind (as tridiagbisect leaves
// them); eigenvector r is written to z[(r - 1) * nm + i - 1], i = 1..n, with
// unit length. ierr = -r when vector r did not converge in five iterations
// (it is then zero); 0 otherwise.
void tridiaginvit(int nm, int n, const TarrayD &d, const TarrayD &e, const TarrayD &e2, int m, const TarrayD &w,
                  const TarrayI &ind, TarrayD &z, int &ierr);
