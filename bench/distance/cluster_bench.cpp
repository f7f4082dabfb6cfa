// Speed of the clustering and tree methods (targets: clustering 2,000 rows by
// each method under 2 s; a bootstrap of 500 rows by 20 columns with 1,000
// replicates under 30 s; neighbour joining of 1,000 rows under 2 s and 100
// bootstrap replicates of it under 3 minutes).
#include "distance/clusterrun.h"
#include "distance/njrun.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

Distanceinput clusterrows(int rows, int columns)
{
    std::mt19937 gen(3);
    std::normal_distribution<double> z(0, 1);
    Distanceinput in;
    in.n = rows;
    in.m = columns;
    in.data = TarrayDD(rows + 1, columns + 1);
    for (int i = 1; i <= rows; ++i) {
        const double f = z(gen);
        for (int j = 1; j <= columns; ++j)
            in.data[i][j] = f * (j % 3) + z(gen);
    }
    return in;
}

void clusterprogress(int) {}
bool clusternever() { return false; }

void BM_Cluster2000(benchmark::State &state)
{
    Clusterrequest r;
    r.in = clusterrows(2000, 6);
    r.method = Clustermethod(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(clustercompute(r, clusterprogress, clusternever).root);
}
BENCHMARK(BM_Cluster2000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClusterBootstrap500x20(benchmark::State &state)
{
    Clusterrequest r;
    r.in = clusterrows(500, 20);
    r.bootn = 1000;
    for (auto _ : state) {
        setrandomseed(-2);
        benchmark::DoNotOptimize(clustercompute(r, clusterprogress, clusternever).root);
    }
}
BENCHMARK(BM_ClusterBootstrap500x20)->Unit(benchmark::kSecond)->Iterations(1);

void BM_NeighbourJoining1000(benchmark::State &state)
{
    Njrequest r;
    r.in = clusterrows(1000, 6);
    r.bootn = int(state.range(0));
    for (auto _ : state) {
        setrandomseed(-2);
        benchmark::DoNotOptimize(njcompute(r, clusternever).root);
    }
}
BENCHMARK(BM_NeighbourJoining1000)->Arg(0)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
