// Speed of the leave-one-out passes: discriminant analysis of 5,000 rows by
// 50 variables in 5 groups (target under 5 s) and CABFAC of 500 samples by
// 100 variables with 4 factors (target under 5 s).
#include "numlib/random.h"
#include "ordination/cabfac.h"
#include "ordination/discrim.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

void BM_DiscrimLeaveOneOut(benchmark::State &state)
{
    const int n = 5000, mk = 50, ng = 5;
    std::mt19937 gen(11);
    std::normal_distribution<double> z(0, 1);
    TarrayDD data(n + 1, mk + 1, 0.0);
    TarrayI groups(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        groups[i] = (i - 1) % ng + 1;
        // The shift grows with the group number and with j % 4: in group 5 it is 4.5 for column 3,
        // while columns 4, 8 and so on carry noise alone.
        for (int j = 1; j <= mk; ++j)
            data[i][j] = z(gen) + 0.3 * groups[i] * (j % 4);
    }
    for (auto _ : state) {
        // Each pass hands cva its own copy, so data stays as built; the copying counts in the
        // measured time.
        TarrayDD B = data;
        const Discrimresult r = cva(B, n, mk, groups, ng);
        benchmark::DoNotOptimize(r.jackknifed.data());
    }
}
BENCHMARK(BM_DiscrimLeaveOneOut)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CabfacLeaveOneOut(benchmark::State &state)
{
    const int M = 500, N = 100;
    std::mt19937 gen(13);
    std::uniform_real_distribution<double> u(0, 1);
    // Column 1 holds the gradient value and columns 2 to N + 1 the variables, hence N + 2 with the
    // unused index 0.
    TarrayDD data(M + 1, N + 2, 0.0);
    for (int s = 1; s <= M; ++s) {
        const double t = u(gen);
        data[s][1] = 10 + 10 * t;
        // Variable j peaks where t = j / N: at t = 0.5, variable 50 gets 5 plus noise below 1,
        // variable 100 only about 0.03 plus noise.
        for (int j = 1; j <= N; ++j)
            data[s][j + 1] = std::max(0.0, 5 * std::exp(-20 * (t - j / double(N)) * (t - j / double(N))) + u(gen));
    }
    for (auto _ : state) {
        setrandomseed(-2);
        const Cabfacvalidation v = cabfaccrossvalidate(data, M, N, 4, cabfacfolds(1, M));
        benchmark::DoNotOptimize(v.predicted.data());
    }
}
BENCHMARK(BM_CabfacLeaveOneOut)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
