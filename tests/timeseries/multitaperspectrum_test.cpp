// The multitaper dialog's spectra of 20 detrended values against numpy:
// the periodogram of the split-cosine-tapered series and its running mean
// by hand with numpy.fft.rfft; on scipy.signal.windows.dpss(20, 3, 5)
// tapers, Thomson's adaptive weights (started at the mean of the first two
// eigenspectra, stopped at a relative change below 3e-4, with Slepian's
// asymptotic concentrations as the library takes them) and the harmonic F;
// the transform lengths and F levels.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/geometry.h"
#include "timeseries/multitaperspectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace multitaperspectrum_test {

using namespace multitaperspectrum;

TEST(MultitaperSpectrum, LengthsAndTaperWeights)
{
    EXPECT_EQ(get_pow_2(1), 2);
    EXPECT_EQ(get_pow_2(100), 128);
    EXPECT_EQ(get_pow_2(128), 128);
    EXPECT_EQ(get_pow_2(129), 256);
    // 100 points: m = 4, points 0 .. 4 and 94 .. 99 tapered (94 at weight 1)
    EXPECT_DOUBLE_EQ(get_cos_taper(100, 0, 0.05), 0);
    EXPECT_DOUBLE_EQ(get_cos_taper(100, 2, 0.05), 0.5 * (1 - std::cos(2 * M_PI / 5)));
    EXPECT_DOUBLE_EQ(get_cos_taper(100, 5, 0.05), 1);
    EXPECT_DOUBLE_EQ(get_cos_taper(100, 93, 0.05), 1);
    EXPECT_DOUBLE_EQ(get_cos_taper(100, 97, 0.05), 0.5 * (1 - std::cos(2 * M_PI / 5)));
    EXPECT_DOUBLE_EQ(get_cos_taper(100, 101, 0.05), 0);
}

TEST(MultitaperSpectrum, SpectraOfTwentyValues)
{
    TarrayD x = numtest::vec({2.1, 3.5, 1.2, 0.4, 2.8, 4.1, 1.9, 0.2, 1.7, 3.9, 3.1, 0.8, 1.1, 3.3, 4.4, 1.5, 0.6,
                              2.5, 3.8, 2.2});
    TarrayD positions(21);
    for (int i = 1; i <= 20; ++i)
        positions[i] = i;
    detrendvec(positions, x, 20);
    Result r;
    ASSERT_TRUE(compute(x, 20, 5, r));
    EXPECT_EQ(r.klen, 64);
    EXPECT_EQ(r.nf, 33);
    EXPECT_EQ(r.p95level, 4.46);
    EXPECT_EQ(r.p99level, 8.65);
    struct Row {
        int j;
        double periodogram, smoothed, adaptive, F;
    };
    const Row rows[] = {
        {0, 0.00011024999999999997, 0.001305221265089486, 0.0006509525226398515, 1.7241410842285305},
        {1, 0.0001836928595194269, 0.0011036037225541603, 0.0007633192889199648, 1.08368447290621},
        {5, 0.00029713355241285736, 0.0038300941464325536, 0.023737200747423283, 0.23802495038725635},
        {13, 0.333438317535912, 0.2667372607506888, 0.1562257657726896, 3.2006748889373484},
        {20, 0.05635491942944712, 0.0806396801459852, 0.1543549752626871, 0.35350602809606235},
        {32, 0.00010867670586240092, 0.0074972851411067125, 0.002623298181925175, 0.10814306765620045},
    };
    for (const Row &row : rows) {
        const int i = row.j + 1;
        EXPECT_DOUBLE_EQ(r.freqvec[i], row.j / 64.0);
        EXPECT_NEAR(r.naive_spec2[i], row.periodogram, 1e-12 * row.periodogram + 1e-16) << row.j;
        EXPECT_NEAR(r.smoothspec[i], row.smoothed, 1e-12 * row.smoothed) << row.j;
        EXPECT_NEAR(r.spec[i], row.adaptive, 1e-9 * row.adaptive) << row.j;
        EXPECT_NEAR(r.Fvalues[i], row.F, 1e-6 * row.F) << row.j;
        EXPECT_GT(r.dof[i], 0);
        EXPECT_LE(r.dof[i], 10 + 1e-9);
    }

    ASSERT_TRUE(compute(x, 20, 3, r));
    EXPECT_EQ(r.p95level, 6.94);
    EXPECT_EQ(r.p99level, 18.0);
}

} // namespace multitaperspectrum_test
