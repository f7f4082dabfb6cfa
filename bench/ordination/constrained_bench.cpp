// Speed of the constrained ordinations' permutation tests (targets: the
// canonical correspondence test of 200 sites by 300 species by 5 variables
// with 9,999 permutations under 10 s; redundancy analysis of 1,000 sites by
// 200 responses by 10 variables with its 999 permutations under 5 s).
#include "numlib/random.h"
#include "ordination/cca.h"
#include "ordination/rda.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// rows sites: M variables, then P columns that follow two of them, as counts
// (Poisson) or as values with noise.
Tmyarray gradienttable(int rows, int M, int P, bool counts)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    std::normal_distribution<double> z(0, 1);
    Tmyarray a;
    a.numrows = rows;
    a.numcolumns = M + P;
    a.arr = TarrayDD(rows + 1, M + P + 1);
    for (int i = 1; i <= rows; ++i) {
        for (int k = 1; k <= M; ++k)
            a.arr[i][k] = u(gen);
        for (int j = 1; j <= P; ++j) {
            const double optimum = double(j) / P;
            const double mean = 5 * std::exp(-8 * (a.arr[i][1] - optimum) * (a.arr[i][1] - optimum)) + a.arr[i][2];
            a.arr[i][M + j] = counts ? double(std::poisson_distribution<int>(mean)(gen)) + (j == 1 ? 1 : 0)
                                     : mean + z(gen);
        }
        a.rownames << QString::number(i);
    }
    for (int j = 1; j <= M + P; ++j)
        a.colnames << QString::number(j);
    // Every site holds a count.
    if (counts)
        for (int i = 1; i <= rows; ++i)
            a.arr[i][M + 1] += 1;
    return a;
}

void CcaPermutation200x300x5(benchmark::State &state)
{
    const Tmyarray data = gradienttable(200, 5, 300, true);
    const Ccaresult fit = ccacompute(data, 5, 0);
    if (!fit.complete) {
        state.SkipWithError("fit failed");
        return;
    }
    for (auto _ : state) {
        runtimegenerator().seed(1);
        benchmark::DoNotOptimize(ccapermutation(fit, 9999).tracep);
    }
}
BENCHMARK(CcaPermutation200x300x5)->Unit(benchmark::kSecond)->Iterations(1);

void Rda1000x200x10(benchmark::State &state)
{
    const Tmyarray data = gradienttable(1000, 10, 200, false);
    for (auto _ : state) {
        runtimegenerator().seed(1);
        benchmark::DoNotOptimize(rdacompute(data, 10, 0).p);
    }
}
BENCHMARK(Rda1000x200x10)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
