/*
 * Computes the power spectrum around each sample of a series, one row of 2W values per sample.
 * compute prepares the window weights or the Slepian tapers once, then hands chunks of samples to
 * parallel pieces; in each piece a SampleWork cuts out the segment and turns it into powers, by
 * one FFT or by the multitaper estimate. The pieces only read the series and the tapers and write
 * to separate rows, so they need no lock.
 */
#include "timeseries/stft.h"

#include "numlib/geometry.h"
#include "numlib/multitaper.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <cmath>

namespace stft {

namespace {

constexpr int Chunk = 200, ChunksPerBatch = 16;
constexpr double Bandwidth = 3.0;

// The segment of sample i: s[0 .. W - 1] = vec[i - h + 1 .. i - h + W].
void segment(const TarrayD &vec, int n, int i, int W, double *s)
{
    // For W = 32 and i = 1 the positions run from -14 to 17, so s starts with 15 zeros; sample i
    // itself lands at s[W/2 - 1].
    const int h = W / 2;
    for (int j = 1; j <= W; ++j) {
        const int at = i - h + j;
        s[j - 1] = at >= 1 && at <= n ? vec[at] : 0.0;
    }
}

// The powers of one sample, with the working buffers of one thread.
struct SampleWork {
    int window, W;
    TarrayD taper;                        // single taper, from 1
    const TarrayD *retention, *tapers, *tapersums; // multitaper
    TarrayD buffer, seg, spectrum, dof, F;

    void run(const TarrayD &vec, int n, int i, float *out)
    {
        segment(vec, n, i, W, seg.data());
        if (window < FirstMultitaper) {
            // The transform works in place on interleaved real and imaginary parts, so the
            // previous sample's output must be cleared; the zeros past W points are also the
            // padding to 4W.
            std::fill(buffer.begin(), buffer.end(), 0.0);
            for (int j = 0; j < W; ++j)
                buffer[2 * size_t(j)] = seg[j] * taper[j + 1];
            fftcomplex(buffer, 4 * W, true);
            for (int l = 0; l < 2 * W; ++l)
                out[l] = float(buffer[2 * size_t(l)] * buffer[2 * size_t(l)] +
                               buffer[2 * size_t(l) + 1] * buffer[2 * size_t(l) + 1]);
            return;
        }
        std::fill(out, out + 2 * W, 0.0f);
        if (std::all_of(seg.begin(), seg.end(), [](double v) { return v == 0; }))
            return; // no power, and nothing for the adaptive weights to scale by
        const int ntapers = window - FirstMultitaper + 3;
        mtmspectrum(seg, W, 2, ntapers, Bandwidth, 1, 1.0, spectrum, dof, F, *retention, *tapers, *tapersums, 4 * W,
                    ntapers * W);
        for (int l = 0; l <= 2 * W - 2; ++l)
            out[l] = float(spectrum[l + 1]);
    }
};

} // namespace

double taperweight(int window, int W, int k)
{
    constexpr double TwoPi = 6.283185307179586;
    const double c = TwoPi / (W - 1), K = k - 1;
    const int h = W / 2;
    switch (window) {
    case 1: {
        const double u = double(k - 1 - h) / h;
        return 1 - u * u;
    }
    case 2: return 0.5 - 0.5 * std::cos(K * c);
    case 3: return 0.54 - 0.46 * std::cos(K * c);
    case 4: return 0.35875 - 0.48829 * std::cos(K * c) + 0.14128 * std::cos(2 * K * c) - 0.01168 * std::cos(3 * K * c);
    default: return 1;
    }
}

// Worked out in double so that the product cannot overflow an int; with W = 1024 a sample takes
// 8192 bytes, so up to 131072 samples fit.
bool fitsinmemory(int n, int W) { return double(n) * 2 * W * sizeof(float) <= 1073741824.0; }

Spectrogram compute(const TarrayD &vec, int n, int window, int W, const std::function<void(int)> &progress,
                    const std::function<bool()> &cancelled)
{
    Spectrogram s;
    s.n = n;
    s.W = W;
    s.power.assign(size_t(n) * 2 * W, 0.0f);
    const bool multitaper = window >= FirstMultitaper;
    // Windows 5, 6 and 7 give 3, 4 and 5 tapers; for the classical windows the value is not used.
    const int ntapers = window - FirstMultitaper + 3;
    TarrayD retention, tapers, tapersums, taper(W + 1, 1.0);
    if (multitaper) {
        retention.assign(ntapers + 1, 0.0);
        tapers.assign(size_t(W) * ntapers + 1, 0.0);
        tapersums.assign(ntapers + 1, 0.0);
        mtmtapers(W, ntapers, retention, Bandwidth, tapers, tapersums);
    } else {
        for (int k = 1; k <= W; ++k)
            taper[k] = taperweight(window, W, k);
    }
    // Rounded up: 450 samples make 3 chunks, the last holding samples 401 to 450.
    const int chunks = (n + Chunk - 1) / Chunk;
    for (int first = 0; first < chunks; first += ChunksPerBatch) {
        // Polled only between batches of up to 16 chunks; after a stop the remaining rows keep the
        // zeros they were assigned.
        if (cancelled && cancelled())
            break;
        const int count = std::min(ChunksPerBatch, chunks - first);
        parallelpieces(count, double(count) * Chunk * W * 40 * (multitaper ? ntapers : 1), [&](int piece) {
            // Each piece has its own buffers, since run overwrites them for every sample.
            SampleWork work{window, W, taper, &retention, &tapers, &tapersums, TarrayD(8 * size_t(W), 0.0),
                            TarrayD(W, 0.0), TarrayD(4 * size_t(W) + 2, 0.0), TarrayD(4 * size_t(W) + 2, 0.0),
                            TarrayD(4 * size_t(W) + 2, 0.0)};
            const int chunk = first + piece;
            const int last = std::min(n, (chunk + 1) * Chunk);
            for (int i = chunk * Chunk + 1; i <= last; ++i)
                work.run(vec, n, i, &s.power[size_t(i - 1) * 2 * W]);
        });
        if (progress)
            for (int chunk = first; chunk < first + count; ++chunk) {
                // With 450 samples the calls report 44 and 88; the partly filled last chunk makes
                // none.
                const int last = (chunk + 1) * Chunk;
                if (last <= n)
                    progress(int(100.0 * last / n));
            }
    }
    return s;
}

} // namespace stft
