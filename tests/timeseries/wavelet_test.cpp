// The wavelet transform against a numpy transcription of Torrence and Compo
// (1998), eq. 4 and 5, with numpy's FFT, the same npad, s0 = 2 and dj = 1/16
// (power and real part equal, imaginary part of opposite sign), its sizes
// and levels, and the power of white noise against its 5% level
// (scipy.stats.chi2.ppf(0.95, 2) / 2 times the variance).
#include "../numlib/numlibtesthelpers.h"
#include "numlib/random.h"
#include "timeseries/wavelet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wavelet_test {

using namespace wavelet;

// numpy.random.default_rng(53).normal(size=100), rounded to 3 decimals.
const TarrayD Hundred = numtest::vec(
    {0.105,  -0.807, 0.892,  -0.929, -1.136, 0.513,  1.319,  1.276,  1.356,  0.403,  -0.349, 0.578,  0.579,
     0.066,  -0.699, -0.178, 0.266,  -1.155, -0.364, -1.217, 1.776,  0.711,  -0.141, 0.953,  0.176,  -0.548,
     0.029,  -0.131, 3.642,  -0.986, -2.785, 0.767,  -1.326, -1.399, 1.356,  -0.893, -1.323, 0.018,  -1.265,
     0.742,  -0.794, 0.094,  1.506,  2.02,   -2.268, -0.501, -0.406, 0.853,  -0.439, -0.931, 1.513,  1.341,
     0.132,  -2.136, -0.142, -1.406, 2.073,  0.513,  0.377,  0.898,  0.734,  -1.234, 0.635,  0.355,  -2.61,
     1.209,  0.447,  -0.095, 0.552,  -0.84,  1.084,  -0.386, -1.293, 2.119,  0.855,  0.089,  0.301,  0.563,
     1.538,  0.775,  1.438,  -0.656, -0.744, 0.254,  0.479,  -0.029, -0.843, -0.296, 0.928,  0.859,  -1.178,
     0.862,  0.498,  0.4,    0.974,  0.312,  1.807,  -0.492, -0.938, 0.316});

TEST(Wavelet, SizesOfTheTransform)
{
    EXPECT_EQ(scalecount(32), 48);
    EXPECT_EQ(padlength(32), 128);
    EXPECT_EQ(scalecount(100), 74);
    EXPECT_EQ(padlength(100), 256);
    EXPECT_EQ(padlength(65535), 131072);
    EXPECT_EQ(padlength(131072), 524288) << "no bound on the padded length";
    EXPECT_TRUE(fitsinmemory(65535));
    EXPECT_FALSE(fitsinmemory(300000));
}

TEST(Wavelet, CoefficientsOfEachBasisAgainstNumpy)
{
    struct Cell {
        int t, j;
        double re, im, power; // numpy's coefficient and power
    };
    struct BasisCase {
        int item;
        Cell cells[4];
    };
    const BasisCase cases[] = {
        {0,
         {{1, 1, 0.4649565726200991, 0.3684489590274772, 0.35193924983106106},
          {50, 20, -1.9326808550566934, -0.5323939188892322, 4.018698572372906},
          {37, 60, -0.6371189339057963, -0.005102784426688427, 0.4059465743501637},
          {100, 74, -0.12963470000167282, 0.027230589752628626, 0.017546660462799676}}},
        {1,
         {{1, 1, 0.06291759246496456, 0.5117321466123981, 0.2658284133181203},
          {50, 20, -0.13366294590964944, -1.0129035304170442, 1.0438393450405579},
          {37, 60, -0.9846517030581292, -0.18659606379159324, 1.0043570673577906},
          {100, 74, 0.07601619230493184, 0.5241667485825104, 0.28052924181210115}}},
        {2,
         {{1, 1, 0.04927155134868447, 0, 0.00242768577230605},
          {50, 20, -0.15333284114168705, 0, 0.023510960172581835},
          {37, 60, -1.3861725003760346, 0, 1.9214742007987475},
          {100, 74, 0.743694807806653, 0, 0.5530819671585745}}},
        {3,
         {{1, 1, -0.17042417431332663, 0, 0.029044399190379138},
          {50, 20, 0.7492721059641495, 0, 0.5614086887759517},
          {37, 60, -1.225155962801563, 0, 1.5010071331882247},
          {100, 74, 0.910889900645786, 0, 0.8297204110984899}}},
    };
    for (const BasisCase &c : cases) {
        const Basis b = basis(c.item);
        TarrayD scale(75), period(75), coi(101);
        TarrayDD re(101, 75), im(101, 75);
        WAVELET(100, Hundred, 1.0, b.mother, b.param, S0, Dj, 74, 256, scale, period, coi,
                [&](int j, const double *w) {
                    for (int t = 1; t <= 100; ++t) {
                        re[t][j] = w[2 * (t - 1)];
                        im[t][j] = w[2 * (t - 1) + 1];
                    }
                });
        int err = 0;
        const Result r = compute(Hundred, 100, c.item, true, 0, err);
        const Result real = compute(Hundred, 100, c.item, false, 0, err);
        for (const Cell &cell : c.cells) {
            EXPECT_NEAR(re[cell.t][cell.j], cell.re, 1e-12) << c.item << " t " << cell.t << " j " << cell.j;
            EXPECT_NEAR(im[cell.t][cell.j], -cell.im, 1e-12) << c.item << " t " << cell.t << " j " << cell.j;
            EXPECT_NEAR(r.all[cell.t][75 - cell.j], cell.power, 1e-12) << c.item;
            EXPECT_NEAR(real.all[cell.t][75 - cell.j], cell.re, 1e-12) << c.item;
        }
        EXPECT_DOUBLE_EQ(scale[74], 2 * std::pow(2.0, 73 / 16.0));
    }
}

// Degrees of freedom 2 for Morlet and Paul, 1 for DOG; the level is the
// chi-square point over the degrees of freedom times the variance (divisor
// n) for lag 0, and the AR(1) spectrum at the scale's Fourier period.
TEST(Wavelet, SignificanceLevelByBasis)
{
    double mean = 0, variance = 0;
    for (int i = 1; i <= 100; ++i)
        mean += Hundred[i] / 100;
    for (int i = 1; i <= 100; ++i)
        variance += (Hundred[i] - mean) * (Hundred[i] - mean) / 100;
    const double chi2dof2 = 5.991464547107979, chi2dof1 = 3.841458820694124; // scipy chi2.ppf(0.95, dof)
    const double expected[] = {chi2dof2 / 2, chi2dof2 / 2, chi2dof1, chi2dof1};
    for (int item = 0; item < 4; ++item) {
        int err = 0;
        const Result r = compute(Hundred, 100, item, true, 0, err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(r.dof[10], item < 2 ? 2 : 1);
        EXPECT_NEAR(r.signif[10], variance * expected[item], 1e-10 * variance) << item;
        EXPECT_NEAR(r.allsig[10][50], r.all[50][65] / r.signif[10], 1e-12);
    }
    // lag 0.7 at the Morlet scale 2^(9/16) * 2 (Fourier factor 1.0330436477492537)
    int err = 0;
    const Result red = compute(Hundred, 100, 0, true, 0.7, err);
    const double period = 2 * std::pow(2.0, 9 / 16.0) * 1.0330436477492537;
    const double ar1 = (1 - 0.49) / (1 - 1.4 * std::cos(2 * M_PI / period) + 0.49);
    EXPECT_NEAR(red.signif[10], variance * ar1 * chi2dof2 / 2, 2e-3 * variance * ar1);
}

// White noise: mean power near the variance and about 5% of the cells
// inside the cone above the level. The intervals hold every one of 60
// numpy series of 4096 normal deviates (share 0.029 .. 0.075, mean power
// 0.89 .. 1.15).
TEST(Wavelet, WhiteNoiseAgainstItsLevel)
{
    const int n = 4096;
    TarrayD x(n + 1, 0.0);
    setrandomseed(-53);
    for (int i = 1; i <= n; ++i)
        x[i] = randomnormal();
    int err = 0;
    const Result r = compute(x, n, 0, true, 0, err);
    double sum = 0, mean = 0, variance = 0;
    long inside = 0, above = 0;
    for (int i = 1; i <= n; ++i)
        mean += x[i] / n;
    for (int i = 1; i <= n; ++i)
        variance += (x[i] - mean) * (x[i] - mean) / n;
    for (int j = 1; j <= r.J; ++j)
        for (int t = 1; t <= n; ++t)
            if (r.scale[j] <= r.coi[t]) {
                ++inside;
                sum += r.all[t][r.J + 1 - j];
                above += r.allsig[j][t] > 1;
            }
    EXPECT_GT(sum / inside / variance, 0.8);
    EXPECT_LT(sum / inside / variance, 1.2);
    EXPECT_GT(double(above) / inside, 0.02);
    EXPECT_LT(double(above) / inside, 0.09);
}

} // namespace wavelet_test
