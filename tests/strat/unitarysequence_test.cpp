// From the maximal cliques to the unitary associations: the graph of
// cliques with its contradictions and cycles, the longest path, the
// completion of the sequence and its correlation with the sections.
#include "strat/unitarygraph.h"
#include "strat/unitarytable.h"
#include "unitarysequence_fixture.h"
#include "unitarytest.h"

#include <climits>

namespace unitarysequence_test {

using namespace unitarytest;

levelT withTaxa(std::initializer_list<int> taxa, const char *label = "")
{
    levelT level;
    for (int t : taxa)
        includeset16(level.taxa, t);
    level.levelabel = QString::fromLatin1(label);
    return level;
}

// A run holding only cliques and a superposition matrix of n taxa.
struct CliqueRun {
    CliqueRun(int n, std::vector<levelT> cliques)
    {
        run.N = n;
        run.BGD = TarrayII(n + 1, n + 1, 0);
        run.BGE = std::move(cliques);
    }
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    UnitaryRun run{UnitaryHooks{[log = log](const QString &m) { *log << m; }, {}, {}, {}, {}}};
};

// ---- Graph of cliques ----

TEST(UnitaryCliqueGraph, OneCliqueHasNoArcContradictionOrCycle)
{
    CliqueRun c(2, {withTaxa({1, 2})});
    EXPECT_EQ(c.run.makematrix_h(), 0);
    EXPECT_EQ(c.run.connexe(), 0);
    EXPECT_EQ(c.run.BGF[1][1], 0);
    EXPECT_EQ(c.run.MMM, 1);
    EXPECT_TRUE(c.run.BGE[0].taxlist.empty());
}

// Cliques {1, 2} and {3, 4}: taxon 1 found below 3 in two sections, taxon 4
// below 2 in one. Weights f (clique 1 below 2) = 2+1 and e = 1+1.
TEST(UnitaryCliqueGraph, AContradictionIsRecordedAndDecidedByTheLargerWeight)
{
    CliqueRun c(4, {withTaxa({1, 2}, "a"), withTaxa({3, 4}, "b")});
    c.run.BGD[1][3] = 2;
    c.run.BGD[4][2] = 1;
    EXPECT_EQ(c.run.makematrix_h(), 1);
    EXPECT_EQ(c.run.BGF[1][2], 3);
    EXPECT_EQ(c.run.BGF[2][1], -3);
    ASSERT_EQ(c.run.contralist.size(), 1u);
    const contraT &k = c.run.contralist[0];
    EXPECT_EQ(k.cliq1, 2);
    EXPECT_EQ(k.cliq2, 1);
    EXPECT_EQ(k.levelabel1, "b");
    EXPECT_EQ(k.ibelowj, 1);
    EXPECT_EQ(k.jbelowi, 1);
    EXPECT_TRUE(k.arcs.empty()); // read on demand
    const std::vector<contraarcT> arcs = contradictionarcs(c.run.BGD, c.run.BGE[1], c.run.BGE[0], 4);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ((std::vector<int>{arcs[0].taxon1, arcs[0].taxon2, arcs[0].repro}), (std::vector<int>{3, 1, -2}));
    EXPECT_EQ((std::vector<int>{arcs[1].taxon1, arcs[1].taxon2, arcs[1].repro}), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(c.run.connexe(), 0);
    EXPECT_EQ(c.run.BGG[1][2], 3);
}

TEST(UnitaryCliqueGraph, HardSuperpositions)
{
    struct Case {
        int up, down; // BGD[1][3] (clique 1 below 2) and BGD[4][2] (clique 2 below 1)
        int f12, f21; // BGF[1][2], BGF[2][1]
    };
    const Case cases[] = {
        {INT_MAX, INT_MAX, 0, 0},            // both ways: no arc, yet a contradiction
        {INT_MAX, 5, INT_MAX, -INT_MAX},     // hard against counts
        {0, 1, -2147483646, 2147483646},     // simple, never contradicted
        {2147483640, 2147483640, 0, 0},      // equal weights
    };
    for (const Case &k : cases) {
        CliqueRun c(4, {withTaxa({1, 2}), withTaxa({3, 4})});
        c.run.BGD[1][3] = k.up;
        c.run.BGD[4][2] = k.down;
        EXPECT_EQ(c.run.makematrix_h(), k.up > 0 && k.down > 0 ? 1 : 0) << k.up;
        EXPECT_EQ(c.run.BGF[1][2], k.f12) << k.up;
        EXPECT_EQ(c.run.BGF[2][1], k.f21) << k.up;
    }
    // Weight sums stop at 2147483645, below the codes of superpositions.
    CliqueRun c(5, {withTaxa({1, 2}), withTaxa({3, 4, 5})});
    c.run.BGD[1][3] = c.run.BGD[2][4] = c.run.BGD[5][1] = 2147483640;
    c.run.makematrix_h();
    EXPECT_EQ(c.run.BGF[1][2], 2147483645);
    EXPECT_EQ(c.run.BGF[2][1], -2147483645);
}

// Cliques A {1, 2}, B {3, 4}, C {5, 6} in a cycle A < B < C < A whose arcs
// weigh 2/4, 4/5 and 4/5: the first 0.8 arc in (x, y) order, A-C, goes.
TEST(UnitaryCliqueGraph, AThreeCliqueCycleLosesItsMostBalancedArc)
{
    CliqueRun c(6, {withTaxa({1, 2}), withTaxa({3, 4}), withTaxa({5, 6})});
    c.run.BGD[1][3] = 3; // A below B: f = 4
    c.run.BGD[4][2] = 1; //           e = 2
    c.run.BGD[3][5] = 4; // B below C: f = 5
    c.run.BGD[6][4] = 3; //           e = 4
    c.run.BGD[5][1] = 4; // C below A: 5
    c.run.BGD[2][6] = 3; //           4
    EXPECT_EQ(c.run.makematrix_h(), 3);
    EXPECT_EQ(c.run.connexe(), 3);
    EXPECT_EQ(c.run.BGG[1][3], 0);
    EXPECT_EQ(c.run.BGG[3][1], 0);
    EXPECT_EQ(c.run.BGG[1][2], 4);
    EXPECT_EQ(c.run.BGG[2][3], 5);

    // A hard arc weighs -1: the cycle loses a counted arc instead.
    c.run.BGD[5][1] = INT_MAX;
    c.run.makematrix_h();
    EXPECT_EQ(c.run.connexe(), 3);
    EXPECT_EQ(c.run.BGG[3][1], INT_MAX);
    EXPECT_EQ(c.run.BGG[2][3], 0);
}

// Taxa 1 and 3 found below each other: each ordered pair counts for the
// first clique below the second, so the two cliques form a cycle.
TEST(UnitaryCliqueGraph, ArcsBothWaysFormATwoCliqueCycleThatIsRemoved)
{
    CliqueRun c(4, {withTaxa({1, 2}), withTaxa({3, 4})});
    c.run.BGD[1][3] = 1;
    c.run.BGD[3][1] = 1;
    c.run.makematrix_h();
    EXPECT_EQ(c.run.BGF[1][2], 2147483646);
    EXPECT_EQ(c.run.BGF[2][1], 2147483646);
    EXPECT_EQ(c.run.connexe(), 2);
    EXPECT_EQ(c.run.BGG[1][2], 0);
    EXPECT_EQ(c.run.BGG[2][1], 0);
}

// Hard superpositions of t1 above t2 and t2 above t1 make the matrix of
// cliques asymmetric; the run still ends, through t3 above both.
TEST(UnitaryCliqueGraph, HardSuperpositionsBothWaysRunToTheEnd)
{
    UaRun r(table({"A a1 0 0 1", "A a2 0 1 0", "A a3 1 0 0"}));
    r.in.hardRows = {{"t1", "t2"}, {"t2", "t1"}};
    EXPECT_EQ(r.goToEnd(), UnitaryRunEnd::Done);
    EXPECT_EQ(r.run.cliquesInCycles, 2);
    EXPECT_EQ(r.run.BGI.size(), 2u);
}

// ---- Shared graph routines ----

TEST(UnitaryGraphRoutines, ClosuresOrderAndLengthsReadArcsEitherWay)
{
    // 1 < 2 (positive entry), 2 < 3 (negative entry only), 4 alone.
    TarrayII adj(5, 5, 0);
    adj[1][2] = 1;
    adj[3][2] = -1;
    EXPECT_EQ(vertex_wo_incoming(adj, 4), 1);
    EXPECT_EQ(topologicalorder(adj, 4), (TarrayI{0, 1, 2, 3, 4}));
    setofbyte16 s;
    findsuccessors(1, s, 4, adj);
    EXPECT_EQ(elements(s), (QList<int>{1, 2, 3}));
    clearset16(s);
    findpredecessors(3, s, 4, adj);
    EXPECT_EQ(elements(s), (QList<int>{1, 2, 3}));
    clearset16(s);
    findsuccessors_rev(1, s, 4, adj);
    EXPECT_EQ(elements(s), (QList<int>{1, 2}));
    clearset16(s);
    findpredecessors_rev(2, s, 4, adj);
    EXPECT_EQ(elements(s), (QList<int>{1, 2}));
    TarrayI lengths(5);
    setlengths(1, 4, adj, topologicalorder(adj, 4), lengths);
    EXPECT_EQ(lengths, (TarrayI{0, 0, 1, 2, -1}));
    adj[4][1] = 1; // 4 below 1 now
    EXPECT_EQ(topologicalorder(adj, 4), (TarrayI{0, 4, 1, 2, 3}));
}

// ---- Longest path ----

// Clique 2 placed by its arcs and taxa beside the path 1 < 3 < 4 of
// cliques {1, 2}, {3, 4}, {5, 6}. (A clique between two path cliques with
// a higher number than the one between them would lie on the path itself.)
struct PathRun : CliqueRun {
    explicit PathRun(levelT extra) : CliqueRun(8, {withTaxa({1, 2}), extra, withTaxa({3, 4}), withTaxa({5, 6})})
    {
        run.BGG = TarrayII(5, 5, 0);
        arc(1, 3);
        arc(3, 4);
    }
    void arc(int u, int v)
    {
        run.BGG[u][v] = 5;
        run.BGG[v][u] = -5;
    }
};

TEST(UnitaryLongestPath, TiesGoToTheLowestSourceThenTheLowestEnd)
{
    CliqueRun c(8, {withTaxa({1}), withTaxa({2}), withTaxa({3}), withTaxa({4}), withTaxa({5})});
    c.run.BGG = TarrayII(6, 6, 0);
    for (auto [u, v] : {std::pair{3, 4}, std::pair{1, 5}, std::pair{1, 2}}) {
        c.run.BGG[u][v] = 1;
        c.run.BGG[v][u] = -1;
    }
    EXPECT_EQ(c.run.maximumpath(0), 0);
    EXPECT_EQ(c.run.pathmax, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.run.bghM, 2);

    // Down from the end, the last clique that fits.
    PathRun p(withTaxa({7}));
    p.arc(1, 2);
    p.arc(2, 4);
    EXPECT_EQ(p.run.maximumpath(0), 0);
    EXPECT_EQ(p.run.pathmax, (std::vector<int>{1, 3, 4}));
}

TEST(UnitaryLongestPath, MergesByOverlapAndByPosition)
{
    // Shares taxon 3 with the unrelated path clique 3 (position 2).
    PathRun overlap(withTaxa({3, 7}));
    EXPECT_EQ(overlap.run.maximumpath(0), 0);
    EXPECT_EQ(overlap.run.BGH[2][7], 1);
    EXPECT_FALSE(overlap.run.BGE[1].notmerged);
    EXPECT_TRUE(overlap.run.BGE[1].cherry); // related to no path clique
    EXPECT_TRUE(overlap.log->isEmpty());

    // 1 below it and 4 above it: position 2, though it shares no taxon.
    PathRun between(withTaxa({8}));
    between.arc(1, 2);
    between.arc(2, 4);
    EXPECT_EQ(between.run.maximumpath(100), 0);
    EXPECT_EQ(between.run.BGH[2][8], 1);
    EXPECT_FALSE(between.run.BGE[1].cherry);
    EXPECT_FALSE(between.run.BGE[1].notmerged);
}

TEST(UnitaryLongestPath, UnmergedCliquesGetTheirRange)
{
    struct Case {
        std::pair<int, int> arc; // (0, 0) for none
        int ua1, ua2;
    };
    const Case cases[] = {
        {{2, 4}, 1, 2}, // dead end below the path clique at position 3
        {{1, 2}, 2, 3}, // dead end above the path clique at position 1
        {{0, 0}, 1, 3}, // related to no path clique
    };
    for (const Case &k : cases) {
        PathRun p(withTaxa({3, 7})); // the threshold 100 keeps it from merging by overlap
        if (k.arc.first)
            p.arc(k.arc.first, k.arc.second);
        EXPECT_EQ(p.run.maximumpath(100), 0);
        EXPECT_TRUE(p.run.BGE[1].notmerged);
        EXPECT_TRUE(p.run.BGE[1].cherry);
        EXPECT_EQ(p.run.BGE[1].ua1, k.ua1) << k.arc.first;
        EXPECT_EQ(p.run.BGE[1].ua2, k.ua2) << k.arc.first;
        EXPECT_EQ(*p.log, QStringList{"Some cliques left unconnected - compositing of sections recommended"});
    }

    // Path 1 < 3 < 4 < 5, clique 2 above 1 and below 5 only: the positions of
    // the unrelated path cliques 3 and 4.
    CliqueRun c(9, {withTaxa({1}), withTaxa({9}), withTaxa({3}), withTaxa({4}), withTaxa({5})});
    c.run.BGG = TarrayII(6, 6, 0);
    for (auto [u, v] : {std::pair{1, 3}, std::pair{3, 4}, std::pair{4, 5}, std::pair{1, 2}, std::pair{2, 5}}) {
        c.run.BGG[u][v] = 1;
        c.run.BGG[v][u] = -1;
    }
    EXPECT_EQ(c.run.maximumpath(0), 0);
    EXPECT_EQ(c.run.pathmax, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_FALSE(c.run.BGE[1].cherry);
    EXPECT_TRUE(c.run.BGE[1].notmerged);
    EXPECT_EQ((std::vector<int>{c.run.BGE[1].ua1, c.run.BGE[1].ua2}), (std::vector<int>{2, 3}));
}

TEST(UnitaryLongestPath, NoArcStopsTheRun)
{
    CliqueRun c(4, {withTaxa({1, 2}), withTaxa({3, 4})});
    c.run.BGG = TarrayII(3, 3, 0);
    EXPECT_EQ(c.run.maximumpath(0), 1);
    EXPECT_EQ(*c.log, QStringList{"No superpositions between cliques - no stratigraphic information"});
}

TEST(UnitaryLongestPath, TheMergeThresholdMustBeAWholeNumber)
{
    UaRun r(table({"A a1 1 0 0", "A a2 0 1 0", "A a3 0 0 1"}));
    for (const char *text : {"abc", "", "2.5"}) {
        r.in.mergeThreshold = QString::fromLatin1(text);
        r.log->clear();
        EXPECT_EQ(r.goToEnd(), UnitaryRunEnd::Done);
        EXPECT_EQ(*r.log, QStringList{"Invalid merge threshold, using 0"}) << text;
    }
    r.in.mergeThreshold = QStringLiteral(" -5 ");
    r.log->clear();
    r.goToEnd();
    EXPECT_TRUE(r.log->isEmpty());
}

// ---- Completion ----

// Path positions of taxa: BGH from rows of taxon lists.
void setpath(UnitaryRun &run, int n, const std::vector<std::vector<int>> &positions)
{
    run.N = n;
    run.bghM = static_cast<int>(positions.size());
    run.BGH = TarrayII(run.bghM + 1, n + 1, 0);
    for (int k = 1; k <= run.bghM; ++k)
        for (int t : positions[k - 1])
            run.BGH[k][t] = 1;
    run.BGD = run.BGDOrig = TarrayII(n + 1, n + 1, 0);
}

std::vector<QList<int>> taxaOf(const std::vector<levelT> &list)
{
    std::vector<QList<int>> v;
    for (const levelT &level : list)
        v.push_back(elements(level.taxa));
    return v;
}

TEST(UnitaryCompletion, RangesRunThroughThePath)
{
    UaRun r(table({"A a1 1 0"}));
    setpath(r.run, 6, {{1}, {2, 6}, {3}, {4}, {5, 6}});
    r.run.continuity();
    EXPECT_EQ(taxaOf(r.run.BG1), (std::vector<QList<int>>{{1}, {2, 6}, {3, 6}, {4, 6}, {5, 6}}));
    EXPECT_EQ(r.run.insertedge(), 0);
    r.run.residualarcs();
    EXPECT_EQ(taxaOf(r.run.BGI), taxaOf(r.run.BG1));
}

TEST(UnitaryCompletion, VirtualEdgesStretchTheRangesToMeet)
{
    UaRun adjacent(table({"A a1 1 0"}));
    setpath(adjacent.run, 2, {{1}, {2}});
    adjacent.run.BGDOrig[2][1] = 1; // taxon 2 was found below taxon 1
    adjacent.run.continuity();
    EXPECT_EQ(adjacent.run.insertedge(), 1);
    EXPECT_EQ(taxaOf(adjacent.run.BGM), (std::vector<QList<int>>{{1, 2}}));

    // i = 1 at 1, k = 2 at 4, unrelated taxa between: they meet at mid = 2.
    UaRun apart(table({"A a1 1 0"}));
    setpath(apart.run, 4, {{1}, {3}, {4}, {2}});
    apart.run.BGDOrig[2][1] = 1;
    apart.run.continuity();
    EXPECT_EQ(apart.run.insertedge(), 1);
    EXPECT_EQ(taxaOf(apart.run.BGM), (std::vector<QList<int>>{{1, 2, 3}, {2, 4}}));

    // Taxon 3 between was found above taxon 1 (a = 1 > b = 0): k reaches down.
    UaRun down(table({"A a1 1 0"}));
    setpath(down.run, 4, {{1}, {3}, {4}, {2}});
    down.run.BGDOrig[2][1] = 1;
    down.run.BGDOrig[1][3] = 1;
    down.run.continuity();
    down.run.insertedge();
    EXPECT_EQ(taxaOf(down.run.BGM), (std::vector<QList<int>>{{1, 2}, {2, 3}, {2, 4}}));
}

// Position 2 holds taxon 2 ending there, found below taxon 3 beginning
// there: it splits, and the clique ranges above it move up.
TEST(UnitaryCompletion, AResidualArcSplitsAPosition)
{
    UaRun r(table({"A a1 1 0"}));
    setpath(r.run, 5, {{1, 2}, {2, 3, 5}, {3, 4}});
    r.run.BGD[2][3] = 1;
    levelT above = withTaxa({9}), across = withTaxa({9}), at = withTaxa({9});
    above.ua1 = above.ua2 = 3;
    across.ua1 = 1;
    across.ua2 = 3;
    at.ua1 = at.ua2 = 2;
    r.run.BGE = {above, across, at};
    r.run.continuity();
    r.run.insertedge();
    r.run.residualarcs();
    EXPECT_EQ(taxaOf(r.run.BGI), (std::vector<QList<int>>{{1, 2}, {2, 5}, {3, 5}, {3, 4}}));
    EXPECT_EQ((std::vector<int>{r.run.BGE[0].ua1, r.run.BGE[0].ua2}), (std::vector<int>{4, 4}));
    EXPECT_EQ((std::vector<int>{r.run.BGE[1].ua1, r.run.BGE[1].ua2}), (std::vector<int>{1, 4}));
    EXPECT_EQ((std::vector<int>{r.run.BGE[2].ua1, r.run.BGE[2].ua2}), (std::vector<int>{2, 2}));

    // Found together elsewhere: both go back, and the two halves are equal.
    r.run.BGD[3][2] = -1;
    r.run.residualarcs();
    EXPECT_EQ(taxaOf(r.run.BGI), (std::vector<QList<int>>{{1, 2}, {2, 3, 5}, {3, 4}}));
}

// Positions 2 and 3 both split. A clique at position 3 stays with the lower
// half of its own position, as at a single split: ranges are compared with
// the positions of the associations, which the first split moved up.
TEST(UnitaryCompletion, ASecondSplitKeepsTheRangesInStep)
{
    UaRun r(table({"A a1 1 0"}));
    setpath(r.run, 8, {{1, 2}, {2, 3, 5}, {3, 6, 7}, {6, 8}});
    r.run.BGD[2][3] = 1;
    r.run.BGD[3][6] = 1;
    levelT third = withTaxa({9}), fourth = withTaxa({9});
    third.ua1 = third.ua2 = 3;
    fourth.ua1 = fourth.ua2 = 4;
    r.run.BGE = {third, fourth};
    r.run.continuity();
    r.run.insertedge();
    r.run.residualarcs();
    EXPECT_EQ(taxaOf(r.run.BGI), (std::vector<QList<int>>{{1, 2}, {2, 5}, {3, 5}, {3, 7}, {6, 7}, {6, 8}}));
    EXPECT_EQ(r.run.BGE[0].ua1, 4);
    EXPECT_EQ(r.run.BGE[1].ua1, 6);
}

// ---- Correlation ----

struct CorrelationRun {
    // UAs as taxon lists from the oldest; levels as (section, taxa).
    CorrelationRun(std::vector<std::vector<int>> uas, std::vector<std::pair<int, std::vector<int>>> levels)
    {
        for (const auto &u : uas) {
            levelT ua;
            for (int t : u)
                includeset16(ua.taxa, t);
            run.BGI.push_back(ua);
        }
        for (const auto &[section, taxa] : levels) {
            levelT level;
            level.section = section;
            for (int t : taxa)
                includeset16(level.taxa, t);
            run.BGA.push_back(level);
            run.numsections = std::max(run.numsections, section);
        }
        run.N = 20;
        run.correlate();
        run.reproducibility();
        run.computeBp();
    }
    int bgl(int u, int s) const { return run.BGL[u][s]; }
    UnitaryRun run;
};

// Seven UAs: taxon 10+u is in UA u alone, taxon 1 in UAs 3 to 5, taxon 2 in
// 2 and 3, taxon 3 in 5 to 7, taxon 4 in 2 to 4 and taxon 5 in 3 to 5.
const std::vector<std::vector<int>> sevenUAs = {{11}, {12, 2, 4}, {13, 1, 2, 4, 5}, {14, 1, 4, 5},
                                                {15, 1, 3, 5}, {16, 3}, {17, 3}};

TEST(UnitaryCorrelation, LevelsGetTheRangeOfTheirUAs)
{
    CorrelationRun c(sevenUAs, {{1, {14}}, {1, {1}}, {2, {2}}, {2, {3}}, {3, {}}, {3, {11, 17}}});
    const std::vector<std::pair<int, int>> ranges = {{4, 4}, {3, 5}, {2, 3}, {5, 7}, {INT_MAX, 0}, {INT_MAX, 0}};
    for (size_t k = 0; k < ranges.size(); ++k) {
        EXPECT_EQ(c.run.BGA[k].ua1, ranges[k].first) << k;
        EXPECT_EQ(c.run.BGA[k].ua2, ranges[k].second) << k;
    }
    // Section 1: UA 4 firm, the range 3-5 holds its end; section 2: both
    // ranges accepted; section 3: nothing.
    for (int u = 1; u <= 7; ++u) {
        EXPECT_EQ(c.bgl(u, 1), u == 4 ? 2 : 0) << u;
        EXPECT_EQ(c.bgl(u, 2), u == 2 || u == 3 || u >= 5 ? 1 : 0) << u;
        EXPECT_EQ(c.bgl(u, 3), 0) << u;
    }
}

// Ranges 2-3 and 3-4 of equal width: the heap sort takes the second level
// first, so the first, which holds its end 3, is refused.
TEST(UnitaryCorrelation, LevelsOfEqualWidthKeepTheHeapSortOrder)
{
    CorrelationRun c(sevenUAs, {{1, {2}}, {1, {4, 5}}});
    EXPECT_EQ((std::vector<int>{c.bgl(2, 1), c.bgl(3, 1), c.bgl(4, 1)}), (std::vector<int>{0, 1, 1}));
}

TEST(UnitaryCorrelation, FirmUAsOfOneSectionAreSuperposed)
{
    CorrelationRun c(sevenUAs, {{1, {12}}, {1, {15}}, {2, {14}}});
    EXPECT_EQ(c.run.Bp[2][5], 1);
    EXPECT_EQ(c.run.Bp[5][2], -1);
    EXPECT_EQ(c.run.Bp[2][4], 0);
}

// Chain 1 < 2 < 4 < 5 < 6; UA 3, above UA 2, shares three taxa with UAs 2
// and 6: the lower chain UA is its merge.
TEST(UnitaryCorrelation, UAsOffTheChainAreMarkedForAMerge)
{
    UnitaryRun run;
    run.N = 10;
    run.BGI.resize(6);
    const std::vector<std::vector<int>> uas = {{1}, {2, 3, 4}, {2, 3, 4, 5, 6, 7}, {8}, {9}, {5, 6, 7}};
    for (size_t u = 0; u < uas.size(); ++u)
        for (int t : uas[u])
            includeset16(run.BGI[u].taxa, t);
    run.Bp = TarrayII(7, 7, 0);
    for (auto [i, j] : {std::pair{1, 2}, {2, 4}, {4, 5}, {5, 6}, {2, 3}}) {
        run.Bp[i][j] = 1;
        run.Bp[j][i] = -1;
    }
    run.reducebiozones();
    EXPECT_EQ(run.Bp[2][3], 11);
    EXPECT_EQ(run.Bp[3][2], -11);
    EXPECT_EQ(run.Bp[3][6], 0);
    EXPECT_EQ(run.Bp[1][2], 1);

    // No observed superposition: no chain and no mark.
    run.Bp = TarrayII(7, 7, 0);
    run.reducebiozones();
    EXPECT_EQ(run.Bp, TarrayII(7, 7, 0));
}

// ---- The whole sequence ----

// On tables whose sections agree, the UAs are the maximal cliques of the
// co-occurrence graph in the order of their superpositions (worked out in
// unitarysequence_fixture.py), with their sizes and dissimilarities.
TEST(UnitarySequence, EqualsTheOrderedMaximalCliques)
{
    for (size_t k = 0; k < sequenceFixtures.size(); ++k) {
        const SequenceFixture &f = sequenceFixtures[k];
        UaRun r(tableOf(f.rows));
        ASSERT_EQ(r.goToEnd(), UnitaryRunEnd::Done) << k << r.messages().join(";").toStdString();
        std::vector<QList<int>> expected;
        for (const auto &ua : f.uas)
            expected.push_back(QList<int>(ua.begin(), ua.end()));
        EXPECT_EQ(taxaOf(r.run.BGI), expected) << k;
        const int M = static_cast<int>(r.run.BGI.size()), N = r.run.N;
        const TarrayII codes = prepareUA(r.run.BGI, r.run.BGE, r.run.BGA, N);
        for (int u = 1; u <= std::min<int>(M, f.uas.size()); ++u) {
            EXPECT_EQ(uataxa(codes, u, N), static_cast<int>(f.uas[u - 1].size())) << k << " " << u;
            if (u > 1) {
                EXPECT_NEAR(uadissimilarity(codes, u, N), f.d[u - 1], 1e-12) << k << " " << u;
            }
        }
        EXPECT_EQ(r.run.virtualEdges, 0) << k;
        EXPECT_EQ(r.run.cliquesInCycles, 0) << k;
    }
}

} // namespace unitarysequence_test
