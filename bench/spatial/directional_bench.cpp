// Speed of the directional analyses: the one-sample statistics of 100,000
// angles (target under 3 s) and the Kamb density of 10,000 orientations on
// the 70 x 70 stereonet grid (target under 0.5 s per redraw).
#include "numlib/random.h"
#include "spatial/circone.h"
#include "spatial/stereonet.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_CircOneSample100000(benchmark::State &state)
{
    const int n = 100000;
    std::mt19937 gen(11);
    std::normal_distribution<double> spread(60, 40);
    TarrayD angles(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        angles[i] = spread(gen);
    for (auto _ : state) {
        setrandomseed(-2);
        benchmark::DoNotOptimize(circonesample(angles, n, false, false).u2);
    }
}
BENCHMARK(BM_CircOneSample100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KambGrid10000(benchmark::State &state)
{
    const int n = 10000;
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> trend(0, 360), plunge(0, 90);
    TarrayDD data(n, 3);
    for (int k = 0; k < n; ++k) {
        const stereo::Stereodatum d = stereo::stereodatum(trend(gen), plunge(gen), stereo::TrendPlunge);
        data[k][0] = d.x;
        data[k][1] = d.y;
        data[k][2] = d.z;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stereo::gridkamb(data, n, 3, stereo::EqualArea, stereo::InverseArea, 70).zmax);
}
BENCHMARK(BM_KambGrid10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
