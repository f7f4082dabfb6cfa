// Ranking and scaling of stratigraphic events without the window. Expected
// figures: the worked examples of the method (counted by hand), scipy.stats
// (norm.cdf, norm.ppf, linregress) and numpy.polyfit.
#include "../numlib/designfitcheck.h"
#include "../numlib/numlibtesthelpers.h"
#include "numlib/distributions.h"
#include "strat/rankingscaling.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace rankingscaling_test {

using namespace rasc;

namespace {

// Wells (rows) by events (columns) e1, e2, ...; a value of -1 stands for a
// missing cell.
std::unique_ptr<Tmyarray> wells(std::initializer_list<std::initializer_list<double>> rows)
{
    auto a = std::make_unique<Tmyarray>();
    a->numrows = int(rows.size());
    a->numcolumns = int(rows.begin()->size());
    a->arr = TarrayDD(a->numrows + 1, a->numcolumns + 1, 0);
    int r = 0;
    for (const auto &row : rows) {
        ++r;
        a->rownames << QStringLiteral("w%1").arg(r);
        int c = 0;
        for (double v : row)
            a->arr[r][++c] = v == -1 ? missingcode : v;
    }
    for (int c = 1; c <= a->numcolumns; ++c)
        a->colnames << QStringLiteral("e%1").arg(c);
    return a;
}

struct RascRun {
    explicit RascRun(std::unique_ptr<Tmyarray> data, HayLimits limits = {}) : arr(std::move(data)), r(hooks(), limits) {}
    RankingHooks hooks()
    {
        return {[this](const QString &m) { messages << m; }, [this] { ++rankingDone; }};
    }
    RascRun &go(RankingThresholds t = {})
    {
        r.run(*arr, t);
        return *this;
    }
    std::vector<int> order() const { return {r.rank.begin() + 1, r.rank.end()}; }

    std::unique_ptr<Tmyarray> arr;
    QStringList messages;
    int rankingDone = 0;
    RankingScaling r;
};

// The worked cycle: a, b, c in the orders abc, bca and cab.
std::unique_ptr<Tmyarray> cycleTable() { return wells({{1, 2, 3}, {3, 1, 2}, {2, 3, 1}}); }

} // namespace

TEST(RascThresholds, InvalidEntriesAreReplacedAfterTheirMessage)
{
    const struct {
        const char *well, *tol, *pair, *scaling;
        RankingThresholds expected;
        QStringList messages;
    } cases[] = {
        {"0", "0", "0", "0", {0, 0, 0, 0}, {}},
        {"3", "1.5", "2", "4", {3, 2, 4, 1.5}, {}},
        {"abc", "0", "-2", "1", {1, 1, 1, 0}, {"Invalid well threshold, using 1", "Invalid pair threshold, using 1"}},
        {"1", "-0.5", "1", "-1", {1, 1, 1, 0},
         {"Invalid scaling pair threshold, using 1", "Invalid tolerance value, using 0"}},
        {"1", "", "1", "1", {1, 1, 1, 0}, {"Invalid tolerance value, using 0"}},
        {"1", "x", "1.5", "1", {1, 1, 1, 0}, {"Invalid pair threshold, using 1", "Invalid tolerance value, using 0"}},
    };
    for (const auto &c : cases) {
        QStringList messages;
        const RankingThresholds t = readthresholds(c.well, c.tol, c.pair, c.scaling,
                                                   [&](const QString &m) { messages << m; });
        EXPECT_EQ(t.kc, c.expected.kc) << c.well;
        EXPECT_EQ(t.mc1, c.expected.mc1) << c.pair;
        EXPECT_EQ(t.mc2, c.expected.mc2) << c.scaling;
        EXPECT_EQ(t.tol, c.expected.tol) << c.tol;
        EXPECT_EQ(messages, c.messages) << c.well << " " << c.tol << " " << c.pair << " " << c.scaling;
    }
}

// Coeval levels add one half to both orders; a missing cell is an absence,
// not a level after every other; the pair threshold clears a pair seen in
// too few wells.
TEST(RascRanking, PairFrequenciesWithCoevalLevelsMissingCellsAndThreshold)
{
    RascRun run(wells({{10, 10, 20}, {5, 8, -1}, {0, 3, 1}}));
    run.r.thresholds = {};
    run.r.filterevents(*run.arr);
    run.r.compute_s();
    const RankingScaling &r = run.r;
    EXPECT_EQ(r.s[1][2], 1.5);
    EXPECT_EQ(r.s[2][1], 0.5);
    EXPECT_EQ(r.s[1][3], 1);
    EXPECT_EQ(r.s[3][1], 0);
    EXPECT_EQ(r.s[2][3], 1);
    EXPECT_EQ(r.s[3][2], 1);

    run.r.thresholds.mc1 = 2;
    run.r.compute_s();
    EXPECT_EQ(r.s[1][3] + r.s[3][1], 0) << "seen together in one well only";
    EXPECT_EQ(r.s[1][2], 1.5);
    EXPECT_EQ(r.s[2][3], 1);
}

TEST(RascRanking, WellThresholdKeepsEventsSeenInEnoughWells)
{
    const auto kept = [](int kc) {
        RascRun run(wells({{1, 0, 2, 0}, {3, 0, -1, 0}, {1, 2, 0, 0}}));
        run.go({kc, 1, 1, 0});
        return std::vector<int>(run.r.eventindices.begin() + 1, run.r.eventindices.end());
    };
    EXPECT_EQ(kept(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kept(0), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(kept(2), (std::vector<int>{1}));
}

// Scores 0, 1.5, 1.5 and 3: the exchange sort puts the second of the two
// equal scores first (a stable sort would not).
TEST(RascRanking, PresortOrderOnEqualScores)
{
    RascRun run(wells({{3, 2, 2, 1}}));
    run.go();
    EXPECT_EQ(std::vector<double>(run.r.Ai.begin() + 1, run.r.Ai.end()), (std::vector<double>{3, 1.5, 1.5, 0}));
    EXPECT_EQ(run.order(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(run.r.exchanges, 0);
}

// A later event before an earlier one in 3 wells and after it in 1 is moved
// up only while the tolerance is below 3 - 1.
TEST(RascRanking, ToleranceOfHaysMethod)
{
    for (const auto &[tol, exchanged] : {std::pair{0.0, true}, {1.9, true}, {2.0, false}, {2.5, false}}) {
        RankingScaling r;
        r.N = 2;
        r.thresholds.tol = tol;
        r.rank = {0, 1, 2};
        r.s2 = TarrayDD(3, 3, 0);
        r.s2[1][2] = 1;
        r.s2[2][1] = 3;
        r.haymethod();
        EXPECT_EQ(r.rank[1], exchanged ? 2 : 1) << tol;
        EXPECT_EQ(r.exchanges, exchanged ? 1 : 0) << tol;
    }
}

// The worked cycle: equal scores, position 1 changes hands at every
// exchange, the 101st finds the cycle, the first of three equal links goes.
TEST(RascRanking, WorkedCycleIsBrokenAndRestored)
{
    RascRun run(cycleTable());
    run.go();
    const RankingScaling &r = run.r;
    EXPECT_EQ(run.order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(r.exchanges, 102);
    EXPECT_EQ(r.cycles, 1);
    EXPECT_FALSE(r.haystopped);
    EXPECT_EQ(run.rankingDone, 1);
    EXPECT_TRUE(run.messages.isEmpty());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.irange[i][1], i - 1) << "restored pairs give empty ranges, position " << i;
        EXPECT_EQ(r.irange[i][2], i + 1) << i;
    }
    EXPECT_EQ(r.s2[1][2], 2) << "b before c in two wells, restored";
    EXPECT_EQ(r.s2[2][1], 1);
}

// The limits stop the method where it stands: no restoration, no labels.
TEST(RascRanking, StopMessagesAtTheirLimits)
{
    const struct {
        HayLimits limits;
        const char *message;
    } cases[] = {
        {{3, 90000}, nullptr},
        {{2, 90000}, "NUMBER OF CYCLES HAS EXCEEDED THE ALLOWED MAXIMUM"},
        {{3000, 103}, nullptr},
        {{3000, 102}, "NUMBER OF ALLOWED MATRIX TRANSFORMATIONS EXCEEDED"},
        {{3000, 5}, "NUMBER OF ALLOWED MATRIX TRANSFORMATIONS EXCEEDED"},
    };
    for (const auto &c : cases) {
        RascRun run(cycleTable(), c.limits);
        run.go();
        const QStringList expected = c.message ? QStringList{c.message} : QStringList{};
        EXPECT_EQ(run.messages, expected) << c.limits.maxIA << " " << c.limits.maxExchanges;
        EXPECT_EQ(run.r.haystopped, c.message != nullptr);
        EXPECT_EQ(run.rankingDone, c.message ? 0 : 1);
    }
    RascRun cycles(cycleTable(), {2, 90000});
    cycles.go();
    EXPECT_EQ(cycles.r.s2[1][2] + cycles.r.s2[2][1] + cycles.r.s2[1][3] + cycles.r.s2[3][1] + cycles.r.s2[2][3] +
                  cycles.r.s2[3][2],
              6)
        << "the removed pair stays removed";
    EXPECT_GT(cycles.r.scalingiterations, 0) << "the scaling goes on with the order reached";
}

TEST(RascRanking, NoneOrOneEvent)
{
    for (const bool one : {false, true}) {
        RascRun run(one ? wells({{0, 4}, {0, 2}}) : wells({{0, 0}, {0, 0}}));
        run.go();
        EXPECT_EQ(run.r.N, one ? 1 : 0);
        EXPECT_EQ(run.r.scalingiterations, one ? 1 : 0);
        EXPECT_EQ(run.r.exchanges, 0);
        EXPECT_EQ(run.r.cycles, 0);
        EXPECT_EQ(run.r.qdar[1], 0);
        EXPECT_TRUE(dendrojoins(run.r.qdar, run.r.N).empty());
    }
}

// ---- Scaling ----

TEST(RascScaling, ZtofAgainstTheNormalDistribution)
{
    const std::pair<double, double> cases[] = {{-3, 0.0013498980316300933}, {-1.645, 0.049984905539121376},
                                               {-0.5, 0.3085375387259869},  {0, 0.5},
                                               {0.3, 0.6179114221889526},   {2.5, 0.9937903346742238}};
    for (const auto &[z, p] : cases)
        EXPECT_NEAR(ZTOF(z), p, 1e-7) << z;
    EXPECT_DOUBLE_EQ(ZTOF(-AAA) + ZTOF(AAA), 1);
}

// Four wells with both events, the earlier first in three: normalinvapprox
// of 0.75; ten wells all agreeing: AAA with the lower entry scaled by
// ZTOF(-AAA), which REORD turns back into 10 and 0.
TEST(RascScaling, ZValuesAndTheirRoundTrip)
{
    RankingScaling r;
    r.N = 3;
    r.z = TarrayDD(4, 4, 0);
    r.z[1][2] = 3;
    r.z[2][1] = 1;
    r.z[1][3] = 10;
    r.z[3][1] = 0;
    r.compute_z();
    EXPECT_NEAR(r.z[1][2], 0.6744897501960817, 1e-6);
    EXPECT_EQ(r.z[2][1], 1);
    EXPECT_EQ(r.z[1][3], AAA);
    EXPECT_NEAR(r.z[3][1], 0.49984905539121377, 1e-6) << "ten times the polynomial's error";
    EXPECT_EQ(r.z[2][3], 9) << "never seen together";
    r.temporder = {0, 1, 2, 3};
    r.REORD();
    EXPECT_DOUBLE_EQ(r.z[1][3], 10);
    EXPECT_EQ(r.z[3][1], 0);
    EXPECT_NEAR(r.z[1][2], 3, 1e-5);
    EXPECT_EQ(r.z[2][3] + r.z[3][2], 0);
}

// Two events in the same order in all of four wells: the interval rests on
// the pair alone, its saturated z value continuity-corrected to the quantile
// of 3.5 / 4 with the weight n exp(-a^2) / (2 pi P (1 - P)).
TEST(RascScaling, SaturatedPairRestingOnOneComparison)
{
    RascRun run(wells({{1, 2}, {5, 9}, {2, 3}, {7, 8}}));
    run.go();
    const RankingScaling &r = run.r;
    EXPECT_EQ(r.mpair[1], 1);
    EXPECT_EQ(r.ssize[1], 1);
    EXPECT_NEAR(r.qdar[2], 1.1503493803760079, 1e-6);
    EXPECT_NEAR(r.wgt[1], 1.5497390035600342, 1e-5);
    EXPECT_EQ(r.st[1], 999.9999);
    EXPECT_EQ(r.scalingiterations, 1) << "the order does not change";
    EXPECT_EQ(std::vector<int>(r.ircode.begin() + 1, r.ircode.end()), (std::vector<int>{1, 2}));
}

// The unweighted step of an interval averages b - a over the earlier
// events, the pair's own z value and a - b over the later ones; saturated
// runs drop from the count.
TEST(RascScaling, UnweightedDistanceAndItsComparisonCount)
{
    RankingScaling r;
    r.N = 4;
    r.z = TarrayDD(5, 5, 0);
    // z values of the upper triangle; the lower one is not read by dist.
    r.z[1][2] = 0.5, r.z[1][3] = 1.0, r.z[1][4] = 9;
    r.z[2][3] = 0.2, r.z[2][4] = 0.6;
    r.z[3][4] = AAA;
    TarrayD q(6, 0);
    TarrayI m(5, 0);
    r.dist(q, m);
    // interval 1: pair 0.5, later o=3: 1.0 - 0.2 (o=4 skipped: 9) -> (0.5 + 0.8) / 2
    EXPECT_NEAR(q[2], 0.65, 1e-12);
    EXPECT_EQ(m[1], 2);
    // interval 2: earlier l=1: 1.0 - 0.5; pair 0.2; later o=4: 0.6 - AAA
    EXPECT_NEAR(q[3] - q[2], (0.5 + 0.2 + 0.6 - AAA) / 3, 1e-12);
    EXPECT_EQ(m[2], 3);
    // interval 3: earlier l=2: 0.6 - 0.2, l=1: skipped (9); pair AAA
    EXPECT_NEAR(q[4] - q[3], (0.4 + AAA) / 2, 1e-12);
    EXPECT_EQ(m[3], 2);
}

TEST(RascScaling, TrailingSaturatedRunLeavesTheCount)
{
    RankingScaling r;
    r.N = 4;
    r.z = TarrayDD(5, 5, 0);
    r.z[1][2] = 0.5;
    r.z[1][3] = AAA, r.z[2][3] = AAA; // saturated comparison of interval 1 with event 3
    r.z[1][4] = AAA, r.z[2][4] = 0.4; // then one that is not
    r.z[3][4] = 0.1;
    TarrayD q(6, 0);
    TarrayI m(5, 0);
    r.dist(q, m);
    EXPECT_EQ(m[1], 3) << "the saturated one stays, followed by one that is not";
    EXPECT_NEAR(q[2], (0.5 + 0 + (AAA - 0.4)) / 3, 1e-12);
    r.z[2][4] = AAA;
    r.dist(q, m);
    EXPECT_EQ(m[1], 1) << "a run at the end of the side leaves the count";
}

// The standard deviation of an interval is the weighted spread of its
// differences about their mean. Expected: a Python reference with the
// five-term normal polynomial and the weights n exp(-a^2) / (2 pi P (1 - P));
// equal differences (0.222, 0.74, 0.888 on both sides of interval 1) spread
// by 0, which a sum of squares less the squared mean used to round to below
// 0 and report as a negative deviation.
TEST(RascScaling, StandardDeviationOfTheWeightedDifferences)
{
    const auto scaled = [](double v, double later3, double later4) {
        RankingScaling r;
        r.N = 4;
        r.z = TarrayDD(5, 5, 0);
        r.z[1][2] = v;
        r.z[1][3] = later3 + 0.5, r.z[2][3] = 0.5;
        r.z[1][4] = later4 + 0.2, r.z[2][4] = 0.2;
        r.z[3][4] = 0.1;
        for (int p = 1; p <= 4; ++p)
            for (int q = p + 1; q <= 4; ++q)
                r.z[q][p] = 1 + (p + q) % 3;
        r.mpair = TarrayI{0, 3, 3, 3};
        r.jircod = TarrayI{0, 1, 2, 3, 4};
        r.qdar = TarrayD(5, 0);
        r.st = r.wgt = TarrayD(4, 0);
        r.ssize = TarrayI(4, 0);
        r.wdist();
        return r;
    };
    const RankingScaling r = scaled(0.3, 0.4, -0.5);
    const double expected[] = {0.24025909911341667, 0.10042037389029689, 0.4048584239035494};
    for (int m = 1; m <= 3; ++m)
        EXPECT_NEAR(r.st[size_t(m)], expected[m - 1], 1e-9) << m;
    EXPECT_NEAR(r.qdar[2], 0.2003704186071033, 1e-9);
    for (double v : {0.222, 0.74, 0.888}) {
        const RankingScaling equal = scaled(v, v, v);
        EXPECT_NEAR(equal.st[1], 0, 1e-12) << v;
    }
}

// Consistent wells scale in the ranked order at once; the conflicting
// table below reorders at every iteration and stops at the fifth.
TEST(RascScaling, IterationCounts)
{
    RascRun consistent(wells({{1, 2, 3, 4}, {2, 3, 5, 9}, {1, 5, 6, 7}, {1, 2, 4, 3}}));
    consistent.go();
    EXPECT_EQ(consistent.r.scalingiterations, 1);
    for (int i = 1; i < consistent.r.N; ++i)
        EXPECT_LE(consistent.r.qdar[size_t(i)], consistent.r.qdar[size_t(i) + 1]);

    RascRun conflicting(wells({{0, 1, 2, 0, 0}, {5, 1, 0, 0, 3}, {1, 4, 1, 5, 2}}));
    conflicting.go();
    EXPECT_EQ(conflicting.r.scalingiterations, 5);
    EXPECT_NE(conflicting.r.ircode, conflicting.r.jircod) << "the last sort still moved events";
}

// ---- Graph computations ----

TEST(RascLineOfCorrelation, QuadraticAgainstPolyfitAndTheStraightFallback)
{
    TarrayE a;
    // numpy.polyfit(x, y, 2): turning point 0.52, outside 1..6.
    ASSERT_TRUE(fitquad({0, 1, 2, 3, 4, 5, 6}, {0, 1, 1.5, 2.8, 4.1, 6.5, 9.2}, 6, a));
    EXPECT_NEAR(a[3], 0.275, 1e-9);
    EXPECT_NEAR(a[2], -0.28785714285714, 1e-9);
    EXPECT_NEAR(a[1], 1.02, 1e-9);
    // Turning point 3.01 inside 1..5: scipy.stats.linregress instead.
    ASSERT_TRUE(fitquad({0, 1, 2, 3, 4, 5}, {0, 4.1, 0.9, 0.2, 1.1, 3.9}, 5, a));
    EXPECT_EQ(a[3], 0);
    EXPECT_NEAR(a[2], -0.02, 1e-12);
    EXPECT_NEAR(a[1], 2.1, 1e-12);
    // No line below three points or on one x.
    EXPECT_FALSE(fitquad({0, 1, 2}, {0, 5, 6}, 2, a));
    EXPECT_FALSE(fitquad({0, 2, 2, 2}, {0, 5, 6, 7}, 3, a));
}

TEST(RascLineOfCorrelation, SvdFitStatisticsAgainstPolyfit)
{
    // numpy.polyfit residuals: SSE 0.0608571428571428, SST 49.78833333333333.
    const SvdFit fit = svdfit({0, 1, 2, 3, 4, 5, 6}, {0, 1, 1.5, 2.8, 4.1, 6.5, 9.2}, 6, 3);
    EXPECT_NEAR(fit.a[3], 0.275, 1e-9);
    EXPECT_NEAR(fit.chisq, 0.0608571428571428, 1e-9);
    EXPECT_NEAR(fit.r2, 1 - 0.0608571428571428 / 49.78833333333333, 1e-9);

    // By hand: equal y explain nothing (R2 0, F 0) though seven of 0.1 have
    // a rounding sst; y = 0.1 x^2 is fitted exactly, its sse rounding (F 0).
    const SvdFit flat = svdfit({0, 1, 2, 3, 4, 5, 6}, {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 6, 3);
    EXPECT_EQ(flat.r2, 0);
    EXPECT_EQ(flat.F, 0);
    const SvdFit exact = svdfit({0, 1, 2, 3, 4, 5, 6, 7}, {0, 0.1, 0.4, 0.9, 1.6, 2.5, 3.6, 4.9}, 7, 3);
    EXPECT_NEAR(exact.r2, 1, 1e-12);
    EXPECT_EQ(exact.F, 0);
}

// Dense ranks share a rank on equal levels; without "Scaled opt.seq." the
// x values are the positions of the events present in the well.
TEST(RascLineOfCorrelation, WellPointsWithDenseRanks)
{
    RascRun run(wells({{120, 0, 130, 130, 150}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}));
    run.go();
    ASSERT_EQ(std::vector<int>(run.r.ircode.begin() + 1, run.r.ircode.end()), (std::vector<int>{1, 2, 3, 4, 5}));
    WellPoints p;
    wellpoints(*run.arr, run.r, 1, false, true, p);
    EXPECT_EQ(p.n, 4);
    EXPECT_EQ(std::vector<double>(p.x.begin() + 1, p.x.end()), (std::vector<double>{1, 3, 4, 5}));
    EXPECT_EQ(std::vector<double>(p.y.begin() + 1, p.y.end()), (std::vector<double>{1, 2, 2, 3}));
    wellpoints(*run.arr, run.r, 1, true, false, p);
    EXPECT_EQ(p.x[2], run.r.qdar[3]);
    EXPECT_EQ(p.y[4], 150);
}

// The deviation of one event from each well's line of correlation (numpy.
// polyfit of well 1: y = 0.2142857 x^2 + 0.2142857 x + 0.6, 4.8857143 at x = 4); a
// well with two points gets no bar, nor one without the event.
TEST(RascLineOfCorrelation, VarianceBars)
{
    RascRun run(wells({{1, 2, 3, 5, 7}, {1, 2, 3, 4, 5}, {0, 0, 0, 4, 5}, {1, 2, 3, 4, 0}}));
    run.go();
    ASSERT_EQ(std::vector<int>(run.r.ircode.begin() + 1, run.r.ircode.end()), (std::vector<int>{1, 2, 3, 4, 5}));
    const TarrayD d = variancedeviations(*run.arr, run.r, 4, false, false);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_NEAR(d[1], 5 - 4.885714285714287, 1e-9);
    EXPECT_NEAR(d[2], 0, 1e-9);
    EXPECT_EQ(d[3], missingcode);
    EXPECT_NEAR(d[4], 0, 1e-9);
    const TarrayD none = variancedeviations(*run.arr, run.r, 5, false, false);
    EXPECT_EQ(none[4], missingcode) << "the well lacks the event";
}

TEST(RascGraphs, EventDistributionCountsEveryColumnLargestFirst)
{
    const auto a = wells({{1, 0, 0}, {1, 2, -1}, {1, 2, 3}});
    EXPECT_EQ(evdistribcounts(*a), (TarrayD{0, 3, 2, 1}));
}

TEST(RascGraphs, DendrogramJoins)
{
    const auto joins = [](TarrayD qdar) {
        std::vector<std::tuple<int, int, double>> out;
        for (const DendroJoin &j : dendrojoins(qdar, int(qdar.size()) - 2))
            out.emplace_back(j.top, j.bottom, j.gap);
        return out;
    };
    using J = std::vector<std::tuple<int, int, double>>;
    EXPECT_EQ(joins({0, 0, 0.5, 2.0, 0}), (J{{2, 1, 0.5}, {3, 1, 1.5}}));
    EXPECT_EQ(joins({0, 0, 150, 400, 0}), (J{{2, 1, 150}, {3, 1, 250}})) << "gaps above 99";
    EXPECT_EQ(joins({0, 0, 1, 2, 3, 0}), (J{{2, 1, 1}, {3, 1, 1}, {4, 1, 1}})) << "equal gaps from the bottom";
    EXPECT_EQ(joins({0, 0, 3, 3.5, 6, 0}), (J{{3, 2, 0.5}, {4, 2, 2.5}, {2, 1, 3}}));
}

// A well with one point 10^6 out: on x standardised the parabola's columns
// are nearly dependent but of full rank, and the line of correlation is
// numpy's least squares (designfitpeer.py; it turns outside the points).
// Singular values dropped at 1e-5 of the largest gave chi^2 157 for 1.09.
TEST(RascLineOfCorrelation, FarPointFitIsLeastSquares)
{
    const designfitpeer::Case &c = designfitpeer::named("ranking");
    TarrayE a;
    const TarrayD x = numtest::vec(c.x), y = numtest::vec(c.y);
    const int n = int(c.x.size());
    ASSERT_TRUE(fitquad(x, y, n, a));
    ASSERT_NE(a[3], 0);
    double rss = 0;
    for (int i = 1; i <= n; ++i)
        rss += (y[i] - quadat(a, x[i])) * (y[i] - quadat(a, x[i]));
    designfitpeer::expectleastsquares(c, [&](double at) { return quadat(a, at); }, rss);
}

} // namespace rankingscaling_test
