// UMAP and the spectral embedding against scipy and numpy, the default
// neighbour counts, repeatability, and iris in any unit.
#include "distance/umap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace umap_test {

namespace {

// The points of X, each coordinate divided by divisor and moved by offset.
template <int N>
Distanceinput planepoints(const double (&X)[N][2], double offset = 0, double divisor = 1)
{
    Distanceinput in;
    in.n = N;
    in.m = 2;
    in.data = TarrayDD(N + 1, 3, 0.0);
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < 2; ++j)
            in.data[i + 1][j + 1] = offset + X[i][j] / divisor;
    return in;
}

Distanceinput sixPoints()
{
    const double X[6][2] = {{0, 0}, {1, 0.2}, {2.1, 0}, {0, 1.5}, {1.2, 1.9}, {3, 1.1}};
    return planepoints(X);
}

bool never() { return false; }

// R 4.2.2's datasets::iris (write.table(iris, "iris.txt", row.names = FALSE,
// col.names = FALSE, quote = FALSE)): four measures in centimetres and the species.
Distanceinput iris(double unit, std::vector<QString> &species)
{
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/iris.txt");
    Distanceinput d;
    d.n = 150;
    d.m = 4;
    d.data = TarrayDD(151, 5, 0.0);
    species.assign(151, {});
    for (int i = 1; i <= 150; ++i) {
        for (int j = 1; j <= 4; ++j)
            in >> d.data[i][j];
        std::string s;
        in >> s;
        species[i] = QString::fromStdString(s);
        for (int j = 1; j <= 4; ++j)
            d.data[i][j] *= unit;
    }
    EXPECT_TRUE(in.good());
    return d;
}

// The share of rows with at least 3 of their 5 nearest rows of their own species.
double nearestfiveaccuracy(const TarrayDD &y, const std::vector<QString> &species, int n)
{
    int right = 0;
    for (int i = 1; i <= n; ++i) {
        std::vector<std::pair<double, int>> byDistance;
        for (int j = 1; j <= n; ++j)
            if (j != i)
                byDistance.emplace_back(std::hypot(y[i][1] - y[j][1], y[i][2] - y[j][2]), j);
        std::partial_sort(byDistance.begin(), byDistance.begin() + 5, byDistance.end());
        int own = 0;
        for (int k = 0; k < 5; ++k)
            own += species[size_t(byDistance[size_t(k)].second)] == species[size_t(i)];
        right += own >= 3;
    }
    return double(right) / n;
}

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
    // Squared distances in units of the largest, that of rows 1 and 6 (by hand).
    EXPECT_NEAR(r.dist[1][2], 1.04 / 10.21, 1e-12);
    EXPECT_NEAR(r.dist[1][6], 1, 1e-12);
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

// Iris in metres or any other unit embeds as in centimetres. The spectral
// embedding is the same (distances equal but for rounding are ties), and so
// are UMAP's memberships, searched relative to each row's distances: twenty
// steps give the same coordinates. UMAP's full gradient steps of size 1 carry
// differences of rounding further at every step, so after the default 100
// the coordinates differ from unit to unit, but each embedding keeps the
// species apart nearly as the data do: in the four measures at least 3 of
// the 5 nearest rows share the species for 0.967 of the rows (numpy).
TEST(Umap, IrisEmbeddingDoesNotDependOnTheUnit)
{
    std::vector<QString> species;
    const auto embed = [&](double unit, bool umap, int iterations) {
        Umapoptions o;
        o.umap = umap;
        o.iterations = iterations;
        o.embedneighbors = defaultembedneighbors(150);
        o.umapneighbors = defaultumapneighbors(150);
        const Umapresult r = umapcompute(iris(unit, species), o, never);
        EXPECT_EQ(r.outcome, Umapresult::Outcome::done);
        return r.y;
    };
    const auto expectsame = [](const TarrayDD &a, const TarrayDD &b, double tolerance) {
        for (int i = 1; i <= 150; ++i)
            for (int k = 1; k <= 2; ++k)
                ASSERT_NEAR(a[i][k], b[i][k], tolerance) << i << " " << k;
    };
    const TarrayDD spectral = embed(1, false, 0), twenty = embed(1, true, 20);
    EXPECT_GE(nearestfiveaccuracy(embed(1, true, 100), species, 150), 0.9);
    // At 1e200 the squared distances overflowed, at 1e-200 they vanished.
    for (const double unit : {1e-2, 1e-9, 1e-12, 1e9, 1e21, 1e200, 1e-200}) {
        SCOPED_TRACE(unit);
        expectsame(embed(unit, false, 0), spectral, 1e-9);
        expectsame(embed(unit, true, 20), twenty, 1e-6);
        EXPECT_GE(nearestfiveaccuracy(embed(unit, true, 100), species, 150), 0.9);
    }
}

// Points on a lattice of tenths: most rows have two to four rows equally
// near, and with two neighbours the lowest-numbered are taken. Far from zero
// the equal distances carry the rounding of the values' last digits (1e-7 at
// 1e9) and the neighbours went by their last bits: by hand the graph, and
// with it the embedding, does not depend on the origin.
TEST(Umap, SpectralNeighboursTiedAtAnOffset)
{
    const double X[9][2] = {{0, 0}, {0.1, 0}, {0.2, 0}, {0, 0.1}, {0.1, 0.1}, {0.3, 0.1}, {0, 0.2}, {0.2, 0.2}, {0.7, 0.4}};
    const auto embed = [&](double offset) {
        Umapoptions o;
        o.embedneighbors = 2;
        const Umapresult r = umapcompute(planepoints(X, offset), o, never);
        EXPECT_EQ(r.outcome, Umapresult::Outcome::done);
        return r.y;
    };
    const TarrayDD reference = embed(0);
    for (const double offset : {1e9, -3.7e7, 12345.6}) {
        const TarrayDD y = embed(offset);
        for (int i = 1; i <= 9; ++i)
            for (int k = 1; k <= 2; ++k)
                EXPECT_NEAR(y[i][k], reference[i][k], 1e-9) << offset << " row " << i << " " << k;
    }
}

// Nine points on a lattice of tenths, beside 0, 1e12 and 1e13, where the
// doubles hold the tenths to 2e-3: the graph joining each row to its 2
// nearest rows is the same at every offset, with row 2 second nearest to
// row 6 (0.4243; row 1 is 0.023 further) and the lowest numbered of equally
// near rows taken (rows 1 and 5 of row 8, both at 0.2236). Oracle: the graph built on the squared distances in
// exact fractions (Python), then numpy.linalg.eigh of its normalised
// Laplacian: the eigenvectors of the second and third smallest eigenvalues
// (0.1332 and 0.5), up to sign. UMAP's twenty steps from there are the base's.
TEST(Umap, GraphOfTenthsFarFromZeroIsThatOfExactDistances)
{
    const double X[9][2] = {{4, 5}, {3, 4}, {0, 1}, {1, 6}, {1, 4}, {6, 1}, {0, 0}, {3, 3}, {0, 7}};
    const double second[9] = {0.344432595, 0.339268570, -0.292165851, -0.292165851, -0.338850451,
                              0.344432595, -0.292165851, 0.437454051,  -0.292165851};
    const double third[9] = {0, 0, 0.5, -0.5, 0, 0, 0.5, 0, -0.5};
    const auto embed = [&](double offset, bool umap) {
        Umapoptions o;
        o.embedneighbors = 2;
        o.umap = umap;
        o.umapneighbors = 3;
        o.iterations = 20;
        const Umapresult r = umapcompute(planepoints(X, offset, 10), o, never);
        EXPECT_EQ(r.outcome, Umapresult::Outcome::done);
        return r.y;
    };
    const TarrayDD base = embed(0, true);
    for (const double offset : {0.0, 1e12, 1e13}) {
        SCOPED_TRACE(offset);
        const TarrayDD y = embed(offset, false);
        // The signs from the largest entries, rows 8 and 3.
        const double s1 = y[8][1] > 0 ? 1 : -1, s2 = y[3][2] > 0 ? 1 : -1;
        for (int i = 1; i <= 9; ++i) {
            EXPECT_NEAR(s1 * y[i][1], second[i - 1], 1e-7) << "row " << i;
            EXPECT_NEAR(s2 * y[i][2], third[i - 1], 1e-7) << "row " << i;
        }
        const TarrayDD u = embed(offset, true);
        for (int i = 1; i <= 9; ++i)
            for (int k = 1; k <= 2; ++k)
                EXPECT_NEAR(u[i][k], base[i][k], 1e-6) << "row " << i << " axis " << k;
    }
}

} // namespace umap_test
