// Speed of the PERMANOVA tests and the dispersion test, 9999 permutations:
// one-way, 500 rows x 50 columns in 4 groups, the overall test (target under
// 1.5 s) and with the six pairwise tests (under 3 s); 2,000 rows in 5 groups
// with the pairwise tests (under 20 s); two-way, 500 rows in 4 x 5 cells
// (under 3 s); the dispersion of 2,000 rows (under 10 s).
#include "multivariate/permanova.h"
#include "multivariate/permdisp.h"
#include "multivariate/twowaypermanova.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// Builds the table with 1-based rows and columns, index 0 unused, while groups is read 0-based, so
// row i takes groups[i - 1]. The label shifts every column by 0.1 per step: a row labelled 3 is
// centred on 0.3 with unit noise. The fixed seed gives the same table on each run.
DistanceData permanovabenchdata(int rows, const std::vector<int> &groups)
{
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0, 1);
    DistanceData d;
    d.n = rows;
    d.ncols = 50;
    d.data = TarrayDD(rows + 1, 51);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= 50; ++j)
            d.data[i][j] = noise(gen) + 0.1 * groups[i - 1];
    return d;
}

// Labels go round in turn: with ng = 4, rows 1 to 4 get 1 to 4 and row 5 gets 1 again, so group
// sizes differ by at most one. The labels must be filled before the data, which is shifted by
// them.
PermanovaInput permanovabenchinput(int rows, int ng)
{
    PermanovaInput in;
    for (int i = 1; i <= rows; ++i)
        in.groups.push_back((i - 1) % ng + 1);
    in.d = permanovabenchdata(rows, in.groups);
    in.ng = ng;
    in.permutations = 9999;
    return in;
}

void BM_PermanovaOverall(benchmark::State &state)
{
    const PermanovaInput in = permanovabenchinput(500, 4);
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(onewaypermanova(in).p);
}
BENCHMARK(BM_PermanovaOverall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PermanovaOverallAndPairs(benchmark::State &state)
{
    const PermanovaInput in = permanovabenchinput(int(state.range(0)), int(state.range(1)));
    setrandomseed(-2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(onewaypermanova(in).p);
        PermanovaOutcome outcome;
        benchmark::DoNotOptimize(permanovapairs(in, outcome).tests.p.data());
    }
}
BENCHMARK(BM_PermanovaOverallAndPairs)->Args({500, 4})->Args({2000, 5})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_TwowayPermanova(benchmark::State &state)
{
    TwowayPermanovaInput in;
    std::vector<int> cell;
    for (int i = 1; i <= 500; ++i) {
        // The two factors are crossed evenly: a cycles fastest and b steps every 4 rows, so row 6
        // gets a = 2, b = 2, and each of the 20 cells holds 25 rows.
        in.a.push_back((i - 1) % 4 + 1);
        in.b.push_back((i - 1) / 4 % 5 + 1);
        // The sum as label makes the shift additive in both factors, with no interaction built in.
        cell.push_back(in.a.back() + in.b.back());
    }
    in.d = permanovabenchdata(500, cell);
    in.nA = 4;
    in.nB = 5;
    in.permutations = 9999;
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(twowaypermanova(in).A.p);
}
BENCHMARK(BM_TwowayPermanova)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Permdisp(benchmark::State &state)
{
    PermdispInput in;
    // Five groups of 400 rows that differ in centre but are drawn with equal spread.
    for (int i = 1; i <= 2000; ++i)
        in.groups.push_back((i - 1) % 5 + 1);
    in.d = permanovabenchdata(2000, in.groups);
    in.ng = 5;
    in.permutations = 9999;
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(permdisp(in).p);
}
BENCHMARK(BM_Permdisp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
