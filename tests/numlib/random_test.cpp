// The shared generator, its deviates, the run-time generator and rcont2.
// Exact sequences come from an independent implementation of the generator
// in Python (minimal standard 16807 with a Bays-Durham shuffle table, the
// polar normal method, the BTPE binomial); ran1's known first value from
// seed -1, 0.415999..., agrees with it.
#include "numlib/random.h"
#include "numlib/uniformbatch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace random_test {

namespace {

// The shared generator as the program starts it.
void restart()
{
    setrandomseed(-2);
    resetgausscache(0);
}

std::vector<double> uniforms(int count)
{
    std::vector<double> out(static_cast<size_t>(count));
    for (double &u : out)
        u = randomuniform();
    return out;
}

} // namespace

TEST(SharedGenerator, FirstValuesFromTheStartUpSeed)
{
    restart();
    EXPECT_EQ(uniforms(5), (std::vector<double>{0.34229876815448457, 0.4023811888892116, 0.3078379245977094,
                                                0.8206416609793165, 0.06914422105492289}));
    // Seed -1 is the start of an unseeded generator: the table is built from 1.
    setrandomseed(-1);
    EXPECT_EQ(uniforms(3), (std::vector<double>{0.41599935685098144, 0.09196489075755929, 0.7564104859514211}));
    // A second run from the start-up seed repeats the first.
    restart();
    const std::vector<double> first = uniforms(1000);
    restart();
    EXPECT_EQ(uniforms(1000), first);
}

TEST(SharedGenerator, StaysInsideTheOpenInterval)
{
    restart();
    double lowest = 1, highest = 0;
    for (int i = 0; i < 1000000; ++i) {
        const double u = randomuniform();
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    EXPECT_GT(lowest, 0);
    EXPECT_LE(highest, 0.9999999);
}

// A seed that is 0 modulo 2^31 - 1 on a generator already in use would make
// the state 0: the classic algorithm then returned exactly 0 (the 11th draw
// here) and filled the table with zeros. It starts afresh from 1 instead, as
// seed -1 does. Values from the Python transcription of the classic
// generator with the zero guard.
TEST(SharedGenerator, ZeroSeedStartsAfreshInsteadOfDrawingZero)
{
    const std::vector<double> fromOne{0.41599935685098144, 0.09196489075755929, 0.7564104859514211,
                                      0.5297001933351626,  0.9304364947278223,  0.3835020774898595,
                                      0.6539189622988547,  0.06684223751856118, 0.7226604007755687,
                                      0.6711493840772423,  0.3834156507548949,  0.6316347181013016,
                                      0.884707128575401,   0.5194163720679545};
    for (const int32_t seed : {0, 2147483647, -2147483647}) {
        restart();
        uniforms(5);
        setrandomseed(seed);
        EXPECT_EQ(uniforms(14), fromOne) << seed;
    }
}

// A batch draws the sequence that single draws give.
TEST(SharedGenerator, BatchDrawsTheSameSequence)
{
    restart();
    const std::vector<double> single = uniforms(40);
    restart();
    std::vector<double> batched;
    {
        UniformBatch batch;
        for (int i = 0; i < 40; ++i)
            batched.push_back(lockeduniform());
    }
    EXPECT_EQ(batched, single);
    // The batch left the generator where 40 single draws leave it.
    const double next = randomuniform();
    restart();
    EXPECT_EQ(next, uniforms(41).back());
}

TEST(SharedGenerator, NormalPairsAndTheirCache)
{
    restart();
    EXPECT_EQ(randomnormal(), -1.048294638851978);
    EXPECT_EQ(randomnormal(), -1.6934989681075567); // the cached partner of the first pair
    EXPECT_EQ(randomnormal(), 0.9251814321074563);
    // Emptying the cache drops the partner -0.5544656410974009.
    resetgausscache(0);
    const double fresh = randomnormal();
    EXPECT_NE(fresh, -0.5544656410974009);
    restart();
    EXPECT_EQ(randomnormal(), -1.048294638851978);
}

TEST(SharedGenerator, GammaDeviates)
{
    restart();
    EXPECT_EQ(randomgamma(0), 0);
    EXPECT_EQ(randomgamma(-3), 0);
    EXPECT_DOUBLE_EQ(randomgamma(3), 3.160608594114563); // -ln(u1 u2 u3) of the first three
    // Orders up to 5 consume exactly order uniforms.
    restart();
    randomgamma(4);
    const double next = randomuniform();
    restart();
    uniforms(4);
    EXPECT_EQ(randomuniform(), next);
    // From order 6 on, rejection from a Cauchy-shaped envelope.
    restart();
    EXPECT_DOUBLE_EQ(randomgamma(10), 11.698206777720948);
    EXPECT_DOUBLE_EQ(randomgamma(10), 6.414022628711264);
    EXPECT_DOUBLE_EQ(randomgamma(10), 8.550797147226332);
}

TEST(SharedGenerator, BinomialBranches)
{
    // Certain outcomes draw nothing.
    restart();
    EXPECT_EQ(randombinomial(17, 1.0), 17);
    EXPECT_EQ(randombinomial(17, 0.0), 0);
    EXPECT_EQ(randombinomial(0, 0.5), 0);
    EXPECT_EQ(randomuniform(), 0.34229876815448457);

    struct Case {
        int64_t n;
        double p;
        std::vector<int64_t> draws;
        double nextUniform;
    };
    const Case cases[] = {
        {100, 0.5, {53, 49, 47, 40, 55, 58, 44, 45}, 0.9651005724282472},          // mean 50: BTPE
        {60, 0.5, {28, 29, 28, 34, 24, 30, 34, 32}, 0.7668313015097898},           // mean 30: inversion
        {20, 0.3, {5, 5, 5, 8, 3, 6, 8, 7}, 0.7668313015097898},                   // inversion
        {1000, 0.9, {896, 904, 906, 895, 889, 889, 890, 883}, 0.7694142571508019}, // p > 0.5 mirrored
        {100000, 0.25, {25015, 24877, 24875, 24741, 25362, 24932, 25122, 25108}, 0.9651005724282472},
    };
    for (const Case &c : cases) {
        restart();
        std::vector<int64_t> draws;
        for (size_t i = 0; i < c.draws.size(); ++i)
            draws.push_back(randombinomial(c.n, c.p));
        EXPECT_EQ(draws, c.draws) << c.n << " " << c.p;
        EXPECT_EQ(randomuniform(), c.nextUniform) << c.n << " " << c.p;
    }
}

// The multinomial replicate, with the generator's steps inlined, draws what
// conditional binomials from single draws give, through every branch: a
// negligible probability, inversion, BTPE, a mirrored p > 0.5 and the last
// category taking the rest; and it leaves the generator at the same place.
TEST(SharedGenerator, MultinomialDrawsTheConditionalBinomials)
{
    const TarrayD q = {0, 1e-8, 2e-4, 0.01, 0.3, 0.7, 0.05, 0.6, 1};
    const int64_t n = 100000;
    const size_t categories = q.size() - 1;
    restart();
    std::vector<int> single;
    for (int replicate = 0; replicate < 50; ++replicate) {
        int64_t drawn = 0;
        for (size_t i = 1; i <= categories; ++i) {
            single.push_back(int(randombinomial(n - drawn, q[i])));
            drawn += single.back();
        }
    }
    const double next = randomuniform();
    restart();
    std::vector<int> batched(single.size());
    for (size_t replicate = 0; replicate < 50; ++replicate) {
        UniformBatch batch;
        lockedmultinomial(q, n, batched.data() + replicate * categories);
    }
    EXPECT_EQ(batched, single);
    EXPECT_EQ(randomuniform(), next);
    for (size_t replicate = 0; replicate < 50; ++replicate) {
        const auto first = batched.begin() + std::ptrdiff_t(replicate * categories);
        EXPECT_EQ(std::accumulate(first, first + std::ptrdiff_t(categories), int64_t(0)), n);
    }
}

TEST(SharedGenerator, BinomialMoments)
{
    // Mean n p and variance n p q over many draws, in both branches.
    struct Case { int64_t n; double p; };
    for (const Case c : {Case{40, 0.3}, Case{500, 0.37}, Case{5000, 0.81}}) {
        restart();
        const int draws = 200000;
        double sum = 0, sum2 = 0;
        for (int i = 0; i < draws; ++i) {
            const double k = double(randombinomial(c.n, c.p));
            ASSERT_GE(k, 0);
            ASSERT_LE(k, c.n);
            sum += k;
            sum2 += k * k;
        }
        const double mean = sum / draws;
        const double variance = sum2 / draws - mean * mean;
        const double npq = c.n * c.p * (1 - c.p);
        EXPECT_NEAR(mean, c.n * c.p, 5 * std::sqrt(npq / draws)) << c.n;
        EXPECT_NEAR(variance / npq, 1, 0.02) << c.n;
    }
}

// The hypergeometric deviate of the shared generator: its frequencies
// against the exact probabilities C(K, k) C(N - K, n - k) / C(N, n) (by hand)
// where the draws hold at least one success (9 of 12 with 6 successes:
// 20, 90, 90, 20 of 220 for 3..6) and where they need not; its mean n K / N
// and variance n (K / N)(1 - K / N)(N - n)/(N - 1) with a population of 2e8,
// whose counts a search from the mode crosses in about a standard deviation
// of steps; and the draws that leave no choice.
TEST(SharedGenerator, HypergeometricDeviates)
{
    struct Exact {
        int64_t n, K, N;
        std::vector<double> p; // from k = first
        int first;
    };
    const Exact exact[] = {{5, 6, 12, {6.0 / 792, 90.0 / 792, 300.0 / 792, 300.0 / 792, 90.0 / 792, 6.0 / 792}, 0},
                           {9, 6, 12, {20.0 / 220, 90.0 / 220, 90.0 / 220, 20.0 / 220}, 3}};
    for (const Exact &c : exact) {
        restart();
        const int draws = 40000;
        std::vector<int> counts(c.p.size(), 0);
        for (int i = 0; i < draws; ++i) {
            const int64_t k = randomhypergeometric(c.n, c.K, c.N);
            ASSERT_GE(k, c.first);
            ASSERT_LT(k, c.first + int64_t(c.p.size()));
            ++counts[size_t(k - c.first)];
        }
        double chi2 = 0;
        for (size_t k = 0; k < c.p.size(); ++k) {
            const double e = c.p[k] * draws;
            chi2 += (counts[k] - e) * (counts[k] - e) / e;
        }
        EXPECT_LT(chi2, 20.5) << c.n; // chi-square, at most 5 df: upper 0.1 % point
    }
    restart();
    const double n = 5e7, K = 3e7, N = 2e8;
    const int draws = 20000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < draws; ++i) {
        const auto k = double(randomhypergeometric(int64_t(n), int64_t(K), int64_t(N)));
        sum += k;
        sum2 += k * k;
    }
    const double mean = sum / draws, variance = sum2 / draws - mean * mean;
    const double expectedvariance = n * (K / N) * (1 - K / N) * (N - n) / (N - 1);
    EXPECT_NEAR(mean, n * K / N, 5 * std::sqrt(expectedvariance / draws));
    EXPECT_NEAR(variance / expectedvariance, 1, 0.05);
    EXPECT_EQ(randomhypergeometric(0, 5, 10), 0);
    EXPECT_EQ(randomhypergeometric(4, 0, 10), 0);
    EXPECT_EQ(randomhypergeometric(10, 7, 10), 7);
    EXPECT_EQ(randomhypergeometric(4, 10, 10), 4);
}

// Many draws at once (randomuniforms, and the draws of a Fisher-Yates pass,
// whose seeds are made in eight interleaved chains) give the single draws'
// sequence, for fewer draws than chains, whole rounds of them and rounds
// with a rest, and leave the generator where the single draws leave it.
TEST(SharedGenerator, DrawsAtOnceGiveTheSingleSequence)
{
    for (const int count : {1, 7, 8, 9, 1000, 4099}) {
        restart();
        const std::vector<double> single = uniforms(count + 1);
        restart();
        std::vector<double> many(static_cast<size_t>(count));
        randomuniforms(many.data(), many.size());
        many.push_back(randomuniform());
        EXPECT_EQ(many, single) << count;
    }
    const int n = 3000;
    restart();
    const std::vector<double> u = uniforms(n - 1);
    const double after = randomuniform();
    std::vector<int> expected(static_cast<size_t>(n));
    std::iota(expected.begin(), expected.end(), 0);
    for (int j = n; j >= 2; --j)
        std::swap(expected[size_t(int(u[size_t(n - j)] * j))], expected[size_t(j - 1)]);
    restart();
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    shuffleints(v.data(), n);
    EXPECT_EQ(v, expected);
    EXPECT_EQ(randomuniform(), after);
}

TEST(SharedGenerator, ShuffleIsOneFisherYatesPass)
{
    restart();
    TarrayD v(11);
    for (int i = 0; i <= 10; ++i)
        v[i] = i;
    shufflevec(10, v);
    EXPECT_EQ(v, (TarrayD{0, 7, 5, 2, 9, 8, 1, 6, 3, 10, 4}));
}

namespace {

// The values that two threads draw at the same time, both from the start-up
// seed, sorted; and the same number drawn by one thread.
std::vector<double> drawnTogether(double (*draw)(), int perThread)
{
    restart();
    std::vector<double> a(static_cast<size_t>(perThread)), b(static_cast<size_t>(perThread));
    const auto fill = [draw](std::vector<double> &v) {
        for (double &x : v)
            x = draw();
    };
    std::thread first(fill, std::ref(a)), second(fill, std::ref(b));
    first.join();
    second.join();
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

std::vector<double> drawnAlone(double (*draw)(), int count)
{
    restart();
    std::vector<double> v(static_cast<size_t>(count));
    for (double &x : v)
        x = draw();
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// With the lock, the draws of two threads together are exactly the first
// draws of one thread: no value is lost, repeated or corrupted; the cached
// normal deviates likewise.
TEST(SharedGenerator, ConcurrentDrawsKeepTheSequence)
{
    const int perThread = 200000;
    EXPECT_EQ(drawnTogether(randomuniform, perThread), drawnAlone(randomuniform, 2 * perThread));
    EXPECT_EQ(drawnTogether(randomnormal, perThread), drawnAlone(randomnormal, 2 * perThread));
}

TEST(RuntimeGenerator, LinearCongruentialSteps)
{
    RuntimeRandom &g = runtimegenerator();
    g.seed(1);
    EXPECT_EQ(runtimerandom(), 0.031379939522594213);
    EXPECT_EQ(runtimerandom(), 0.8610484672244638);
    EXPECT_EQ(runtimerandom(), 0.20258096512407064);
    g.seed(1);
    EXPECT_EQ(g.integer(10), 0); // trunc(10 * 0.0313...)
    EXPECT_EQ(g.integer(10), 8);
    EXPECT_EQ(g.integer(0), 0);
}

// The categories a lookahead gives are where the definition puts the
// deviates drawn one by one: the first category whose cumulative bound
// reaches the deviate, the last at the latest. Afterwards the generator
// continues after the last draw taken, wherever that falls among the blocks
// made ahead. The bounds hold empty categories, bounds equal to drawn
// deviates and, in the unreachable case, none reached at all; with 5,000
// categories most table slices straddle a bound.
TEST(SharedGenerator, LookaheadCategoriesFollowTheDeviates)
{
    setrandomseed(-2);
    std::vector<double> onebyone(20001);
    for (double &u : onebyone)
        u = randomuniform();
    const auto firstreaching = [](const TarrayD &upper, int n, double u) {
        int k = 1;
        while (k < n && !(u <= upper[k]))
            ++k;
        return k;
    };
    const auto expectdraws = [&](const DeviateBins &bins, const TarrayD &upper, int n, size_t taken) {
        setrandomseed(-2);
        {
            CategoryLookahead ahead(bins);
            for (size_t k = 0; k < taken; ++k)
                ASSERT_EQ(ahead.next(), firstreaching(upper, n, onebyone[k])) << n << " " << k;
        }
        EXPECT_EQ(randomuniform(), onebyone[taken]) << n << " " << taken;
    };
    std::mt19937 gen(5);
    for (int n : {1, 3, 30, 64, 5000}) {
        // Random bounds, every fifth one a deviate that is drawn and every
        // seventh repeating the one before (an empty category), in order.
        std::vector<double> bounds(size_t(n), 0.0);
        std::uniform_real_distribution<double> anywhere(0, 1);
        for (size_t k = 0; k < bounds.size(); ++k)
            bounds[k] = k % 7 == 6 ? bounds[k - 1] : k % 5 == 0 ? onebyone[k * 3] : anywhere(gen);
        std::sort(bounds.begin(), bounds.end());
        TarrayD upper(n + 1, 0.0);
        for (int k = 1; k <= n; ++k)
            upper[k] = bounds[size_t(k - 1)];
        for (bool reachable : {true, false}) {
            if (!reachable)
                for (int k = 1; k <= n; ++k)
                    upper[k] *= 1e-3;
            const DeviateBins bins(upper, n);
            for (size_t taken : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(20000)})
                expectdraws(bins, upper, n, taken);
        }
    }
}

// A local sequence draws what the shared generator draws, and its jump
// ahead lands where that many single steps land (stepped one by one).
TEST(RuntimeGenerator, SequenceAndJumpAhead)
{
    RuntimeRandom &g = runtimegenerator();
    g.seed(99);
    RuntimeSequence local(99);
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(local.integer(37), g.integer(37)) << k;
    EXPECT_EQ(local.state(), g.state());
    for (uint64_t steps : {0ull, 1ull, 2ull, 3ull, 1000ull, 65537ull, 1234567ull}) {
        RuntimeSequence stepped(7);
        for (uint64_t k = 0; k < steps; ++k)
            stepped.next();
        EXPECT_EQ(RuntimeSequence::advanced(7, steps), stepped.state()) << steps;
    }
    // The period is 2^32: a full cycle returns to the start.
    EXPECT_EQ(RuntimeSequence::advanced(12345, uint64_t(1) << 32), 12345u);
}

TEST(RandomTables, MarginsAreChecked)
{
    struct Case { int nrow, ncol; TarrayI rows, cols; int ifault; };
    const Case cases[] = {
        {1, 2, {0, 3}, {0, 1, 2}, 1},
        {2, 1, {0, 1, 2}, {0, 3}, 2},
        {2, 2, {0, 0, 3}, {0, 1, 2}, 3},
        {2, 2, {0, 1, 2}, {0, 3, 0}, 4},
        // Only a total beyond an int is refused: millions of counts are
        // drawn (the log factorials beyond the table from lgamma).
        {2, 2, {0, 2000000000, 1000000000}, {0, 1500000000, 1500000000}, 5},
        {2, 2, {0, 2000000, 1000000}, {0, 1500000, 1500000}, 0},
    };
    for (const Case &c : cases) {
        TarrayI jwork(size_t(c.ncol + 1));
        TarrayII table(c.nrow + 1, c.ncol + 1);
        TarrayD fact;
        bool key = false;
        int ifault = -1, ntotal = 0, nrowm = 0, ncolm = 0;
        rcont2(c.nrow, c.ncol, c.rows, c.cols, jwork, table, key, ifault, ntotal, nrowm, ncolm, fact);
        EXPECT_EQ(ifault, c.ifault);
        EXPECT_TRUE(key);
    }
}

TEST(RandomTables, TablesKeepTheirMargins)
{
    runtimegenerator().seed(2024);
    const TarrayI rows{0, 12, 3, 9, 20}, cols{0, 7, 15, 1, 21};
    TarrayI jwork(5);
    TarrayII table(5, 5);
    TarrayD fact(46);
    bool key = false;
    int ifault = 0, ntotal = 0, nrowm = 0, ncolm = 0;
    for (int round = 0; round < 500; ++round) {
        rcont2(4, 4, rows, cols, jwork, table, key, ifault, ntotal, nrowm, ncolm, fact);
        ASSERT_EQ(ifault, 0);
        for (int i = 1; i <= 4; ++i) {
            int rowSum = 0, colSum = 0;
            for (int j = 1; j <= 4; ++j) {
                ASSERT_GE(table[i][j], 0);
                rowSum += table[i][j];
                colSum += table[j][i];
            }
            ASSERT_EQ(rowSum, rows[i]);
            ASSERT_EQ(colSum, cols[i]);
        }
    }
    EXPECT_EQ(ntotal, 44);
    EXPECT_NEAR(fact[11], std::log(3628800.0), 1e-12); // ln 10!
}

TEST(RandomTables, CellsFollowTheHypergeometricDistribution)
{
    // Rows 5 and 7, columns 6 and 6: cell (1, 1) is hypergeometric,
    // P(k) = C(6, k) C(6, 5 - k) / C(12, 5), k = 0..5.
    const double expected[6] = {6.0 / 792, 90.0 / 792, 300.0 / 792, 300.0 / 792, 90.0 / 792, 6.0 / 792};
    runtimegenerator().seed(77);
    const TarrayI rows{0, 5, 7}, cols{0, 6, 6};
    TarrayI jwork(3);
    TarrayII table(3, 3);
    TarrayD fact(14);
    bool key = false;
    int ifault = 0, ntotal = 0, nrowm = 0, ncolm = 0;
    const int draws = 40000;
    int counts[6] = {};
    for (int round = 0; round < draws; ++round) {
        rcont2(2, 2, rows, cols, jwork, table, key, ifault, ntotal, nrowm, ncolm, fact);
        ++counts[table[1][1]];
    }
    double chi2 = 0;
    for (int k = 0; k < 6; ++k) {
        const double e = expected[k] * draws;
        chi2 += (counts[k] - e) * (counts[k] - e) / e;
    }
    EXPECT_LT(chi2, 20.5); // chi-square, 5 df: upper 0.1 % point
}

} // namespace random_test
