// UMAP and the spectral embedding against scipy and numpy, the default
// neighbour counts, and repeatability.
#include "distance/umap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace umap_test {

namespace {

Distanceinput sixPoints()
{
    const double X[6][2] = {{0, 0}, {1, 0.2}, {2.1, 0}, {0, 1.5}, {1.2, 1.9}, {3, 1.1}};
    Distanceinput in;
    in.n = 6;
    in.m = 2;
    in.data = TarrayDD(7, 3, 0.0);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 2; ++j)
            in.data[i + 1][j + 1] = X[i][j];
    return in;
}

bool never() { return false; }

} // namespace

TEST(Umap, CurveParametersMatchScipyCurveFit)
{
    // scipy.optimize.curve_fit(lambda x, a, b: 1 / (1 + a * x**(2 * b)), x, y, p0=(1, 1)) on the same 1000 points.
    const struct {
        double mindist, a, b;
    } cases[] = {{0.2, 1.2711606622567266, 1.0724516488052045}, {0.5, 0.5744796989032619, 1.3712888772815368}};
    for (const auto &c : cases) {
        double a = 0, b = 0;
        find_ab(a, b, c.mindist);
        EXPECT_NEAR(a, c.a, 1e-7) << c.mindist;
        EXPECT_NEAR(b, c.b, 1e-7) << c.mindist;
    }
}

TEST(Umap, SpectralCoordinatesAreTheLaplaciansEigenvectors)
{
    // numpy.linalg.eigh of the normalised Laplacian of the 2-nearest-neighbour graph, built by hand:
    // the eigenvectors of the second and third smallest eigenvalues (0.5 and 5/6).
    const double second[6] = {0.5, 0, -0.5, 0.5, 0, -0.5};
    const double third[6] = {-0.32732684, -0.53452248, -0.32732684, 0.32732684, 0.53452248, 0.32732684};
    Umapoptions o;
    o.embedneighbors = 2;
    const Umapresult r = umapcompute(sixPoints(), o, never);
    ASSERT_EQ(r.outcome, Umapresult::Outcome::done);
    const double s1 = r.y[1][1] * second[0] > 0 ? 1 : -1, s2 = r.y[1][2] * third[0] > 0 ? 1 : -1;
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(s1 * r.y[i][1], second[i - 1], 1e-7);
        EXPECT_NEAR(s2 * r.y[i][2], third[i - 1], 1e-7);
    }
    EXPECT_NEAR(r.dist[1][2], 1.04, 1e-12); // squared distances
}

TEST(Umap, DefaultNeighbourCounts)
{
    const int embed[][2] = {{100, 51}, {150, 50}, {250, 26}, {1000, 101}};
    for (const auto &c : embed)
        EXPECT_EQ(defaultembedneighbors(c[0]), c[1]) << c[0];
    const int umap[][2] = {{20, 11}, {28, 15}, {29, 15}, {500, 15}};
    for (const auto &c : umap)
        EXPECT_EQ(defaultumapneighbors(c[0]), c[1]) << c[0];
}

TEST(Umap, RepeatableAndRefusingRowsWithoutFiniteDistances)
{
    Umapoptions o;
    o.umap = true;
    o.embedneighbors = 99; // counts as n - 1
    o.umapneighbors = 4;
    o.iterations = 20;
    const Umapresult first = umapcompute(sixPoints(), o, never);
    const Umapresult second = umapcompute(sixPoints(), o, never);
    ASSERT_EQ(first.outcome, Umapresult::Outcome::done);
    for (int i = 1; i <= 6; ++i)
        for (int k = 1; k <= 2; ++k) {
            EXPECT_TRUE(std::isfinite(first.y[i][k]));
            EXPECT_EQ(first.y[i][k], second.y[i][k]);
        }
    // A user-supplied distance of infinity from row 1 to every other row.
    Distanceinput user;
    user.n = user.m = 3;
    user.index = simindex::userdistance;
    user.data = TarrayDD(4, 4, 0.0);
    const double inf = std::numeric_limits<double>::infinity();
    user.data[1][2] = user.data[1][3] = user.data[2][1] = user.data[3][1] = inf;
    user.data[2][3] = user.data[3][2] = 1;
    EXPECT_EQ(umapcompute(user, o, never).outcome, Umapresult::Outcome::nofinitedistance);
}

// Rows that all coincide have no scale for the memberships, and an infinite
// distance gives the kernel no scale: both are refused with a message
// rather than shown as coordinates that are not numbers.
TEST(Umap, RefusesCoincidentRowsAndOverflowingDistances)
{
    Umapoptions o;
    o.umap = true;
    o.embedneighbors = 2;
    o.umapneighbors = 2;
    o.iterations = 5;
    Distanceinput same;
    same.n = 4;
    same.m = 2;
    same.data = TarrayDD(5, 3, 2.5);
    const Umapresult r = umapcompute(same, o, never);
    EXPECT_EQ(r.outcome, Umapresult::Outcome::coincident);
    EXPECT_EQ(umapfailure(r.outcome), QStringLiteral("All rows coincide: at least two distinct rows are needed"));
    // One infinite user distance: the kernel's scale is infinite too.
    Distanceinput user;
    user.n = user.m = 3;
    user.index = simindex::userdistance;
    user.data = TarrayDD(4, 4, 0.0);
    user.data[1][2] = user.data[2][1] = std::numeric_limits<double>::infinity();
    user.data[1][3] = user.data[3][1] = user.data[2][3] = user.data[3][2] = 1;
    o.kernel = true;
    const Umapresult h = umapcompute(user, o, never);
    EXPECT_EQ(h.outcome, Umapresult::Outcome::notfinite);
    EXPECT_FALSE(umapfailure(h.outcome).isEmpty());
}

} // namespace umap_test
