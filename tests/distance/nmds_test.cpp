// The NMDS engine: SPSORT against a line-by-line transcription of the
// published routine, the rank ranges of tied dissimilarities, and the runs'
// edge cases.
#include "distance/nmds.h"
#include "distance/nmdsanalysis.h"

#include <gtest/gtest.h>

#include "numlib/principalaxes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>

namespace nmds_test {

namespace {

// SLATEC SPSORT, statement by statement with its labels (KFLAG 1 and 2).
void spsortTranscribed(std::vector<double> &X, int N, std::vector<int> &IPERM, int KFLAG)
{
    int IL[22], IU[22];
    double R;
    int I, IJ, J, K, L, LM, LMT, M, INDX, INDX0, ISTRT;
    double TEMP;
    for (I = 1; I <= N; ++I)
        IPERM[I] = I;
    if (N == 1)
        return;
    M = 1;
    I = 1;
    J = N;
    R = 0.375;
L30:
    if (I == J)
        goto L80;
    if (R <= 0.5898437)
        R = R + 3.90625e-2;
    else
        R = R - 0.21875;
L40:
    K = I;
    IJ = I + int((J - I) * R);
    LM = IPERM[IJ];
    if (X[IPERM[I]] > X[LM]) {
        IPERM[IJ] = IPERM[I];
        IPERM[I] = LM;
        LM = IPERM[IJ];
    }
    L = J;
    if (X[IPERM[J]] < X[LM]) {
        IPERM[IJ] = IPERM[J];
        IPERM[J] = LM;
        LM = IPERM[IJ];
        if (X[IPERM[I]] > X[LM]) {
            IPERM[IJ] = IPERM[I];
            IPERM[I] = LM;
            LM = IPERM[IJ];
        }
    }
    goto L60;
L50:
    LMT = IPERM[L];
    IPERM[L] = IPERM[K];
    IPERM[K] = LMT;
L60:
    L = L - 1;
    if (X[IPERM[L]] > X[LM])
        goto L60;
L70:
    K = K + 1;
    if (X[IPERM[K]] < X[LM])
        goto L70;
    if (K <= L)
        goto L50;
    if (L - I > J - K) {
        IL[M] = I;
        IU[M] = L;
        I = K;
        M = M + 1;
    } else {
        IL[M] = K;
        IU[M] = J;
        J = L;
        M = M + 1;
    }
    goto L90;
L80:
    M = M - 1;
    if (M == 0)
        goto L120;
    I = IL[M];
    J = IU[M];
L90:
    if (J - I >= 1)
        goto L40;
    if (I == 1)
        goto L30;
    I = I - 1;
L100:
    I = I + 1;
    if (I == J)
        goto L80;
    LM = IPERM[I + 1];
    if (X[IPERM[I]] <= X[LM])
        goto L100;
    K = I;
L110:
    IPERM[K + 1] = IPERM[K];
    K = K - 1;
    if (X[LM] < X[IPERM[K]])
        goto L110;
    IPERM[K + 1] = LM;
    goto L100;
L120:
    if (KFLAG == 2) {
        for (ISTRT = 1; ISTRT <= N; ++ISTRT) {
            if (IPERM[ISTRT] >= 0) {
                INDX = ISTRT;
                INDX0 = INDX;
                TEMP = X[ISTRT];
            L140:
                if (IPERM[INDX] > 0) {
                    X[INDX] = X[IPERM[INDX]];
                    INDX0 = INDX;
                    IPERM[INDX] = -IPERM[INDX];
                    INDX = std::abs(IPERM[INDX]);
                    goto L140;
                }
                X[INDX0] = TEMP;
            }
        }
        for (I = 1; I <= N; ++I)
            IPERM[I] = -IPERM[I];
    }
}

// The 1-based M x M matrix of the distances between points on a line.
TarrayDD lineDistances(const std::vector<double> &at)
{
    const int M = int(at.size());
    TarrayDD d(M + 1, M + 1, 0.0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= M; ++j)
            d[i][j] = std::fabs(at[i - 1] - at[j - 1]);
    return d;
}

std::vector<Nmdsconfig> fixedStarts(int M, int D)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0, 1);
    return nmdsrandomstarts(M, D, 10, [&] { return u(gen); });
}

// The 1-based Euclidean distances of the rows.
TarrayDD euclidean(const std::vector<std::vector<double>> &rows)
{
    const int M = int(rows.size());
    TarrayDD d(M + 1, M + 1, 0.0);
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < M; ++j) {
            double ss = 0;
            for (size_t k = 0; k < rows[i].size(); ++k)
                ss += (rows[i][k] - rows[j][k]) * (rows[i][k] - rows[j][k]);
            d[i + 1][j + 1] = std::sqrt(ss);
        }
    return d;
}

std::vector<std::vector<double>> normalRows(int M, int P, unsigned seed)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> z(0, 1);
    std::vector<std::vector<double>> rows(M, std::vector<double>(P));
    for (auto &row : rows)
        for (double &v : row)
            v = z(gen);
    return rows;
}

// The first M rows of the fixture of 200 rows of 10 independent normal
// values (R 4.2.2: set.seed(91); matrix(rnorm(200 * 10), 200, 10)).
std::vector<std::vector<double>> fixtureRows(int M)
{
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/random10.txt");
    std::vector<std::vector<double>> rows(M, std::vector<double>(10));
    for (auto &row : rows)
        for (double &v : row)
            in >> v;
    EXPECT_TRUE(in.good());
    return rows;
}

// The ranks 1..P of the pair values, pairs (a < b) in row order; no ties.
std::vector<int> pairRanks(const std::function<double(int, int)> &value, int M)
{
    std::vector<double> v;
    for (int a = 0; a < M; ++a)
        for (int b = a + 1; b < M; ++b)
            v.push_back(value(a, b));
    std::vector<int> order(v.size()), rank(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return v[x] < v[y]; });
    for (size_t r = 0; r < order.size(); ++r)
        rank[order[r]] = int(r) + 1;
    return rank;
}

// The rank stress from its definition: sqrt(sum (dissimilarity rank -
// distance rank)^2 / sum rank^2), a dissimilarity's rank the first place of
// its tie block (ranks), the configuration's distances without ties.
double rankStressByDefinition(const Nmdsranks &ranks, const Nmdsconfig &x, int M)
{
    const std::vector<int> target(ranks.lo.begin() + 1, ranks.lo.end());
    const std::vector<int> got = pairRanks(
        [&](int a, int b) { return std::hypot(x[size_t(a)] - x[size_t(b)], x[size_t(M + a)] - x[size_t(M + b)]); },
        M);
    double num = 0, den = 0;
    for (size_t p = 0; p < got.size(); ++p) {
        num += double(target[p] - got[p]) * (target[p] - got[p]);
        den += double(got[p]) * got[p];
    }
    return std::sqrt(num / den);
}

// The axis fits of a 2D configuration turned onto its principal axes.
std::pair<double, double> axisFits(const TarrayDD &d, const Nmdsconfig &x, int M)
{
    TarrayD a(M + 1, 0.0), b(M + 1, 0.0);
    for (int i = 0; i < M; ++i)
        a[i + 1] = x[size_t(i)], b[i + 1] = x[size_t(M + i)];
    principalaxes2d(a, b, M);
    return {nmdsaxisfit(d, a, M), nmdsaxisfit(d, b, M)};
}

bool never() { return false; }

} // namespace

TEST(Spsort, PermutationsOfTieHeavyArraysMatchTheRoutine)
{
    std::mt19937 gen(11);
    for (int N : {1, 2, 3, 7, 16, 50, 200, 1001})
        for (int levels : {1, 2, 3, 10})
            for (int kflag : {1, 2}) {
                std::uniform_int_distribution<int> value(0, levels - 1);
                std::vector<double> x(N + 1, 0.0);
                for (int i = 1; i <= N; ++i)
                    x[i] = value(gen);
                std::vector<double> expectedX = x, gotX = x;
                std::vector<int> expected(N + 1, 0), got(N + 1, 0);
                spsortTranscribed(expectedX, N, expected, kflag);
                int ier = -1;
                SPSORT(gotX, N, got, kflag, ier, 1);
                ASSERT_EQ(ier, 0);
                EXPECT_EQ(got, expected) << "N " << N << " levels " << levels;
                EXPECT_EQ(gotX, expectedX);
            }
}

TEST(Spsort, StartIndexDescendingAndErrors)
{
    // The values from index 2 are 5, 1, 3; the permutation is numbered 1..3.
    std::vector<double> x{0, 99, 5, 1, 3};
    std::vector<int> perm(4, 0);
    int ier = 0;
    SPSORT(x, 3, perm, 1, ier, 2);
    EXPECT_EQ(perm, (std::vector<int>{0, 2, 3, 1}));
    SPSORT(x, 3, perm, -2, ier, 2);
    EXPECT_EQ(perm, (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(x, (std::vector<double>{0, 99, 5, 3, 1}));
    SPSORT(x, 0, perm, 1, ier, 1);
    EXPECT_EQ(ier, 1);
    SPSORT(x, 3, perm, 3, ier, 1);
    EXPECT_EQ(ier, 2);
}

// Iteration after iteration the order of the pair distances is SPSORT's on
// the fresh list: distinct values that drift, values crowded into one end of
// their range (one bucket holds nearly all), and lists with ties.
TEST(NmdsDistanceOrder, GivesTheRoutinesPermutationEveryIteration)
{
    std::mt19937 gen(5);
    std::normal_distribution<double> z(0, 1);
    const int P = 3000;
    Nmdsdistanceorder order(P);
    TarrayD dist(P + 1, 0.0);
    TarrayI got(P + 1, 0), expected(P + 1, 0);
    for (int p = 1; p <= P; ++p)
        dist[p] = std::fabs(z(gen));
    for (int iteration = 1; iteration <= 12; ++iteration) {
        for (int p = 1; p <= P; ++p) {
            if (iteration == 5)
                dist[p] = 1e-9 * dist[p] + (p == 7 ? 1e6 : 0.0); // crowded
            else if (iteration == 8)
                dist[p] = std::round(dist[p] * 3); // ties
            else
                dist[p] += 0.01 * z(gen);
        }
        TarrayD fresh = dist;
        int ier = 0;
        SPSORT(fresh, P, expected, 1, ier, 1);
        order.sort(dist, got);
        EXPECT_EQ(got, expected) << "iteration " << iteration;
    }
}

TEST(NmdsRanks, TieBlocksShareTheirFirstAndLastPosition)
{
    // Pairs in row order: (0,1)=1, (0,2)=2, (0,3)=1, (1,2)=3, (1,3)=2, (2,3)=1.
    TarrayDD d(5, 5, 0.0);
    const double upper[4][4] = {{0, 1, 2, 1}, {1, 0, 3, 2}, {2, 3, 0, 1}, {1, 2, 1, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            d[i + 1][j + 1] = upper[i][j];
    const Nmdsranks r = nmdsranks(d, 4);
    EXPECT_EQ(r.a, (std::vector<int>{0, 0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(r.b, (std::vector<int>{0, 1, 2, 3, 2, 3, 3}));
    EXPECT_EQ(r.lo, (std::vector<int>{0, 1, 4, 1, 6, 4, 1}));
    EXPECT_EQ(r.hi, (std::vector<int>{0, 3, 5, 3, 6, 5, 3}));
}

TEST(NmdsRuns, TwoRowsConvergeAtOnceAndTiesGoToTheFirstRun)
{
    for (int D : {2, 3}) {
        const TarrayDD d = lineDistances({0, 2});
        const Nmdsresult r = nmdsruns(d, 2, D, fixedStarts(2, D), {});
        EXPECT_EQ(r.beststress, 0);
        EXPECT_EQ(r.bestrun, 1);
        EXPECT_EQ(r.shepvec1, (TarrayD{0, 1}));
        EXPECT_EQ(r.shepvec2, (TarrayD{0, 1}));
        const Nmdsranks ranks = nmdsranks(d, 2);
        EXPECT_EQ(nmdsrun(ranks, 2, D, fixedStarts(2, D)[0], [] { return false; }).iterations, 1);
        if (D == 3) {
            EXPECT_EQ(r.vec3, (TarrayD{0, 0, 0})); // no third eigenvector, no force
        }
    }
}

TEST(NmdsRuns, ReproducedOrderHasZeroStressAndAxesAreOriented)
{
    // Distances 1, 3, 7, 2, 6, 4: all different, reproduced by the principal coordinates start.
    const TarrayDD d = lineDistances({0, 1, 3, 7});
    const Nmdsresult r = nmdsruns(d, 4, 2, fixedStarts(4, 2), {});
    EXPECT_EQ(r.beststress, 0);
    EXPECT_EQ(r.bestrun, 1);
    EXPECT_LE(r.vec1[1], r.vec1[4]);
    EXPECT_LE(r.vec2[1], r.vec2[4]);
    // The configuration keeps the order of the line along axis 1.
    EXPECT_LT(r.vec1[1], r.vec1[2]);
    EXPECT_LT(r.vec1[2], r.vec1[3]);
    EXPECT_LT(r.vec1[3], r.vec1[4]);
}

TEST(NmdsRuns, TiedDissimilaritiesKeepTheStressOfTheirFirstRank)
{
    // A unit square: four sides tie at ranks 1..4, two diagonals at 5..6.
    // The square reproduces the order; the stress is sqrt((0+1+4+9+0+1)/91).
    TarrayDD d(5, 5, 0.0);
    const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            d[i + 1][j + 1] = std::abs(x[i] - x[j]) + std::abs(y[i] - y[j]);
    const Nmdsresult r = nmdsruns(d, 4, 2, fixedStarts(4, 2), {});
    EXPECT_NEAR(r.beststress, std::sqrt(15.0 / 91.0), 1e-12);
    EXPECT_EQ(r.shepvec1, (TarrayD{0, 1, 1, 1, 1, 5, 5}));
    EXPECT_EQ(r.shepvec2, (TarrayD{0, 1, 2, 3, 4, 5, 6}));
}

// All dissimilarities 0: nothing to order, so no stress (by hand: every
// order of one tie block fits it equally).
TEST(NmdsRuns, CoincidingPointsAreReportedAndStopAtOnce)
{
    const TarrayDD d(4, 4, 0.0);
    const Nmdsresult r = nmdsruns(d, 3, 2, fixedStarts(3, 2), {});
    EXPECT_TRUE(r.coincided);
    EXPECT_TRUE(std::isnan(r.beststress));
    const Nmdsranks ranks = nmdsranks(d, 3);
    EXPECT_EQ(nmdsrun(ranks, 3, 2, Nmdsconfig(6, 0.0), [] { return false; }).iterations, 1);
}

TEST(NmdsRuns, ParallelRunsGiveTheSequentialResult)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(0, 10);
    const int M = 25;
    std::vector<double> a(M), b(M);
    TarrayDD d(M + 1, M + 1, 0.0);
    for (int i = 0; i < M; ++i)
        a[i] = u(gen), b[i] = u(gen);
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < M; ++j)
            d[i + 1][j + 1] = std::abs(a[i] - a[j]) + std::sqrt(std::abs(b[i] - b[j])); // not Euclidean
    const std::vector<Nmdsconfig> starts = fixedStarts(M, 3);
    const Nmdsresult sequential = nmdsruns(d, M, 3, starts, {}, false);
    const Nmdsresult parallel = nmdsruns(d, M, 3, starts, {}, true);
    EXPECT_EQ(sequential.bestrun, parallel.bestrun);
    EXPECT_EQ(sequential.beststress, parallel.beststress);
    EXPECT_EQ(sequential.vec1, parallel.vec1);
    EXPECT_EQ(sequential.vec3, parallel.vec3);
    EXPECT_EQ(sequential.shepvec1, parallel.shepvec1);
    EXPECT_GT(sequential.beststress, 0);
    EXPECT_LT(sequential.beststress, 0.2);
}

// Classical scaling of the distances between points of a plane gives the
// points back up to a rotation or reflection (Gower 1966), so the start's
// pair distances are the given ones: by Jacobi rotations at 40 rows, and
// from the two largest eigenvectors alone above 500.
TEST(NmdsRuns, PrincipalCoordinatesStartKeepsPlanarDistances)
{
    for (const int M : {40, 600}) {
        const TarrayDD d = euclidean(normalRows(M, 2, 7));
        const Nmdsconfig x = nmdspcostart(d, M, 2);
        double worst = 0;
        for (int i = 0; i < M; ++i)
            for (int j = i + 1; j < M; ++j)
                worst = std::max(worst, std::abs(std::hypot(x[size_t(i)] - x[size_t(j)],
                                                            x[size_t(M + i)] - x[size_t(M + j)]) -
                                                 d[i + 1][j + 1]));
        EXPECT_LT(worst, 1e-8) << M << " rows";
    }
}

// A run never ends above the rank stress of its start, and the stress it
// reports is that of the configuration it returns. At 500 rows of 10
// independent normal values the run from principal coordinates ends well
// below its start, and its axes fit the dissimilarities at least as well as
// the start's: a step too large for the scale of the configuration no
// longer drives it into a near-random one.
TEST(NmdsRuns, RunsEndBelowTheirStartOnTheirBestConfiguration)
{
    for (const int M : {40, 500}) {
        const TarrayDD d = euclidean(normalRows(M, 10, 19));
        const Nmdsranks ranks = nmdsranks(d, M);
        std::vector<Nmdsconfig> starts{nmdspcostart(d, M, 2)};
        if (M == 40)
            for (const Nmdsconfig &s : fixedStarts(M, 2))
                starts.push_back(s);
        for (const Nmdsconfig &start : starts) {
            const double before = rankStressByDefinition(ranks, start, M);
            const Nmdsrun run = nmdsrun(ranks, M, 2, start, never);
            EXPECT_NEAR(run.stress, rankStressByDefinition(ranks, run.x, M), 1e-12);
            EXPECT_LE(run.stress, before);
            if (M == 500 && &start == &starts[0]) {
                EXPECT_LT(run.stress, before - 0.05);
                const auto [start1, start2] = axisFits(d, start, M);
                const auto [end1, end2] = axisFits(d, run.x, M);
                EXPECT_GE(end1, start1);
                EXPECT_GE(end2, start2);
            }
        }
    }
}

// 25 points of whole numbers 0 to 9 in three columns (those of the
// neighbour joining test), Euclidean, as they are and beside 1.7e15 and 1e13,
// where the doubles hold them exactly: the same distances, the same ranks and
// the same best stress as near zero. Ties judged within the rounding of the
// values as stored (0.4 beside 1.7e15) merged distances the data tell apart.
TEST(NmdsRuns, StressOfWholePointsIsTheSameFarFromZero)
{
    const double points[25][3] = {{9, 1, 5}, {1, 8, 0}, {7, 7, 3}, {8, 6, 2}, {0, 7, 2}, {4, 7, 3}, {5, 8, 2},
                                  {4, 6, 6}, {5, 3, 2}, {6, 0, 7}, {4, 4, 4}, {2, 1, 0}, {6, 4, 0}, {1, 3, 0},
                                  {0, 0, 7}, {7, 5, 1}, {6, 1, 3}, {5, 6, 2}, {2, 0, 7}, {2, 0, 4}, {1, 5, 6},
                                  {1, 4, 0}, {2, 5, 7}, {9, 5, 8}, {9, 4, 6}};
    double base = NaN;
    for (const double offset : {0.0, 1.7e15, 1e13}) {
        Nmdsinput in;
        in.dist.n = 25;
        in.dist.m = 3;
        in.dist.data = TarrayDD(26, 4, 0.0);
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 3; ++j)
                in.dist.data[i][j] = offset + points[i - 1][j - 1];
        in.starts = fixedStarts(25, 2);
        const Nmdsanalysis a = nmdsanalyse(in, {});
        ASSERT_FALSE(a.distancefailed);
        if (std::isnan(base))
            base = a.run.beststress;
        EXPECT_NEAR(a.run.beststress, base, 1e-9) << offset;
    }
}

// The axis fits of the best of the eleven runs against vegan's metaMDS on
// the same data (R 4.2.2, vegan 2.6-4: metaMDS(x, distance = "euclidean",
// k = 2, autotransform = FALSE, trymax = 50) after set.seed(1), then
// cor(dist(x), dist(scores(m)[, k]))^2): 0.2915 and 0.1645 at 100 rows,
// 0.2639 and 0.1780 at 200.
TEST(NmdsRuns, AxisFitsAgreeWithMetaMDS)
{
    struct Case {
        int M;
        double vegan1, vegan2;
    };
    for (const Case &c : {Case{100, 0.2915, 0.1645}, Case{200, 0.2639, 0.1780}}) {
        const TarrayDD d = euclidean(fixtureRows(c.M));
        const Nmdsresult r = nmdsruns(d, c.M, 2, fixedStarts(c.M, 2), {});
        EXPECT_NEAR(nmdsaxisfit(d, r.vec1, c.M), c.vegan1, 0.05) << c.M;
        EXPECT_NEAR(nmdsaxisfit(d, r.vec2, c.M), c.vegan2, 0.05) << c.M;
    }
}

TEST(NmdsFits, AxisFitCorrelationsAndColumnScoresByHand)
{
    // Dissimilarities 1, 2, 3 against axis distances 1, 3, 2: r = 0.5.
    TarrayDD d(4, 4, 0.0);
    d[2][1] = 1, d[3][1] = 2, d[3][2] = 3;
    EXPECT_NEAR(nmdsaxisfit(d, {0, 0, 1, 3}, 3), 0.25, 1e-15);
    // Against 1, 0.5, 0.5 the correlation is negative: no fit.
    EXPECT_EQ(nmdsaxisfit(d, {0, 0, 1, 0.5}, 3), 0);
    EXPECT_TRUE(std::isnan(nmdsaxisfit(d, {0, 1, 1, 1}, 3)));
    // scipy.stats.pearsonr([1, 2, 4], [2, 4, 9]) with the missing pair left out.
    EXPECT_NEAR(nmdscorrelation({0, 1, 2, missingcode, 4}, {0, 2, 4, 5, 9}), 0.9986254289035241, 1e-12);
    // Column scores: weights 1 and 3 (the missing cell skipped); a zero sum and an empty column give none.
    TarrayDD data(4, 4, 0.0);
    const double cells[3][3] = {{1, 2, missingcode}, {missingcode, -2, missingcode}, {3, 0, missingcode}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            data[i + 1][c + 1] = cells[i][c];
    const TarrayD x{0, 0.1, 0.2, 0.3};
    EXPECT_NEAR(nmdscolumnscore(data, 3, 1, x), 0.25, 1e-15);
    EXPECT_TRUE(std::isnan(nmdscolumnscore(data, 3, 2, x)));
    EXPECT_TRUE(std::isnan(nmdscolumnscore(data, 3, 3, x)));
}

TEST(NmdsFits, GroupSpreadAroundCentroids)
{
    const TarrayD x{0, 0, 2, 10, 3}, y{0, 0, 0, 0, 4};
    const auto grouped = groupspread({&x, &y}, 4, {0, 1, 1, 2, missinggroup}, 2);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0], (std::vector<double>{1, 1}));
    EXPECT_EQ(grouped[1], (std::vector<double>{0}));
    // All rows: centroid (3.75, 1).
    const auto all = groupspread({&x, &y}, 4, {}, 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NEAR(all[0][3], std::sqrt(0.75 * 0.75 + 9), 1e-15);
}

} // namespace nmds_test
