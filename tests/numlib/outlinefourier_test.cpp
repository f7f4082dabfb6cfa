/*
 * Checks elliptic Fourier analysis of closed outlines and a complex Fourier transform against
 * closed forms, scipy and numpy values. Outline tests pass 1-based point vectors through a helper
 * that first takes the centroid and the steps between points, then feeds both to the coefficient
 * routine; the results go on to normalisation. Reconstruction and the plain transform are tested
 * on their own with literal input.
 */
#include "numlib/outlinefourier.h"
#include "numlibtesthelpers.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace outlinefourier_test {

using numtest::vec;

namespace {

struct Coefficients {
    TarrayD a, b, c, d, ux, uy, dt;
    double A0 = 0, C0 = 0, T = 0, cx = 0, cy = 0;
    // Starts at -1 so that the 0 and 1 the tests expect can only come from the coefficient call.
    int err = -1;
};

// The call sequence of the elliptic Fourier dialogs.
Coefficients coefficientsOf(const TarrayD &x, const TarrayD &y, int nharm)
{
    // Element 0 is unused, so the point count is one less than the size.
    const int n = static_cast<int>(x.size()) - 1;
    Coefficients r;
    TarrayD dx(n + 1), dy(n + 1);
    double x1 = 0, y1 = 0;
    efacentroid(n, x, y, dx, dy, r.cx, r.cy, x1, y1);
    r.a = r.b = r.c = r.d = TarrayD(nharm + 1);
    r.ux = r.uy = r.dt = TarrayD(n + 1);
    // The start point goes in relative to the centroid, so A0 and C0 come out as offsets from the
    // centroid, not as absolute positions.
    efacoeffs(1, n, dx, dy, nharm, x1 - r.cx, y1 - r.cy, r.a, r.b, r.c, r.d, r.A0, r.C0, r.T, r.ux, r.uy, r.dt, r.err);
    return r;
}

} // namespace

TEST(EllipticFourier, CentroidAndSegmentsOfASquare)
{
    const TarrayD x = vec({1, 0, -1, 0}), y = vec({0, 1, 0, -1});
    TarrayD dx(5), dy(5);
    // The centroid starts at 9 so that a result of 0 shows it was written.
    double cx = 9, cy = 9, x1 = 0, y1 = 0;
    efacentroid(4, x, y, dx, dy, cx, cy, x1, y1);
    // Each step leads to the next point and the last one closes the outline: from (0, -1) back to
    // (1, 0) is (1, 1).
    EXPECT_EQ(dx, vec({-1, -1, 1, 1}));
    EXPECT_EQ(dy, vec({1, -1, -1, 1}));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y1, 0);
}

// Expected values: the Fourier integrals of the outline traced by arc length,
// integrated numerically with scipy; the square's are the closed form 8/(pi^2 n^2).
TEST(EllipticFourier, CoefficientsOfASquareAndAQuadrilateral)
{
    Coefficients r = coefficientsOf(vec({1, 0, -1, 0}), vec({0, 1, 0, -1}), 3);
    EXPECT_EQ(r.err, 0);
    EXPECT_NEAR(r.T, 4 * std::sqrt(2.0), 1e-14);
    EXPECT_NEAR(r.A0, 0, 1e-12);
    EXPECT_NEAR(r.C0, 0, 1e-12);
    const double a1 = 8 / (std::numbers::pi * std::numbers::pi);
    // A half turn maps the square onto itself, so the even harmonic vanishes. The negative d of
    // the third means that it runs round against the first.
    const double square[3][4] = {{a1, 0, 0, a1}, {0, 0, 0, 0}, {a1 / 9, 0, 0, -a1 / 9}};
    for (int h = 1; h <= 3; ++h) {
        EXPECT_NEAR(r.a[h], square[h - 1][0], 1e-9) << h;
        EXPECT_NEAR(r.b[h], square[h - 1][1], 1e-9) << h;
        EXPECT_NEAR(r.c[h], square[h - 1][2], 1e-9) << h;
        EXPECT_NEAR(r.d[h], square[h - 1][3], 1e-9) << h;
    }

    r = coefficientsOf(vec({2, 5, 4, 1}), vec({1, 2, 6, 4}), 2);
    EXPECT_NEAR(r.T, 14.05321222141841, 1e-12);
    // The corners average (3, 3.25), while the mean along the perimeter is about (3.0868, 3.3565);
    // A0 and C0 are the differences.
    EXPECT_NEAR(r.A0, 0.08678479491452684, 1e-12);
    EXPECT_NEAR(r.C0, 0.10647742148045669, 1e-12);
    const double quad[2][4] = {{-0.8623901012997538, 1.5966694255799057, -2.0078149278757493, -0.8621987692760761},
                               {-0.017708932663641406, 0.15262945668859937, 0.08303421888561179, 0.004655955478046099}};
    for (int h = 1; h <= 2; ++h) {
        EXPECT_NEAR(r.a[h], quad[h - 1][0], 1e-9) << h;
        EXPECT_NEAR(r.b[h], quad[h - 1][1], 1e-9) << h;
        EXPECT_NEAR(r.c[h], quad[h - 1][2], 1e-9) << h;
        EXPECT_NEAR(r.d[h], quad[h - 1][3], 1e-9) << h;
    }
}

TEST(EllipticFourier, RepeatedPointIsRefused)
{
    // Points 1 and 4 are both (0, 0), so it is the closing step that has no length.
    const Coefficients r = coefficientsOf(vec({0, 1, 1, 0}), vec({0, 0, 1, 0}), 2);
    EXPECT_EQ(r.err, 1);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Consecutive points identical - can not compute"});
}

// An ellipse of semi-axes 3 and 1 turned by 0.5 radians, traced counter-
// clockwise by 96 points. The axis ratio and size of its first-harmonic
// ellipse come from scipy (integrated coefficients, singular values).
TEST(EllipticFourier, NormalisationOnTheFirstHarmonic)
{
    const int n = 96;
    TarrayD x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) {
        const double phi = (i - 1) * 2 * std::numbers::pi / n;
        const double ex = 3 * std::cos(phi), ey = std::sin(phi);
        x[i] = std::cos(0.5) * ex - std::sin(0.5) * ey + 10;
        y[i] = std::sin(0.5) * ex + std::cos(0.5) * ey - 4;
    }
    Coefficients r = coefficientsOf(x, y, 5);
    ASSERT_EQ(r.err, 0);
    // Normalisation overwrites the coefficient vectors, so the untouched set is kept for the
    // switched-off run below.
    const Coefficients raw = r;
    int on = 1;
    double size = 0, psi = 0, theta = 0;
    efanormalize(5, r.a, r.b, r.c, r.d, on, on, on, size, psi, theta, r.A0, r.C0);
    EXPECT_NEAR(psi, 0.5, 1e-9);
    // Below the semi-axis of 3, because the first harmonic alone doesn't carry the whole outline
    // when it is traced by arc length. For the same reason d[1] is 0.4188 and not 1/3.
    EXPECT_NEAR(size, 2.623875310687536, 1e-9);
    EXPECT_NEAR(r.a[1], 1, 1e-12);
    EXPECT_NEAR(r.b[1], 0, 1e-12);
    EXPECT_NEAR(r.c[1], 0, 1e-12);
    EXPECT_NEAR(r.d[1], 0.418778837472121, 1e-9);

    // Everything switched off: nothing changes.
    Coefficients s = raw;
    int off = 0;
    efanormalize(5, s.a, s.b, s.c, s.d, off, off, off, size, psi, theta, s.A0, s.C0);
    // These three still hold the results of the first run, so 1, 0 and 0 must be set even with
    // everything off.
    EXPECT_EQ(size, 1);
    EXPECT_EQ(psi, 0);
    EXPECT_EQ(theta, 0);
    EXPECT_EQ(s.a, raw.a);
    EXPECT_EQ(s.d, raw.d);
    EXPECT_EQ(s.A0, raw.A0);
}

TEST(EllipticFourier, ReconstructionOfACircle)
{
    TarrayD x(5), y(5);
    // With a = d = 1 and b = c = 0 the outline is (cos t, sin t). Four points fall a quarter turn
    // apart from t = 0, and the start isn't repeated at the end.
    efareconstruct(1, vec({1}), vec({0}), vec({0}), vec({1}), 0, 0, 4, x, y);
    const double expected[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(x[i], expected[i - 1][0], 1e-15);
        EXPECT_NEAR(y[i], expected[i - 1][1], 1e-15);
    }
}

TEST(HangleFourier, TransformsAndBack)
{
    // Complex values lie as real and imaginary pairs from element 1, so 8 elements are 4 values. A
    // lone 1 in the first gives 1 in every frequency.
    TarrayD data = vec({1, 0, 0, 0, 0, 0, 0, 0});
    hanglefourier(data, 4, -1);
    EXPECT_EQ(data, vec({1, 0, 1, 0, 1, 0, 1, 0}));

    // Transforming the four ones again sums them to 4 in the first value and cancels them
    // elsewhere.
    hanglefourier(data, 4, -1);
    for (int i = 1; i <= 8; ++i)
        EXPECT_NEAR(data[i], i == 1 ? 4 : 0, 1e-15);

    const TarrayD input = vec({1, 2, 0, -1, 3, 0.5, 2, 2});
    data = input;
    hanglefourier(data, 4, -1);
    // The first pair is the plain sum: 1 + 0 + 3 + 2 = 6 and 2 - 1 + 0.5 + 2 = 3.5.
    const TarrayD expected = vec({6, 3.5, -5, 3.5, 2, 1.5, 1, -0.5});
    for (int i = 1; i <= 8; ++i)
        EXPECT_NEAR(data[i], expected[i], 1e-14);
    // Neither direction divides by the number of values, so forward and back returns 4 times the
    // input.
    hanglefourier(data, 4, 1);
    for (int i = 1; i <= 8; ++i)
        EXPECT_NEAR(data[i], 4 * input[i], 1e-14);
}

// numpy.fft.fft of the 8 values (exponent sign -1).
TEST(HangleFourier, EightValuesAgainstNumpy)
{
    // Two elements for each of 8 values plus the unused element 0; value k, counted from 0, sits
    // at 2k + 1 and 2k + 2.
    TarrayD data(17);
    const double values[8][2] = {{0.5, -1}, {2, 0}, {-1, 1.5}, {3, 2}, {0, -0.5}, {1, 1}, {-2, 0}, {0.25, 0.75}};
    for (int k = 0; k < 8; ++k) {
        data[2 * k + 1] = values[k][0];
        data[2 * k + 2] = values[k][1];
    }
    hanglefourier(data, 8, -1);
    const double expected[8][2] = {{3.75, 3.75},
                                   {0.9393398282201786, -5.742640687119286},
                                   {1.75, -2.75},
                                   {0.41421356237309515, -0.5606601717798214},
                                   {-8.75, -3.75},
                                   {3.0606601717798214, 2.7426406871192857},
                                   {5.25, -3.25},
                                   {-2.414213562373095, 1.5606601717798214}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(data[2 * k + 1], expected[k][0], 1e-13) << k;
        EXPECT_NEAR(data[2 * k + 2], expected[k][1], 1e-13) << k;
    }
}

} // namespace outlinefourier_test
