// Speed of the distance builders on large tables: 5,000 rows by 500
// columns for Bray-Curtis and Euclidean (target under 2 s each), and
// Raup-Crick on 200 rows, whose trials must not allocate.
#include "numlib/distpresence.h"
#include "numlib/distquant.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>

namespace {

// Counts 0..9 with many zeros, as in a species table.
TarrayDD speciestable(int rows, int cols)
{
    TarrayDD x(rows + 1, cols + 1);
    unsigned state = 12345;
    for (int i = 1; i <= rows; ++i)
        for (int k = 1; k <= cols; ++k) {
            state = state * 1103515245u + 12345u;
            const int v = int((state >> 16) % 20);
            x[i][k] = v < 10 ? 0 : v - 10;
        }
    return x;
}

using Builder = void (*)(const TarrayDD &, TarrayDD &, int, int, int &, bool);

void run(benchmark::State &state, Builder builder, int rows, int cols)
{
    const TarrayDD x = speciestable(rows, cols);
    TarrayDD d;
    for (auto _ : state) {
        int err = 0;
        builder(x, d, rows, cols, err, true);
        benchmark::DoNotOptimize(d.data());
    }
}

void euclidean(const TarrayDD &x, TarrayDD &d, int n, int m, int &err, bool) { disteuclidean(x, d, n, m, err); }

void BM_BrayCurtis5000By500(benchmark::State &state) { run(state, distbraycurtis, 5000, 500); }
BENCHMARK(BM_BrayCurtis5000By500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Euclidean5000By500(benchmark::State &state) { run(state, euclidean, 5000, 500); }
BENCHMARK(BM_Euclidean5000By500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// With one unknown value in every tenth row, so the pairs of those rows
// take the checked path.
void BM_EuclideanWithGaps5000By500(benchmark::State &state)
{
    TarrayDD x = speciestable(5000, 500);
    for (int i = 1; i <= 5000; i += 10)
        x[i][1 + i % 500] = missingcode;
    TarrayDD d;
    for (auto _ : state) {
        int err = 0;
        disteuclidean(x, d, 5000, 500, err);
        benchmark::DoNotOptimize(d.data());
    }
}
BENCHMARK(BM_EuclideanWithGaps5000By500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Jaccard5000By500(benchmark::State &state) { run(state, distjaccard, 5000, 500); }
BENCHMARK(BM_Jaccard5000By500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Correlation2000By500(benchmark::State &state) { run(state, distcorrelation, 2000, 500); }
BENCHMARK(BM_Correlation2000By500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 200 samples of 40 taxa, about a quarter of the cells occupied:
// 19,900 pairs of 1000 trials each.
void BM_RaupCrick200By40(benchmark::State &state)
{
    TarrayDD x(201, 41);
    unsigned seed = 777;
    for (int i = 1; i <= 200; ++i)
        for (int k = 1; k <= 40; ++k) {
            seed = seed * 1103515245u + 12345u;
            x[i][k] = (seed >> 16) % 4 == 0;
        }
    TarrayDD d;
    for (auto _ : state) {
        setrandomseed(-2);
        int err = 0;
        distraupcrick(x, d, 200, 40, err, true);
        benchmark::DoNotOptimize(d.data());
    }
}
BENCHMARK(BM_RaupCrick200By40)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
