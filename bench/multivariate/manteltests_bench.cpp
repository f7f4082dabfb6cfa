// Speed of the Mantel test, SIMPER and indicator species: Mantel with 9999
// permutations on 500 objects (target under 1 s) and 2,000 (under 20 s);
// SIMPER on 1,000 rows x 500 taxa, 5 groups pooled (under 2 s); indicator
// species on 500 rows x 500 taxa, 9999 permutations (under 5 s).
#include "multivariate/indval.h"
#include "multivariate/mantel.h"
#include "multivariate/simper.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace manteltestsbench {

DistanceData manteltestsblock(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> noise(0, 1);
    DistanceData d;
    d.n = rows;
    d.ncols = cols;
    d.data = TarrayDD(rows + 1, cols + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            d.data[i][j] = noise(gen);
    return d;
}

void BM_Mantel(benchmark::State &state)
{
    MantelInput in;
    const int rows = int(state.range(0));
    in.blocks = {manteltestsblock(rows, 5, 1), manteltestsblock(rows, 3, 2)};
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(manteltest(in).p);
}
BENCHMARK(BM_Mantel)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Abundance-like counts: rows x taxa, labels 1..groups in turn.
template <class Input> Input manteltestscounts(int rows, int taxa, int groups)
{
    std::mt19937 gen(7);
    std::poisson_distribution<int> count(2.0);
    Input in;
    in.data = TarrayDD(rows + 1, taxa + 1);
    for (int i = 1; i <= rows; ++i) {
        in.groups.push_back((i - 1) % groups + 1);
        for (int j = 1; j <= taxa; ++j)
            in.data[i][j] = count(gen);
    }
    return in;
}

void BM_SimperPooled(benchmark::State &state)
{
    SimperInput in = manteltestscounts<SimperInput>(1000, 500, 5);
    in.m = 1000;
    in.n = 500;
    in.ng = 5;
    in.pooled = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(simpercontributions(in).overall);
}
BENCHMARK(BM_SimperPooled)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Indval(benchmark::State &state)
{
    IndvalInput in = manteltestscounts<IndvalInput>(500, 500, 4);
    in.M = 500;
    in.N = 500;
    in.g = 4;
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(indvalues(in).p[1][1]);
}
BENCHMARK(BM_Indval)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace manteltestsbench
