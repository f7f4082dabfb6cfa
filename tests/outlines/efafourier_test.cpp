// The elliptic Fourier coefficients of one outline against Kuhl and
// Giardina's sums written out independently (numpy, exact 2 pi), a polygon
// whose series is known in closed form, and the invariances of the
// normalisation.
#include "numlib/arrays.h"
#include "outlines/efafourier.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace efafourier_test {

namespace {

using Points = std::vector<std::pair<double, double>>;

// The outline as a 1-based row x1 y1 x2 y2 ...
std::vector<double> outlinerow(const Points &p)
{
    std::vector<double> row{0};
    for (auto [x, y] : p) {
        row.push_back(x);
        row.push_back(y);
    }
    return row;
}

Efaharmonics coefficients(const Points &p, int nharm, bool rotinv)
{
    Efaharmonics h;
    EXPECT_TRUE(computefourier(outlinerow(p).data(), int(p.size()), nharm, rotinv, h));
    return h;
}

// Harmonic n as (a, b, c, d).
std::vector<double> harmonic(const Efaharmonics &h, int n) { return {h.a[n], h.b[n], h.c[n], h.d[n]}; }

void expectrelative(const std::vector<double> &got, const std::vector<double> &want, const char *what)
{
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << what << " term " << i;
}

Points regularpolygon(int n, double radius, double cx, double cy, double turn = 1)
{
    Points p;
    for (int k = 0; k < n; ++k) {
        const double t = turn * 2 * std::numbers::pi * k / n;
        p.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t));
    }
    return p;
}

const Points pentagon = {{0, 0}, {4, 0.5}, {5, 3}, {2, 5}, {-1, 2.5}};

} // namespace

// numpy: the raw sums divided by E, the semi-major axis of harmonic 1.
TEST(Efafourier, SizeNormalisedSumsMatchTheIndependentTranscription)
{
    const Efaharmonics tri = coefficients({{1, 1}, {7, 2}, {3, 6}}, 2, false);
    EXPECT_NEAR(tri.size, 2.428850686222618, 1e-9);
    expectrelative(harmonic(tri, 1), {-0.8090795128199634, 0.58769885936795, -0.5015719276455631, -0.6899529123921138},
                   "triangle 1");
    expectrelative(harmonic(tri, 2),
                   {-0.13781300256484239, -0.16828295887715616, -0.186348727961258, 0.15276407829136698}, "triangle 2");

    const Efaharmonics pent = coefficients(pentagon, 3, false);
    EXPECT_NEAR(pent.size, 2.7341795844251284, 1e-9);
    expectrelative(harmonic(pent, 1), {-0.6595429525668867, 0.734785337983194, -0.6820176515112134, -0.4963935771898775},
                   "pentagon 1");
    expectrelative(harmonic(pent, 3),
                   {0.02682845937912997, 0.02566367621048285, -0.01552773075797062, 0.00165956075348784}, "pentagon 3");
    // The constant terms: the mean of x(t) and y(t) along the perimeter
    // relative to the mean of the points, over E.
    EXPECT_NEAR(pent.a0, -0.00970931268604098, 1e-7);
    EXPECT_NEAR(pent.c0, 0.01971892841056868, 1e-7);

    const Efaharmonics rot = coefficients(pentagon, 3, true);
    EXPECT_NEAR(rot.size, 2.7341795844251284, 1e-9);
    expectrelative(harmonic(rot, 1), {1, 0, 0, 0.82852945611122175}, "rotation+start 1");
    expectrelative(harmonic(rot, 2),
                   {0.015094792872936323, 0.031046803234404688, 0.030136155627681897, -0.017977055219213299},
                   "rotation+start 2");
    EXPECT_NEAR(rot.a0, 0.00373415546719321, 1e-7);
    EXPECT_NEAR(rot.c0, -0.02166017020808655, 1e-7);
}

// The diamond (1,0) (0,1) (-1,0) (0,-1): x(t) is the triangle wave with
// cosine terms 8/(pi^2 n^2) at odd n, y(t) the same wave a quarter turn
// later, so d_n = (-1)^((n-1)/2) a_n; E = 8/pi^2.
TEST(Efafourier, DiamondFollowsItsClosedFormSeries)
{
    const Efaharmonics h = coefficients({{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 4, false);
    EXPECT_NEAR(h.size, 8 / (std::numbers::pi * std::numbers::pi), 1e-9);
    expectrelative(harmonic(h, 1), {1, 0, 0, 1}, "1");
    expectrelative(harmonic(h, 3), {1.0 / 9, 0, 0, -1.0 / 9}, "3");
    // The terms that are 0 in the series are exactly 0, not rounding.
    EXPECT_EQ(harmonic(h, 2), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(harmonic(h, 4), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(h.b[1], 0);
    EXPECT_EQ(h.c[3], 0);
}

TEST(Efafourier, RegularFortyGonIsItsCircle)
{
    for (const auto &[turn, siny1] : {std::pair(1.0, 1.0), std::pair(-1.0, -1.0)}) {
        const Efaharmonics h = coefficients(regularpolygon(40, 3, 10, -2, turn), 30, true);
        EXPECT_NEAR(h.size, 2.9938365684047166, 1e-9) << turn;
        expectrelative(harmonic(h, 1), {1, 0, 0, siny1}, "40-gon");
        for (int n = 2; n <= 30; ++n)
            EXPECT_LT(std::fabs(h.a[n]) + std::fabs(h.b[n]) + std::fabs(h.c[n]) + std::fabs(h.d[n]), 2e-3) << n;
    }
}

// Invariant to rotation and start: a rotated copy gives the same row, a
// copy started at another point the same row up to the signs of the even
// harmonics; doubling the coordinates doubles the size only.
TEST(Efafourier, NormalisationInvariances)
{
    const int H = 6;
    const Efaharmonics base = coefficients(pentagon, H, true);
    Points rotated, shifted, doubled;
    const double c = std::cos(0.7), s = std::sin(0.7);
    for (auto [x, y] : pentagon) {
        rotated.emplace_back(c * x - s * y + 3, s * x + c * y - 1);
        doubled.emplace_back(2 * x, 2 * y);
    }
    for (size_t k = 0; k < pentagon.size(); ++k)
        shifted.push_back(pentagon[(k + 2) % pentagon.size()]);

    const Efaharmonics r = coefficients(rotated, H, true), t = coefficients(shifted, H, true);
    const Efaharmonics d = coefficients(doubled, H, true), dplain = coefficients(doubled, H, false),
                       plain = coefficients(pentagon, H, false);
    EXPECT_NEAR(r.size, base.size, 1e-9);
    EXPECT_NEAR(t.size, base.size, 1e-9);
    EXPECT_NEAR(d.size, 2 * base.size, 1e-9);
    // The two ends of the major axis: the shifted copy flips the even
    // harmonics or none.
    const double evensign = t.a[2] * base.a[2] < 0 ? -1 : 1;
    for (int n = 1; n <= H; ++n) {
        const double sign = n % 2 == 0 ? evensign : 1;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(harmonic(r, n)[i], harmonic(base, n)[i], 1e-9) << "rotated " << n;
            EXPECT_NEAR(harmonic(t, n)[i], sign * harmonic(base, n)[i], 1e-9) << "shifted " << n;
            EXPECT_NEAR(harmonic(d, n)[i], harmonic(base, n)[i], 1e-9) << "doubled " << n;
            EXPECT_NEAR(harmonic(dplain, n)[i], harmonic(plain, n)[i], 1e-9) << "doubled, plain " << n;
        }
    }
}

TEST(Efafourier, RepeatedPointStopsTheMatrixAtThatRow)
{
    testsupport::modal().clear();
    TarrayDD arr(4, 9);
    const Points rows[3] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {2, 0}, {2, 2}, {0, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (int r = 1; r <= 3; ++r)
        for (int k = 0; k < 4; ++k) {
            arr[r][2 * k + 1] = rows[r - 1][k].first;
            arr[r][2 * k + 2] = rows[r - 1][k].second;
        }
    const Efacoefficients m = efacoefficientmatrix(arr, 3, 4, 5, false);
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.failedrow, 2);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Consecutive points identical - can not compute"});

    arr[2][7] = 0.5;
    const Efacoefficients fixed = efacoefficientmatrix(arr, 3, 4, 5, false);
    ASSERT_TRUE(fixed.ok);
    EXPECT_EQ(fixed.KM, 20);
    EXPECT_EQ(fixed.coeffs[3][1], fixed.coeffs[1][1]);
}

TEST(Efafourier, CoefficientLabels)
{
    EXPECT_EQ(efacoefflabel(1), "cosx 1");
    EXPECT_EQ(efacoefflabel(4), "siny 1");
    EXPECT_EQ(efacoefflabel(6), "sinx 2");
    EXPECT_EQ(efacoefflabel(160), "siny 40");
}

} // namespace efafourier_test
