// The modern analog technique: reconstructions and leave-one-out values
// against a numpy/scipy transcription of the method (cdist for the
// measures, k nearest by a stable sort), the eight measures of one pair by
// hand, the analog, weighting and jump rules, and the threshold.
#include "multivariate/calibrationtable.h"
#include "multivariate/mat.h"

#include <gtest/gtest.h>

#include <vector>

namespace mat_test {

// Eight modern samples (environment, five taxa as counts), three downcore.
const double Env[8] = {14.2, 18.5, 11.3, 22.8, 15.9, 17.1, 12.6, 20.4};
const double Counts[11][5] = {{12, 30, 5, 8, 0}, {20, 10, 15, 3, 7}, {5, 40, 2, 9, 1}, {30, 5, 25, 0, 12},
                              {8, 22, 11, 14, 3}, {15, 15, 6, 20, 9}, {2, 35, 9, 4, 6},  {25, 12, 18, 7, 2},
                              {10, 28, 7, 11, 4}, {22, 9, 20, 5, 10}, {6, 33, 4, 16, 2}};

Tmyarray calibrationfixture(double scale = 1)
{
    Tmyarray a;
    a.numrows = 11;
    a.numcolumns = 6;
    a.arr = TarrayDD(12, 7, 0.0);
    for (int i = 1; i <= 11; ++i) {
        a.rownames << QStringLiteral("s%1").arg(i);
        a.arr[i][1] = i <= 8 ? Env[i - 1] : missingcode;
        for (int k = 1; k <= 5; ++k)
            a.arr[i][k + 1] = scale * Counts[i - 1][k - 1];
    }
    a.colnames = QStringList{"T", "a", "b", "c", "d", "e"};
    return a;
}

struct Matrun {
    TarrayD loo, pal;
};

Matrun runmat(Tmyarray a, int measure, const Matoptions &o)
{
    EXPECT_TRUE(matproportions(a).isEmpty());
    const Calibrationrows rows = calibrationrows(a);
    const TarrayDD mod = calibrationtaxa(a, 0, rows.nmod), pal = calibrationtaxa(a, rows.nmod, rows.npal);
    TarrayDD moddist(rows.nmod + 1, rows.nmod + 1, 0.0), crossdist(rows.npal + 1, rows.nmod + 1, 0.0);
    matmeasure(measure)(moddist, mod, mod, rows.nmod, rows.nmod, rows.ntax);
    matmeasure(measure)(crossdist, pal, mod, rows.npal, rows.nmod, rows.ntax);
    const TarrayD env = calibrationenv(a, rows.nmod);
    return {matrecon(moddist, env, rows.nmod, rows.nmod, true, o), matrecon(crossdist, env, rows.nmod, rows.npal, false, o)};
}

// scipy.spatial.distance.cdist on the proportions (squared chord as the
// squared Euclidean distance of their square roots), five nearest by a
// stable argsort, the left-out sample deleted first.
TEST(MatTest, FiveNearestAnalogsAgainstScipy)
{
    struct Case {
        int measure;
        std::vector<double> pal, loo;
        double rmsep;
    };
    const Case cases[] = {
        {1, {14.22, 18.94, 14.22}, {15.46, 18.08, 16.04, 17.22, 16.56, 18.36, 15.4, 17.7}, 3.010838753570174},
        {3, {14.22, 18.28, 14.22}, {15.46, 17.76, 16.04, 16.9, 15.12, 16.32, 16.64, 17.38}, 3.2800838403918884},
        {5, {14.22, 18.94, 14.22}, {15.46, 18.08, 16.04, 16.9, 15.12, 16.06, 15.4, 17.7}, 3.079399292069803},
        {7, {14.22, 18.94, 14.22}, {15.46, 18.08, 16.04, 17.22, 15.12, 16.32, 15.4, 17.7}, 2.9940524377505477},
    };
    Matoptions o;
    o.threshold = 1e9;
    for (const Case &c : cases) {
        // Counts and percentages give the same: each row becomes proportions.
        for (double scale : {1.0, 3.5}) {
            const Matrun r = runmat(calibrationfixture(scale), c.measure, o);
            for (int p = 1; p <= 3; ++p)
                EXPECT_NEAR(r.pal[p], c.pal[p - 1], 1e-12) << c.measure << " downcore " << p;
            for (int i = 1; i <= 8; ++i)
                EXPECT_NEAR(r.loo[i], c.loo[i - 1], 1e-12) << c.measure << " modern " << i;
            TarrayD env(1, 0);
            env.insert(env.end(), Env, Env + 8);
            EXPECT_NEAR(matrmsep(env, r.loo, 8), c.rmsep, 1e-12);
        }
    }
}

// a = (0.5, 0.3, 0.2, 0) against b = (0.25, 0.25, 0.25, 0.25), the modern
// rows b and c = (0.1, 0.6, 0.1, 0.2) giving the standard deviations; by hand
// (numpy for the longer sums).
TEST(MatTest, EachMeasureOfOnePair)
{
    TarrayDD arr1(2, 5, 0.0), arr2(3, 5, 0.0);
    const double a[4] = {0.5, 0.3, 0.2, 0}, b[4] = {0.25, 0.25, 0.25, 0.25}, c[4] = {0.1, 0.6, 0.1, 0.2};
    for (int k = 1; k <= 4; ++k) {
        arr1[1][k] = a[k - 1];
        arr2[1][k] = b[k - 1];
        arr2[2][k] = c[k - 1];
    }
    const double expected[8] = {0.6, 0.13, 0.3777857886923746, 1.5353535353535352, 2.3906943554402327,
                                0.2979570658083284, 0.3434343434343434, 0.3};
    for (int m = 0; m < 8; ++m) {
        TarrayDD dist(2, 3, 0.0), same(3, 3, 0.0);
        matmeasure(m)(dist, arr1, arr2, 1, 2, 4);
        EXPECT_NEAR(dist[1][1], expected[m], 1e-12) << matmeasurenames()[m].toStdString();
        // Identical samples are 0 apart and the modern matrix is symmetric.
        matmeasure(m)(same, arr2, arr2, 2, 2, 4);
        EXPECT_NEAR(same[1][1], 0, 1e-15) << m;
        EXPECT_EQ(same[1][2], same[2][1]) << m;
    }
    // A missing taxon is skipped and the sum scaled by 4 / 3.
    arr1[1][4] = missingcode;
    TarrayDD dist(2, 3, 0.0);
    mat_manhattan(dist, arr1, arr2, 1, 2, 4);
    EXPECT_NEAR(dist[1][1], 4.0 / 3 * 0.35, 1e-12);
    // Bray-Curtis never exceeds 1.
    arr1[1][4] = 0;
    arr2[1][1] = 0;
    arr2[1][2] = 0;
    arr2[1][3] = 0;
    arr2[1][4] = 1;
    mat_braycurtis(dist, arr1, arr2, 1, 2, 4);
    EXPECT_DOUBLE_EQ(dist[1][1], 1);

    // A taxon at 0.1 in every modern row has no spread (its mean of three
    // comes out 0.1 plus an ulp): it adds nothing to the standardised
    // distance, which by hand is (0.3 - 0.2)^2 / sd(0.2, 0.6, 0.4) = 0.05.
    TarrayDD target(2, 3, 0.0), modern(4, 3, 0.0), twotaxa(2, 4, 0.0);
    target[1][1] = 0.3;
    target[1][2] = 0.2;
    const double first[3] = {0.2, 0.6, 0.4};
    for (int i = 1; i <= 3; ++i) {
        modern[i][1] = first[i - 1];
        modern[i][2] = 0.1;
    }
    mat_sqrdstdeuclid(twotaxa, target, modern, 1, 3, 2);
    EXPECT_NEAR(twotaxa[1][1], 0.05, 1e-15);
}

// A missing taxon cell stays missing and the row's other cells become
// proportions of their own sum; a row of zeros is refused by name.
TEST(MatTest, ProportionsSkipMissingCells)
{
    Tmyarray a = calibrationfixture();
    a.arr[2][3] = missingcode;
    ASSERT_TRUE(matproportions(a).isEmpty());
    EXPECT_EQ(a.arr[2][3], missingcode);
    EXPECT_DOUBLE_EQ(a.arr[2][2], 20.0 / 45);
    Tmyarray z = calibrationfixture();
    for (int k = 2; k <= 6; ++k)
        z.arr[10][k] = 0;
    EXPECT_EQ(matproportions(z), QStringLiteral("Row s10 has sum zero - please remove"));
    // A negative count, even in a row whose sum stays positive.
    Tmyarray n = calibrationfixture();
    n.arr[3][4] = -1;
    EXPECT_EQ(matproportions(n), QStringLiteral("Negative counts are not allowed (-1 in row s3, column c)"));
    // The environmental value (a temperature) may be below 0.
    Tmyarray t = calibrationfixture();
    t.arr[3][1] = -4;
    EXPECT_EQ(matproportions(t), QString());
}

// One target against four modern samples listed out of order:
// dissimilarities 0.4, 0.1, 0.9, 0.12 with values 30, 10, 40, 20 (jumps of
// 20, 233 and 125 % in rank order).
TEST(MatTest, AnalogWeightingAndJumpRules)
{
    struct Case {
        const char *name;
        Matweighting w;
        int nretain;
        double threshold, jumplevel;
        bool jump;
        double expected;
    };
    const Case cases[] = {
        {"equal", Matweighting::Equal, 3, 1, 0, false, 20},
        {"inverse dissimilarity", Matweighting::Inversedistance, 3, 1, 0, false,
         (100 + 20 / 0.12 + 75) / (10 + 1 / 0.12 + 2.5)},
        {"inverse rank", Matweighting::Inverserank, 3, 1, 0, false, 30 / (1 + 0.5 + 1.0 / 3)},
        {"threshold keeps two", Matweighting::Equal, 4, 0.3, 0, false, 15},
        {"nearest beyond threshold", Matweighting::Inverserank, 3, 0.05, 0, false, 10},
        {"jump found at the third stays", Matweighting::Equal, 4, 1, 50, true, 20},
        {"jump level 0 keeps two", Matweighting::Equal, 4, 1, 0, true, 15},
        {"no jump below 300 %", Matweighting::Equal, 4, 1, 300, true, 25},
    };
    TarrayDD dist(2, 5, 0.0);
    const double d[4] = {0.4, 0.1, 0.9, 0.12};
    for (int i = 1; i <= 4; ++i)
        dist[1][i] = d[i - 1];
    const TarrayD env = {0, 30, 10, 40, 20};
    for (const Case &c : cases) {
        Matoptions o;
        o.weighting = c.w;
        o.nretain = c.nretain;
        o.threshold = c.threshold;
        o.jumplevel = c.jumplevel;
        o.jump = c.jump;
        EXPECT_NEAR(matrecon(dist, env, 4, 1, false, o)[1], c.expected, 1e-12) << c.name;
    }
    // An identical modern sample: alone unless the weights are equal.
    dist[1][2] = 0;
    Matoptions o;
    o.threshold = 1;
    o.nretain = 2;
    EXPECT_DOUBLE_EQ(matrecon(dist, env, 4, 1, false, o)[1], 15);
    for (Matweighting w : {Matweighting::Inversedistance, Matweighting::Inverserank}) {
        o.weighting = w;
        EXPECT_DOUBLE_EQ(matrecon(dist, env, 4, 1, false, o)[1], 10);
    }
}

// Two identical modern samples: each is the other's analog, never its own.
TEST(MatTest, LeaveOneOutDropsTheTargetItself)
{
    TarrayDD dist(4, 4, 0.0);
    const double d[3][3] = {{0, 0, 0.5}, {0, 0, 0.6}, {0.5, 0.6, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            dist[i][j] = d[i - 1][j - 1];
    Matoptions o;
    o.nretain = 1;
    o.threshold = 1;
    const TarrayD loo = matrecon(dist, {0, 1, 2, 5}, 3, 3, true, o);
    EXPECT_EQ(loo[1], 2);
    EXPECT_EQ(loo[2], 1);
    EXPECT_EQ(loo[3], 1);
}

// Element int(0.1 n) of the sorted pairs, 0 below ten pairs.
TEST(MatTest, ThresholdFromTheModernPairs)
{
    TarrayDD moddist(6, 6, 0.0);
    for (int l = 1; l <= 5; ++l)
        for (int m = 1; m <= 5; ++m)
            moddist[l][m] = l == m ? 0 : 0.01 * (l * m + l + m);
    const TarrayD pairs = matpairdistances(moddist, 5);
    ASSERT_EQ(pairs.size(), 11u);
    EXPECT_DOUBLE_EQ(pairs[1], 0.05); // pair (2, 1)
    EXPECT_DOUBLE_EQ(pairs[10], 0.29); // pair (5, 4)
    EXPECT_DOUBLE_EQ(matthreshold(pairs), 0.05);
    EXPECT_EQ(matthreshold(matpairdistances(moddist, 4)), 0);
}

// The layout of the rows and its refusals.
TEST(MatTest, CalibrationRows)
{
    Tmyarray a = calibrationfixture();
    const Calibrationrows rows = calibrationrows(a);
    EXPECT_EQ(rows.nmod, 8);
    EXPECT_EQ(rows.npal, 3);
    EXPECT_EQ(rows.ntax, 5);
    a.arr[10][1] = 3;
    EXPECT_EQ(calibrationrows(a).error, QStringLiteral("Modern and downcore samples must be in contiguous rows"));
    a.arr[1][1] = missingcode;
    EXPECT_EQ(calibrationrows(a).error, QStringLiteral("No modern samples specified"));
}

} // namespace mat_test
