/*
 * Turns a two-valued series into power per sequency. The direct route sums signs term by term; the
 * spectrum codes and pads the values, runs the butterflies in place, divides by the length and
 * squares in pairs. Arrays count from 1 with element 0 unused, so Walsh index i sits at element i
 * + 1.
 */
#include "timeseries/walsh.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool walsh(uint32_t w, double Q)
{
    int rounds = 1;
    // A 64-bit counter can pass any 32-bit w; a 32-bit one would wrap to 0 for w above 2^31 and
    // loop forever.
    for (uint64_t c = 1; c < w; c *= 2)
        ++rounds;
    bool positive = true;
    for (int s = 1; s <= rounds; ++s) {
        // differ is one bit of w's Gray code and the test below reads binary digit s of Q, so the
        // sign is the parity of their matches: w = 2 gives + - - + over the quarters of [0, 1).
        const bool differ = ((uint64_t(w) >> (s - 1)) & 1) != ((uint64_t(w) >> s) & 1);
        const double scaled = std::ldexp(Q, s);
        if (differ && scaled - 2 * std::trunc(scaled / 2) >= 1)
            positive = !positive;
    }
    return positive;
}

void WT(const TarrayI &x, TarrayD &y, int n)
{
    y.assign(n + 1, 0.0);
    const double step = 1.0 / n;
    for (int i = 0; i < n; ++i) {
        int64_t sum = 0;
        for (int j = 0; j < n; ++j)
            sum += walsh(uint32_t(i), step * j) ? x[j + 1] : -x[j + 1];
        y[i + 1] = double(sum);
    }
}

namespace walshtransform {

int bitreverse(int value, int bits)
{
    int reversed = 0;
    for (int b = 0; b < bits; ++b, value >>= 1)
        reversed = (reversed << 1) | (value & 1);
    return reversed;
}

} // namespace walshtransform

// The natural-order (Hadamard) transform by butterflies; the function of
// sequency i is the Hadamard row numbered by the bit reversal of i's Gray code.
void fastwalsh(TarrayD &y, int n)
{
    double *a = y.data() + 1;
    for (int half = 1; half < n; half *= 2)
        for (int start = 0; start < n; start += 2 * half)
            for (int j = start; j < start + half; ++j) {
                const double u = a[j], v = a[j + half];
                a[j] = u + v;
                a[j + half] = u - v;
            }
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    // Reordering in place would overwrite rows still to be read, hence the copy. For n = 8, i = 1
    // has Gray code 001, reversed 100, so it takes row 4.
    TarrayD natural(y.begin() + 1, y.begin() + 1 + n);
    for (int i = 0; i < n; ++i)
        a[i] = natural[walshtransform::bitreverse(i ^ (i >> 1), bits)];
}

WalshSpectrum walshspectrum(const TarrayD &vec, int n)
{
    WalshSpectrum s;
    s.N = 1;
    while (s.N < n)
        s.N *= 2;
    const int N = s.N, m = N / 2;
    TarrayD y(N + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        y[i] = std::trunc(2 * vec[i] - 1);
    fastwalsh(y, N);
    for (int i = 1; i <= N; ++i)
        y[i] /= N;
    s.xaxis.assign(m + 2, 0.0);
    s.sequency.assign(m + 2, 0.0);
    s.sequency[1] = y[1] * y[1];
    for (int k = 1; k < m; ++k) {
        // Walsh indices 2k - 1 and 2k share sequency k; indices 0 and N - 1 have no partner and
        // are squared alone.
        s.sequency[k + 1] = y[2 * k] * y[2 * k] + y[2 * k + 1] * y[2 * k + 1];
        s.xaxis[k + 1] = double(k) / N;
    }
    s.sequency[m + 1] = y[N] * y[N];
    s.xaxis[m + 1] = 0.5;
    int peak = 1;
    for (int k = 2; k <= m; ++k)
        if (s.sequency[k + 1] > s.sequency[peak + 1])
            peak = k;
    s.peakseq = double(peak) / N;
    s.peakpower = s.sequency[peak + 1];
    return s;
}

QString walshrefusal(const TarrayD &vec)
{
    // The count comes first, so begin() + 1 is not formed on an empty vector.
    if (int(vec.size()) - 1 < 4)
        return QStringLiteral("At least four values must be given");
    if (!std::all_of(vec.begin() + 1, vec.end(), [](double v) { return v == 0 || v == 1; }))
        return QStringLiteral("Only the values 0 and 1 are allowed");
    return {};
}
