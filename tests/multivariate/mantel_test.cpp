// The Mantel test: R and the partial R against vegan's mantel and
// mantel.partial, the blocks taken by group, the degenerate matrices, and
// the index permutation against a loop that swaps rows and columns.
#include "../numlib/tiedtenths.h"
#include "grouptable.h"
#include "multivariate/mantel.h"
#include "numlib/distances.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mantel_test {

namespace mantel {

// Three blocks of eight objects; block 2 uses two of the three columns.
const double X1[8][3] = {{1, 2, 3}, {2, 3, 1}, {4, 4, 5}, {6, 5, 7}, {1, 1, 2}, {7, 8, 6}, {3, 2, 2}, {9, 7, 8}};
const double X2[8][3] = {{2, 1, missingcode}, {3, 3, missingcode}, {5, 2, missingcode}, {4, 6, missingcode},
                         {1, 1, missingcode}, {8, 7, missingcode}, {2, 4, missingcode}, {9, 9, missingcode}};
const double X3[8][3] = {{5, 1, 0}, {3, 2, 2}, {1, 4, 1}, {0, 2, 6}, {2, 2, 2}, {4, 0, 3}, {1, 1, 5}, {6, 3, 1}};

// The blocks' rows in the order of groups (1-based labels, one per row).
Tmyarray stacked(const std::vector<int> &groups)
{
    const double(*blocks[])[3] = {X1, X2, X3};
    Tmyarray a;
    a.numrows = int(groups.size());
    a.numcolumns = 3;
    a.numgroups = 1;
    a.arr = TarrayDD(a.numrows + 1, 4);
    a.group1nums = TarrayI(a.numrows + 1);
    int next[3] = {0, 0, 0};
    for (int i = 1; i <= a.numrows; ++i) {
        const int k = groups[i - 1];
        a.group1nums[i] = k;
        a.numgroups1 = std::max(a.numgroups1, k);
        for (int j = 1; j <= 3; ++j)
            a.arr[i][j] = blocks[k - 1][next[k - 1]][j - 1];
        ++next[k - 1];
    }
    return a;
}

std::vector<int> listed(int blocks, bool interleaved)
{
    std::vector<int> g;
    for (int r = 0; r < 8 * blocks; ++r)
        g.push_back(interleaved ? r % blocks + 1 : r / 8 + 1);
    return g;
}

MantelInput input(const Tmyarray &a, std::vector<simindex> indices, int permutations)
{
    MantelInput in;
    in.permutations = permutations;
    const auto rows = mantelblockrows(a, int(indices.size()));
    for (size_t k = 0; k < rows.size(); ++k) {
        DistanceData d;
        d.n = int(rows[k].size());
        d.ncols = mantelfindN(a, rows[k]);
        d.data = mantelblockdata(a, rows[k], d.ncols);
        d.index = indices[k];
        in.blocks.push_back(d);
    }
    return in;
}

// mantel(dist(x1), dist(x2))$statistic, mantel(dist(x1), vegdist(x2,
// "bray")) and mantel.partial(dist(x1), dist(x2), vegdist(x3, "bray")).
// N = 0 gives p = 1. Interleaved rows give the R of the blocks listed one
// after the other, and block 2 drops its empty third column.
TEST(Mantel, AgreesWithVeganWhetherStackedOrInterleaved)
{
    const simindex E = simindex::euclidean, B = simindex::braycurtis;
    struct Case {
        std::vector<simindex> indices;
        double R;
    };
    const Case cases[] = {{{E, E}, 0.878605721770173}, {{E, B}, 0.71393259647853}, {{E, E, B}, 0.881766877292247}};
    for (const Case &c : cases)
        for (bool interleaved : {false, true}) {
            const Tmyarray a = stacked(listed(int(c.indices.size()), interleaved));
            EXPECT_EQ(mantelfindN(a, mantelblockrows(a, 2)[1]), 2);
            const MantelResult r = manteltest(input(a, c.indices, 0));
            ASSERT_EQ(r.outcome, MantelOutcome::done);
            EXPECT_NEAR(r.R, c.R, 1e-12) << c.indices.size() << interleaved;
            EXPECT_EQ(r.p, 1.0);
        }
}

// Three points at 0, 1, 3 against 0, 3, 1: the distances (1, 3, 2) and
// (3, 1, 2) correlate at R = -1 (by hand), the least any relabelling gives,
// so every permutation reaches it and p is 1.
TEST(Mantel, NegativeRIsReachedByItsTies)
{
    MantelInput in;
    in.permutations = 99;
    const double points[2][3] = {{0, 1, 3}, {0, 3, 1}};
    for (const auto &x : points) {
        DistanceData d;
        d.n = 3;
        d.ncols = 1;
        d.data = TarrayDD(4, 2);
        for (int i = 1; i <= 3; ++i)
            d.data[i][1] = x[i - 1];
        in.blocks.push_back(d);
    }
    setrandomseed(-2);
    const MantelResult r = manteltest(in);
    ASSERT_EQ(r.outcome, MantelOutcome::done);
    EXPECT_NEAR(r.R, -1, 1e-12);
    EXPECT_EQ(r.p, 1.0);
}

// Tenths 0.1 to 0.6 against 0.2, 0.1, 0.3, 0.3, 0.4, 0.2, whose distances
// tie, as they are, beside 1e9 and 3e9 and in a unit of 1e-9: the exact p is
// that of an enumeration of the 720 orders of the first block over exact
// fractions (Python itertools), 504/720, 96 of them ties with the observed
// R; the Monte Carlo p of 9999 rounds lies within four standard errors of
// it. Beside 3e9 the ties came out apart and 72 of the 96 fell out of the
// count (emulation in Python).
TEST(Mantel, TiesCountAtAnOffsetAndInAnyUnit)
{
    const double points[2][6] = {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {0.2, 0.1, 0.3, 0.3, 0.4, 0.2}};
    const double exact = 504.0 / 720;
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        MantelInput in;
        for (const auto &x : points) {
            std::vector<std::vector<double>> rows;
            for (double v : x)
                rows.push_back({c(v)});
            in.blocks.push_back(distancerows(rows));
        }
        setrandomseed(-2);
        const MantelResult r = manteltest(in);
        ASSERT_EQ(r.outcome, MantelOutcome::done);
        EXPECT_NEAR(r.p, exact, tiedtenths::montecarloband(exact, 9999)) << c.offset << " " << c.unit;
    }
}

// Identical blocks correlate perfectly; blocks 2 and 3 identical make the
// partial R 0 and every permuted R' 0, so p = 1; a block of equal rows has
// no variance.
TEST(Mantel, DegenerateMatrices)
{
    Tmyarray a = stacked(listed(3, false));
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 3; ++j)
            a.arr[8 + i][j] = a.arr[i][j];
    EXPECT_NEAR(manteltest(input(a, {simindex::euclidean, simindex::euclidean}, 0)).R, 1.0, 1e-14);
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 3; ++j)
            a.arr[16 + i][j] = a.arr[8 + i][j];
    const MantelResult perfect = manteltest(input(a, {simindex::braycurtis, simindex::euclidean, simindex::euclidean}, 99));
    EXPECT_EQ(perfect.R, 0.0);
    EXPECT_EQ(perfect.p, 1.0);
    for (int i = 1; i <= 8; ++i)
        a.arr[8 + i][1] = a.arr[8 + i][2] = a.arr[8 + i][3] = 4;
    const MantelResult flat = manteltest(input(a, {simindex::euclidean, simindex::euclidean}, 9));
    EXPECT_EQ(flat.outcome, MantelOutcome::zerovariance);
    EXPECT_EQ(flat.matrix, 2);
}

// The row-and-column swapping of the first matrix, round after round, as a
// plain serial loop over standardized full matrices.
double swappingp(TarrayDD c1, const TarrayDD &c2, int M, int permutations, double R)
{
    auto corr = [M](const TarrayDD &a, const TarrayDD &b) {
        double s = 0;
        for (int i = 2; i <= M; ++i)
            for (int j = 1; j < i; ++j)
                s += a[i][j] * b[i][j];
        return s / (M * (M - 1) / 2.0 - 1);
    };
    int count = 0;
    for (int p = 0; p < permutations; ++p) {
        for (int t = 0; t < M; ++t) {
            const int a = int(randomuniform() * M) + 1;
            const int b = int(randomuniform() * M) + 1;
            for (int j = 1; j <= M; ++j)
                std::swap(c1[a][j], c1[b][j]);
            for (int i = 1; i <= M; ++i)
                std::swap(c1[i][a], c1[i][b]);
        }
        count += corr(c1, c2) >= R - 1e-9 * std::abs(R) ? 1 : 0;
    }
    return (count + 1.0) / (permutations + 1.0);
}

TarrayDD standardizedfull(DistanceData d)
{
    TarrayDD dist;
    EXPECT_TRUE(builddistances(d, dist));
    MantelMatrix m;
    EXPECT_TRUE(mantelstandardize(dist, d.n, m));
    TarrayDD full(d.n + 1, d.n + 1);
    for (int i = 1; i <= d.n; ++i)
        for (int j = 1; j <= d.n; ++j)
            full[i][j] = m.at(i, j);
    return full;
}

// The index permutation reaches the p of the swapping loop from the same
// seed, and a reseed to -2 repeats the p.
TEST(Mantel, IndexPermutationMatchesSwappingRowsAndColumns)
{
    const Tmyarray a = stacked(listed(2, false));
    const MantelInput in = input(a, {simindex::euclidean, simindex::braycurtis}, 999);
    setrandomseed(-2);
    const MantelResult r = manteltest(in);
    setrandomseed(-2);
    EXPECT_EQ(manteltest(in).p, r.p);
    setrandomseed(-2);
    const double loop = swappingp(standardizedfull(in.blocks[0]), standardizedfull(in.blocks[1]), 8, 999, r.R);
    EXPECT_EQ(r.p, loop);
    EXPECT_GT(r.p, 0.001); // eight objects: some shuffles reach R
    EXPECT_LT(r.p, 0.2);
}

// Two blocks of tied tenths in two variables, eight rows, beside 3.3e9
// (each value off by up to 2.4e-7): with the same seed the p is that of the
// tenths themselves. Judged within moved values' r, 0.85 came out for
// 0.849.
TEST(Mantel, TiedTenthsBesideAnOffsetGiveTheirOwnP)
{
    const std::vector<std::vector<double>> first = {{0.1, 0.1}, {0.1, 0}, {0, 0}, {0.1, 0.4},
                                                    {0.2, 0.2}, {0.2, 0.1}, {0.1, 0.2}, {0.5, 0.2}};
    const std::vector<std::vector<double>> second = {{0.5, 0.4}, {0.1, 0.3}, {0.2, 0.5}, {0.2, 0.1},
                                                     {0.3, 0.5}, {0.4, 0.4}, {0.1, 0.1}, {0.1, 0.3}};
    double p[2];
    for (const double offset : {0.0, 3.3e9}) {
        MantelInput in;
        in.blocks = {distancerows(tiedtenths::shifted(first, offset)),
                     distancerows(tiedtenths::shifted(second, offset))};
        in.permutations = 999;
        setrandomseed(-2);
        const MantelResult r = manteltest(in);
        ASSERT_EQ(r.outcome, MantelOutcome::done);
        p[offset > 0] = r.p;
    }
    EXPECT_EQ(p[1], p[0]);
}

// Three blocks of eight objects in two variables, whole numbers of 64ths,
// near 0 and beside 1e13, where each value is held to 1/512 and a 64th lies
// within that of a hundredth. The exact p of the Mantel and the partial
// Mantel R are those of an enumeration of the 40320 orders of the first
// block (numpy, no other order within 1e-6 of the observed R): 11962/40320
// and 13890/40320. The Monte Carlo p lies within four standard errors of
// them and is the same at both places from the same seed. Beside 1e13 a
// variable of 64ths up to 3/64 was recorded on a step of 1/62 and one of
// multiples of 3/64 on 2/43, which weighs the variables apart in the
// distances.
TEST(Mantel, SixtyFourthsBeside1e13GiveTheExactP)
{
    const std::vector<std::vector<double>> blocks[3] = {
        {{4, -5}, {3, 4}, {-1, -5}, {-6, 4}, {6, 3}, {4, 4}, {0, -6}, {0, 3}},
        {{-6, 0}, {-3, -4}, {0, 1}, {6, -3}, {-6, -5}, {1, -4}, {4, -3}, {5, 4}},
        {{-5, -5}, {5, 1}, {-4, -3}, {3, -5}, {5, 5}, {1, 4}, {-5, 5}, {-2, -3}}};
    // A first block whose second variable has one size, +-2/64 about 1e13
    // (1724/40320 by the same enumeration): were it put on hundredths, its
    // distances would weigh that variable by 0.96 against the other.
    const std::vector<std::vector<double>> onesize = {{4, -2}, {3, 2}, {-1, 0}, {-6, 2},
                                                      {6, -2}, {4, 0}, {0, -2}, {0, 2}};
    const struct {
        std::vector<std::vector<std::vector<double>>> blocks;
        double exact;
    } cases[] = {{{blocks[0], blocks[1]}, 11962.0 / 40320},
                 {{blocks[0], blocks[1], blocks[2]}, 13890.0 / 40320},
                 {{onesize, blocks[1]}, 1724.0 / 40320}};
    for (const auto &[given, exact] : cases) {
        const size_t count = given.size();
        double p[2];
        for (const double offset : {0.0, 1e13}) {
            MantelInput in;
            for (size_t k = 0; k < count; ++k) {
                std::vector<std::vector<double>> rows = given[k];
                for (auto &row : rows)
                    for (double &v : row)
                        v = offset + v / 64;
                in.blocks.push_back(distancerows(rows));
            }
            setrandomseed(-2);
            const MantelResult r = manteltest(in);
            ASSERT_EQ(r.outcome, MantelOutcome::done);
            EXPECT_NEAR(r.p, exact, tiedtenths::montecarloband(exact, 9999)) << count << " " << offset;
            p[offset > 0] = r.p;
        }
        EXPECT_EQ(p[1], p[0]) << count;
    }
}


// Two blocks of whole numbers of 1/1024 beside 2^40, where the doubles hold
// each exactly: R is that of the values themselves, -0.118404 (numpy:
// scipy.stats.pearsonr of scipy.spatial.distance.pdist of v / 1024), and the
// p of a seed that of the same values near zero.
TEST(Mantel, BinaryStepsBeside2To40AreTheirOwn)
{
    const int first[8][2] = {{0, 11}, {1, 10}, {12, 0}, {11, 5}, {11, 2}, {7, 2}, {10, 0}, {11, 10}};
    const int second[8][2] = {{8, 11}, {6, 1}, {7, 15}, {9, 13}, {14, 2}, {5, 11}, {15, 5}, {13, 1}};
    const auto placed = [](const int (&v)[8][2], double offset) {
        std::vector<std::vector<double>> rows;
        for (const auto &row : v)
            rows.push_back({offset + row[0] / 1024.0, offset + row[1] / 1024.0});
        return distancerows(rows);
    };
    double p[2];
    for (const double offset : {0.0, 0x1p40}) {
        MantelInput in;
        in.blocks = {placed(first, offset), placed(second, offset)};
        in.permutations = 999;
        setrandomseed(-2);
        const MantelResult r = manteltest(in);
        ASSERT_EQ(r.outcome, MantelOutcome::done);
        EXPECT_NEAR(r.R, -0.11840379503291931, 1e-12) << offset;
        p[offset > 0] = r.p;
    }
    EXPECT_EQ(p[1], p[0]);
}

} // namespace mantel

} // namespace mantel_test
