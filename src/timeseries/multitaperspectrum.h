#pragma once
// The spectra of the "Multitaper spectral analysis" dialog: Thomson's
// adaptive multitaper spectrum with 3, 4 or 5 Slepian tapers of
// time-bandwidth product 3, its degrees of freedom and harmonic F values,
// beside a periodogram with a 5% cosine taper and its running mean, all at
// the frequencies j / klen from 0 to 0.5 (klen twice the power of two not
// below n).

#include "numlib/arrays.h"

namespace multitaperspectrum {

constexpr double Bandwidth = 3.0; // time-bandwidth product NW

// The smallest power of two 2^e, e >= 1, not below inum.
int get_pow_2(int inum);
// The weight of point k (from 0) of a split cosine taper over n points that
// tapers the fraction percent at each end.
double get_cos_taper(int n, int k, double percent);
// Subtracts the mean of x[0 .. lx - 1] from them and returns it (nothing
// for lx < 2).
double remove_mean(TarrayD &x, int lx);

struct Result {
    int K = 0, klen = 0, nf = 0;
    double p95level = 0, p99level = 0; // F(2, 2K - 2) at 95% and 99%
    // [1 .. nf]: frequency j / klen at index j + 1
    TarrayD freqvec, spec, Fvalues, dof, naive_spec2, smoothspec;
};

// The spectra of vec[1..n] (n >= 7, trend removed) with K tapers; false
// when the tapers cannot be made (their routine has shown why).
bool compute(const TarrayD &vec, int n, int K, Result &r);

} // namespace multitaperspectrum
