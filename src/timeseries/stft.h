#pragma once
// The spectrogram of an evenly spaced series: for every sample the power
// over the frequencies l / (4W), l = 0 .. 2W - 1, of the W-sample segment
// from i - W/2 + 1 to i - W/2 + W (zero beyond the ends), tapered by one
// classical window and zero-padded to 4W, or estimated with 3 to 5 Slepian
// tapers (adaptive weighting). Samples are computed in chunks of 200 over
// the cores; the powers are kept in single precision.

#include "numlib/arrays.h"

#include <functional>
#include <vector>

namespace stft {

// The "Window" list in its order: Rectangle, Welch, Hanning, Hamming,
// Blackman-Harris, then Multitaper 3, 4 and 5.
constexpr int Windows = 8, FirstMultitaper = 5;

// The weight of point k (1 .. W) of a single-taper window.
double taperweight(int window, int W, int k);

struct Spectrogram {
    int n = 0, W = 0;
    std::vector<float> power; // sample i (from 1), bin l at [(i - 1) * 2W + l]
    double at(int i, int l) const { return power[size_t(i - 1) * 2 * W + l]; }
};

// false when the n x 2W powers would exceed 1 GB.
bool fitsinmemory(int n, int W);

// The spectrogram of vec[1..n] with the window of the list and size W.
// progress(percent) is called for every 200th sample (from the calling
// thread); cancelled, when it turns true, stops the computation.
Spectrogram compute(const TarrayD &vec, int n, int window, int W, const std::function<void(int)> &progress = {},
                    const std::function<bool()> &cancelled = {});

} // namespace stft
