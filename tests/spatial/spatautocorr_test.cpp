// Spatial autocorrelation: Moran's I per distance class and its critical
// level. Expected values by hand in Python: I = n / S0 z'Wz / z'z with the
// binary weights of each distance band, and the critical level from Cliff
// and Ord's randomisation variance with S0, S1 and S2 summed over the full
// weight matrix of the class.
#include "numlib/random.h"
#include "spatial/spatautocorr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spatautocorr_test {

namespace {

Tmyarray moranselection(const std::vector<std::array<double, 3>> &rows, int columns = 3)
{
    Tmyarray s;
    s.numrows = int(rows.size());
    s.numcolumns = columns;
    s.arr = TarrayDD(s.numrows + 1, 4, 0.0);
    for (int i = 1; i <= s.numrows; i++)
        for (int j = 1; j <= 3; j++)
            s.arr[i][j] = rows[size_t(i - 1)][size_t(j - 1)];
    return s;
}

MoranPoints moranpoints(const std::vector<std::array<double, 3>> &rows)
{
    MoranPoints p;
    QString message;
    EXPECT_TRUE(takemoranpoints(moranselection(rows), p, message)) << message.toStdString();
    return p;
}

// A 4 by 3 lattice with its last point moved off it.
std::vector<std::array<double, 3>> lattice()
{
    const double x[] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3.5}, y[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2.5},
                 z[] = {1.0, 2, 2.5, 4, 1.5, 2.2, 3.1, 3.9, 2, 2.4, 3.6, 5.2};
    std::vector<std::array<double, 3>> rows;
    for (int k = 0; k < 12; k++)
        rows.push_back({x[k], y[k], z[k]});
    return rows;
}

} // namespace

TEST(Spatautocorr, MoranPerClass)
{
    const MoranPoints p = moranpoints(lattice());
    EXPECT_NEAR(p.b2, 2.4523246821816405, 1e-12);
    const MoranClasses c = moranclasses(p, 5);
    // Class 1 (closer than w / 2) is empty.
    EXPECT_EQ(c.binNvec[1], 0);
    EXPECT_EQ(c.binsvec[1], missingcode);
    EXPECT_EQ(c.bincrit[1], missingcode);
    struct Expected {
        double pairs, distance, I, critical;
    };
    // The critical level is E(I) = -1/(n - 1) plus 1.6452 sqrt(V).
    const Expected expected[] = {{15, 1.0, 0.38508460413620205, 0.2676460476063358},
                                 {22, 1.6745430540832755, 0.27527204360293966, 0.189101613887137},
                                 {21, 2.4880032625082924, -0.25548360142051374, 0.19839470614023894},
                                 {7, 3.4244769458237942, -1.3180041182965767, 0.43598506806836923}};
    for (int t = 2; t <= 5; t++) {
        const Expected &e = expected[t - 2];
        EXPECT_EQ(c.binNvec[t], e.pairs) << t;
        EXPECT_NEAR(c.bindvec[t], e.distance, 1e-12) << t;
        EXPECT_NEAR(c.binsvec[t], e.I, 1e-12) << t;
        EXPECT_NEAR(c.bincrit[t], e.critical, 1e-12) << t;
    }
}

// I and the kurtosis are ratios of z products: z times 1e300 (whose fourth
// powers overflow) gives the figures of the lattice above.
TEST(Spatautocorr, HugeValuesGiveTheFiguresOfTheirScaledCopy)
{
    std::vector<std::array<double, 3>> rows = lattice();
    for (auto &r : rows)
        r[2] *= 1e300;
    const MoranPoints p = moranpoints(rows);
    EXPECT_NEAR(p.b2, 2.4523246821816405, 1e-12);
    EXPECT_NEAR(moranclasses(p, 5).binsvec[2], 0.38508460413620205, 1e-12);
}

TEST(Spatautocorr, ClassBoundsCapAndAClassOfNearlyAllPairs)
{
    // Distances 1, 2, 3 ... with w = 1 (4 classes of a largest distance 4):
    // class t holds [t - 1.5, t - 0.5), so 0.5 opens class 2 and 3.5 is in none.
    const MoranPoints line = moranpoints({{0, 0, 1}, {0.5, 0, 3}, {1.5, 0, 2}, {4, 0, 5}});
    const MoranClasses c = moranclasses(line, 4);
    // Pairs: 0.5, 1.5, 4, 1, 3.5, 2.5
    EXPECT_EQ(c.binNvec[1], 0);
    EXPECT_EQ(c.binNvec[2], 2);
    EXPECT_EQ(c.binNvec[3], 1);
    EXPECT_EQ(c.binNvec[4], 1);
    EXPECT_EQ(moranclasses(line, 0).numbins, 1);

    // One pair: S2 = 2^2 + 2^2 = 8.
    EXPECT_EQ(morancritical(4, 1, 8, 1.0), 1.0); // 1.218 before the cap
    EXPECT_NEAR(morancritical(4, 1, 8, 2.5), 0.6926291221200813, 1e-12);

    // Seven points in a cluster and one far off: one class of nearly every
    // pair, each of the seven with six partners (S2 = 4 x 7 x 36 = 1008).
    // With S2 = 8W its variance came out negative; the true S2 gives the
    // variance of I over the rearrangements of z, never negative (Python).
    const MoranPoints clustered = moranpoints({{0, 0, 1}, {0.1, 0.1, 2}, {0.2, 0, 3}, {0.05, 0.2, 1.5},
                                              {0.15, 0.05, 2.5}, {0.3, 0.1, 0.5}, {0.25, 0.3, 2.2}, {10, 0, 9}});
    const MoranClasses one = moranclasses(clustered, 1);
    EXPECT_EQ(one.binNvec[1], 21);
    EXPECT_NEAR(one.binsvec[1], 0.11236792935005736, 1e-12);
    EXPECT_NEAR(one.bincrit[1], 0.01710785083582686, 1e-12);
}

// Null simulation: 40 fixed random points, their z values permuted 2000
// times; I exceeds the one-sided 5 % critical level of its class in 3.5 %
// .. 6.5 % of the permutations over the ten classes together (Python, the
// same formulas on 40 other points: 3.7 % .. 5.4 % per class, 4.5 % in all;
// with S2 = 8W, 2.9 % in all and down to 1.2 %).
TEST(Spatautocorr, CriticalLevelHoldsItsErrorRate)
{
    setrandomseed(-2);
    constexpr int n = 40, rounds = 2000, classes = 10;
    std::vector<std::array<double, 3>> rows(n);
    for (auto &row : rows)
        row = {randomuniform(), randomuniform(), randomnormal()};
    MoranPoints p = moranpoints(rows);
    // The points' own centred z values, shuffled over the places.
    TarrayD z = p.z;
    int exceeded = 0, tested = 0;
    for (int r = 0; r < rounds; r++) {
        shufflevec(n, z);
        p.z = z;
        const MoranClasses c = moranclasses(p, classes);
        for (int t = 1; t <= classes; t++)
            if (c.binNvec[t] > 0 && !std::isnan(c.bincrit[t])) {
                ++tested;
                exceeded += c.binsvec[t] > c.bincrit[t];
            }
    }
    EXPECT_GE(exceeded, 0.035 * tested);
    EXPECT_LE(exceeded, 0.065 * tested);
}

// The classes whose weight sum lies between those of rook and queen
// adjacency on a lattice of n points (40 to 72 pairs of 25 points) once took
// only 0.71 of the expectation's shift: in Python, random labels on 30 sets
// of 25 points exceeded that level in 3.7 % of the rearrangements, the
// expectation plus 1.6452 sqrt(V) in 4.6 %. Here 60 seeded point sets of 25,
// each rearranged 100 times, must exceed it in those classes within the
// binomial interval of 5 % (4 standard deviations).
TEST(Spatautocorr, CriticalLevelHoldsItsRateInLatticeSizedClasses)
{
    setrandomseed(113);
    constexpr int n = 25, sets = 60, rounds = 100, classes = 10;
    int exceeded = 0, tested = 0;
    for (int s = 0; s < sets; s++) {
        std::vector<std::array<double, 3>> rows(n);
        for (auto &row : rows)
            row = {randomuniform(), randomuniform(), randomnormal()};
        MoranPoints p = moranpoints(rows);
        const TarrayD centred = p.z;
        TarrayD z = centred;
        for (int r = 0; r < rounds; r++) {
            shufflevec(n, z);
            p.z = z;
            const MoranClasses c = moranclasses(p, classes);
            for (int t = 1; t <= classes; t++)
                if (c.binNvec[t] >= 40 && c.binNvec[t] <= 72 && !std::isnan(c.bincrit[t])) {
                    ++tested;
                    exceeded += c.binsvec[t] > c.bincrit[t];
                }
        }
    }
    ASSERT_GT(tested, 5000);
    const double sd = std::sqrt(0.05 * 0.95 * tested);
    EXPECT_GE(exceeded, 0.05 * tested - 4 * sd) << exceeded << " of " << tested;
    EXPECT_LE(exceeded, 0.05 * tested + 4 * sd) << exceeded << " of " << tested;
}

// As many classes as the points make pairs (n (n - 1) / 2, by hand), never
// fewer than the default 10 nor more than 100,000.
TEST(Spatautocorr, MostBinsFollowThePairs)
{
    const struct {
        int n, most;
    } cases[] = {{4, 10}, {5, 10}, {6, 15}, {12, 66}, {447, 99681}, {448, 100000}, {100000, 100000}};
    for (const auto &c : cases)
        EXPECT_EQ(moranmostbins(c.n), c.most) << c.n;
}

TEST(Spatautocorr, RefusedSelections)
{
    struct Case {
        Tmyarray selection;
        const char *message;
    };
    const Case cases[] = {
        {moranselection({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}, 2), "Three columns must be selected"},
        {moranselection({{0, 0, 1}, {1, 0, 2}, {0, 1, missingcode}, {1, 1, 4}}), "At least 4 rows must be selected"},
        {moranselection({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}}), "Zero variance in column"},
        // Ten equal decimals: their centred values are rounding noise, not 0
        // (by hand: ten times 0.1 over ten is 0.1 less an ulp).
        {moranselection({{0, 0, 0.1}, {1, 0, 0.1}, {2, 0, 0.1}, {3, 0, 0.1}, {4, 0, 0.1}, {0, 1, 0.1}, {1, 1, 0.1},
                         {2, 1, 0.1}, {3, 1, 0.1}, {4, 1, 0.1}}),
         "Zero variance in column"},
        {moranselection({{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}}), "All points coincide"},
        {moranselection({{-1e308, 0, 1}, {1e308, 0, 2}, {0, 1, 3}, {1, 1, 4}}),
         "Distances between the points too large to compute"},
    };
    for (const Case &c : cases) {
        MoranPoints p;
        QString message;
        EXPECT_FALSE(takemoranpoints(c.selection, p, message));
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }
}

} // namespace spatautocorr_test
