// The taxa and clique views of a unitary associations run without a
// window: circle graphs, contradiction details, co-occurrences, frequencies,
// distributions, section similarities, contradictions and virtual edges.
// The expected figures are worked out by hand in the comments.
#include "strat/unitarygraph.h"
#include "strat/unitaryviews.h"
#include "unitarytest.h"

#include <climits>
#include <cmath>
#include <map>
#include <random>

namespace unitaryviews_test {

using namespace unitarytest;

constexpr TAlphaColor black = 0xFF000000u, blue = 0xFF0000FFu, red = 0xFFFF0000u, green = 0xFF008000u,
                      purple = 0xFF800080u;

std::map<TAlphaColor, int> segmentsByColour(const UaDrawing &d)
{
    std::map<TAlphaColor, int> n;
    for (const UaLine &l : d.lines)
        ++n[l.colour];
    return n;
}

bool near(double a, double b) { return std::abs(a - b) < 1e-12; }

// The segment starts or ends at vertex v of n.
bool touches(const UaLine &l, int v, int n)
{
    double x, y;
    uacirclepoint(v, n, x, y);
    return (near(l.x1, x) && near(l.y1, y)) || (near(l.x2, x) && near(l.y2, y));
}

levelT level(int section, std::initializer_list<int> taxa, const char *label = "")
{
    levelT l;
    l.section = section;
    for (int t : taxa)
        includeset16(l.taxa, t);
    l.levelabel = QString::fromLatin1(label);
    return l;
}

// ---- Circle graphs ----

// Taxa 1 and 2 co-occur; 2 < 3 < 4 < 2 is a cycle of superpositions and 3
// lies below 1 in two sections. The co-occurrence 2-1 with 2 below 3 below
// 1 is one three-taxon contradiction: a chord and two arcs.
TarrayII biostratFixture()
{
    TarrayII BGD(5, 5, 0);
    BGD[1][2] = BGD[2][1] = -1;
    BGD[2][3] = BGD[3][4] = BGD[4][2] = 1;
    BGD[3][1] = 2;
    return BGD;
}

TEST(UnitaryViewsGraphs, BiostratigraphicGraphDrawsEachKindInItsColour)
{
    const TarrayII BGD = biostratFixture();
    struct Case {
        BiostratOptions options;
        std::map<TAlphaColor, int> segments;
    };
    const Case cases[] = {
        {{true, false, false, false, 0}, {{blue, 1}}},
        {{false, true, false, false, 0}, {{red, 8}}},   // four arcs of two halves
        {{false, false, true, false, 0}, {{green, 6}}}, // the three arcs of the cycle
        {{false, false, false, true, 0}, {{purple, 5}}},
        {{false, false, false, false, 0}, {}},
        {{true, true, true, true, 3}, {{red, 6}, {green, 4}}}, // 2-3, 3-1, 3-4; 2-3, 3-4
    };
    for (const Case &c : cases) {
        const UaDrawing d = biostratgraph(BGD, 4, {"a", "b", "c", "d"}, c.options);
        EXPECT_EQ(segmentsByColour(d), c.segments) << c.options.show << c.options.s3cycles;
        EXPECT_EQ(d.texts.size(), 4u) << "every taxon keeps its label";
    }
    // Show taxa 3: every arc starts or ends at taxon 3.
    const std::vector<UaLine> arcs = biostratgraph(BGD, 4, {}, {false, true, true, false, 3}).lines;
    ASSERT_EQ(arcs.size(), 10u);
    for (size_t k = 0; k < arcs.size(); k += 2)
        EXPECT_TRUE(touches(arcs[k], 3, 4) || touches(arcs[k + 1], 3, 4)) << k;
}

// Taxon 1 at angle 0, taxon 2 at 90 degrees; the arc from 3 (lower, at
// 180 degrees) to 1 is dotted from 3 to the centre and dashed on to 1.
TEST(UnitaryViewsGraphs, TaxaStandOnTheCircleAndArcsAreDottedAtTheLowerTaxon)
{
    const UaDrawing d = biostratgraph(biostratFixture(), 4, {"a", "b", "c", "d"}, {false, true, false, false, 0});
    EXPECT_TRUE(near(d.texts[0].x, 1.05) && near(d.texts[0].y, 0.03));
    EXPECT_TRUE(near(d.texts[1].x, -0.03) && near(d.texts[1].y, 1.11));
    EXPECT_EQ(d.texts[1].text, "b");
    const UaLine &lower = d.lines[2], &upper = d.lines[3]; // 3 -> 1, after 2 -> 3
    EXPECT_TRUE(near(lower.x1, -1) && near(lower.y1, 0) && near(lower.x2, 0) && near(lower.y2, 0));
    EXPECT_EQ(lower.dash, TStrokeDash::Dot);
    EXPECT_TRUE(near(upper.x1, 0) && near(upper.x2, 1) && near(upper.y2, 0));
    EXPECT_EQ(upper.dash, TStrokeDash::Dash);
    EXPECT_TRUE(biostratgraph(TarrayII(), 4, {}, {}).lines.empty()) << "no matrix: nothing drawn";
}

// Cliques 1 < 2 hard, 2 < 3 simple, 3 < 1 contradictory (5 against 2): a
// cycle through all three.
TEST(UnitaryViewsGraphs, CliqueGraphColoursArcsByKindWithCyclesOverThem)
{
    TarrayII BGF(4, 4, 0);
    BGF[1][2] = INT_MAX, BGF[2][1] = -INT_MAX;
    BGF[2][3] = INT_MAX - 1, BGF[3][2] = -(INT_MAX - 1);
    BGF[3][1] = 5, BGF[1][3] = -5;
    struct Case {
        CliqueGraphOptions options;
        std::map<TAlphaColor, int> segments;
    };
    const Case cases[] = {
        {{true, true, true, false, 0}, {{black, 2}, {blue, 2}, {red, 2}}},
        {{false, false, false, false, 0}, {}},
        {{false, false, true, true, 0}, {{red, 2}, {green, 6}}},
        {{true, true, true, true, 3}, {{blue, 2}, {red, 2}, {green, 4}}},
    };
    for (const Case &c : cases) {
        const UaDrawing d = cliquegraph(BGF, 3, c.options);
        EXPECT_EQ(segmentsByColour(d), c.segments) << c.options.show;
        ASSERT_EQ(d.texts.size(), 3u);
        EXPECT_EQ(d.texts[2].text, "3");
    }
    // The contradictory arc 3 -> 1: red, then green over it; dashed at 3.
    const UaDrawing d = cliquegraph(BGF, 3, {false, false, true, true, 0});
    ASSERT_EQ(d.lines.size(), 8u);
    double x3, y3;
    uacirclepoint(3, 3, x3, y3);
    EXPECT_EQ(d.lines[4].colour, red);
    EXPECT_EQ(d.lines[6].colour, green);
    EXPECT_TRUE(near(d.lines[4].x1, x3) && near(d.lines[4].y1, y3));
    EXPECT_EQ(d.lines[4].dash, TStrokeDash::Dash);
    EXPECT_EQ(d.lines[5].dash, TStrokeDash::Solid);
    EXPECT_TRUE(near(d.lines[5].x2, 1) && near(d.lines[5].y2, 0));
}

// The green arcs are those whose ends reach each other, as the closures
// up and down from each clique say, on random graphs with arcs both ways.
TEST(UnitaryViewsGraphs, CycleArcsAgreeWithTheClosures)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 40; ++trial) {
        const int M = 2 + trial % 9;
        TarrayII BGF(M + 1, M + 1, 0);
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= M; ++j)
                if (i != j && random() % 4 == 0)
                    BGF[i][j] = random() % 2 ? 3 : -3;
        int expected = 0;
        for (int i = 1; i <= M; ++i) {
            setofbyte16 below, above, cycle;
            findpredecessors(i, below, M, BGF);
            findsuccessors(i, above, M, BGF);
            intersectset16(cycle, below, above);
            for (int j = 1; j <= M; ++j)
                expected += j != i && BGF[i][j] > 0 && inset16(j, cycle);
        }
        const UaDrawing d = cliquegraph(BGF, M, {false, false, false, true, 0});
        EXPECT_EQ(static_cast<int>(d.lines.size()), 2 * expected) << trial;
    }
}

// Clique 5 {taxon 4} against clique 2 {taxa 2, 7}: 4 below 2 in three
// sections, 7 below 4 in two, 4 below 7 hard.
contraT contradictionFixture()
{
    contraT c;
    c.cliq1 = 5, c.cliq2 = 2;
    c.levelabel1 = "L5", c.levelabel2 = "L2";
    c.arcs = {{4, 2, 3}, {4, 7, -2}, {4, 7, INT_MAX}};
    return c;
}

TEST(UnitaryViewsGraphs, ContradictionDetailsPlaceTaxaInTwoRows)
{
    const QStringList names = {"t1", "t2", "t3", "t4", "t5", "t6", "t7"};
    const ContradictionDrawing d = contradictiongraph(contradictionFixture(), names, false, true);
    // One taxon below, in the middle and raised; two above at 1/4 and 3/4.
    ASSERT_EQ(d.bottom.size(), 1u);
    EXPECT_TRUE(near(d.bottom[0].x, 0.5) && near(d.bottom[0].y, 0.07));
    EXPECT_EQ(d.bottom[0].text, "4");
    ASSERT_EQ(d.top.size(), 2u);
    EXPECT_TRUE(near(d.top[0].x, 0.25) && near(d.top[0].y, 1.03));
    EXPECT_TRUE(near(d.top[1].x, 0.75) && near(d.top[1].y, 0.98));
    EXPECT_EQ(d.top[1].text, "7");
    // 4 below 2: dotted at 4; 7 below 4: dotted at 7.
    ASSERT_EQ(d.lines.size(), 6u);
    EXPECT_TRUE(near(d.lines[0].x1, 0.5) && near(d.lines[0].y1, 0.1) && near(d.lines[0].x2, 0.375) &&
                near(d.lines[0].y2, 0.5));
    EXPECT_EQ(d.lines[0].dash, TStrokeDash::Dot);
    EXPECT_EQ(d.lines[1].dash, TStrokeDash::Dash);
    EXPECT_TRUE(near(d.lines[1].x2, 0.25) && near(d.lines[1].y2, 0.9));
    EXPECT_EQ(d.lines[2].dash, TStrokeDash::Dash);
    EXPECT_EQ(d.lines[3].dash, TStrokeDash::Dot);
    ASSERT_EQ(d.reproducibilities.size(), 3u);
    EXPECT_EQ(d.reproducibilities[1].text, "2");
    EXPECT_EQ(d.reproducibilities[2].text, "2147483647");
    EXPECT_TRUE(near(d.reproducibilities[2].x, 0.625) && near(d.reproducibilities[2].y, 0.5));

    const ContradictionDrawing named = contradictiongraph(contradictionFixture(), names, true, false);
    EXPECT_EQ(named.top[0].text, "t2");
    EXPECT_TRUE(named.reproducibilities.empty());

    const std::vector<QStringList> table = contradictiontable(contradictionFixture(), names);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0], (QStringList{"5: L5", "2: L2", "Over/under", "Reproducibility"}));
    EXPECT_EQ(table[1], (QStringList{"t4", "t2", "under", "3"}));
    EXPECT_EQ(table[2], (QStringList{"t4", "t7", "over", "2"}));
    EXPECT_EQ(table[3], (QStringList{"t4", "t7", "under", "2147483647"}));
}

// ---- Taxa ----

// Horizons: section 1 {1} {1,2} {2,3}; section 2 {2} {1,3}; section 3
// {1,2} {3}. By hand: 2-1 overlap in sections 1 and 3 (sup 2 of 3: in
// section 2 taxon 2 lies wholly above 1); 3-1 and 3-2 overlap once, in
// section 2 (at "s2b") and section 1 (at "s1c"), and count a superposition
// in all three sections.
TEST(UnitaryViewsTaxa, CooccurrencesCountOverlapsAndSuperpositions)
{
    const std::vector<levelT> BGB = {level(1, {1}, "s1a"),    level(1, {1, 2}, "s1b"), level(1, {2, 3}, "s1c"),
                                     level(2, {2}, "s2a"),    level(2, {1, 3}, "s2b"), level(3, {1, 2}, "s3a"),
                                     level(3, {3}, "s3b")};
    TarrayII BGDOrig(4, 4, 1);
    BGDOrig[3][2] = 0; // the reverse of a hard superposition
    const std::vector<CooccurrenceRow> rows = cooccurrences(BGB, BGDOrig, 3);
    ASSERT_EQ(rows.size(), 3u);
    const auto check = [](const CooccurrenceRow &r, int i, int j, int cooc, int sup, bool superposed,
                          const char *first) {
        EXPECT_EQ(r.i, i);
        EXPECT_EQ(r.j, j);
        EXPECT_EQ(r.cooc, cooc) << i << j;
        EXPECT_EQ(r.sup, sup) << i << j;
        EXPECT_EQ(r.superposed, superposed) << i << j;
        EXPECT_EQ(r.firstlevel, first) << i << j;
    };
    check(rows[0], 2, 1, 2, 2, true, "");
    check(rows[1], 3, 1, 1, 3, true, "s2b");
    check(rows[2], 3, 2, 1, 3, false, "s1c");

    // Taxa that never share a section: no row.
    EXPECT_TRUE(cooccurrences({level(1, {1}), level(2, {2})}, BGDOrig, 2).empty());
}

// Positions far beyond 9,999 horizons.
TEST(UnitaryViewsTaxa, CooccurrencesHandleLongSections)
{
    std::vector<levelT> BGB(20000, level(1, {}));
    BGB[12000] = level(1, {1, 2}, "deep");
    const std::vector<CooccurrenceRow> rows = cooccurrences(BGB, TarrayII(3, 3, 1), 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].firstlevel, "deep");
}

TEST(UnitaryViewsTaxa, FrequencyCountsTheSectionsOfATaxon)
{
    const std::vector<levelT> BGA = {level(1, {1, 2}), level(1, {1}), level(2, {1}), level(3, {2}), level(4, {1})};
    const TarrayI count = taxonfrequency(BGA, 3);
    EXPECT_EQ(count[1], 3);
    EXPECT_EQ(count[2], 2);
    EXPECT_EQ(count[3], 0);
}

// UAs 1 {1, 2} and 2 {2, 3}; section 1: a level {2} of UAs 1 and 2 and a
// level {2, 3} of UA 2 alone; section 2: a level {1, 2} of UA 1 alone.
TEST(UnitaryViewsTaxa, DistributionMarksLevelsOfOneAssociation)
{
    const std::vector<levelT> BGI = {level(0, {1, 2}), level(0, {2, 3})};
    std::vector<levelT> BGA = {level(1, {2}), level(1, {2, 3}), level(2, {1, 2})};
    BGA[0].ua1 = 1, BGA[0].ua2 = 2;
    BGA[1].ua1 = BGA[1].ua2 = 2;
    BGA[2].ua1 = BGA[2].ua2 = 1;
    const TarrayII taxon2 = taxondistribution(BGI, BGA, 2, 2);
    EXPECT_EQ(taxon2[1][1], 1); // in UA 1 and section 1, no level of UA 1 alone there
    EXPECT_EQ(taxon2[2][1], 2);
    EXPECT_EQ(taxon2[1][2], 2);
    EXPECT_EQ(taxon2[2][2], 1);
    const TarrayII taxon3 = taxondistribution(BGI, BGA, 2, 3);
    EXPECT_EQ(taxon3[1][1], 0); // not in UA 1
    EXPECT_EQ(taxon3[2][1], 2);
    EXPECT_EQ(taxon3[2][2], 0); // not in section 2
}

// Sections A {1, 2}, B {1, 2, 3}, C {3}, D (a "?" only) and E (empty):
// A-B 2 of 3 = 66 %, B-C 1 of 3 = 33 %, D-E no taxon at all, the others 0.
TEST(UnitaryViewsTaxa, SectionSimilaritiesHighestFirstAndEmptyPairsLast)
{
    auto arr = table({"A a1 1 0 0", "A a2 0 1 0", "B b1 1 1 1", "C c1 0 0 1", "D d1 ? 0 0", "E e1 0 0 0"});
    const SectionSimilarities s = sectionsimilarities(*arr);
    EXPECT_EQ(s.names, (QStringList{"A", "B", "C", "D", "E"}));
    ASSERT_EQ(s.pairs.size(), 10u);
    const auto pair = [&](size_t k) {
        const SectionPair &p = s.pairs[k];
        return std::vector<int>{p.a, p.b, p.common, p.percentage};
    };
    EXPECT_EQ(pair(0), (std::vector<int>{1, 2, 2, 66}));
    EXPECT_EQ(pair(1), (std::vector<int>{2, 3, 1, 33}));
    EXPECT_EQ(pair(9), (std::vector<int>{4, 5, 0, -1}));
    for (size_t k = 2; k < 9; ++k)
        EXPECT_EQ(s.pairs[k].percentage, 0) << k;

    // Identical sections share 100 %; a single section has no pair.
    EXPECT_EQ(sectionsimilarities(*table({"A a 1 1", "B b 1 1"})).pairs[0].percentage, 100);
    EXPECT_TRUE(sectionsimilarities(*table({"A a 1 1", "A b 0 1"})).pairs.empty());
}

// The heap sort orders its keys downward and carries the other arrays.
TEST(UnitaryViewsTaxa, Sort4CarriesThePermutation)
{
    std::mt19937 random(7);
    for (int n : {1, 2, 3, 10, 57}) {
        TarrayI ra(size_t(n) + 1), rb(ra.size()), rc(ra.size()), rd(ra.size());
        for (int k = 1; k <= n; ++k) {
            ra[size_t(k)] = static_cast<int>(random() % 20);
            rb[size_t(k)] = 3 * ra[size_t(k)], rc[size_t(k)] = k, rd[size_t(k)] = -ra[size_t(k)];
        }
        TarrayI keys(ra.begin() + 1, ra.end());
        std::sort(keys.rbegin(), keys.rend());
        sort4(n, ra, rb, rc, rd);
        std::vector<int> seen;
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(ra[size_t(k)], keys[size_t(k) - 1]) << n;
            EXPECT_EQ(rb[size_t(k)], 3 * ra[size_t(k)]);
            EXPECT_EQ(rd[size_t(k)], -ra[size_t(k)]);
            seen.push_back(rc[size_t(k)]);
        }
        std::sort(seen.begin(), seen.end());
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(seen[size_t(k) - 1], k) << "a permutation";
    }
}

// ---- Cliques ----

TEST(UnitaryViewsCliques, ContradictionsRunFromTheMostBalanced)
{
    std::vector<contraT> list(5);
    const int counts[][2] = {{3, 6}, {4, 4}, {2, 1}, {0, 5}, {6, 3}};
    for (size_t k = 0; k < list.size(); ++k) {
        list[k].ibelowj = counts[k][0];
        list[k].jbelowi = counts[k][1];
        list[k].cliq1 = static_cast<int>(k) + 1;
    }
    sortcontradictions(list);
    std::vector<int> order;
    std::vector<double> ratios;
    for (const contraT &c : list) {
        order.push_back(c.cliq1);
        ratios.push_back(c.ratio);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3, 5})) << "equal ratios keep their order";
    EXPECT_EQ(ratios, (std::vector<double>{1, 1, 0.5, 0.5, 0.5}));
}

TEST(UnitaryViewsCliques, VirtualEdgesArePairsFoundBothWays)
{
    TarrayII BGDOrig(4, 4, 0);
    TarrayBB revers(4, 4, 0);
    BGDOrig[2][1] = 3, revers[2][1] = 1; // both ways: an edge
    BGDOrig[3][1] = 2;                   // one way only
    revers[3][2] = 1;                    // reversed but never below
    const std::vector<VirtualEdge> edges = virtualedges(BGDOrig, revers, 3);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ((std::vector<int>{edges[0].i, edges[0].l, edges[0].frequency}), (std::vector<int>{2, 1, 3}));
}

} // namespace unitaryviews_test
