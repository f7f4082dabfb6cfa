/*
 * Checks the multitaper spectral estimate from its numeric base up to the finished spectrum. The
 * lower tests pin the packed real FFT and the tridiagonal eigenvalue and eigenvector routines
 * against closed forms or numpy values. The upper ones go through tapersOf, whose retentions,
 * tapers and sums spectrumOf then hands to mtmspectrum, so the tapers must be made first and for
 * the same series length and taper count. Index bases are mixed: tapers, their sums and the series
 * start at 0, retentions and the spectrum arrays at 1.
 */
#include "numlib/multitaper.h"
#include "numlibtesthelpers.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace multitaper_test {

using numtest::vec;

namespace {

QStringList messages() { return testsupport::modal().messages(); }

struct Tapers {
    TarrayD retention, tapers, sums;
    bool ok = false;
};

// The tapers lie one after another in a single array: taper k, counted from 0, starts at k *
// count. The third argument, 3, is the time-bandwidth product that the scipy reference values
// below also use.
Tapers tapersOf(int count, int ntapers)
{
    Tapers t;
    t.retention = TarrayD(ntapers + 1);
    t.tapers = TarrayD(size_t(count) * ntapers + 1);
    t.sums = TarrayD(ntapers + 1);
    t.ok = mtmtapers(count, ntapers, t.retention, 3, t.tapers, t.sums);
    return t;
}

struct Spectrum {
    TarrayD spectrum, freedom, fstat;
};

// The length comes from the series itself, so t must have been computed for series.size() points
// and the same ntapers; otherwise the taper offsets would not match.
Spectrum spectrumOf(const TarrayD &series, const Tapers &t, int ntapers, int fftlength, int weighting)
{
    const int count = static_cast<int>(series.size());
    Spectrum s;
    // Frequencies 0 to one half inclusive: an FFT of 128 gives 65 of them, held at indices 1..65,
    // with element 0 left over.
    const int nf = fftlength / 2 + 1;
    s.spectrum = s.freedom = s.fstat = TarrayD(nf + 1);
    mtmspectrum(series, count, weighting, ntapers, 3, 1, 1, s.spectrum, s.freedom, s.fstat, t.retention, t.tapers,
                t.sums, fftlength, ntapers * count);
    return s;
}

} // namespace

TEST(Multitaper, Zerorange)
{
    TarrayD v = vec({1, 2, 3, 4, 5});
    // The upper bound is exclusive, so equal bounds are an empty range and change nothing.
    zerorange(v, 5, 5);
    EXPECT_EQ(v, vec({1, 2, 3, 4, 5}));
    // Clears elements 2 and 3; element 4 keeps its value.
    zerorange(v, 2, 4);
    EXPECT_EQ(v, vec({1, 0, 0, 4, 5}));
}

TEST(Multitaper, RealFftPackedForwardAndBack)
{
    TarrayD data = vec({1, 0, 0, 0});
    // An impulse has the transform 1 at every frequency. The packed form puts frequency 0 in
    // data[1] and the purely real half-sampling frequency in data[2], then real and imaginary
    // pairs: 1, 1, (1, 0).
    realfft(data, 4, 1);
    EXPECT_EQ(data, vec({1, 1, 1, 0}));
    // The way back is not normalised: it returns n / 2 times the input, here 4 / 2 = 2, hence the
    // factor 2 / 16 further down.
    realfft(data, 4, -1);
    EXPECT_EQ(data, vec({2, 0, 0, 0}));

    // numpy: the conjugate of fft() of the same values (exponent sign +1).
    const TarrayD input = vec({0.5, 2, -1, 3, 0, 1, -2, 0.25, 1.5, -0.5, 2.5, 0, 1, 1, -1, 0.75});
    data = input;
    realfft(data, 16, 1);
    // The plain sum of the 16 values is 9; the sum with alternating signs, in data[2], is 1.5 -
    // 7.5 = -6.
    EXPECT_NEAR(data[1], 9, 1e-13);
    EXPECT_NEAR(data[2], -6, 1e-13);
    const double expected[7][2] = {{1.1519219416627609, -0.6449750530754241}, {-0.7677669529663689, 5.560660171779821},
                                   {-0.8558213474722218, -1.4822717474121596}, {4.5, -0.5},
                                   {2.3913552534049596, 2.881689283266768},   {2.767766952966369, -3.4393398282201786},
                                   {-6.687455847595499, 7.718985977603504}};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_NEAR(data[2 * k + 1], expected[k - 1][0], 1e-13) << k;
        EXPECT_NEAR(data[2 * k + 2], expected[k - 1][1], 1e-13) << k;
    }
    realfft(data, 16, -1);
    for (int i = 1; i <= 16; ++i)
        EXPECT_NEAR(data[i] * 2 / 16, input[i], 1e-14);
}

// The second difference matrix: eigenvalues 2 - 2 cos(k pi / 7) and
// eigenvectors sqrt(2/7) sin(j k pi / 7).
TEST(Multitaper, TridiagonalBisectionAndInverseIteration)
{
    const int n = 6;
    TarrayD d(n + 1, 2.0), e(n + 1, -1.0), e2(n + 1, 1.0), w(4);
    // The off-diagonal element of row i sits at e[i], so row 1 has none and e[1] is only a filler.
    e[1] = 0;
    TarrayI ind(4);
    double eps1 = 0, lb = 0, ub = 0;
    int ierr = -1;
    // Asks for 3 eigenvalues starting from the 2nd smallest, so w[r] belongs to k = r + 1; w[1] is
    // 2 - 2 cos(2 pi / 7), about 0.753.
    tridiagbisect(n, eps1, d, e, e2, lb, ub, 2, 3, w, ind, ierr);
    EXPECT_EQ(ierr, 0);
    const double pi = 3.141592653589793;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_NEAR(w[r], 2 - 2 * std::cos((r + 1) * pi / 7), 1e-13);
        EXPECT_EQ(ind[r], 1);
    }
    TarrayD z(3 * n);
    tridiaginvit(n, n, d, e, e2, 3, w, ind, z, ierr);
    EXPECT_EQ(ierr, 0);
    for (int r = 1; r <= 3; ++r) {
        // An eigenvector is defined only up to its sign. The first component of the expected ones,
        // sin((r + 1) pi / 7), is positive for r = 1..3, so it settles the sign.
        const double sign = z[size_t(r - 1) * n] > 0 ? 1 : -1;
        for (int j = 1; j <= n; ++j)
            EXPECT_NEAR(sign * z[size_t(r - 1) * n + j - 1], std::sqrt(2.0 / 7) * std::sin(j * (r + 1) * pi / 7), 1e-12);
    }
}

TEST(Multitaper, BisectionOfUndefinedEntriesStopsAtItsLimit)
{
    const int n = 4;
    TarrayD d(n + 1, std::nan("")), e(n + 1, -1.0), e2(n + 1, 1.0), w(3);
    TarrayI ind(3);
    double eps1 = 0, lb = 0, ub = 0;
    int ierr = 0;
    tridiagbisect(n, eps1, d, e, e2, lb, ub, 1, 2, w, ind, ierr);
    // With n = 4 the error code is 14, and the search ends with a report instead of looping on
    // comparisons that NaN never satisfies.
    EXPECT_EQ(ierr, 3 * n + 2);
    EXPECT_EQ(messages(), QStringList{"No convergence after 4000 iterations"});
}

// scipy.signal.windows.dpss(64, 3, Kmax=3), scaled from unit energy to unit
// mean square; the signs of the tapers are free.
TEST(Multitaper, SlepianTapers)
{
    const Tapers t = tapersOf(64, 3);
    ASSERT_TRUE(t.ok);
    const double first[3][4] = {{0.0028515536818699448, 0.00632951028055091, 0.011746206690896219, 0.019674228246705637},
                                {0.020057939726429386, 0.03889934906405262, 0.06536172159309535, 0.10067674183469516},
                                {0.09471376577750454, 0.15894210912012297, 0.2394912677480966, 0.3362315612356412}};
    // The second taper is antisymmetric about the middle, so its sum is 0.
    const double sums[3] = {48.12570428162648, 0, 32.1927674181087};
    for (int k = 0; k < 3; ++k) {
        const double *taper = &t.tapers[size_t(k) * 64];
        // The reference tapers all start with a positive value; the same sign must be applied to
        // the sum as well.
        const double sign = taper[0] > 0 ? 1 : -1;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sign * taper[i], first[k][i], 1e-9) << k << "," << i;
        double ms = 0;
        for (int i = 0; i < 64; ++i)
            ms += taper[i] * taper[i];
        // Unit mean square means an energy of 64, so scipy's values were multiplied by sqrt(64) =
        // 8.
        EXPECT_NEAR(ms / 64, 1, 1e-13);
        EXPECT_NEAR(sign * t.sums[k], sums[k], 1e-8);
    }
    EXPECT_NEAR(std::fabs(t.tapers[32]), 1.8376320840940248, 1e-9);
    EXPECT_GT(t.retention[3], 0.99);
    EXPECT_GT(t.retention[1], t.retention[2]);
    EXPECT_GT(t.retention[2], t.retention[3]);
}

// Series of a few points need eigenvalues to machine precision.
TEST(Multitaper, TapersOfVeryShortSeries)
{
    // At n = 3 there are as many tapers as points, the smallest case accepted here; two points are
    // refused in the next test.
    for (int n = 3; n <= 5; ++n) {
        const Tapers t = tapersOf(n, 3);
        EXPECT_TRUE(t.ok) << n;
        double ms = 0;
        for (int i = 0; i < n; ++i)
            ms += t.tapers[i] * t.tapers[i];
        EXPECT_NEAR(ms / n, 1, 1e-13) << n;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST(Multitaper, MoreTapersThanPointsAreRefused)
{
    const Tapers t = tapersOf(2, 3);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(messages(), QStringList{"Could not compute the tapers"});
    // After a refusal the taper array holds zeros throughout, with no partly computed taper in it.
    EXPECT_TRUE(std::all_of(t.tapers.begin(), t.tapers.end(), [](double x) { return x == 0; }));
}

// Thomson's F statistic computed with numpy from scipy's tapers.
TEST(Multitaper, HarmonicFOfAPureSinusoid)
{
    const int n = 64;
    TarrayD series(n);
    // 20 / 128 cycles per sample falls exactly on frequency 20 of the 128-point FFT, which is
    // index 21 when frequency 0 is at 1.
    for (int i = 0; i < n; ++i)
        series[i] = std::sin(2 * 3.141592653589793 * 20 / 128 * i + 0.3);
    const Tapers t = tapersOf(n, 3);
    const Spectrum s = spectrumOf(series, t, 3, 128, 2);
    EXPECT_EQ(std::max_element(s.fstat.begin() + 1, s.fstat.end()) - s.fstat.begin(), 21);
    // On the line itself the residual is almost nothing and F is huge, so it is compared as a
    // ratio; the ordinary values below take an absolute tolerance.
    EXPECT_NEAR(s.fstat[21] / 15100897.718399333, 1, 1e-6);
    EXPECT_NEAR(s.fstat[6], 0.8988191621974152, 1e-8);
    EXPECT_NEAR(s.fstat[1], 0.4732873260643345, 1e-8);
    EXPECT_NEAR(s.fstat[41], 1.0235930079620694, 1e-8);
    EXPECT_EQ(std::max_element(s.spectrum.begin() + 1, s.spectrum.end()) - s.spectrum.begin(), 21);
    for (int f = 1; f <= 65; ++f)
        EXPECT_GE(s.freedom[f], 2 - 1e-12);
}

TEST(Multitaper, ConstantSeriesPeaksAtFrequencyZero)
{
    const Tapers t = tapersOf(64, 3);
    const Spectrum s = spectrumOf(TarrayD(64, 1.0), t, 3, 128, 2);
    EXPECT_EQ(std::max_element(s.spectrum.begin() + 1, s.spectrum.end()) - s.spectrum.begin(), 1);

    // Fixed weights give an amplitude and ntapers - 1 degrees of freedom.
    const Spectrum fixed = spectrumOf(TarrayD(64, 1.0), t, 3, 128, 1);
    EXPECT_EQ(std::max_element(fixed.spectrum.begin() + 1, fixed.spectrum.end()) - fixed.spectrum.begin(), 1);
    EXPECT_EQ(fixed.freedom[10], 2);
    EXPECT_TRUE(messages().isEmpty());
}

// By hand: with all retentions 1 the weights are 1, the estimate is the mean
// eigenspectrum and the degrees of freedom 2 K.
TEST(Multitaper, AdaptiveWeightsWithFullRetention)
{
    // Stored taper after taper: (4, 2) and (6, 4). The means per frequency are (4 + 6) / 2 = 5 and
    // (2 + 4) / 2 = 3; reading the array the other way round would swap them.
    const TarrayD spectra = {4, 2, 6, 4}; // 2 tapers, 2 frequencies
    TarrayD weights(4), result(2), freedom(2);
    mtmadaptive(spectra, weights, vec({1, 1}), 2, 2, result, freedom, 2);
    EXPECT_DOUBLE_EQ(result[0], 5);
    EXPECT_DOUBLE_EQ(result[1], 3);
    EXPECT_DOUBLE_EQ(freedom[0], 4);
    EXPECT_EQ(weights, TarrayD(4, 1.0));
}

TEST(Multitaper, HiresReportsNonPositiveSumsOnce)
{
    TarrayD result(3);
    // The middle frequency has 4 in both tapers and gives the root, 2. The sums at the two outer
    // ones are 0, which already counts as not positive: both results are 0, yet there is a single
    // message.
    hires({0, 4, 0, 0, 4, 0}, vec({1, 1}), 2, 3, result);
    EXPECT_EQ(result, TarrayD({0, 2, 0}));
    EXPECT_EQ(messages(), QStringList{"The high-resolution spectrum could not be computed: a negative power"});
}

} // namespace multitaper_test
