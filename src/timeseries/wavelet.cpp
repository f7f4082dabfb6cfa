/*
 * Computes a wavelet transform by multiplying the Fourier transform of the series with that of the
 * wavelet at each scale and transforming back. compute sizes the arrays, lets WAVELET deliver
 * scales to a sink that stores powers or real parts, then gets a level per scale from WAVE_SIGNIF
 * and divides the powers by it. Scales are worked on in parallel, so the sink writes to separate
 * elements for each scale. Series, scales and frequencies count from 1, while the complex buffers
 * count from 0.
 */
#include "timeseries/wavelet.h"

#include "numlib/distributions.h"
#include "numlib/geometry.h"
#include "numlib/parallel.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>

namespace wavelet {

namespace {

constexpr double Pi = 3.141592653589793, TwoPi = 6.283185307179586;

// The Fourier factor (period over scale) of a wavelet.
double fourierfactor(int mother, double param)
{
    // Equal scales mean different periods for each wavelet: the factor is about 1.033 for Morlet
    // 6, 1.396 for Paul 4 and 3.974 for DOG 2.
    switch (mother) {
    case 0:
        return 4 * Pi / (param + std::sqrt(2 + param * param));
    case 1:
        return 4 * Pi / (2 * std::trunc(param) + 1);
    default:
        return TwoPi * std::sqrt(2 / (2 * std::trunc(param) + 1));
    }
}

double coifactor(int mother, double param)
{
    const double ff = fourierfactor(mother, param);
    return mother == 1 ? ff * std::sqrt(2.0) : ff / std::sqrt(2.0);
}

} // namespace

Basis basis(int item)
{
    static const Basis bases[] = {{0, 6.0}, {1, 4.0}, {2, 2.0}, {2, 6.0}};
    // Clamping keeps the index inside the table: -1, a combo box without a selection, gives the
    // first entry.
    return bases[std::clamp(item, 0, 3)];
}

double factoril(int n)
{
    // The product is kept in a double because factorials soon exceed an int; Paul with m = 4 needs
    // 7! = 5040.
    double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

void wave_function(int nk, double dt, int mother, double param, double scale1, const TarrayD &kwave, double &period1,
                   double &coi1, TarrayD &daughter)
{
    const int half = nk / 2 + 1;
    const double base = std::sqrt(TwoPi * scale1 / dt);
    const int m = int(std::trunc(param));
    double norm = 0;
    if (mother == 0)
        norm = base * std::pow(Pi, -0.25);
    else if (mother == 1)
        norm = base * std::pow(2.0, m) / std::sqrt(m * factoril(2 * m - 1));
    else
        norm = base * std::sqrt(1 / std::exp(lngamma9(m + 0.5)));
    // Morlet and Paul are zero at the negative frequencies, above half, which makes their
    // coefficients complex. DOG keeps both halves, and with an even m they mirror each other, so
    // the coefficients of a real series stay real apart from rounding.
    for (int k = 1; k <= nk; ++k) {
        const double sw = scale1 * kwave[k];
        double value = 0;
        if (mother == 0)
            value = k <= half ? norm * std::exp(-0.5 * (sw - param) * (sw - param)) : 0.0;
        else if (mother == 1)
            value = k <= half ? norm * std::pow(sw, m) * std::exp(-sw) : 0.0;
        else
            value = norm * std::pow(sw, m) * std::exp(-0.5 * sw * sw);
        daughter[2 * (k - 1)] = value;
        daughter[2 * (k - 1) + 1] = 0;
    }
    period1 = scale1 * fourierfactor(mother, param);
    coi1 = coifactor(mother, param);
}

// Sixteen steps per octave up to n / 2, less the 16 of the octave below the smallest scale 2. For
// n = 32 this is 64 - 16 = 48, and scale 48 is 2 * 2^(47/16), about 15.3.
int scalecount(int n) { return int(std::trunc(std::log2(n / 2.0) / 0.0625)) - 16; }

// p ends above n / 2, so the result is more than 2n and the zeros outnumber the values, which
// keeps the end of the series from wrapping onto its start. Both n = 32 and n = 33 give 128.
int padlength(int n)
{
    int p = 1;
    while (p <= n / 2)
        p *= 2;
    return 4 * p;
}

void WAVELET(int n, const TarrayD &y, double dt, int mother, double param, double s0, double dj, int jtot, int npad,
             TarrayD &scale, TarrayD &period, TarrayD &coi, const ScaleSink &store)
{
    double mean = 0;
    for (int i = 1; i <= n; ++i)
        mean += y[i];
    mean /= n;
    TarrayD X(2 * size_t(npad), 0.0);
    // Removing the mean first avoids a step where the series meets the zero padding.
    for (int m = 0; m < n; ++m)
        X[2 * size_t(m)] = y[m + 1] - mean;
    fftcomplex(X, npad, true);

    TarrayD kwave(npad + 1, 0.0);
    for (int k = 2; k <= npad / 2 + 1; ++k)
        kwave[k] = TwoPi * (k - 1) / (npad * dt);
    // The upper half holds the negative frequencies in FFT order: with npad = 128, element 66 is
    // minus element 64 and element 128 minus element 2.
    for (int k = npad / 2 + 2; k <= npad; ++k)
        kwave[k] = -kwave[npad - k + 2];

    for (int j = 1; j <= jtot; ++j) {
        scale[j] = s0 * std::pow(2.0, (j - 1) * dj);
        period[j] = scale[j] * fourierfactor(mother, param);
    }
    const double coi1 = coifactor(mother, param);
    // The limit grows with the distance to the nearer end and is mirrored; for odd n the middle
    // element is written twice with the same value.
    for (int i = 1; i <= (n + 1) / 2; ++i) {
        coi[i] = coi1 * dt * (i - 1);
        coi[n - i + 1] = coi[i];
    }
    // At the ends a small share of one step, in the series' own time unit.
    coi[1] = coi[n] = 0.00001 * coi1 * dt;

    // Interleaved blocks of scales, each with its own daughter buffer.
    const int blocks = std::min(jtot, 64);
    parallelpieces(blocks, double(jtot) * npad * 40, [&](int b) {
        TarrayD daughter(2 * size_t(npad), 0.0);
        double period1, coi1unused;
        // Block b takes scales b + 1, b + 1 + blocks and so on, so each scale is done once. The
        // buffer can be reused because wave_function rewrites all of it.
        for (int j = b + 1; j <= jtot; j += blocks) {
            wave_function(npad, dt, mother, param, scale[j], kwave, period1, coi1unused, daughter);
            for (size_t k = 0; k < size_t(npad); ++k) {
                const double psi = daughter[2 * k];
                daughter[2 * k] = psi * X[2 * k];
                daughter[2 * k + 1] = psi * X[2 * k + 1];
            }
            // With the forward scaling 1/(2 npad) and the backward 2, the
            // coefficients are 1/npad times the sum.
            fftcomplex(daughter, npad, false);
            // The pointer leads into a buffer that the next scale of this block overwrites, so the
            // sink must take what it needs before returning.
            store(j, daughter.data());
        }
    });
}

void WAVE_SIGNIF(int n, const TarrayD &y, double dt, int mother, int jtot, const TarrayD &period, double lag1,
                 double siglvl, TarrayD &dof, TarrayD &fft_theor, TarrayD &signif, int &err)
{
    const double dofmin = mother == 2 ? 1 : 2;
    double mean = 0, variance = 0;
    for (int i = 1; i <= n; ++i)
        mean += y[i];
    mean /= n;
    for (int i = 1; i <= n; ++i)
        variance += (y[i] - mean) * (y[i] - mean);
    variance /= n;
    const double chi2 = GETCHI2(dofmin, siglvl, err);
    for (int j = 1; j <= jtot; ++j) {
        // With lag1 = 0 the background is flat at the variance. With lag1 = 0.5 it runs from a
        // third of the variance at period 2 towards three times the variance at long periods.
        fft_theor[j] = variance * (1 - lag1 * lag1) / (1 - 2 * lag1 * std::cos(TwoPi * dt / period[j]) + lag1 * lag1);
        dof[j] = dofmin;
        signif[j] = fft_theor[j] * chi2 / dofmin;
    }
}

bool fitsinmemory(int n)
{
    // Multiplying as doubles avoids int overflow; the limit allows n times the scale count up to
    // 67108864 cells.
    const double cells = double(n) * std::max(scalecount(n), 1);
    return 2 * cells * sizeof(double) <= 1073741824.0;
}

Result compute(const TarrayD &vec, int n, int basisitem, bool power, double lag1, int &err)
{
    Result r;
    r.n = n;
    r.J = scalecount(n);
    r.npad = padlength(n);
    r.power = power;
    const int J = r.J;
    const Basis b = basis(basisitem);
    r.scale.assign(J + 1, 0.0);
    r.coi.assign(n + 1, 0.0);
    TarrayD period(J + 1, 0.0), fft_theor(J + 1, 0.0);
    r.signif.assign(J + 1, 0.0);
    r.dof.assign(J + 1, 0.0);
    r.all = TarrayDD(n + 1, J + 1);
    r.allsig = TarrayDD(J + 1, n + 1);
    WAVELET(n, vec, 1.0, b.mother, b.param, S0, Dj, J, r.npad, r.scale, period, r.coi,
            [&](int j, const double *w) {
                double *sig = &r.allsig[j][1];
                for (int t = 1; t <= n; ++t) {
                    const double re = w[2 * (t - 1)], im = w[2 * (t - 1) + 1];
                    sig[t - 1] = re * re + im * im;
                    // Columns run from the largest scale to the smallest, the reverse of the rows
                    // of allsig. Powers go to allsig even when all receives real parts, so the
                    // significance ratios exist in both modes.
                    r.all[t][J + 1 - j] = power ? sig[t - 1] : re;
                }
            });
    WAVE_SIGNIF(n, vec, 1.0, b.mother, J, period, lag1, 0.05, r.dof, fft_theor, r.signif, err);
    // This must follow WAVE_SIGNIF, which fills signif; afterwards a ratio above 1 means power
    // above the level of its scale.
    parallelpieces(J, double(J) * n, [&](int piece) {
        const int j = piece + 1;
        double *sig = &r.allsig[j][1];
        for (int t = 0; t < n; ++t)
            sig[t] /= r.signif[j];
    });
    return r;
}

} // namespace wavelet
