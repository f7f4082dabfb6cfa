// Speed and memory of the common allometric component (target: 300
// specimens of 2,000 landmarks, 4,001 columns with the size, under 0.5 s and
// 300 MB). Peak memory is the process's peak resident size: run one
// benchmark per process (--benchmark_filter) to read it.
#include "landmarks/landcac.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <sys/resource.h>

namespace landcacbench {

// rows specimens of `landmarks` points round an outline whose shape changes
// with the log of a random size, bent by a random factor and noise.
Tmyarray allometricoutlines(int rows, int landmarks)
{
    std::mt19937 gen(9);
    std::normal_distribution<double> z(0, 1);
    std::uniform_real_distribution<double> u(1, 5);
    Tmyarray a;
    a.numrows = rows;
    a.numcolumns = 1 + 2 * landmarks;
    a.arr = TarrayDD(rows + 1, a.numcolumns + 1);
    a.group1nums.assign(rows + 1, 1);
    a.numgroups1 = 1;
    for (int i = 1; i <= rows; ++i) {
        const double size = u(gen), f = 0.03 * z(gen);
        a.arr[i][1] = size;
        for (int k = 1; k <= landmarks; ++k) {
            const double t = 2 * std::numbers::pi * k / landmarks;
            const double r = 1 + 0.1 * std::sin(5 * t) + 0.05 * std::log(size) * std::cos(2 * t) + f * std::sin(3 * t);
            a.arr[i][2 * k] = r * std::cos(t) + 0.002 * z(gen);
            a.arr[i][2 * k + 1] = 0.6 * r * std::sin(t) + 0.002 * z(gen);
        }
    }
    return a;
}

void BM_LandcacSemilandmarks(benchmark::State &state)
{
    const Tmyarray a = allometricoutlines(300, 2000);
    for (auto _ : state) {
        const Landcacresult r = landcaccompute(a, true);
        benchmark::DoNotOptimize(r.d.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}

BENCHMARK(BM_LandcacSemilandmarks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace landcacbench
