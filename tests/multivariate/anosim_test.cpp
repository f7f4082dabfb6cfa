// One-way ANOSIM: the statistic against vegan's anosim, the permutation
// engine against a serial loop, the shuffles against a hand run of the
// generator, and the pairwise corrections.
#include "../numlib/tiedtenths.h"
#include "grouptable.h"
#include "mixedsteps.h"
#include "multivariate/anosim.h"
#include "multivariate/permutationentry.h"
#include "numlib/distances.h"
#include "numlib/permutation.h"
#include "numlib/random.h"

#include "testsupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace anosim_test {

namespace {

// Ten rows of three columns in three groups (labels interleaved).
DistanceData tenrows(simindex index)
{
    const double x[10][3] = {{1, 2, 3}, {2, 3, 1}, {4, 4, 5}, {6, 5, 7}, {1, 1, 2},
                             {7, 8, 6}, {3, 2, 2}, {9, 7, 8}, {2, 5, 1}, {5, 6, 6}};
    DistanceData d;
    d.n = 10;
    d.ncols = 3;
    d.index = index;
    d.data = TarrayDD(11, 4);
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 3; ++j)
            d.data[i][j] = x[i - 1][j - 1];
    return d;
}
const std::vector<int> tengroups = {1, 1, 2, 2, 1, 3, 1, 3, 2, 3};

RankedTriangle ranked(DistanceData d)
{
    RankedTriangle t;
    EXPECT_TRUE(rankeddistances(d, t));
    return t;
}

} // namespace

// R: anosim(dist(x), g)$statistic and anosim(vegdist(x, "bray"), g); the
// mean ranks: rank(dist(x)) split into within and between pairs.
TEST(Anosim, StatisticAgreesWithVegan)
{
    const AnosimStatistic e = anosimstatistic(ranked(tenrows(simindex::euclidean)), tengroups);
    EXPECT_NEAR(e.R, 0.699494949494949, 1e-12);
    EXPECT_NEAR(e.meanwithin, 11.4583333333333, 1e-12);
    EXPECT_NEAR(e.meanbetween, 27.1969696969697, 1e-12);
    EXPECT_EQ(e.nwithin, 12);
    EXPECT_EQ(e.nbetween, 33);
    EXPECT_NEAR(anosimstatistic(ranked(tenrows(simindex::braycurtis)), tengroups).R, 0.626262626262626, 1e-12);
}

// Six points whose squared distances tie in whole numbers (10 and 10, 29
// and 29, 50 and 50), while their square roots in tenths or millionths
// differ in the last bit, and in tenths beside 1e9 by the rounding of the
// values (1e-7): the ranks, and with them the p of the same seed, are those
// of whole numbers in every unit and place, in tenths beside 1e13 and in
// thirds beside 1e9 and 1e13 too (judged within the rounding of the values
// as stored, 0.03 beside 1e13, distances the data tell apart tied). Ranks: scipy.stats.rankdata of
// the whole-number squared distances; p: of all 720 orders of the labels,
// 432 reach the observed R (enumeration in Python), 0.6 within four
// standard errors of 9999 rounds.
TEST(Anosim, DistancesEqualButForRoundingTieInEveryUnit)
{
    const std::vector<int32_t> doubled = {2, 22, 12, 14, 5, 25, 19, 16, 5, 30, 25, 10, 19, 8, 28};
    const std::vector<std::vector<double>> points = {{8, 3}, {5, 3}, {3, 7}, {4, 0}, {6, 8}, {1, 2}};
    std::vector<double> ps;
    const struct {
        double unit, offset;
    } twins[] = {{1, 0}, {10, 0}, {1e6, 0}, {10, 1e6}, {10, 1e9}, {10, 1e13}, {3, 1e9}, {3, 1e13}};
    for (const auto [unit, offset] : twins) {
        std::vector<std::vector<double>> rows = points;
        for (std::vector<double> &row : rows)
            for (double &v : row)
                v = v / unit + offset;
        OnewayAnosimInput in;
        in.d = distancerows(rows);
        in.groups = {1, 1, 1, 2, 2, 2};
        in.ng = 2;
        in.permutations = 9999;
        RankedTriangle t;
        ASSERT_TRUE(rankeddistances(in.d, t));
        EXPECT_EQ(t.doubled, doubled) << unit << " + " << offset;
        setrandomseed(-2);
        ps.push_back(onewayanosim(in).p);
    }
    for (size_t k = 1; k < ps.size(); ++k)
        EXPECT_EQ(ps[k], ps[0]) << k;
    EXPECT_NEAR(ps[0], 0.6, 4 * std::sqrt(0.24 / 9999));
}

// Sevenths in one column beside -7.3e8 and steps of pi in the other beside
// 3.3e9 (mixedsteps.h): every set's R is that of the whole numbers, and the
// p of a seed that of the set as it is, within four standard errors of the
// exact p of its 70 labellings. Distances whose whole numbers tie must tie
// when each value carries its own rounding.
TEST(Anosim, ColumnsOnDifferentStepsKeepTheirTies)
{
    for (int s = 0; s < mixedsteps::sets; ++s) {
        const mixedsteps::Oracle &e = mixedsteps::oracle[s];
        double p[2];
        for (const bool far : {false, true}) {
            OnewayAnosimInput in;
            in.d = distancerows(mixedsteps::rows(s, far));
            in.groups = mixedsteps::groups;
            in.ng = 2;
            in.permutations = 1999;
            setrandomseed(-2);
            const OnewayAnosim r = onewayanosim(in);
            ASSERT_EQ(r.outcome, AnosimOutcome::done);
            EXPECT_NEAR(r.stat.R, e.R, 1e-12) << "set " << s << " far " << far;
            p[far] = r.p;
        }
        EXPECT_EQ(p[1], p[0]) << "set " << s;
        EXPECT_NEAR(p[0], e.pR, tiedtenths::montecarloband(e.pR, 1999) + 1e-12) << "set " << s;
    }
}

// Eighths of two variables spread over 150 units beside 1e15, where the
// doubles hold each exactly (their spacing there is 1/8): R is that of the
// eighths themselves, 0.0411523 (scipy.stats.rankdata of the whole-number
// squared distances, two of them equal), and the p of a seed that of the
// eighths near zero, within four standard errors of the exact 582/1680
// (enumeration of the labellings, Python fractions). Distances of the
// values as stored had all been taken for rounding: R 0, p 1.
TEST(Anosim, EighthsBeside1e15AreTheirOwn)
{
    const int k[9][2] = {{576, 681}, {13, 179},  {643, 575}, {704, 355},  {199, 617},
                         {245, 662}, {431, 780}, {627, 122}, {1206, 1077}};
    const double exact = 582.0 / 1680;
    double p[2];
    for (const double offset : {0.0, 1e15}) {
        std::vector<std::vector<double>> rows;
        for (const auto &row : k)
            rows.push_back({offset + row[0] / 8.0, offset + row[1] / 8.0});
        OnewayAnosimInput in;
        in.d = distancerows(rows);
        in.groups = {1, 2, 3, 1, 2, 3, 1, 2, 3};
        in.ng = 3;
        in.permutations = 1999;
        setrandomseed(-2);
        const OnewayAnosim r = onewayanosim(in);
        ASSERT_EQ(r.outcome, AnosimOutcome::done);
        EXPECT_NEAR(r.stat.R, 0.0411522633744856, 1e-12) << offset;
        p[offset > 0] = r.p;
    }
    EXPECT_EQ(p[1], p[0]);
    EXPECT_NEAR(p[0], exact, tiedtenths::montecarloband(exact, 1999));
}

// Eight points of whole numbers k of steps, as 10 + k step near 0 and as
// written to 17 digits (R's format(digits = 17), Python's repr): with one
// step, twelfths, sevenths or tenths of pi, beside 1e9 (1000000010.0833334,
// held to 1.2e-7), the distances tie as the whole numbers' do; with the
// three steps in turn along the rows and columns (k up to 60), beside 1e13
// (10000000000010.083, held to 2e-3), no two distances are equal and none
// lie closer than 0.05 (Python, exact), and none is merged. The ranks are scipy.stats.rankdata of the squared distances
// over exact fractions (multiples of pi apart), R the statistic of them,
// and the p of a seed the same at both places, within four standard errors
// of the share of the 70 labellings that reach R (Python itertools). Beside
// 1e13 the second set's p was 0.536 for 0.597 (999 rounds).
TEST(Anosim, SeventeenDigitTextsAreTheValuesTheyRecord)
{
    const double steps[] = {1.0 / 12, 1.0 / 7, M_PI / 10};
    const struct {
        std::vector<std::vector<int>> k;
        bool mixed; // the step of row i, column j: steps[(i + j) % 3], beside 1e13 (else 1e9)
        std::vector<int32_t> doubled;
        double R, exact;
    } cases[] = {
        {{{3, 7}, {5, 1}, {8, 4}, {2, 2}, {6, 6}, {1, 5}, {7, 3}, {4, 8}},
         false,
         {49, 43, 23, 29, 17, 49, 17, 29, 9, 37, 9, 37, 55, 17, 29, 37, 9, 3, 29, 17, 49, 3, 55, 37, 49, 9, 23, 43},
         -1.0 / 6,
         52.0 / 70},
        {{{3, 10}, {58, 35}, {34, 21}, {18, 45}, {50, 1}, {40, 10}, {60, 8}, {6, 59}},
         true,
         {46, 32, 26, 10, 22, 28, 18, 36, 6, 24, 42, 38, 2, 44, 12, 8, 30, 14, 16, 4, 20, 48, 34, 54, 40, 52, 56, 50},
         -5.0 / 96,
         42.0 / 70},
    };
    for (const auto &c : cases)
        for (int single = 0; single < (c.mixed ? 1 : 3); ++single) {
            std::vector<double> ps;
            for (const double offset : {0.0, c.mixed ? 1e13 : 1e9}) {
                SCOPED_TRACE(testing::Message() << (c.mixed ? "mixed steps " : "step ") << single << " beside "
                                                << offset);
                std::vector<std::vector<double>> rows;
                for (size_t i = 0; i < c.k.size(); ++i) {
                    rows.emplace_back();
                    for (size_t j = 0; j < 2; ++j) {
                        const double v = 10 + c.k[i][j] * steps[c.mixed ? (i + j) % 3 : size_t(single)];
                        rows.back().push_back(offset == 0 ? v : tiedtenths::writtento(offset + v, 17));
                    }
                }
                OnewayAnosimInput in;
                in.d = distancerows(rows);
                in.groups = {1, 1, 1, 1, 2, 2, 2, 2};
                in.ng = 2;
                in.permutations = 9999;
                RankedTriangle t;
                ASSERT_TRUE(rankeddistances(in.d, t));
                EXPECT_EQ(t.doubled, c.doubled);
                EXPECT_NEAR(anosimstatistic(t, in.groups).R, c.R, 1e-12);
                setrandomseed(-2);
                ps.push_back(onewayanosim(in).p);
                EXPECT_EQ(ps.back(), ps.front());
                EXPECT_NEAR(ps.back(), c.exact, tiedtenths::montecarloband(c.exact, 9999));
            }
        }
}

// Each pair on its own rows' matrix: anosim(dist(x[g %in% c(i, j), ]), ...).
// With P = 0 every p is 1.
TEST(Anosim, PairsRankTheirOwnRows)
{
    OnewayAnosimInput in;
    in.d = tenrows(simindex::euclidean);
    in.groups = tengroups;
    in.ng = 3;
    in.permutations = 0;
    AnosimOutcome outcome;
    const PairwiseTests t = anosimpairs(in, outcome);
    EXPECT_EQ(outcome, AnosimOutcome::done);
    EXPECT_NEAR(t.stat[2][1], 0.601851851851852, 1e-12);
    EXPECT_NEAR(t.stat[3][1], 1.0, 1e-12);
    EXPECT_NEAR(t.stat[3][2], 0.222222222222222, 1e-12);
    for (auto [i, j] : {std::pair{2, 1}, {3, 1}, {3, 2}})
        EXPECT_EQ(t.p[i][j], 1.0);
    setrandomseed(-2);
    EXPECT_EQ(onewayanosim(in).p, 1.0);
}

// The first two rounds of each shuffle from seed -2, by a hand run of the
// minimal-standard generator with its 32-slot table (Python).
TEST(Anosim, ShufflesDrawInTheDocumentedOrder)
{
    setrandomseed(-2);
    std::vector<int> g = {1, 1, 2, 2, 3, 3};
    anosimshuffle(g);
    EXPECT_EQ(g, (std::vector<int>{1, 2, 3, 1, 3, 2}));
    anosimshuffle(g);
    EXPECT_EQ(g, (std::vector<int>{2, 3, 2, 1, 3, 1}));

    setrandomseed(-2);
    std::vector<int> h = {1, 1, 1, 2, 2};
    exchangeshuffle(h.data(), 5, 5);
    EXPECT_EQ(h, (std::vector<int>{1, 2, 1, 1, 2}));
}

// The block-parallel count equals a serial loop over the same draws, for
// any block size and whether the blocks run on one thread or many.
TEST(Anosim, BlockParallelCountEqualsSerialLoop)
{
    const RankedTriangle t = ranked(tenrows(simindex::euclidean));
    const int64_t observed = anosimstatistic(t, tengroups).withinsum;
    const int P = 700;
    setrandomseed(-2);
    std::vector<int> g = tengroups;
    int64_t serial = 0;
    for (int r = 0; r < P; ++r) {
        anosimshuffle(g);
        serial += anosimwithin(t, g.data()) <= observed;
    }
    for (int blocksize : {1, 7, 1000, 5000})
        for (double cost : {0.0, 1e12}) { // one thread, all cores
            setrandomseed(-2);
            std::vector<int> labels = tengroups;
            std::atomic<int64_t> count{0};
            PermutationRounds how;
            how.advance = anosimshuffle;
            how.evaluate = [&](int64_t, const int *v) { count += anosimwithin(t, v) <= observed; };
            how.cost = cost;
            how.blocksize = blocksize;
            int64_t lastdone = 0;
            how.between = [&](int64_t done) {
                EXPECT_GT(done, lastdone);
                lastdone = done;
                return true;
            };
            ASSERT_TRUE(runpermutations(P, labels, how));
            EXPECT_EQ(count, serial) << blocksize << " " << cost;
            EXPECT_EQ(labels, g) << "the vector is left as the last round's";
            EXPECT_EQ(lastdone, P);
        }
    EXPECT_GT(serial, 0);
}

// The whole test repeats after a reseed to -2; equal within sums count
// (all distances tied: every round reaches the observed R, so p = 1).
TEST(Anosim, RepeatableAndTiesCount)
{
    OnewayAnosimInput in;
    in.d = tenrows(simindex::euclidean);
    in.groups = tengroups;
    in.ng = 3;
    in.permutations = 999;
    setrandomseed(-2);
    const double first = onewayanosim(in).p;
    setrandomseed(-2);
    EXPECT_EQ(onewayanosim(in).p, first);
    EXPECT_LT(first, 0.01);

    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 3; ++j)
            in.d.data[i][j] = 1;
    in.d.index = simindex::manhattan;
    const OnewayAnosim tied = onewayanosim(in);
    EXPECT_EQ(tied.stat.R, 0);
    EXPECT_EQ(tied.p, 1.0);
}

// A user-supplied distance on a subset reads the subset rows' own columns,
// so the pair's distances are the whole matrix's.
TEST(Anosim, UserMatrixSubsetKeepsTheEntries)
{
    DistanceData all;
    all.n = all.ncols = 4;
    all.index = simindex::userdistance;
    all.data = TarrayDD(5, 5);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            all.data[i][j] = 10 * i + j;
    const DistanceData sub = subsetdata(all, {2, 4});
    ASSERT_EQ(sub.ncols, 2);
    EXPECT_EQ(sub.data[1][2], 24);
    EXPECT_EQ(sub.data[2][1], 42);
    EXPECT_EQ(sub.data[2][2], 44);
    EXPECT_EQ(subsetdata(tenrows(simindex::euclidean), {3, 5}).ncols, 3);
}

// Bonferroni p = p * K capped at 1; the sequential Bonferroni steps over the
// tested pairs only, stopping at the first p not below 0.05 / (K - s).
TEST(Anosim, PairwiseCorrections)
{
    struct Case {
        std::vector<double> p; // pairs (2,1), (3,1), (3,2); NaN: not tested
        std::vector<char> marked;
    };
    const double untested = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{0.001, 0.02, 0.03}, {1, 1, 1}},
        {{0.001, 0.04, 0.045}, {1, 0, 0}},
        {{0.03, 0.001, untested}, {1, 1, 0}}, // K = 2: 0.03 < 0.05 / 1
    };
    for (const Case &c : cases) {
        PairwiseTests t = pairwisetests(3);
        setpair(t, 2, 1, c.p[0], 0);
        setpair(t, 3, 1, c.p[1], 0);
        if (!std::isnan(c.p[2]))
            setpair(t, 3, 2, c.p[2], 0);
        correctpairs(t);
        EXPECT_EQ((std::vector<char>{t.holm[2][1], t.holm[3][1], t.holm[3][2]}), c.marked) << c.p[0];
    }
    PairwiseTests five = pairwisetests(5);
    for (int i = 2; i <= 5; ++i)
        for (int j = 1; j < i; ++j)
            setpair(five, i, j, 0.004 * i, 0);
    correctpairs(five);
    EXPECT_DOUBLE_EQ(five.bonfp[2][1], 0.08);
    EXPECT_DOUBLE_EQ(five.bonfp[5][4], 0.2);
    setpair(five, 5, 4, 0.5, 0);
    correctpairs(five);
    EXPECT_EQ(five.bonfp[5][4], 1.0);
}

// "Mixed" asks once per run: the whole data and every pair use its choices.
TEST(Anosim, MixedIsAskedOncePerRun)
{
    Tmyarray arr;
    arr.numrows = 10;
    arr.numcolumns = 3;
    arr.arr = tenrows(simindex::euclidean).data;
    arr.datatypes = QStringList{"-", "-", "-"};
    QComboBox combo;
    fillsimindexcombo(combo, simindexlist::master);
    combo.setCurrentIndex(simindexposition(simindexlist::master, simindex::mixed));
    testsupport::modal().clear();
    testsupport::modal().push(platform::ScriptedModal::DialogAction([](QDialog &) { return 1; }));
    OnewayAnosimInput in;
    in.d = distancedata(arr, combo, nullptr);
    in.groups = tengroups;
    in.ng = 3;
    in.permutations = 9;
    onewayanosim(in);
    AnosimOutcome outcome;
    anosimpairs(in, outcome);
    ASSERT_EQ(testsupport::modal().prompts().size(), 1u);
    EXPECT_EQ(testsupport::modal().prompts()[0].type, platform::Prompt::Type::Dialog);
    EXPECT_TRUE(testsupport::modal().unexpectedPrompts().empty());
}

} // namespace anosim_test
