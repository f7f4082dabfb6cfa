// Speed of the dense matrix routines on the sizes of large ordinations: the
// symmetric eigendecomposition of a 2000 x 2000 matrix and the singular value
// decomposition of a 2000 x 500 matrix.
#include "numlib/eigen.h"
#include "numlib/svd.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// R's eigen(a, symmetric = TRUE) with Debian 12's reference LAPACK and BLAS
// on the same 2000 x 2000 matrix, measured once on the development machine
// (8-core AMD EPYC, lightly loaded): the best elapsed time of three runs of
// system.time(), in seconds. (On a random Gram matrix of the same size R
// takes about 6.2 s there.)
constexpr double rEigenSeconds = 8.4;

// Entries in [-0.5, 0.5) from i j 7919 + i + j modulo 1000; symmetric when
// square. In R: matrix(((i * j * 7919 + i + j) %% 1000) / 1000 - 0.5, n, n).
TarrayDD pattern(int rows, int cols)
{
    TarrayDD a(rows + 1, cols + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            a[i][j] = double((static_cast<long long>(i) * j * 7919 + i + j) % 1000) / 1000.0 - 0.5;
    return a;
}

// Target: no slower than R's eigen() (ratio_to_R at most 1).
void BM_Eigensym2000(benchmark::State &state)
{
    const int n = 2000;
    const TarrayDD original = pattern(n, n);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TarrayDD a = original, v(n + 1, n + 1);
        TarrayD d;
        int iter = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        eigensym(a, n, d, v, iter, true);
        eigsort(d, v, n);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["seconds"] = seconds;
    state.counters["R_seconds"] = rEigenSeconds;
    state.counters["ratio_to_R"] = seconds / rEigenSeconds;
}
BENCHMARK(BM_Eigensym2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Target: under 3 s.
void BM_Svd2000By500(benchmark::State &state)
{
    const int m = 2000, n = 500;
    const TarrayDD original = pattern(m, n);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TarrayDD a = original, v(n + 1, n + 1);
        TarrayD w(n + 1);
        int err = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        svd(a, m, n, w, v, err, false, true);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["seconds"] = seconds;
    state.counters["ratio_to_3s_target"] = seconds / 3.0;
}
BENCHMARK(BM_Svd2000By500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
