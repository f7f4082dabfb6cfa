// Range-through filling, maximal horizons and maximal cliques.
#include "unitarycliques_fixture.h"
#include "unitarytest.h"

#include <set>

namespace unitarycliques_test {

using namespace unitarytest;

TEST(UnitaryRangeThrough, FillsBetweenTheHighestAndLowestOccurrence)
{
    UaRun r(table({"A a1 0 1", "A a2 1 0", "A a3 0 0", "A a4 0 0", "A a5 1 0", "A a6 0 0", "B b1 1 0"}));
    r.throughHorizons();
    const std::vector<levelT> &levels = r.run.BGA;
    const QList<QList<int>> expected = {{2}, {1}, {1}, {1}, {1}, {}, {1}};
    for (size_t p = 0; p < levels.size(); ++p)
        EXPECT_EQ(elements(levels[p].taxa), expected[p]) << p;
}

TEST(UnitaryRangeThrough, RangesCrossMarkerBeds)
{
    // Bed between a2/a3 and b2/b3: t1 is above it in A (a1) and below it in
    // B (b4), so it ranges from a1 down to the bed and from the bed to b4.
    UaRun r(table({"A a1 1", "A a2 0", "A a3 0", "A a4 0", "B b1 0", "B b2 0", "B b3 0", "B b4 1"}));
    r.in.markerRows = {{"a3", "", "M"}, {"", "b2", "M"}};
    r.throughHorizons();
    QStringList filled;
    for (const levelT &level : r.run.BGA)
        if (inset16(1, level.taxa))
            filled << level.levelabel;
    EXPECT_EQ(filled, (QStringList{"a1", "a2", "b3", "b4"}));
}

TEST(UnitaryHorizons, LaterOfEqualLevelsAndResidualsAcrossSections)
{
    // a1 equals a2; a3 is within b1 of the other section.
    UaRun r(table({"A a1 1 1 0", "A a2 1 1 0", "A a3 0 0 1", "B b1 0 1 1"}));
    r.throughHorizons();
    EXPECT_EQ(labels(r.run.BGB), (QStringList{"a2", "a3", "b1"}));
    EXPECT_TRUE(r.run.BGA[0].notmax);
    EXPECT_EQ(labels(r.run.BGC), (QStringList{"a2", "b1"}));
    EXPECT_TRUE(r.run.BGB[1].notmax);
}

TEST(UnitaryCliques, SeedsLargestFirstThenInListOrder)
{
    // Three residual horizons that gain nothing: no "*".
    UaRun r(table({"A a1 1 1 0 0 0 0 0", "B b1 0 0 1 1 0 0 0", "C c1 0 0 0 0 1 1 1"}));
    EXPECT_EQ(r.go(), UnitaryRunEnd::Cliques);
    EXPECT_EQ(labels(r.run.BGE), (QStringList{"c1", "a1", "b1"}));
    EXPECT_EQ(elements(r.run.BGE[1].taxa), (QList<int>{1, 2}));
    EXPECT_EQ(r.run.BGE[0].section, 3);
    EXPECT_EQ(r.run.BGE[0].gridrow, 0);
}

TEST(UnitaryCliques, GrownSeedsAreStarredAndEqualCliquesKeepTheLater)
{
    // Each pair of t1, t2, t3 meets in one section: every seed grows to
    // the whole triangle, and only the last clique remains.
    UaRun r(table({"A a1 1 1 0", "B b1 0 1 1", "C c1 1 0 1"}));
    int shown = 0;
    r.run = UnitaryRun(UnitaryHooks{{}, {}, {}, [&](int n) { shown = n; }, {}});
    EXPECT_EQ(r.go(), UnitaryRunEnd::Cliques);
    EXPECT_EQ(labels(r.run.BGE), QStringList{"c1*"});
    EXPECT_EQ(elements(r.run.BGE[0].taxa), (QList<int>{1, 2, 3}));
    EXPECT_EQ(shown, 1);

    r.in.skipMaxCliques = true;
    EXPECT_EQ(r.go(), UnitaryRunEnd::Cliques);
    EXPECT_EQ(labels(r.run.BGE), (QStringList{"a1", "b1", "c1"}));
    EXPECT_EQ(shown, 3);
}

TEST(UnitaryCliques, AQuitDuringTheRunStopsIt)
{
    UaRun r(table({"A a1 1 1 0", "B b1 0 1 1", "C c1 1 0 1"}));
    int calls = 0;
    r.run = UnitaryRun(UnitaryHooks{{}, {}, {}, {}, [&] { return ++calls < 3; }});
    EXPECT_EQ(r.go(), UnitaryRunEnd::Stopped);
    EXPECT_EQ(calls, 3);
}

// Tables whose sections agree on the order of every pair of taxa, with the
// maximal cliques of their co-occurrence graphs computed by igraph.
TEST(UnitaryCliques, EqualTheMaximalCliquesOfTheCooccurrenceGraph)
{
    for (size_t k = 0; k < cliqueFixtures.size(); ++k) {
        const CliqueFixture &f = cliqueFixtures[k];
        UaRun r(tableOf(f.rows));
        ASSERT_EQ(r.go(), UnitaryRunEnd::Cliques) << k;
        std::set<QList<int>> found, expected;
        for (const levelT &clique : r.run.BGE)
            found.insert(elements(clique.taxa));
        for (const auto &clique : f.cliques)
            expected.insert(QList<int>(clique.begin(), clique.end()));
        EXPECT_EQ(found, expected) << k;
        EXPECT_EQ(r.run.BGE.size(), f.cliques.size()) << k;
    }
}

// The worked example of the manual, by hand: S1 lies within N1, S3 within
// N3, N2 equals S2; nothing grows.
TEST(UnitaryCliques, ManualExample)
{
    UaRun r(table({"North N1 1 1 0 0", "North N2 0 1 1 0", "North N3 0 0 1 1", "South S1 1 0 0 0",
                   "South S2 0 1 1 0", "South S3 0 0 0 1"},
                  {"A", "B", "C", "D"}));
    EXPECT_EQ(r.go(), UnitaryRunEnd::Cliques);
    EXPECT_EQ(labels(r.run.BGC), (QStringList{"N1", "N3", "S2"}));
    EXPECT_EQ(labels(r.run.BGE), (QStringList{"N1", "N3", "S2"}));
    EXPECT_EQ(elements(r.run.BGE[2].taxa), (QList<int>{2, 3}));
}

} // namespace unitarycliques_test
