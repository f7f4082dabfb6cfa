// The constrained optimization's compute code: the shell sort's order, the
// section tables, the penalty, the coexistence rules, the start, the moves
// and the annealing. Expected figures are worked by hand or come from a
// Python reference of the penalty and a brute force over all admissible
// sequences (/usr/bin/python3 with numpy).
#include "strat/conop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace conop_test {

using conop::Table;

// A table of levels: fad[t][j] and lad[t][j] for taxon t+1 in section j+1.
Table levelsOf(const std::vector<std::vector<double>> &fad, const std::vector<std::vector<double>> &lad)
{
    Table table;
    table.NSPC = int(fad.size());
    table.NSCT = int(fad.front().size());
    table.A = TarrayDD(table.NSPC + 1, table.NSCT + 1, 0.0);
    table.B = TarrayDD(table.NSPC + 1, table.NSCT + 1, 0.0);
    for (int t = 1; t <= table.NSPC; ++t) {
        table.taxa << QStringLiteral("t%1").arg(t);
        for (int j = 1; j <= table.NSCT; ++j) {
            table.A[t][j] = fad[t - 1][j - 1];
            table.B[t][j] = lad[t - 1][j - 1];
        }
    }
    for (int j = 1; j <= table.NSCT; ++j)
        table.sections << QStringLiteral("S%1").arg(j);
    return table;
}

// A sequence from positions given in event order (FADs, then LADs).
TarrayI sequence(std::initializer_list<int> positions)
{
    TarrayI perm{0};
    perm.insert(perm.end(), positions);
    return perm;
}

// Two sections of three taxa: S1 t1 1-4, t2 2-5, t3 3-3; S2 t1 2-6, t2 from
// 1 (LAD not seen), t3 to 4 (FAD not seen).
Table twoSections() { return levelsOf({{1, 2}, {2, 1}, {3, 0}}, {{4, 6}, {5, 0}, {3, 4}}); }

// Three sections in which t1 lies wholly below t3 and t2 spans both.
Table threeSections() { return levelsOf({{1, 1, 2}, {2, 3, 1}, {5, 4, 5}}, {{2, 2, 3}, {6, 5, 4}, {6, 6, 7}}); }

TEST(ConopSort, EqualKeysInTheShellSortsOrder)
{
    const std::vector<double> reals{0, 3, 1, 2, 1, 3, 2, 1, 2};
    TarrayI L(9, 0);
    conop::ASORT(reals, L, 8);
    EXPECT_EQ(L, (TarrayI{0, 4, 7, 2, 8, 6, 3, 5, 1}));

    const std::vector<int> whole{0, 5, 5, 5, 1, 1, 0, 5, 0, 0, 2};
    TarrayI M(11, 0);
    conop::ASORT(whole, M, 10);
    EXPECT_EQ(M, (TarrayI{0, 8, 9, 6, 4, 5, 10, 7, 1, 2, 3}));
}

TEST(ConopTables, RowsTargetsAndRowReferencesOfTwoSections)
{
    const conop::Run run(twoSections());
    EXPECT_EQ(run.NOBS, 6);
    ASSERT_EQ(run.NSE, (TarrayI{0, 6, 4}));
    // Section 1: the LAD of t3 sorts below its FAD at the shared level 3.
    const double s1[][3] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {3, 1, 3}, {1, 2, 4}, {2, 2, 5}};
    const double s2[][3] = {{2, 1, 1}, {1, 1, 2}, {3, 2, 4}, {1, 2, 6}};
    for (int r = 1; r <= 6; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(run.BLDSCT[r][1 + c], s1[r - 1][c]) << r;
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(run.BLDSCT[r][4 + c], s2[r - 1][c]) << r;
    EXPECT_EQ(run.LOLROW, (TarrayI{0, 3, 3}));
    EXPECT_EQ(run.HOFROW, (TarrayI{0, 4, 2}));
    EXPECT_EQ(run.LOL, (TarrayD{0, 3, 4}));
    EXPECT_EQ(run.HOF, (TarrayD{0, 3, 2}));
    // t2's LAD and t3's FAD, unseen in section 2, point at its lowest LAD
    // and highest FAD rows.
    const int rowref[][4] = {{1, 5, 2, 4}, {2, 6, 1, 3}, {4, 3, 2, 3}};
    for (int t = 1; t <= 3; ++t)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(run.ROWREF[t][c], rowref[t - 1][c - 1]) << t << " " << c;
}

TEST(ConopPenalty, EventCostsStretchOnceAndShortenSeventySevenTimes)
{
    conop::Run run(twoSections());
    struct Case {
        int taxon, kind;
        double target, placed;
        int section;
        double cost;
    } cases[] = {
        {1, 1, 5, 3, 1, 2},   // FAD 2 below: stretched
        {1, 1, 5, 7, 1, 154}, // FAD 2 above: shortened
        {1, 2, 5, 7, 1, 2},   // LAD 2 above: stretched
        {1, 2, 5, 3, 1, 154}, // LAD 2 below: shortened
        {1, 1, 5, 5, 1, 0},   // at its level
        {2, 2, 5, 1, 2, 0},   // t2's LAD is not seen in section 2
    };
    for (const Case &c : cases) {
        run.EVENTS[1][1] = c.taxon;
        run.EVENTS[1][2] = c.kind;
        run.EVENTS[1][3] = c.target;
        EXPECT_EQ(run.EPEN(1, c.placed, c.section), c.cost) << c.kind << " " << c.placed;
    }
}

TEST(ConopPenalty, SequencesAgainstTheReference)
{
    conop::Run run(twoSections());
    // By hand: section 1 lifts t2's LAD block from level 3 to 5 (costs 154,
    // 78, then 2), section 2 lifts t1's LAD (2) and leaves t1's FAD at 1 (1).
    EXPECT_EQ(run.FNABR(sequence({1, 2, 3, 4, 5, 6})), 5);
    const double placed1[] = {5, 5, 4, 3, 2, 1}, placed2[] = {6, 6, 6, 2, 1, 1};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(run.EVENTS[k][6], placed1[k - 1]) << k;
        EXPECT_EQ(run.EVENTS[k][7], placed2[k - 1]) << k;
    }
    EXPECT_EQ(run.FNABR(sequence({3, 1, 2, 6, 5, 4})), 4);
}

TEST(ConopPenalty, PlacementLiftsBlocksAndLiftsOnATie)
{
    // One section, t1 1-3 and t2 2-4; the sequence puts t1's LAD on top.
    conop::Run nested(levelsOf({{1}, {2}}, {{3}, {4}}));
    EXPECT_EQ(nested.FNABR(sequence({1, 2, 4, 3})), 1);
    const double rows[] = {4, 4, 2, 1};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(nested.EVENTS[k][5], rows[k - 1]) << k;

    // Both LADs at level 3: the block is lifted at no cost.
    conop::Run tied(levelsOf({{1}, {2}}, {{3}, {3}}));
    EXPECT_EQ(tied.FNABR(sequence({1, 2, 4, 3})), 0);
    EXPECT_EQ(tied.EVENTS[1][5], 4);
    EXPECT_EQ(tied.EVENTS[2][5], 4);
}

TEST(ConopCoexistence, EachRuleMarksItsPair)
{
    struct Case {
        const char *rule;
        std::vector<std::vector<double>> fad, lad;
        int expected;
    } cases[] = {
        {"same FAD", {{2}, {2}}, {{0}, {0}}, 1},
        {"FAD at a LAD", {{3}, {0}}, {{0}, {3}}, 1},
        {"FAD inside a range", {{1}, {3}}, {{5}, {8}}, 1},
        {"LAD inside a range", {{3}, {0}}, {{8}, {5}}, 1},
        {"above an open FAD", {{2}, {5}}, {{0}, {0}}, 1},
        {"same LAD", {{0}, {0}}, {{4}, {4}}, 1},
        {"below an open LAD", {{0}, {0}}, {{4}, {2}}, 1},
        {"apart", {{1}, {3}}, {{2}, {4}}, 0},
        {"apart, open ends", {{0}, {3}}, {{2}, {0}}, 0},
        {"reversed between sections", {{1, 3}, {3, 1}}, {{2, 4}, {4, 2}}, 1},
    };
    for (const Case &c : cases) {
        const conop::Run run(levelsOf(c.fad, c.lad));
        EXPECT_EQ(run.COEXST[1][2], c.expected) << c.rule;
        EXPECT_EQ(run.COEXST[2][1], c.expected) << c.rule;
    }
}

TEST(ConopStart, AbsentTaxaAtTheEndsAndCoexistenceRepaired)
{
    // t3 and t4 are absent from section 1: their FADs take positions 1 and
    // 2, their LADs 7 and 8, in an order drawn from the generator.
    const conop::Run run(levelsOf({{1, 1}, {2, 2}, {0, 3}, {0, 5}}, {{3, 6}, {4, 7}, {0, 4}, {0, 8}}));
    TarrayI start(9, 0);
    RuntimeRandom random;
    random.seed(1);
    run.START(1, start, random);
    EXPECT_EQ(start, sequence({3, 4, 1, 2, 5, 6, 7, 8}));
    random.seed(12345);
    run.START(1, start, random);
    EXPECT_EQ(start, sequence({3, 4, 2, 1, 5, 6, 7, 8}));

    // Apart in section 1, overlapping in section 2: t1's LAD and t2's FAD
    // swap.
    const conop::Run repaired(levelsOf({{1, 1}, {3, 2}}, {{2, 5}, {4, 3}}));
    TarrayI two(5, 0);
    repaired.START(1, two, random);
    EXPECT_EQ(two, sequence({1, 2, 3, 4}));
}

// A random start orders every observed event, each taxon's FAD below its
// LAD and coexisting taxa overlapping; the same seed gives the same order,
// and eight seeds more than one order.
TEST(ConopStart, RandomStartIsAnAdmissibleOrderRepeatedBySeed)
{
    const conop::Run run(threeSections());
    const auto start = [&](uint32_t seed) {
        RuntimeRandom random;
        random.seed(seed);
        TarrayI s(run.TWOSPC + 1, 0);
        run.RANDOMSTART(s, random);
        return s;
    };
    std::set<std::vector<int>> seen;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        const TarrayI s = start(seed);
        EXPECT_EQ(s, start(seed)) << seed;
        std::vector<int> positions(s.begin() + 1, s.end());
        seen.insert(positions);
        std::sort(positions.begin(), positions.end());
        std::vector<int> all(size_t(run.TWOSPC));
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(positions, all) << seed; // every event observed: a permutation
        for (int t = 1; t <= run.NSPC; ++t)
            EXPECT_LT(s[t], s[run.NSPC + t]) << seed << " taxon " << t;
        EXPECT_FALSE(run.breakscoexistence(s)) << seed;
    }
    EXPECT_GT(seen.size(), 1u);
}

// Taxa found at one level of the first section: the shell sort leaves the
// LAD of such a taxon below its FAD (worked by hand: t1 at 3 and t2 at 1-2
// sort to FAD t2, LAD t2, LAD t1, FAD t1), which the start puts right. The
// moves then keep every FAD below its LAD, never drawing a place past the
// top; in a single section its own order costs 0, the least penalty.
TEST(ConopStart, TaxonOnOneLevelStartsAndStaysFadBelowLad)
{
    const struct {
        std::vector<std::vector<double>> fad, lad;
    } cases[] = {{{{3}, {1}}, {{3}, {2}}}, {{{2}, {1}}, {{2}, {1}}}};
    for (const auto &c : cases) {
        conop::Run run(levelsOf(c.fad, c.lad));
        TarrayI start(5, 0);
        RuntimeRandom random;
        random.seed(1);
        run.START(1, start, random);
        EXPECT_EQ(start, sequence({3, 1, 4, 2}));
        for (uint32_t seed : {1u, 2u, 3u}) {
            random.seed(seed);
            conop::Options options;
            options.NBIG = 20;
            run.simana(options, random);
            EXPECT_EQ(run.trials, 400) << seed;
            EXPECT_EQ(run.BSTPEN, 0) << seed;
            for (int t = 1; t <= 2; ++t)
                EXPECT_LT(run.BSTPRM[t], run.BSTPRM[2 + t]) << seed << " taxon " << t;
        }
    }
}

// Every move of one event from an admissible sequence: the moved taxon's
// pairs decide as all pairs do.
TEST(ConopMoves, CheckingTheMovedTaxonAgreesWithTheFullCheck)
{
    const conop::Run run(threeSections());
    TarrayI current(7, 0), moved(7, 0);
    RuntimeRandom random;
    random.seed(3);
    run.START(1, current, random);
    ASSERT_FALSE(run.breakscoexistence(current));
    int refused = 0;
    for (int e = 1; e <= 6; ++e)
        for (int q = 1; q <= 6; ++q) {
            const int p = current[e];
            for (int x = 1; x <= 6; ++x) {
                const int pos = current[x];
                moved[x] = pos == p ? q : (p < q && pos > p && pos <= q) ? pos - 1 : (q < p && pos >= q && pos < p) ? pos + 1 : pos;
            }
            const int taxon = e <= 3 ? e : e - 3;
            EXPECT_EQ(run.breakscoexistence(moved, taxon), run.breakscoexistence(moved)) << e << " to " << q;
            refused += run.breakscoexistence(moved);
        }
    EXPECT_GT(refused, 0);
}

TEST(ConopMoves, SeededMovesKeepRangesAndCoexistence)
{
    conop::Run run(threeSections());
    TarrayI current(7, 0), next(7, 0);
    RuntimeRandom random;
    random.seed(99);
    run.START(1, current, random);
    for (int move = 0; move < 5000; ++move) {
        ASSERT_TRUE(run.NABR(current, next, random));
        for (int t = 1; t <= 3; ++t)
            ASSERT_LT(next[t], next[3 + t]) << move;
        ASSERT_FALSE(run.breakscoexistence(next)) << move;
        int changed = 0;
        for (int e = 1; e <= 6; ++e)
            changed += next[e] != current[e];
        ASSERT_GE(changed, 2);
        std::swap(current, next);
    }
}

TEST(ConopAnneal, HistoryTrialsAndTheMinimumOfTheBruteForce)
{
    conop::Run run(threeSections());
    RuntimeRandom random;
    random.seed(2026);
    run.simana(conop::Options(), random);
    EXPECT_EQ(run.trials, 6000);
    EXPECT_EQ(run.stepsdone, 300);
    EXPECT_FALSE(run.stopped);
    // 400 * numpy.cumprod(numpy.full(300, 0.95)).
    const std::pair<int, double> temperatures[] = {
        {1, 380.0}, {10, 239.49477569535142}, {100, 2.3682116881335986}, {300, 8.301213391072211e-05}};
    for (const auto &[step, T] : temperatures)
        EXPECT_NEAR(run.Thistory[step], T, 1e-12 * T) << step;
    // The least penalty over all 720 sequences, admissible ones only.
    EXPECT_EQ(run.BSTPEN, 3);
    EXPECT_EQ(run.FNABR(run.BSTPRM), 3);
    for (int s = 2; s <= 300; ++s)
        EXPECT_LE(run.Phistory[s], run.Phistory[s - 1]);
}

// Two taxa at the same levels: every admissible sequence costs 0, so the
// one trial's move is taken, and the best stays the start.
TEST(ConopAnneal, EqualPenaltiesAcceptedBestOnlyOnALowerOne)
{
    conop::Run run(levelsOf({{1}, {1}}, {{2}, {2}}));
    RuntimeRandom random;
    random.seed(5);
    TarrayI current(5, 0);
    run.START(1, current, random);
    const TarrayI start = current;
    double T = 1e-300;
    ASSERT_TRUE(run.ANNEAL(current, 1, 1, 0.5, T, random));
    EXPECT_EQ(run.trials, 1);
    EXPECT_EQ(run.BSTPEN, 0);
    EXPECT_EQ(run.FNABR(current), 0);
    EXPECT_NE(current, start);
    EXPECT_EQ(run.BSTPRM, start);
}

// From the first section and from a random start alike.
TEST(ConopAnneal, SameSeedSameRun)
{
    for (const bool randomstart : {false, true}) {
        conop::Run first(threeSections()), second(threeSections());
        RuntimeRandom a, b;
        a.seed(77);
        b.seed(77);
        conop::Options o;
        o.NBIG = 40;
        o.randomstart = randomstart;
        first.simana(o, a);
        second.simana(o, b);
        EXPECT_EQ(first.BSTPRM, second.BSTPRM) << randomstart;
        EXPECT_EQ(first.Phistory, second.Phistory) << randomstart;
        EXPECT_EQ(a.state(), b.state()) << randomstart;
    }
}

TEST(ConopAnneal, ProgressEveryTenthStepAndCancel)
{
    std::vector<conop::Progress> seen;
    const conop::Run *running = nullptr;
    conop::Hooks hooks;
    hooks.progress = [&](const conop::Progress &p) { seen.push_back(p); };
    hooks.cancelled = [&] { return running->stepsdone == 25; };
    conop::Run run(threeSections(), hooks);
    running = &run;
    RuntimeRandom random;
    random.seed(1);
    conop::Options o;
    o.NBIG = 40;
    run.simana(o, random);
    // Cancelled at the 26th step's first trial.
    EXPECT_EQ(run.stepsdone, 25);
    EXPECT_EQ(run.trials, 25 * 20);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].percent, 25);
    EXPECT_EQ(seen[1].percent, 50);
    EXPECT_NEAR(seen[0].temperature, 400 * std::pow(0.95, 9), 1e-9);
    EXPECT_EQ(seen[1].penalty, run.Phistory[20]);
}

// A step of as many trials as the entry takes (about 5.5 hours at 10
// microseconds a trial) stops at the flag within it, and a long step
// reports its progress by the trials done.
TEST(ConopAnneal, ALongStepReportsAndStopsWithinIt)
{
    std::vector<int> percents;
    long long polls = 0, stopat = 0;
    conop::Hooks hooks;
    hooks.progress = [&](const conop::Progress &p) { percents.push_back(p.percent); };
    hooks.cancelled = [&] { return ++polls > stopat; };
    RuntimeRandom random;
    random.seed(3);
    {
        conop::Run run(threeSections(), hooks);
        stopat = 1000;
        TarrayI current(7, 0);
        run.START(1, current, random);
        double T = 400;
        EXPECT_FALSE(run.ANNEAL(current, 2, std::numeric_limits<int>::max(), 0.95, T, random));
        EXPECT_EQ(run.trials, 1000);
        EXPECT_EQ(run.stepsdone, 0);
    }
    // Two steps of two reports' worth of trials: a quarter of the run each.
    conop::Run run(threeSections(), hooks);
    polls = 0;
    stopat = std::numeric_limits<long long>::max();
    percents.clear();
    TarrayI current(7, 0);
    run.START(1, current, random);
    double T = 400;
    EXPECT_TRUE(run.ANNEAL(current, 2, 2 * conop::TrialsPerReport, 0.95, T, random));
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 75, 100}));
}

TEST(ConopAnneal, NoAdmissibleMoveStopsWithTheBestSoFar)
{
    // t1 wholly below t2: a draw of t1's FAD or t2's LAD finds no other
    // place; with a cap of one draw some seed soon draws one first.
    QStringList messages;
    conop::Hooks hooks;
    hooks.message = [&](const QString &m) { messages << m; };
    bool found = false;
    for (uint32_t seed = 1; seed < 100 && !found; ++seed) {
        conop::Run run(levelsOf({{1}, {3}}, {{2}, {4}}), hooks);
        run.movecap = 1;
        RuntimeRandom random;
        random.seed(seed);
        run.simana(conop::Options(), random);
        if (!run.stopped)
            continue;
        found = true;
        EXPECT_EQ(messages.last(), "No admissible move - the coexistence constraints fix the sequence");
        EXPECT_LT(run.stepsdone, 300);
        EXPECT_EQ(run.BSTPEN, 0);
        EXPECT_EQ(run.BSTPRM, sequence({1, 3, 2, 4}));
    }
    EXPECT_TRUE(found);
}

TEST(ConopTables, EmptySectionLeftOutWithItsMessage)
{
    QStringList messages;
    conop::Hooks hooks;
    hooks.message = [&](const QString &m) { messages << m; };
    // Section 2 observes nothing; section 3 repeats section 1.
    conop::Run run(levelsOf({{1, 0, 1}, {2, 0, 2}}, {{3, 0, 3}, {4, 0, 4}}), hooks);
    EXPECT_EQ(messages, QStringList{"No event observed in section S2"});
    EXPECT_EQ(run.NSE, (TarrayI{0, 4, 0, 4}));
    EXPECT_EQ(run.FNABR(sequence({1, 2, 4, 3})), 2);
}

TEST(ConopOptions, FallbacksInEntryOrder)
{
    struct Case {
        const char *steps, *trials, *temperature, *ratio;
        QStringList messages;
        conop::Options o;
    } cases[] = {
        {"300", "20", "400", "95", {}, {300, 20, 400, 0.95}},
        {"1", "0", "0", "0", {"Invalid cooling steps, using 300", "Invalid trials per step, using 100",
                             "Invalid initial temperature, using 400", "Invalid cooling ratio, using 95"},
         {300, 100, 400, 0.95}},
        {"2.0", "x", "12.5", "100", {"Invalid cooling steps, using 300", "Invalid trials per step, using 100"},
         {300, 100, 12.5, 1}},
        {"50", "5", "-3", "100.5", {"Invalid initial temperature, using 400", "Invalid cooling ratio, using 95"},
         {50, 5, 400, 0.95}},
        {"50", "5", "7", "abc", {"Invalid cooling ratio, using 95"}, {50, 5, 7, 0.95}},
    };
    for (const Case &c : cases) {
        QStringList messages;
        const conop::Options o = conop::readoptions(c.steps, c.trials, c.temperature, c.ratio, messages);
        EXPECT_EQ(messages, c.messages) << c.steps;
        EXPECT_EQ(o.NBIG, c.o.NBIG);
        EXPECT_EQ(o.NSMALL, c.o.NSMALL);
        EXPECT_DOUBLE_EQ(o.T, c.o.T);
        EXPECT_DOUBLE_EQ(o.R, c.o.R) << c.ratio;
    }
}

// Taxa whose ranges stretch at random from section to section, each seen in
// the first section and in about three of five others; levels in steps of
// `step`: tenths, whose sums round, or whole, with ties either way. Section
// `empty` (if any) observes nothing.
Table scatteredRanges(int taxa, int sections, unsigned seed, double step, int empty)
{
    std::mt19937 draw(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::vector<double>> fad(taxa, std::vector<double>(sections, 0.0)), lad = fad;
    const auto onstep = [step](double level) { return std::round(level / step) * step; };
    for (int t = 0; t < taxa; ++t) {
        const double low = 1 + 20 * unit(draw), high = low + 10 * unit(draw);
        for (int j = 0; j < sections; ++j) {
            if (j + 1 == empty || (j > 0 && unit(draw) > 0.6))
                continue;
            fad[t][j] = std::max(step, onstep(low + 4 * unit(draw) - 2));
            lad[t][j] = std::max(fad[t][j], onstep(high + 4 * unit(draw) - 2));
        }
    }
    return levelsOf(fad, lad);
}

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

// A move's penalty resumes from the current sequence's placement and stops
// where it rejoins it; it must equal a full evaluation bit for bit, over
// taken and refused moves alike.
TEST(ConopPenalty, MovedPenaltyEqualsTheFullPenaltyBitForBit)
{
    const struct {
        int taxa, sections;
        unsigned seed;
        double step;
        int empty;
    } cases[] = {{6, 3, 1, 1, 0}, {14, 4, 2, 0.1, 0}, {25, 6, 3, 1, 3}, {40, 5, 4, 0.1, 0}, {60, 8, 5, 0.1, 2}};
    for (const auto &c : cases) {
        const Table table = scatteredRanges(c.taxa, c.sections, c.seed, c.step, c.empty);
        conop::Run fast(table), full(table);
        RuntimeRandom random;
        random.seed(c.seed);
        TarrayI current(fast.TWOSPC + 1, 0), next(fast.TWOSPC + 1, 0);
        fast.START(1, current, random);
        double penalty = fast.FNABR(current);
        int taken = 0;
        for (int move = 0; move < 1500; ++move) {
            ASSERT_TRUE(fast.NABR(current, next, random));
            const double moved = fast.movedpenalty(next);
            ASSERT_EQ(bits(moved), bits(full.FNABR(next))) << c.taxa << " taxa, move " << move;
            // Every move that costs no more, as the annealing takes it when
            // cold, and half the others, as when warm.
            if (moved <= penalty || random.uniform() < 0.5) {
                fast.acceptmove();
                std::swap(current, next);
                penalty = moved;
                ++taken;
            }
        }
        EXPECT_GT(taken, 500) << c.taxa;
    }
}

TEST(ConopAnneal, BestPenaltyIsTheFullPenaltyOfTheBestSequence)
{
    const Table table = scatteredRanges(30, 5, 7, 0.1, 0);
    conop::Run run(table), full(table);
    RuntimeRandom random;
    random.seed(11);
    conop::Options o;
    o.NBIG = 60;
    o.NSMALL = 50;
    o.T = 1; // cold enough to improve on the start
    run.simana(o, random);
    EXPECT_EQ(bits(run.BSTPEN), bits(full.FNABR(run.BSTPRM)));
    // The best is one the moves found, not the start.
    RuntimeRandom again;
    again.seed(11);
    TarrayI start(run.TWOSPC + 1, 0);
    full.START(1, start, again);
    EXPECT_NE(run.BSTPRM, start);
}

} // namespace conop_test
