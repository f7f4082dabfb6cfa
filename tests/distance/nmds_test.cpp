// The NMDS engine: SPSORT against a line-by-line transcription of the
// published routine, the rank ranges of tied dissimilarities, and the runs'
// edge cases.
#include "distance/nmds.h"
#include "distance/nmdsanalysis.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(NmdsRuns, CoincidingPointsAreReportedAndStopAtOnce)
{
    const TarrayDD d(4, 4, 0.0);
    const Nmdsresult r = nmdsruns(d, 3, 2, fixedStarts(3, 2), {});
    EXPECT_TRUE(r.coincided);
    EXPECT_NEAR(r.beststress, std::sqrt(5.0 / 14.0), 1e-12);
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
