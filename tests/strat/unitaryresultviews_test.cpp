// The Z4 cycles, the clique statistics and the UA result views computed
// apart from the window: the worked examples, hand-worked cases and a brute
// force over every four-taxon subset (unitaryz4_fixture.py).
#include "strat/unitaryresultviews.h"
#include "strat/unitaryz4.h"
#include "unitaryz4_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace unitaryresultviews_test {

namespace {

// The co-occurrence matrix of a run: -1 on the diagonal and for the pairs
// given; other pairs hold superposition counts, which are no co-occurrence.
TarrayII cooccurrences(int N, const std::vector<std::pair<int, int>> &pairs)
{
    TarrayII BGD(N + 1, N + 1, 0);
    for (int x = 1; x <= N; ++x)
        for (int y = 1; y <= N; ++y)
            BGD[x][y] = x == y ? -1 : x < y ? 2 : 0;
    for (const auto &[x, y] : pairs)
        BGD[x][y] = BGD[y][x] = -1;
    return BGD;
}

// The complete bipartite pattern of taxa 1..m against m+1..m+n.
TarrayII bipartite(int m, int n)
{
    std::vector<std::pair<int, int>> pairs;
    for (int x = 1; x <= m; ++x)
        for (int y = m + 1; y <= m + n; ++y)
            pairs.emplace_back(x, y);
    return cooccurrences(m + n, pairs);
}

setofbyte16 taxa(std::initializer_list<int> members)
{
    setofbyte16 s;
    for (int t : members)
        includeset16(s, t);
    return s;
}

levelT ua(std::initializer_list<int> members)
{
    levelT l;
    l.taxa = taxa(members);
    return l;
}

levelT level(int section, int row, std::initializer_list<int> members, int ua1, int ua2)
{
    levelT l = ua(members);
    l.section = section;
    l.level = row;
    l.ua1 = ua1;
    l.ua2 = ua2;
    return l;
}

const std::function<bool()> neverAsked = [] {
    ADD_FAILURE() << "asked to truncate";
    return true;
};

} // namespace

TEST(UnitaryZ4, WorkedExamples)
{
    struct Case {
        const char *name;
        TarrayII BGD;
        int N;
        std::vector<std::array<int, 4>> cycles;
        double saturation;
    };
    const Case cases[] = {
        {"square", cooccurrences(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}), 4, {{1, 2, 3, 4}}, 1},
        {"square with the chord 1-3", cooccurrences(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}}), 4, {}, 0},
        {"{1, 2} against {3, 4, 5}", bipartite(2, 3), 5, {{1, 3, 2, 4}, {1, 3, 2, 5}, {1, 4, 2, 5}}, 1},
        {"three taxa", cooccurrences(3, {{1, 2}, {2, 3}, {1, 3}}), 3, {}, NaN},
        {"two taxa", cooccurrences(2, {{1, 2}}), 2, {}, NaN},
    };
    for (const Case &c : cases) {
        const Z4Cycles z = enumerateZ4(c.BGD, c.N, neverAsked);
        EXPECT_EQ(z.count, std::ssize(c.cycles)) << c.name;
        EXPECT_EQ(z.listed, c.cycles) << c.name;
        const double s = z4saturation(z.count, c.N);
        if (std::isnan(c.saturation))
            EXPECT_TRUE(std::isnan(s)) << c.name;
        else
            EXPECT_DOUBLE_EQ(s, c.saturation) << c.name;
    }
}

// Random graphs of 6 to 12 taxa against every four-taxon subset.
TEST(UnitaryZ4, MatchesTheBruteForceOverFourTaxonSubsets)
{
    for (const unitaryz4_fixture::Graph &g : unitaryz4_fixture::graphs) {
        const Z4Cycles z = enumerateZ4(cooccurrences(g.N, g.edges), g.N, neverAsked);
        EXPECT_EQ(z.count, std::ssize(g.cycles)) << g.N;
        EXPECT_EQ(z.listed, g.cycles) << g.N;
        EXPECT_EQ(z.pertaxon, g.pertaxon) << g.N;
    }
}

// 16 against 16 taxa: 120 x 120 = 14,400 cycles, 15 x 120 through each taxon.
TEST(UnitaryZ4, TruncationAtTheTenThousandthCycle)
{
    const TarrayII BGD = bipartite(16, 16);
    for (const bool truncate : {true, false}) {
        int asked = 0;
        const Z4Cycles z = enumerateZ4(BGD, 32, [&] {
            ++asked;
            return truncate;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(z.count, 14400);
        EXPECT_EQ(z.listed.size(), truncate ? 9999u : 14400u);
        EXPECT_EQ(z.pertaxon[1], 1800);
        EXPECT_EQ(z.pertaxon[32], 1800);
        EXPECT_EQ(z.listed.front(), (std::array<int, 4>{1, 17, 2, 18}));
    }
}

// The four-cycles of the balanced complete bipartite graph, q^2 for even N
// and q^2 + ((N-1)^3 - 2(N-1)^2)/16 for odd N (worked out in Python).
TEST(UnitaryZ4, SaturationDenominators)
{
    const std::pair<int, std::int64_t> cases[] = {{3, 0},  {4, 1},  {5, 3},
                                                  {6, 9},  {7, 18}, {4094, 4385175234561},
                                                  {4095, 4389461818368}};
    for (const auto &[N, most] : cases)
        EXPECT_EQ(z4maxcycles(N), most) << N;
    EXPECT_DOUBLE_EQ(z4saturation(4385175234561, 4094), 1.0);
}

// UAs {A, B}, {B, C}, {C}: first appearances 2, 1, 0 and last 1, 1, 1.
TEST(UnitaryResultViews, CumulativePoints)
{
    const CumulativePoints p = cumulativepoints({ua({1, 2}), ua({2, 3}), ua({3})}, 3);
    EXPECT_EQ(p.X, (TarrayD{0, 2, 3, 3}));
    EXPECT_EQ(p.Y, (TarrayD{0, 1, 2, 3}));
}

// {A, B} below {B, C}: A ends and C begins at the boundary; A once below C.
TEST(UnitaryResultViews, RealArcsCountTheSuperpositionsAcrossEachBoundary)
{
    TarrayII BGD(5, 5, 0);
    BGD[1][3] = 1;
    BGD[3][1] = 0;
    BGD[2][3] = 4; // B is in both UAs: no arc
    BGD[2][4] = 3;
    BGD[4][3] = 1; // D begins after C ends: found above, no support
    const std::vector<int> f = realarcs({ua({1, 2}), ua({2, 3}), ua({4})}, BGD, 4);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1], 1);
    EXPECT_EQ(f[2], 1); // B and C end, D begins: B below D
}

TEST(UnitaryResultViews, Diachronism)
{
    // Taxon 1: first appearances in UAs 2..3 (section 1) and 5..6 (section
    // 2); taxon 2 overlapping; taxon 3 in uncorrelated levels only; taxon 4
    // in two sections with equal first ranges' lo, the last one narrower.
    const std::vector<levelT> BGA = {
        level(1, 1, {1, 2, 4}, 4, 4), level(1, 2, {1, 2, 3}, 2, 3), level(1, 3, {4}, 3, 5),
        level(2, 1, {1, 2}, 7, 7),    level(2, 2, {1, 2, 3}, 5, 6), level(2, 3, {4}, 3, 4),
        level(3, 1, {3}, 2147483647, 0),
    };
    const std::vector<Diachronism> d = diachronism(BGA, 5);
    const Diachronism &t1 = d[1];
    ASSERT_TRUE(t1.fadfound && t1.ladfound);
    EXPECT_EQ((std::array<int, 3>{t1.fadmin.lo, t1.fadmin.hi, t1.fadmin.section}), (std::array<int, 3>{2, 3, 1}));
    EXPECT_EQ((std::array<int, 3>{t1.fadmax.lo, t1.fadmax.hi, t1.fadmax.section}), (std::array<int, 3>{5, 6, 2}));
    EXPECT_EQ(t1.Da, 2);
    EXPECT_EQ((std::array<int, 3>{t1.ladmin.lo, t1.ladmin.hi, t1.ladmin.section}), (std::array<int, 3>{4, 4, 1}));
    EXPECT_EQ((std::array<int, 3>{t1.ladmax.lo, t1.ladmax.hi, t1.ladmax.section}), (std::array<int, 3>{7, 7, 2}));
    EXPECT_EQ(t1.Dd, 3);
    EXPECT_EQ(t1.Dt, 5);
    // Taxon 3's level in section 3 lies in no UA and is never an extreme.
    EXPECT_EQ(d[3].fadmin.section, 1);
    // Ties go to the narrower range in the last section as in the others.
    EXPECT_EQ((std::array<int, 3>{d[4].fadmin.lo, d[4].fadmin.hi, d[4].fadmin.section}),
              (std::array<int, 3>{3, 4, 2}));
    EXPECT_EQ(d[4].Da, 0);
    EXPECT_FALSE(d[5].fadfound || d[5].ladfound); // never present
}

// A side whose every section's appearance lies in no UA is empty, and no
// spread is taken from the levels' (2147483647, 0) ranges (by hand).
TEST(UnitaryResultViews, DiachronismLeavesOutAppearancesInNoUa)
{
    const std::vector<levelT> BGA = {level(1, 1, {1, 2, 3}, 1, 1), level(1, 2, {2}, 2147483647, 0),
                                     level(2, 1, {2, 3}, 2147483647, 0), level(2, 2, {3}, 2, 2),
                                     level(3, 1, {4}, 2147483647, 0)};
    const std::vector<Diachronism> d = diachronism(BGA, 4);
    EXPECT_TRUE(d[1].fadfound && d[1].ladfound);
    // Taxon 2: first appearance in section 1 uncorrelated; last in section 1
    // at UA 1 (section 2's top is uncorrelated and left out).
    EXPECT_FALSE(d[2].fadfound);
    ASSERT_TRUE(d[2].ladfound);
    EXPECT_EQ((std::array<int, 3>{d[2].ladmax.lo, d[2].ladmax.hi, d[2].ladmax.section}), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(d[2].Dd, 0);
    // Taxon 3: first appearances at UAs 1 and 2; last appearance only in
    // section 1, at UA 1, since section 2's top lies in no UA.
    ASSERT_TRUE(d[3].fadfound && d[3].ladfound);
    EXPECT_EQ(d[3].Da, 1);
    EXPECT_EQ((std::array<int, 3>{d[3].ladmax.lo, d[3].ladmax.hi, d[3].ladmax.section}), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(d[3].Dd, 0);
    // Taxon 4: every level in no UA.
    EXPECT_FALSE(d[4].fadfound || d[4].ladfound);
    EXPECT_EQ(d[4].Dt, 0);
}

// Four UAs on the circle; 1 below 2 observed, 3 and 4 suggested for a merge
// (10 both ways) and 2 below 4 observed with a merge (11).
TEST(UnitaryResultViews, ReproducibilityGraph)
{
    TarrayII Bp(5, 5, 0);
    Bp[1][2] = 1;
    Bp[2][1] = -1;
    Bp[3][4] = Bp[4][3] = 10;
    Bp[2][4] = 11;
    Bp[4][2] = -11;
    const ReproGraph both = reprograph(Bp, true, true);
    const double places[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(both.x[i], places[i - 1][0], 1e-15);
        EXPECT_NEAR(both.y[i], places[i - 1][1], 1e-15);
    }
    ASSERT_EQ(both.lines.size(), 7u);
    const ReproLine &dotted = both.lines[0], &dashed = both.lines[1];
    EXPECT_EQ(dotted.from, 1);
    EXPECT_EQ(dotted.style, TStrokeDash::Dot);
    EXPECT_EQ(dashed.style, TStrokeDash::Dash);
    EXPECT_EQ(dotted.colour, 0xFF0000FFu);
    EXPECT_DOUBLE_EQ(dotted.x1, 1);
    EXPECT_DOUBLE_EQ(dotted.x2, 0.5);
    EXPECT_DOUBLE_EQ(dotted.y2, 0.5);
    EXPECT_DOUBLE_EQ(dashed.x1, 0.5);
    EXPECT_NEAR(dashed.x2, 0, 1e-15);
    EXPECT_DOUBLE_EQ(dashed.y2, 1);
    // 2 to 4: two blue halves and a red line; 3-4 red twice, once from each.
    EXPECT_EQ(both.lines[4].colour, 0xFFFF0000u);
    EXPECT_EQ(both.lines[4].style, TStrokeDash::Solid);

    const ReproGraph merges = reprograph(Bp, false, true);
    ASSERT_EQ(merges.lines.size(), 3u);
    for (const ReproLine &l : merges.lines)
        EXPECT_EQ(l.colour, 0xFFFF0000u);
    EXPECT_EQ(merges.lines[1].from, 3);
    EXPECT_EQ(merges.lines[2].from, 4);
    EXPECT_TRUE(reprograph(Bp, false, false).lines.empty());
}

// Taxa A..E (1..5). A-B-C-D-A is one Z4 cycle. UA 4 holds E, which no level
// of UA 4 alone holds; B was found both above and below C; cliques 2 and 5
// contradict each other 3 to 1, cliques 1 and 2 3 to 3.
TEST(UnitaryCliqueStatistics, SumsOverTheCliquesTaxa)
{
    const int N = 5;
    const Z4Cycles z = enumerateZ4(cooccurrences(N, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}), N, neverAsked);
    std::vector<levelT> BGE = {ua({1, 2}), ua({2, 3, 5}), ua({4}), ua({1}), ua({5})};
    for (size_t k = 0; k < BGE.size(); ++k)
        BGE[k].levelabel = QStringLiteral("c%1").arg(k + 1);
    const std::vector<levelT> BGI = {ua({1}), ua({2}), ua({3}), ua({4, 5})};
    const std::vector<levelT> BGA = {level(1, 1, {4}, 4, 4), level(1, 2, {5}, 3, 4), level(2, 1, {4, 5}, 4, 5)};
    TarrayII BGDOrig(N + 1, N + 1, 0);
    TarrayBB revers(N + 1, N + 1, 0);
    BGDOrig[3][2] = 1;
    revers[3][2] = 1;
    BGDOrig[5][1] = 2; // found below, never above: not reversed
    std::vector<contraT> contra(2);
    contra[0].cliq1 = 5;
    contra[0].cliq2 = 2;
    contra[0].ibelowj = 3;
    contra[0].jbelowi = 1;
    contra[1].cliq1 = 2;
    contra[1].cliq2 = 1;
    contra[1].ibelowj = 3;
    contra[1].jbelowi = 3;

    const std::vector<CliqueStatistics> s = cliquestatistics(BGE, BGI, BGA, BGDOrig, revers, contra, z.pertaxon, N);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].label, "c1");
    EXPECT_EQ(s[0].n, 2);
    EXPECT_EQ(s[0].Z, 2);
    EXPECT_EQ(s[1].Z, 2);
    // D: A, B, C are in no level of their own UA alone; E neither (UA 4's
    // only level of its own holds D).
    EXPECT_EQ(s[0].D, 2);
    EXPECT_EQ(s[1].D, 3);
    EXPECT_EQ(s[2].D, 0);
    EXPECT_EQ(s[4].D, 1);
    EXPECT_EQ(s[0].V, 1);
    EXPECT_EQ(s[1].V, 2);
    EXPECT_EQ(s[3].V, 0);
    EXPECT_DOUBLE_EQ(s[4].C, 1.0 / 3);
    EXPECT_DOUBLE_EQ(s[1].C, 1.0 / 3 + 3);
    EXPECT_DOUBLE_EQ(s[0].C, 3);
    EXPECT_EQ(s[2].C, 0);
}

} // namespace unitaryresultviews_test
