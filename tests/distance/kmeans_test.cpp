// K-means: separated groups, the tie rule, the refusals, the pass limit and
// repeatability with a seeded run-time generator.
#include "distance/kmeans.h"

#include "numlib/random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kmeans_test {

namespace {

TarrayDD rowsof(const std::vector<std::vector<double>> &rows)
{
    TarrayDD m(int(rows.size()) + 1, int(rows[0].size()) + 1, 0.0);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            m[int(i) + 1][int(j) + 1] = rows[i][j];
    return m;
}

// The generator's draws below n by its definition: seed := seed x 134775813 + 1,
// draw := seed x n div 2^32.
int lcgdraw(uint32_t &seed, int n)
{
    seed = seed * 134775813u + 1u;
    return int((uint64_t(seed) * uint64_t(n)) >> 32);
}

} // namespace

// Two well separated groups in two clusters, from any first centres.
TEST(Kmeans, SeparatedGroupsShareANumberAndRepeat)
{
    const TarrayDD x = rowsof({{1, 1}, {1.2, 0.9}, {10, 10}, {0.8, 1.1}, {10.3, 9.8}, {9.9, 10.1}, {1.1, 1.3}});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RuntimeRandom random;
        random.seed(seed);
        const Kmeansresult r = kmeans(x, 7, 2, 2, random);
        ASSERT_TRUE(r.failure.isEmpty());
        for (const int i : {2, 4, 7})
            EXPECT_EQ(r.cluster[i], r.cluster[1]);
        for (const int i : {5, 6})
            EXPECT_EQ(r.cluster[i], r.cluster[3]);
        EXPECT_NE(r.cluster[1], r.cluster[3]);
        RuntimeRandom again;
        again.seed(seed);
        EXPECT_EQ(kmeans(x, 7, 2, 2, again).cluster, r.cluster);
    }
}

// Rows 1, 3 and 2: when rows 1 and 2 are the first centres, row 3 lies
// exactly between them and goes to cluster 1, where it stays.
TEST(Kmeans, TieGoesToTheLowerCluster)
{
    const TarrayDD x = rowsof({{1}, {3}, {2}});
    int tied = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        uint32_t s = seed;
        const int first = 1 + lcgdraw(s, 3);
        int second = first;
        while (second == first)
            second = 1 + lcgdraw(s, 3);
        RuntimeRandom random;
        random.seed(seed);
        const Kmeansresult r = kmeans(x, 3, 1, 2, random);
        ASSERT_TRUE(r.failure.isEmpty());
        EXPECT_EQ(r.cluster[first], 1);
        EXPECT_EQ(r.cluster[second], 2);
        if (first != 3 && second != 3) {
            ++tied;
            EXPECT_EQ(r.cluster[3], 1);
        }
    }
    EXPECT_GT(tied, 0);
}

TEST(Kmeans, TooFewDistinctNonZeroRows)
{
    RuntimeRandom random;
    random.seed(3);
    // Three rows, but only one distinct row that is not all zero.
    const Kmeansresult r = kmeans(rowsof({{1, 2}, {0, 0}, {1, 2}, {0, 0}}), 4, 2, 2, random);
    EXPECT_EQ(r.failure, QStringLiteral("Fewer distinct non-zero rows than clusters"));
    EXPECT_TRUE(r.cluster.empty());
    // A zero row never becomes a centre: two distinct non-zero rows suffice.
    const Kmeansresult ok = kmeans(rowsof({{1, 2}, {0, 0}, {3, 2}, {0, 0}}), 4, 2, 2, random);
    EXPECT_TRUE(ok.failure.isEmpty());
    EXPECT_NE(ok.cluster[1], ok.cluster[3]);
}

// Coordinates far apart in magnitude: squared distances near 1e600 would
// overflow, yet the clusters are plain by eye (the two rows near -1e300 and
// the two near 1e300), and rows below the largest value's precision count as
// the zero row.
TEST(Kmeans, HugeCoordinates)
{
    RuntimeRandom random;
    random.seed(5);
    const Kmeansresult r =
        kmeans(rowsof({{-1e300, 1}, {1e300, 2}, {-0.9e300, 3}, {0.8e300, 4}}), 4, 2, 2, random);
    ASSERT_TRUE(r.failure.isEmpty());
    EXPECT_EQ(r.cluster[1], r.cluster[3]);
    EXPECT_EQ(r.cluster[2], r.cluster[4]);
    EXPECT_NE(r.cluster[1], r.cluster[2]);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(r.cluster[size_t(i)] == 1 || r.cluster[size_t(i)] == 2) << i;
    const Kmeansresult tiny = kmeans(rowsof({{1e308, 0}, {1e-310, 0}, {0, 0}}), 3, 2, 2, random);
    EXPECT_EQ(tiny.failure, QStringLiteral("Fewer distinct non-zero rows than clusters"));
    // Beside 1.7e308 the other rows scale to about 1e-307, whose squared
    // differences underflow to 0: the start still finds two distinct rows.
    const Kmeansresult beside = kmeans(rowsof({{1.7e308}, {5}, {12}, {1.7e308}, {7}}), 5, 1, 2, random);
    ASSERT_TRUE(beside.failure.isEmpty());
    EXPECT_EQ(beside.cluster[1], beside.cluster[4]);
    EXPECT_NE(beside.cluster[1], beside.cluster[2]);
}

} // namespace kmeans_test
