// Speed of the one-way ANOSIM, 9999 permutations: 500 rows x 50 columns in
// 4 groups, the global test (target under 2 s) and with the six pairwise
// tests (under 4 s); 2,000 rows in 5 groups, global and pairwise (under 20 s);
// two-way without replication, 10 x 10 levels (under 2 s), and with
// Raup-Crick on 20 rows x 30 taxa in 4 x 5 cells, 999 permutations.
#include "multivariate/anosim.h"
#include "multivariate/twowayanosim.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

OnewayAnosimInput anosimbenchinput(int rows, int groups)
{
    std::mt19937 gen(5);
    std::normal_distribution<double> noise(0, 1);
    OnewayAnosimInput in;
    in.d.n = rows;
    in.d.ncols = 50;
    in.d.data = TarrayDD(rows + 1, 51);
    for (int i = 1; i <= rows; ++i) {
        in.groups.push_back((i - 1) % groups + 1);
        for (int j = 1; j <= 50; ++j)
            in.d.data[i][j] = noise(gen) + 0.1 * in.groups.back();
    }
    in.ng = groups;
    in.permutations = 9999;
    return in;
}

void BM_AnosimGlobal(benchmark::State &state)
{
    const OnewayAnosimInput in = anosimbenchinput(500, 4);
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(onewayanosim(in).p);
}
BENCHMARK(BM_AnosimGlobal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnosimGlobalAndPairs(benchmark::State &state)
{
    const OnewayAnosimInput in = anosimbenchinput(int(state.range(0)), int(state.range(1)));
    setrandomseed(-2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(onewayanosim(in).p);
        AnosimOutcome outcome;
        benchmark::DoNotOptimize(anosimpairs(in, outcome).p.data());
    }
}
BENCHMARK(BM_AnosimGlobalAndPairs)->Args({500, 4})->Args({2000, 5})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

namespace {

// Without replication, 10 x 10 levels, 9999 permutations (target under 2 s).
void BM_AnosimWithoutReplication(benchmark::State &state)
{
    std::mt19937 gen(9);
    std::normal_distribution<double> noise(0, 1);
    TwowayAnosimInput in;
    in.d.n = 100;
    in.d.ncols = 20;
    in.d.data = TarrayDD(101, 21);
    for (int i = 1; i <= 100; ++i) {
        in.a.push_back((i - 1) % 10 + 1);
        in.b.push_back((i - 1) / 10 + 1);
        for (int j = 1; j <= 20; ++j)
            in.d.data[i][j] = noise(gen) + 0.2 * in.a.back();
    }
    in.nA = in.nB = 10;
    in.permutations = 9999;
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(twowayanosimnorep(in).A.p);
}
BENCHMARK(BM_AnosimWithoutReplication)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without replication with Raup-Crick, whose distances are drawn afresh for
// every block of every round: 20 rows x 30 taxa in 4 x 5 cells, 999
// permutations. Reported, not asserted.
void BM_AnosimWithoutReplicationRaupCrick(benchmark::State &state)
{
    std::mt19937 gen(13);
    std::poisson_distribution<int> abundance(1.2);
    TwowayAnosimInput in;
    in.d.n = 20;
    in.d.ncols = 30;
    in.d.index = simindex::raupcrick;
    in.d.data = TarrayDD(21, 31);
    for (int i = 1; i <= 20; ++i) {
        in.a.push_back((i - 1) % 4 + 1);
        in.b.push_back((i - 1) / 4 + 1);
        for (int j = 1; j <= 30; ++j)
            in.d.data[i][j] = abundance(gen);
    }
    in.nA = 4;
    in.nB = 5;
    in.permutations = 999;
    for (auto _ : state) {
        setrandomseed(-2);
        benchmark::DoNotOptimize(twowayanosimnorep(in).A.p);
    }
}
BENCHMARK(BM_AnosimWithoutReplicationRaupCrick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
