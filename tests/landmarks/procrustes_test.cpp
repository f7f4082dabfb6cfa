#include "landmarks/orthogonalfit.h"
#include "landmarks/procrustes.h"
#include "numlib/principalaxes.h"
#include "landmarktest.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <random>

namespace procrustes_test {

using namespace landmarktest;

namespace {

ProcrustesFit fitted(const Rows &rows, int dims, bool majoraxis = false, bool keepsize = false)
{
    const ProcrustesFit fit = procrustesfit(selection(rows), {dims, majoraxis, keepsize});
    EXPECT_EQ(fit.refusal, QString());
    return fit;
}

void expectRows(const TarrayDD &x, const Rows &expected, double tol)
{
    for (size_t i = 0; i < expected.size(); ++i)
        for (size_t j = 0; j < expected[i].size(); ++j)
            EXPECT_NEAR(x[int(i) + 1][int(j) + 1], expected[i][j], tol) << "row " << i + 1 << " column " << j + 1;
}

// Every row of x equal to row 1.
void expectRowsEqual(const TarrayDD &x, int n, int c, double tol)
{
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j <= c; ++j)
            EXPECT_NEAR(x[i][j], x[1][j], tol) << "row " << i << " column " << j;
}

// A configuration turned by angle t (radians) about the origin, scaled by
// s and moved by (dx, dy).
std::vector<double> similar2d(const std::vector<double> &c, double t, double s, double dx, double dy)
{
    std::vector<double> out(c.size());
    for (size_t j = 0; j < c.size(); j += 2) {
        out[j] = s * (std::cos(t) * c[j] - std::sin(t) * c[j + 1]) + dx;
        out[j + 1] = s * (std::sin(t) * c[j] + std::cos(t) * c[j + 1]) + dy;
    }
    return out;
}

// A configuration turned about the z axis by a, then about the x axis by b,
// scaled by s and moved by d.
std::vector<double> similar3d(const std::vector<double> &c, double a, double b, double s, double d)
{
    std::vector<double> out(c.size());
    for (size_t j = 0; j < c.size(); j += 3) {
        const double x = std::cos(a) * c[j] - std::sin(a) * c[j + 1];
        const double y = std::sin(a) * c[j] + std::cos(a) * c[j + 1];
        const double z = c[j + 2];
        out[j] = s * x + d;
        out[j + 1] = s * (std::cos(b) * y - std::sin(b) * z) + d;
        out[j + 2] = s * (std::sin(b) * y + std::cos(b) * z) + d;
    }
    return out;
}

const Rows quadrilaterals = {{0, 0, 2, 0, 2, 1, 0, 1.2},
                             {1, 1, 3.1, 1.2, 3, 2.1, 1, 2},
                             {5, 5, 5, 7, 4, 7, 4.1, 5},
                             {0, 0, 1, 0.1, 1, 1, 0, 1.05}};

const Rows tetrahedra = {{0, 0, 0, 2, 0, 0.1, 0, 1.5, 0, 0.2, 0.1, 1},
                         {1, 1, 1, 3.2, 1, 1, 1.1, 2.4, 1.2, 1, 1.3, 2.1},
                         {0, 0, 0, 0, 2.1, 0, -1.4, 0.1, 0.2, 0.1, -0.2, 0.9},
                         {2, 0, 1, 2, 0, 3, 2, 1.6, 1, 3, 0.1, 1.2},
                         {0, 0, 0, 1.9, 0.2, 0, 0.1, 1.4, 0.1, 0, 0, 1.1}};

} // namespace

// Reference: a line-by-line transcription of the fit in Python with
// numpy.linalg.svd (H = V Uᵀ does not depend on the signs it picks); it
// stops after 3 passes, when the residual is back within 0.0001.
TEST(Procrustes2D, MatchesIndependentTranscription)
{
    TarrayDD x = selection(quadrilaterals).arr;
    TarrayD size;
    normaliseconfigurations(x, 4, 4, 2, size);
    EXPECT_EQ(superimpose2d(x, 4, 4), 3);
    expectRows(x,
               {{-0.4421785, -0.24322363, 0.44219999, -0.24318454, 0.44218045, 0.1990047, -0.44220195, 0.28740347},
                {-0.47924166, -0.20594454, 0.4569682, -0.21568971, 0.45483943, 0.18620988, -0.43256597, 0.23542437},
                {-0.46547672, -0.18963402, 0.44108586, -0.24098321, 0.46676045, 0.21229808, -0.44236959, 0.21831914},
                {-0.36895374, -0.3559212, 0.33213243, -0.32395569, 0.36612133, 0.30362298, -0.32930002, 0.37625391}},
               1e-8);
    const ProcrustesFit fit = fitted(quadrilaterals, 2);
    EXPECT_NEAR(fit.size[1], 2.28691933, 1e-8);
    EXPECT_NEAR(fit.size[4], 1.39888348, 1e-8);
}

// Copies of one shape moved, turned and scaled differ in nothing the fit
// keeps: they come out as one centred configuration of size 1.
TEST(Procrustes2D, SimilarShapesComeOutIdenticalAndCentred)
{
    const std::vector<double> base = {0, 0, 3, 0.5, 2, 2, -0.5, 1.5, 1, 0.7};
    const Rows rows = {base, similar2d(base, 0.8, 2.5, 10, -4), similar2d(base, -2.9, 0.3, -1, 7),
                       similar2d(base, 3.1, 40, 100, 100)};
    const ProcrustesFit fit = fitted(rows, 2);
    expectRowsEqual(fit.coords, 4, 10, 1e-12);
    for (int i = 1; i <= 4; ++i) {
        double cx = 0, cy = 0;
        for (int j = 1; j <= 5; ++j) {
            cx += landmark(fit.coords, i, j, 2)[0];
            cy += landmark(fit.coords, i, j, 2)[1];
        }
        EXPECT_NEAR(cx, 0, 1e-12);
        EXPECT_NEAR(cy, 0, 1e-12);
        EXPECT_NEAR(centroidsize(fit.coords, i, 5, 2), 1, 1e-12);
    }
}

// The fit only moves, turns, mirrors and scales each specimen: the distances
// between its landmarks keep their ratios. "Keep size" gives each specimen
// its own centroid size back; "Rotate to major axis" leaves the pooled
// landmarks uncorrelated with their largest spread along x.
TEST(Procrustes2D, EachShapeIsKeptAndTheOptionsHold)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    Rows rows(12, std::vector<double>(12));
    for (auto &row : rows)
        for (double &v : row)
            v = 5 * u(gen);
    for (const bool keepsize : {false, true}) {
        const ProcrustesFit fit = fitted(rows, 2, true, keepsize);
        const TarrayDD in = selection(rows).arr;
        for (int i = 1; i <= 12; ++i) {
            const double ratio = distance(landmark(fit.coords, i, 1, 2), landmark(fit.coords, i, 2, 2)) /
                                 distance(landmark(in, i, 1, 2), landmark(in, i, 2, 2));
            for (int a = 1; a <= 6; ++a)
                for (int b = a + 1; b <= 6; ++b)
                    EXPECT_NEAR(distance(landmark(fit.coords, i, a, 2), landmark(fit.coords, i, b, 2)),
                                ratio * distance(landmark(in, i, a, 2), landmark(in, i, b, 2)), 1e-12);
            if (keepsize) {
                EXPECT_NEAR(centroidsize(fit.coords, i, 6, 2), centroidsize(in, i, 6, 2), 1e-12);
            }
        }
        if (keepsize)
            continue; // each specimen's own factor then changes the pooled moments
        // Pooled moments about the pooled centroid, the origin (R's cov).
        double sxx = 0, syy = 0, sxy = 0;
        for (int i = 1; i <= 12; ++i)
            for (int j = 1; j <= 6; ++j) {
                const auto p = landmark(fit.coords, i, j, 2);
                sxx += p[0] * p[0];
                syy += p[1] * p[1];
                sxy += p[0] * p[1];
            }
        EXPECT_NEAR(sxy / sxx, 0, 1e-12);
        EXPECT_GT(sxx, syy);
    }
}

TEST(Procrustes2D, MirrorImageIsReflectedOntoTheOthers)
{
    const std::vector<double> base = {0, 0, 4, 0, 1, 3, 0.5, 1};
    std::vector<double> mirrored = base;
    for (size_t j = 0; j < mirrored.size(); j += 2)
        mirrored[j] = -mirrored[j];
    const ProcrustesFit fit = fitted({base, similar2d(base, 1, 2, 3, 4), similar2d(mirrored, 0.4, 0.5, -2, 0)}, 2);
    expectRowsEqual(fit.coords, 3, 8, 1e-12);
}

// The same transcription as in 2D, with the pairwise sums and means of the
// others taken by their loops and numpy's cov for the scaling, each turn
// V Uᵀ of numpy.linalg.svd with the last column of V (the smallest singular
// value) negated where its determinant is -1. Row 4 has the other
// handedness: with reflections allowed it came out reflected onto the rest.
TEST(Procrustes3D, MatchesIndependentTranscription)
{
    const ProcrustesFit fit = fitted(tetrahedra, 3);
    expectRows(fit.coords,
               {{-0.11172984125023412, -0.2210021341175642, -0.21854766184526608, 0.6658164352387074,
                 0.08729469398206584, 0.11802501751280042, -0.3887746709676687, 0.3896138107358815,
                 -0.13783933806290352, -0.16531192302080455, -0.2559063706003834, 0.23836198239536924},
                {-0.09134052852928853, -0.22696513009899816, -0.22937203369254883, 0.711165727752789,
                 0.13449574701175016, 0.09888367946884538, -0.33943483695250326, 0.30697645534188767,
                 -0.08860270932437474, -0.2803903622709971, -0.21450707225463997, 0.21909106354807778},
                {-0.10370470770994929, -0.21448727308821916, -0.16011975285718508, 0.703394254319216,
                 0.14729048955934002, 0.0854715777862172, -0.3242849752296795, 0.36346382689779055,
                 -0.12321131948089066, -0.27540457137958735, -0.29626704336891135, 0.19785949455185858},
                {-0.15566121025788215, -0.08291943654309883, 0.22511196575257453, 0.5863519736323957,
                 0.06447607362847847, 0.06008403083882692, -0.33243698648364484, 0.3359664964258749,
                 -0.19559287306505904, -0.09825377689086907, -0.31752313351125466, -0.08960312352634237},
                {-0.09667601177820996, -0.22289332598741218, -0.22085833147589778, 0.6497326686540562,
                 0.1444786683275183, 0.08719417441842725, -0.3022720676852833, 0.3897474276653492,
                 -0.12435092431679363, -0.25078458919056285, -0.3113327700054554, 0.258015081374264}},
               1e-10);
    EXPECT_NEAR(fit.size[2], 2.3837994882120435, 1e-12);
    const TarrayDD in = selection(tetrahedra).arr;
    for (int i = 1; i <= 5; ++i)
        EXPECT_GT(signedvolume(fit.coords, i) * signedvolume(in, i), 0) << "row " << i;
}

// 15 specimens of one chiral shape of 6 landmarks, each with independent
// normal noise (sd 0.05, or none), turned by a random proper rotation,
// scaled by 1 to 3 and moved. Every fitted specimen keeps its handedness
// (the sign of the volume of its landmarks 1 to 4), with or without the
// turn to the major axis, and without noise all come out as one
// configuration (within 1e-3: the sweeps stop once they gain less than 0.1
// in the pairwise sum, 6e-5 apart here). Fitted with reflections, every
// specimen of seed 4 came out mirrored, and of seed 10 with and without
// noise.
TEST(Procrustes3D, RandomlyTurnedSpecimensAreNeverMirrored)
{
    const std::vector<double> base = {0, 0, 0, 3, 0, 0, 0, 1.6, 0, 0, 0, 0.7, 0.4, 0.3, 0.2, 1.2, 0.9, -0.5};
    for (unsigned seed = 1; seed <= 10; ++seed)
        for (const double noise : {0.05, 0.0}) {
            std::mt19937 gen(seed);
            std::normal_distribution<double> normal;
            std::uniform_real_distribution<double> uniform(0, 1);
            Rows rows;
            for (int i = 0; i < 15; ++i) {
                // A uniform random rotation from a normalised quaternion.
                double q[4], length = 0;
                for (double &c : q) {
                    c = normal(gen);
                    length += c * c;
                }
                length = std::sqrt(length);
                const double w = q[0] / length, x = q[1] / length, y = q[2] / length, z = q[3] / length;
                const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                                        {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                                        {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
                const double scale = 1 + 2 * uniform(gen);
                const double shift[3] = {10 * uniform(gen), 10 * uniform(gen), -5 * uniform(gen)};
                std::vector<double> row(base.size());
                for (size_t j = 0; j < base.size(); j += 3) {
                    double p[3];
                    for (int a = 0; a < 3; ++a)
                        p[a] = base[j + a] + noise * normal(gen);
                    for (int a = 0; a < 3; ++a)
                        row[j + a] = scale * (r[a][0] * p[0] + r[a][1] * p[1] + r[a][2] * p[2]) + shift[a];
                }
                rows.push_back(row);
            }
            const TarrayDD in = selection(rows).arr;
            for (const bool majoraxis : {false, true}) {
                const ProcrustesFit fit = fitted(rows, 3, majoraxis);
                for (int i = 1; i <= 15; ++i)
                    EXPECT_GT(signedvolume(fit.coords, i) * signedvolume(in, i), 0)
                        << "seed " << seed << " noise " << noise << " major axis " << majoraxis << " row " << i;
                if (noise == 0)
                    expectRowsEqual(fit.coords, 15, 18, 1e-3);
            }
        }
}

TEST(Procrustes3D, IdenticalRowsComeBackAsTheNormalisedInput)
{
    const std::vector<double> row = {1, 2, 3, 4, 0, 1, 2, 2, 5, 0, 1, 0};
    const ProcrustesFit fit = fitted({row, row, row}, 3);
    TarrayDD normalised = selection({row}).arr;
    TarrayD size;
    normaliseconfigurations(normalised, 1, 4, 3, size);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 12; ++j)
            EXPECT_NEAR(fit.coords[i][j], normalised[1][j], 1e-12);
}

TEST(Procrustes3D, TurnedScaledCopyFitsTheOriginalAndKeepsItsSize)
{
    const std::vector<double> base = {0, 0, 0, 2, 0.1, 0, 0.5, 1.5, 0.2, 0.3, 0.4, 1.7, 1, 1, 1};
    const Rows rows = {base, similar3d(base, 2.5, -1.2, 3, 5)};
    expectRowsEqual(fitted(rows, 3, true).coords, 2, 15, 1e-12);
    const ProcrustesFit kept = fitted(rows, 3, true, true);
    const TarrayDD in = selection(rows).arr;
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(centroidsize(kept.coords, i, 5, 3), centroidsize(in, i, 5, 3), 1e-12);
}

// Copies of one chiral configuration, turned: the principal axes of their
// pooled landmarks come out as a left-handed set, so projecting onto them
// alone would mirror every specimen. "Rotate to major axis" turns them.
TEST(Procrustes3D, MajorAxisTurnsWithoutMirroring)
{
    const std::vector<double> base = {0, 0, 0, 3, 0, 0, 0, 1.6, 0, 0, 0, 0.7, 0.4, 0.3, 0.2};
    const Rows rows = {base, similar3d(base, 0.3, 0.2, 1, 0), similar3d(base, 1.7, 0.1, 1, 0)};
    const ProcrustesFit plain = fitted(rows, 3, false);
    // The axes alone are left-handed here.
    TarrayD px(16), py(16), pz(16);
    for (int i = 1, p = 1; i <= 3; ++i)
        for (int j = 1; j <= 5; ++j, ++p) {
            const auto q = landmark(plain.coords, i, j, 3);
            px[p] = q[0], py[p] = q[1], pz[p] = q[2];
        }
    TarrayDD projected = plain.coords;
    principalaxes3d(px, py, pz, 15);
    for (int i = 1, p = 1; i <= 3; ++i)
        for (int j = 1; j <= 5; ++j, ++p)
            projected[i][3 * j - 2] = px[p], projected[i][3 * j - 1] = py[p], projected[i][3 * j] = pz[p];
    ASSERT_LT(signedvolume(projected, 1) * signedvolume(plain.coords, 1), 0);

    const ProcrustesFit turned = fitted(rows, 3, true);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(signedvolume(turned.coords, i) * signedvolume(selection(rows).arr, i), 0) << "row " << i;
        EXPECT_NEAR(signedvolume(turned.coords, i), signedvolume(plain.coords, i), 1e-12);
    }
}

namespace {

// The 3D superimposition as it is defined: the mean of the others and the
// pairwise sum by their loops, the scaling from the correlation matrix
// written out.
void superimpose3dByLoops(TarrayDD &x, int n, int k)
{
    const int m = 3 * k;
    const auto pairwise = [&] {
        double d = 0;
        for (int i = 1; i <= n; ++i)
            for (int l = i + 1; l <= n; ++l)
                for (int p = 1; p <= m; ++p)
                    d += (x[i][p] - x[l][p]) * (x[i][p] - x[l][p]);
        return d;
    };
    const auto squares = [&](int i) {
        double s = 0;
        for (int p = 1; p <= m; ++p)
            s += x[i][p] * x[i][p];
        return s;
    };
    OrthogonalFit fit(3, true);
    std::vector<double> others(m);
    for (double outer = 2147483647.0;;) {
        for (double inner = 2147483647.0;;) {
            for (int i = 1; i <= n; ++i) {
                std::fill(others.begin(), others.end(), 0.0);
                for (int l = 1; l <= n; ++l)
                    if (l != i)
                        for (int p = 1; p <= m; ++p)
                            others[p - 1] += x[l][p] / (n - 1);
                fit.turnonto(others.data(), &x[i][1], k, 1.0);
            }
            const double d = pairwise();
            if (inner - d < 0.1)
                break;
            inner = d;
        }
        std::vector<double> mean(n + 1), sd(n + 1), v(n + 1, std::sqrt(1.0 / n)), u(n + 1);
        for (int i = 1; i <= n; ++i) {
            for (int p = 1; p <= m; ++p)
                mean[i] += x[i][p] / m;
        }
        const auto cov = [&](int i, int l) {
            double s = 0;
            for (int p = 1; p <= m; ++p)
                s += (x[i][p] - mean[i]) * (x[l][p] - mean[l]);
            return s / (m - 1);
        };
        for (int i = 1; i <= n; ++i)
            sd[i] = std::sqrt(cov(i, i));
        for (int step = 0; step < 100; ++step) {
            double length = 0, change = 0;
            for (int i = 1; i <= n; ++i) {
                u[i] = 0;
                for (int l = 1; l <= n; ++l)
                    u[i] += cov(i, l) / (sd[i] * sd[l]) * v[l];
                length += u[i] * u[i];
            }
            for (int i = 1; i <= n; ++i) {
                u[i] /= std::sqrt(length);
                change += (v[i] - u[i]) * (v[i] - u[i]);
            }
            v = u;
            if (std::sqrt(change) < 0.01)
                break;
        }
        double total = 0;
        for (int i = 1; i <= n; ++i)
            total += squares(i);
        for (int i = 1; i <= n; ++i) {
            const double beta = std::sqrt(total / squares(i)) * v[i];
            for (int p = 1; p <= m; ++p)
                x[i][p] *= beta;
        }
        const double d = pairwise();
        if (outer - d < 0.1)
            return;
        outer = d;
    }
}

} // namespace

// The fit takes the mean of the others as (total - own) / (n - 1) and the
// pairwise sum as n·Σ|Xi|² - |ΣXi|²: the numbers of the loops.
TEST(Procrustes3D, ShortcutsGiveTheNumbersOfTheLoops)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 9, k = 6;
    TarrayDD x(n + 1, 3 * k + 1);
    for (int i = 1; i <= n; ++i)
        for (int p = 1; p <= 3 * k; ++p)
            x[i][p] = 10 * u(gen);
    TarrayD size;
    normaliseconfigurations(x, n, k, 3, size);
    TarrayDD byLoops = x;
    EXPECT_EQ(superimpose3d(x, n, k), QString());
    superimpose3dByLoops(byLoops, n, k);
    for (int i = 1; i <= n; ++i)
        for (int p = 1; p <= 3 * k; ++p)
            EXPECT_NEAR(x[i][p], byLoops[i][p], 1e-12);
}

} // namespace procrustes_test
