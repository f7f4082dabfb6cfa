// Speed of the dense matrix routines on the sizes of large ordinations: the
// symmetric eigendecomposition of a 2000 x 2000 matrix and the singular value
// decomposition of a 2000 x 500 matrix.
#include "../peer.h"
#include "numlib/eigen.h"
#include "numlib/svd.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Entries in [-0.5, 0.5) from i j 7919 + i + j modulo 1000; symmetric when
// square. The same matrix in R, for the peer measured beside it.
TarrayDD pattern(int rows, int cols)
{
    TarrayDD a(rows + 1, cols + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            a[i][j] = double((static_cast<long long>(i) * j * 7919 + i + j) % 1000) / 1000.0 - 0.5;
    return a;
}

const char *const patterninr = "n <- 2000; i <- row(matrix(0, n, n)); j <- col(matrix(0, n, n)); "
                               "a <- ((i * j * 7919 + i + j) %% 1000) / 1000 - 0.5";

// Target: no slower than R's eigen(a, symmetric = TRUE) on the same matrix,
// measured in the same run when Rscript is installed (ratio_to_R at most 1).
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
    const std::optional<double> r =
        peer::rseconds(QString::fromLatin1(patterninr), QStringLiteral("eigen(a, symmetric = TRUE)"), 3);
    peer::report(state, "R_seconds", r);
    if (r)
        state.counters["ratio_to_R"] = seconds / *r;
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
