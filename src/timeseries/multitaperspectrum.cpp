/*
 * Computes the multitaper spectrum of a series and, for comparison, a tapered periodogram with its
 * running mean. compute copies the series to start at index 0, removes its mean and feeds that one
 * copy to both methods. Both use the same klen, so their curves share one set of frequencies.
 */
#include "timeseries/multitaperspectrum.h"

#include "numlib/multitaper.h"

#include <algorithm>
#include <cmath>

namespace multitaperspectrum {

int get_pow_2(int inum)
{
    int p = 2;
    // Starting at 2 makes 2 the smallest answer; 100 gives 128, and 128 gives itself.
    while (p < inum)
        p *= 2;
    return p;
}

double get_cos_taper(int n, int k, double percent)
{
    constexpr double Pi = 3.141592653589793;
    if (k < 0 || k > n)
        return 0;
    // For n = 100 and percent = 0.05, m is 4: points 0 to 4 rise from 0 to about 0.905, point 94
    // still weighs 1 and point 99 is back at 0.
    const int m = int(std::trunc((n - 2) * percent));
    double weight = 1;
    if (k <= m)
        weight = 0.5 * (1 - std::cos(k * Pi / (m + 1)));
    if (k >= n - m - 2)
        weight = 0.5 * (1 - std::cos((n - k - 1) * Pi / (m + 1)));
    return weight;
}

double remove_mean(TarrayD &x, int lx)
{
    if (lx < 2)
        return 0;
    double mean = 0;
    for (int i = 0; i < lx; ++i)
        mean += x[i];
    mean /= lx;
    for (int i = 0; i < lx; ++i)
        x[i] -= mean;
    return mean;
}

namespace {

// F(2, 2K - 2) at 95% and 99% for K = 2 .. 8 tapers.
void flevels(int K, double &p95, double &p99)
{
    static const double level95[] = {19.0, 6.94, 5.14, 4.46, 4.1, 3.89, 3.74};
    static const double level99[] = {99.0, 18.0, 10.92, 8.65, 7.56, 6.93, 6.51};
    // The tables start at K = 2, so K = 5 reads entry 3, 4.46 and 8.65; a K outside 2 to 8 would
    // read past them.
    p95 = level95[K - 2];
    p99 = level99[K - 2];
}

// The periodogram of the 5% cosine-tapered data[0 .. n - 1] padded to klen,
// P[0 .. nf - 1].
TarrayD periodogram(const TarrayD &data, int n, int klen, int nf)
{
    TarrayD w(klen + 1, 0.0);
    for (int i = 0; i < n; ++i)
        w[i + 1] = get_cos_taper(n, i, 0.05) * data[i];
    zerorange(w, n + 1, klen + 1);
    realfft(w, klen, 1);
    const double n2 = double(n) * n;
    TarrayD P(nf, 0.0);
    // The transform leaves the purely real terms of frequencies 0 and 0.5 in w[1] and w[2]; the
    // others follow as pairs.
    P[0] = w[1] * w[1] / n2;
    P[nf - 1] = w[2] * w[2] / n2;
    for (int j = 1; j <= nf - 2; ++j)
        P[j] = (w[2 * j + 1] * w[2 * j + 1] + w[2 * j + 2] * w[2 * j + 2]) / n2;
    return P;
}

// The running mean over h steps each side, frequencies 0 and 0.5 left out
// of every average.
TarrayD smoothed(const TarrayD &P, int nf, int h)
{
    TarrayD S(nf, 0.0);
    for (int j = 0; j < nf; ++j) {
        double sum = 0;
        int count = 0;
        // With h = 0 this range is empty at both end frequencies, which then keep their own P.
        for (int i = std::max(1, j - h); i <= std::min(nf - 2, j + h); ++i) {
            sum += P[i];
            ++count;
        }
        S[j] = count > 0 ? sum / count : P[j];
    }
    return S;
}

} // namespace

bool compute(const TarrayD &vec, int n, int K, Result &r)
{
    r.K = K;
    flevels(K, r.p95level, r.p99level);
    r.klen = 2 * get_pow_2(n);
    r.nf = r.klen / 2 + 1;
    const int klen = r.klen, nf = r.nf;
    TarrayD data(vec.begin() + 1, vec.begin() + 1 + n);
    remove_mean(data, n);

    const TarrayD P = periodogram(data, n, klen, nf);
    // n = 100 and klen = 256 give 7.68, cut to 7 and halved to 3 steps each side.
    const TarrayD S = smoothed(P, nf, int(std::trunc(Bandwidth * klen / n)) / 2);

    TarrayD retention(K + 1, 0.0), tapers(size_t(n) * K + 1, 0.0), tapersums(K + 1, 0.0);
    // The spectra in r are not yet filled here, so the caller must not read them after false.
    if (!mtmtapers(n, K, retention, Bandwidth, tapers, tapersums))
        return false;
    r.spec.assign(klen + 1, 0.0);
    r.dof.assign(klen + 1, 0.0);
    r.Fvalues.assign(klen + 1, 0.0);
    mtmspectrum(data, n, 2, K, Bandwidth, 1, 1.0, r.spec, r.dof, r.Fvalues, retention, tapers, tapersums, klen, K * n);

    r.freqvec.assign(nf + 1, 0.0);
    r.naive_spec2.assign(nf + 1, 0.0);
    r.smoothspec.assign(nf + 1, 0.0);
    for (int j = 0; j < nf; ++j) {
        r.freqvec[j + 1] = double(j) / klen;
        r.naive_spec2[j + 1] = P[j];
        r.smoothspec[j + 1] = S[j];
    }
    return true;
}

} // namespace multitaperspectrum
