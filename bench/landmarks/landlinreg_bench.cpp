// Speed of the landmark regression (targets: 300 specimens of 1,000
// landmarks, 2,001 columns, where the MANOVA cannot run, under 1 s; 1,000
// specimens of 100 landmarks with the MANOVA under 1 s).
#include "landmarks/landlinreg.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// rows specimens: a size in column 1, then `landmarks` points that move
// with it, with noise.
TarrayDD sizedshapes(int rows, int landmarks)
{
    std::mt19937 gen(63);
    std::normal_distribution<double> z(0, 1);
    TarrayDD a(rows + 1, 2 * landmarks + 2);
    for (int i = 1; i <= rows; ++i) {
        const double size = 10 + z(gen);
        a[i][1] = size;
        for (int j = 2; j <= 2 * landmarks + 1; ++j)
            a[i][j] = 0.01 * j + 0.002 * (j % 7) * size + 0.05 * z(gen);
    }
    return a;
}

void runregression(benchmark::State &state, int rows, int landmarks)
{
    const TarrayDD a = sizedshapes(rows, landmarks);
    for (auto _ : state) {
        const Landregresult r = landlinregcompute(a, rows, 2 * landmarks + 1);
        benchmark::DoNotOptimize(r.reg.R2);
    }
}

void BM_LandlinregManyLandmarks(benchmark::State &state) { runregression(state, 300, 1000); }
void BM_LandlinregManovaOf200Coordinates(benchmark::State &state) { runregression(state, 1000, 100); }

} // namespace

BENCHMARK(BM_LandlinregManyLandmarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandlinregManovaOf200Coordinates)->Unit(benchmark::kMillisecond);
