// Ranks of distances and the ANOSIM mean ranks, by hand.
#include "distfixtures.h"
#include "numlib/distances.h"
#include "numlib/distranks.h"

namespace distranks_test {

// The lower triangle of d[1..n], pair by pair, equals the ranks given.
void expectranks(const TarrayDD &d, int n, const double *ranks)
{
    int l = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            EXPECT_EQ(d[i][j], ranks[l++]) << "pair " << l;
}

// The distances of the rows of data under index, which must be defined.
TarrayDD distancesof(simindex index, const TarrayDD &data, int n, int m)
{
    TarrayDD d;
    int err = 0;
    distancematrix(index, distancesource(index, data, n, m), d, n, m, err, true);
    EXPECT_EQ(err, 0);
    return d;
}

TEST(DistanceRanks, LowerTriangleRankedTiesAveraged)
{
    // Lower triangle 0.5, 0.2, 0.5 in pair order; the upper triangle differs.
    TarrayDD d = rowsof({{0, 9, 9}, {0.5, 0, 9}, {0.2, 0.5, 0}});
    rankdistances(d, 3);
    EXPECT_EQ(d[2][1], 2.5);
    EXPECT_EQ(d[3][1], 1);
    EXPECT_EQ(d[3][2], 2.5);
    EXPECT_EQ(d[1][2], 9);
    EXPECT_EQ(d[1][1], 0);

    // Pairs (3, 1, 3, 2, 1, 5): ranks (4.5, 1.5, 4.5, 3, 1.5, 6).
    TarrayDD e = rowsof({{0, 0, 0, 0}, {3, 0, 0, 0}, {1, 3, 0, 0}, {2, 1, 5, 0}});
    rankdistances(e, 4);
    const double expected[] = {4.5, 1.5, 4.5, 3, 1.5, 6};
    expectranks(e, 4, expected);

    TarrayDD one = rowsof({{7}});
    rankdistances(one, 1);
    EXPECT_EQ(one[1][1], 7);
}

// Measured values beside an offset: distances equal as measured (tenths)
// tie, and distances a thousandth apart do not, at 0, 1e6 and 1e9, with a
// constant second column (which Gower's range leaves out). Ranks by hand of
// the distances in pair order: 0.1, 0.2, 0.1, 0.4, 0.3, 0.2 and 0.001,
// 0.003, 0.002, 0.006, 0.005, 0.003.
TEST(DistanceRanks, TiesAsMeasuredAtAnyOffset)
{
    const struct {
        double x[4];
        double ranks[6];
    } tables[] = {{{0, 0.1, 0.2, 0.4}, {1.5, 3.5, 1.5, 6, 5, 3.5}},
                  {{0, 0.001, 0.003, 0.006}, {1, 3.5, 2, 6, 5, 3.5}}};
    for (const auto &t : tables)
        for (simindex index : {simindex::euclidean, simindex::manhattan, simindex::gower})
            for (double offset : {0.0, 1e6, 1e9}) {
                SCOPED_TRACE(testing::Message() << simindexname(index).toStdString() << " + " << offset << ", "
                                                << t.x[1]);
                TarrayDD data(5, 3);
                for (int i = 1; i <= 4; ++i) {
                    data[i][1] = t.x[i - 1] + offset;
                    data[i][2] = 7 + offset;
                }
                TarrayDD d = distancesof(index, data, 4, 2);
                rankdistances(d, 4, distancerounding(index, data, d, 4, 2));
                expectranks(d, 4, t.ranks);
            }
    // Random draws and presence do not follow the values' last digits.
    const TarrayDD presence = rowsof({{1, 0, 1}, {0, 1, 1}, {1, 1, 0}});
    for (simindex index : {simindex::raupcrick, simindex::jaccard}) {
        TarrayDD d;
        int err = 0;
        distancematrix(index, presence, d, 3, 3, err, true);
        EXPECT_EQ(distancerounding(index, presence, d, 3, 3), 0);
    }
}

// Whole-number counts in three sets of rows alike under Cosine and Chord
// (proportional: rows 1-3, rows 4 and 6, row 5), every distance small. The
// distances of two pairs of sets are equal as exact figures, whatever their
// last bits: by hand, 4 pairs within sets (ranks 1-4), 6 between the first
// two sets (5-10), 2 between the second and the third (11-12), 3 between the
// first and the third (13-15).
TEST(DistanceRanks, RowsAlikeUnderCosineTieWhenEveryDistanceIsSmall)
{
    const TarrayDD data = rowsof({{1000, 2001}, {3000, 6003}, {7000, 14007}, {1100, 2201}, {1300, 2601}, {3300, 6603}});
    const double ranks[] = {2.5, 2.5, 2.5, 7.5, 7.5, 7.5, 14, 14, 14, 11.5, 7.5, 7.5, 7.5, 2.5, 11.5};
    for (simindex index : {simindex::cosine, simindex::chord}) {
        SCOPED_TRACE(simindexname(index).toStdString());
        TarrayDD d = distancesof(index, data, 6, 2);
        rankdistances(d, 6, distancecarried(index, data, d, 6, 2));
        expectranks(d, 6, ranks);
    }
}

TEST(DistanceRanks, MeanRanksWithinAndBetweenGroups)
{
    const TarrayDD r = rowsof({{0, 0, 0}, {2.5, 0, 0}, {1, 2.5, 0}});
    double between = 0, within = 0;
    anosimranks(r, TarrayI{0, 1, 1, 2}, 3, 1, 2, between, within, 6);
    EXPECT_EQ(within, 2.5);
    EXPECT_EQ(between, 1.75);
    // One row per group: nothing within.
    anosimranks(r, TarrayI{0, 1, 2, 3}, 3, 0, 3, between, within, 6);
    EXPECT_EQ(within, 0);
    EXPECT_EQ(between, 2);
}

} // namespace distranks_test
