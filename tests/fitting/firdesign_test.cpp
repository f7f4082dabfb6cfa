#include "../numlib/numlibtesthelpers.h"
#include "fitting/firdesign.h"

#include <gtest/gtest.h>

#include <cmath>

namespace firdesign_test {

namespace {

void expectsymmetric(const TarrayD &h)
{
    const int N = static_cast<int>(h.size());
    for (int n = 0; n < N; ++n)
        EXPECT_NEAR(h[n], h[N - 1 - n], 1e-12) << n;
}

} // namespace

TEST(FirDesign, DefaultLowpass)
{
    const FirDesign d = computefilter(FirSettings{});
    EXPECT_EQ(d.gridsize, 522); // 109 + 413
    EXPECT_EQ(d.fftsize, 4096);
    EXPECT_EQ(d.specN, 2048);
    EXPECT_FALSE(d.failed);
    ASSERT_EQ(d.h.size(), 67u);
    expectsymmetric(d.h);
    // The response is the magnitude of the transfer function: the sum of
    // the taps at 0, the alternating sum of pairs at 0.25.
    double dc = 0, re = 0, im = 0;
    for (int n = 0; n < 67; ++n) {
        dc += d.h[n];
        re += d.h[n] * std::cos(M_PI / 2 * n);
        im += d.h[n] * std::sin(M_PI / 2 * n);
    }
    EXPECT_NEAR(d.hspec[1], dc, 1e-12);
    EXPECT_NEAR(d.hspec[1 + 1024], std::hypot(re, im), 1e-12);
    EXPECT_LT(d.hspec[1 + 1024], 0.05);
}

// Reference: scipy.signal.remez(N, bands, desired, weight = ..., fs = 1),
// taps 0, 3, N div 4, N div 2 - 1 and N div 2.
TEST(FirDesign, AgreesWithScipyRemez)
{
    struct Case {
        const char *name;
        FirSettings settings;
        std::vector<double> taps;
    };
    const Case cases[] = {
        {"lowpass", {FirType::Lowpass, 67, 0, 0.1, 0.02},
         {0.00108054047018, 0.0111874268734, -0.0132518200095, 0.200353279968, 0.216857567631}},
        {"highpass", {FirType::Highpass, 31, 0.2, 0.3, 0.02},
         {-0.00800772165302, -0.00393793912809, 0.0376904006108, -0.309004242862, 0.577214268105}},
        {"bandpass", {FirType::Bandpass, 41, 0.1, 0.2, 0.04},
         {0.00990075593288, -0.00991792567139, 0.0478580755573, 0.152113034388, 0.26782886966}},
        {"bandstop", {FirType::Bandstop, 41, 0.1, 0.2, 0.04},
         {0.00733044364568, 0.0308099335175, -0.0511143252797, -0.165545090611, 0.707618654774}},
        {"even lowpass", {FirType::Lowpass, 20, 0, 0.2, 0.05},
         {-0.00993771294951, 0.0147734731934, -0.00209479165987, 0.40640971788, 0.40640971788}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FirDesign d = computefilter(c.settings);
        const int N = c.settings.taps;
        const int at[] = {0, 3, N / 4, N / 2 - 1, N / 2};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(d.h[at[i]], c.taps[i], 1e-4) << at[i];
        expectsymmetric(d.h);
    }
}

// Each type's corrections of the edges, in the order of the table.
TEST(FirDesign, EdgeCorrections)
{
    struct Case {
        FirSettings in;
        double from, to;
    };
    const Case cases[] = {
        {{FirType::Lowpass, 21, 0.3, 0, 0.02}, 0, 0.01},
        {{FirType::Lowpass, 21, 0, 0.49, 0.02}, 0, 0.478},
        {{FirType::Highpass, 21, 0, 0.1, 0.02}, 0.01, 0.5},
        {{FirType::Highpass, 21, 0.49, 0.1, 0.02}, 0.478, 0.5},
        {{FirType::Bandpass, 21, 0.01, 0.49, 0.02}, 0.022, 0.478},
        {{FirType::Bandpass, 21, 0.3, 0.2, 0.02}, 0.3, 0.31},
        {{FirType::Bandstop, 21, 0.3, 0.2, 0.02}, 0.3, 0.302},
    };
    for (const Case &c : cases) {
        const FirDesign d = computefilter(c.in);
        EXPECT_NEAR(d.settings.from, c.from, 1e-12) << static_cast<int>(c.in.type);
        EXPECT_NEAR(d.settings.to, c.to, 1e-12) << static_cast<int>(c.in.type);
        EXPECT_EQ(d.h.size(), 21u);
    }
}

// A narrow band of few taps still gets its grid point, and a design that
// cannot settle says so while still giving symmetric coefficients.
TEST(FirDesign, NarrowBandsAndNonConvergence)
{
    const FirDesign narrow = computefilter({FirType::Bandstop, 5, 0.3, 0.2, 0.004});
    EXPECT_EQ(narrow.h.size(), 5u);
    for (double v : narrow.h)
        EXPECT_TRUE(std::isfinite(v));
    const FirDesign wide = computefilter({FirType::Lowpass, 41, 0, 0.31, 0.2});
    EXPECT_TRUE(wide.failed);
    expectsymmetric(wide.h);
}

// By hand: the centred convolution takes zeros beyond both ends.
TEST(FirDesign, AppliesCentred)
{
    const TarrayD h = {0.25, 0.5, 0.25};
    const TarrayD out = firapply(numtest::vec({4, 8, 4, 0}), 4, h);
    EXPECT_EQ(out, numtest::vec({4, 6, 4, 1}));
    // An even filter: x[i + N/2 - j].
    const TarrayD out2 = firapply(numtest::vec({1, 2, 3}), 3, TarrayD{1, 10});
    EXPECT_EQ(out2, numtest::vec({12, 23, 30}));
}

} // namespace firdesign_test
