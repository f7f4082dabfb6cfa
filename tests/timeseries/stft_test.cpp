// The spectrogram: one sample's powers against numpy.fft.fft of the same
// segment (zero beyond the ends of the series) tapered by
// scipy.signal.windows (hann, hamming, blackmanharris; Welch by hand),
// padded to 4W and divided by (8W)^2; the multitaper windows' empty top bin
// and the progress reports.
#include "../numlib/numlibtesthelpers.h"
#include "timeseries/stft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace stft_test {

// Index 0 is unused filler, so samples run from 1 to 64. The values repeat every 11 samples and
// lie between -5 and 5: i = 1 gives 2, i = 11 gives -5. A full period sums to 0.
TarrayD series()
{
    TarrayD x(65, 0.0);
    for (int i = 1; i <= 64; ++i)
        x[i] = (i * 7 % 11) - 5;
    return x;
}

TEST(Stft, PowersOfOneSampleForEveryWindow)
{
    struct Expected {
        int i, window;
        double p[4]; // bins 0, 5, 17, 63
    };
    // The window 0, bin 0 figures can be checked by hand. For sample 40 the 32 values from 25 to
    // 56 sum to 2, and 2 * 2 / 65536 = 6.103515625e-05. For sample 10 the segment starts before
    // the series, the values up to 26 sum to 6, and 36 / 65536 = 0.00054931640625.
    const Expected cases[] = {
        {10, 0, {0.00054931640625, 0.0007055205029667136, 0.0003159451448318979, 0.0005914200250132428}},
        {10, 1, {8.409866131842136e-05, 9.715708680899515e-05, 7.221521783025053e-05, 1.2796077532489762e-05}},
        {10, 2, {2.8190350728756238e-05, 6.734109871160388e-05, 0.00031746950723101974, 0.00026198024680509034}},
        {10, 3, {4.569357006049191e-05, 8.054705597391409e-05, 0.00023045466618866117, 0.00016860518751831132}},
        {10, 4, {2.8535291237944416e-07, 0.00011934050069635267, 0.0004420808764566774, 0.0003810124243064918}},
        {40, 0, {6.103515625e-05, 0.00048538019496375813, 4.753921526838001e-05, 3.13575634486552e-05}},
        {40, 1, {9.127892553806305e-06, 1.3973192856167412e-05, 1.8839811645088294e-05, 0.00013900158267220766}},
        {40, 2, {7.172337687254786e-08, 2.3669464354126236e-05, 4.712830192530623e-05, 8.402121131929822e-05}},
        {40, 3, {7.593157013457516e-07, 8.775085887084964e-06, 3.8174969010607544e-05, 7.072358607281794e-05}},
        {40, 4, {2.2475730971323611e-07, 0.00010701787509185694, 4.7325288343918334e-05, 4.522155320650399e-05}},
    };
    const TarrayD x = series();
    for (const Expected &e : cases) {
        const stft::Spectrogram s = stft::compute(x, 64, e.window, 32);
        const int bins[] = {0, 5, 17, 63};
        // The tolerance is relative because the expected powers span about four decades, from 7e-8
        // to 7e-4.
        for (int b = 0; b < 4; ++b)
            EXPECT_NEAR(s.at(e.i, bins[b]), e.p[b], 1e-6 * e.p[b]) << "window " << e.window << " sample " << e.i
                                                                    << " bin " << bins[b];
    }
}

TEST(Stft, MultitaperWindowsLeaveTheTopBinEmpty)
{
    const TarrayD x = series();
    for (int window = stft::FirstMultitaper; window < stft::Windows; ++window) {
        const stft::Spectrogram s = stft::compute(x, 64, window, 32);
        // The first and last samples are included because their segments run past the ends of the
        // series.
        for (int i : {1, 32, 64}) {
            EXPECT_EQ(s.at(i, 63), 0) << window;
            EXPECT_GT(s.at(i, 10), 0) << window;
        }
    }
    // a series without power stays at 0 without dividing by its variance
    const stft::Spectrogram zero = stft::compute(TarrayD(65, 0.0), 64, 7, 32);
    // A 0/0 would leave NaN, which does not compare equal to 0, so this check catches it too.
    EXPECT_TRUE(std::all_of(zero.power.begin(), zero.power.end(), [](float v) { return v == 0; }));
}

TEST(Stft, ProgressEveryTwoHundredSamples)
{
    // One report falls on each full 200 samples: 650 reports at 200, 400 and 600, and 199 ends
    // just before the first.
    for (auto [n, reports] : {std::pair{199, 0}, {200, 1}, {650, 3}}) {
        TarrayD x(n + 1, 0.0);
        for (int i = 1; i <= n; ++i)
            x[i] = i % 3;
        std::vector<int> seen;
        stft::compute(x, n, 2, 32, [&](int percent) { seen.push_back(percent); });
        EXPECT_EQ(int(seen.size()), reports) << n;
        if (n == 200) {
            // At n = 200 the single report comes at the last sample, hence 100 percent.
            EXPECT_EQ(seen[0], 100);
        }
    }
}

} // namespace stft_test
