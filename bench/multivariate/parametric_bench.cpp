// Speed of the parametric multivariate tests: multivariate normality of
// 10,000 rows x 10 variables (target under 2 s, no n x n matrix), and Box's
// M of 5,000 rows x 20 variables in 5 groups with its 1999 Monte Carlo
// reassignments (under 10 s).
#include "multivariate/boxm.h"
#include "multivariate/multinorm.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

Tmyarray parametricbenchtable(int rows, int cols, int groups)
{
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 1);
    Tmyarray a;
    a.numrows = rows;
    a.numcolumns = cols;
    a.arr = TarrayDD(rows + 1, cols + 1);
    a.group1nums.assign(size_t(rows) + 1, 1);
    a.numgroups1 = groups;
    for (int i = 1; i <= rows; ++i) {
        a.group1nums[i] = (i - 1) % groups + 1;
        for (int j = 1; j <= cols; ++j)
            a.arr[i][j] = noise(gen) * (1 + 0.05 * a.group1nums[i]) + 0.3 * noise(gen) * (j > 1 ? a.arr[i][j - 1] : 0);
    }
    return a;
}

void BM_MultinormLarge(benchmark::State &state)
{
    const Tmyarray a = parametricbenchtable(10000, 10, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(multinorm(a, false).b1p);
}
BENCHMARK(BM_MultinormLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoxmMonteCarlo(benchmark::State &state)
{
    const BoxmInput in = boxminput(parametricbenchtable(5000, 20, 5));
    setrandomseed(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(boxm(in).mcp);
}
BENCHMARK(BM_BoxmMonteCarlo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
