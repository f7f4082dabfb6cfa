// Speed of the elliptic Fourier analyses (targets: the coefficients of 500
// outlines of 256 points at 40 harmonics under 0.5 s; EFA PCA of 200
// outlines at 20 harmonics with 1,000 bootstrap replicates under 5 s).
#include "outlines/efapca.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// rows outlines of `points` points round a wavy circle, each bent by two
// random shape factors.
Tmyarray efaoutlines(int rows, int points)
{
    std::mt19937 gen(11);
    std::normal_distribution<double> z(0, 1);
    Tmyarray a;
    a.numrows = rows;
    a.numcolumns = 2 * points;
    a.arr = TarrayDD(rows + 1, a.numcolumns + 1);
    a.group1nums.assign(rows + 1, 1);
    a.numgroups1 = 1;
    for (int i = 1; i <= rows; ++i) {
        a.rownames << QString::number(i);
        const double f1 = 0.05 * z(gen), f2 = 0.03 * z(gen), scale = 1 + 0.2 * z(gen);
        for (int k = 1; k <= points; ++k) {
            const double t = 2 * std::numbers::pi * k / points;
            const double r = scale * (1 + 0.1 * std::sin(5 * t) + f1 * std::cos(2 * t) + f2 * std::sin(3 * t));
            a.arr[i][2 * k - 1] = r * std::cos(t);
            a.arr[i][2 * k] = r * std::sin(t);
        }
    }
    return a;
}

void BM_EfaCoefficients(benchmark::State &state)
{
    const Tmyarray a = efaoutlines(500, 256);
    for (auto _ : state)
        benchmark::DoNotOptimize(efacoefficientmatrix(a.arr, a.numrows, 256, 40, true));
}
BENCHMARK(BM_EfaCoefficients)->Unit(benchmark::kMillisecond);

void BM_EfaPcaBootstrap(benchmark::State &state)
{
    const Tmyarray a = efaoutlines(200, 64);
    Pcaoptions o;
    o.bootn = 1000;
    for (auto _ : state)
        benchmark::DoNotOptimize(efapcacompute(a, 20, true, o));
}
BENCHMARK(BM_EfaPcaBootstrap)->Unit(benchmark::kMillisecond);

} // namespace
