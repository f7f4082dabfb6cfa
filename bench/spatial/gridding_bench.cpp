// Speed of gridding: 2,000 points on the default 100 by 100 matrix by the
// thin-plate spline with jackknife (target under 5 s) and by kriging with
// standard errors and jackknife (under 10 s, and at least twice as fast per
// core as R's gstat); inverse distance weighting of
// 5,000 points onto 1000 by 1000 nodes, neighbourhood 10 (under 2 s); the
// classes of the 12.5 million pairs of 5,000 points (under 0.3 s).
#include "numlib/semivariogram.h"
#include "spatial/gridding.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

GriddingPoints randompoints(int n)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> place(0, 1000);
    Tmyarray s;
    s.numrows = n;
    s.numcolumns = 3;
    s.arr = TarrayDD(n + 1, 4, 0.0);
    for (int i = 1; i <= n; i++) {
        s.arr[i][1] = place(gen);
        s.arr[i][2] = place(gen);
        s.arr[i][3] = std::sin(s.arr[i][1] / 100) + std::cos(s.arr[i][2] / 150) + place(gen) / 1000;
    }
    GriddingPoints p;
    QString message;
    takegriddingpoints(s, p, message);
    return p;
}

void rungridding(benchmark::State &state, int n, GriddingSettings settings)
{
    const GriddingPoints p = randompoints(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(computegridding(p, settings).grd[1][1]);
}

void BM_ThinPlateJackknife2000(benchmark::State &state)
{
    GriddingSettings s;
    s.algorithm = thinplatespline;
    s.crossvalidate = true;
    rungridding(state, 2000, s);
}
BENCHMARK(BM_ThinPlateJackknife2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KrigingJackknife2000(benchmark::State &state)
{
    GriddingSettings s;
    s.algorithm = ordinarykriging;
    s.crossvalidate = true;
    s.model = {spherical, 0.05, 1, 300};
    rungridding(state, 2000, s);
}
BENCHMARK(BM_KrigingJackknife2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InverseDistance5000On1000(benchmark::State &state)
{
    GriddingSettings s;
    s.rows = s.columns = 1000;
    s.neighbours = 10;
    rungridding(state, 5000, s);
}
BENCHMARK(BM_InverseDistance5000On1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SemivariogramClasses5000(benchmark::State &state)
{
    const GriddingPoints p = randompoints(5000);
    const SemivarPairs pairs = SemivarPairs::frompoints(p.x, p.y, p.z, p.n);
    for (auto _ : state)
        benchmark::DoNotOptimize(calcbins(pairs, 10).binsvec[1]);
}
BENCHMARK(BM_SemivariogramClasses5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
