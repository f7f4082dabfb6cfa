// Speed of the change-point sampler: 1,000 rows by 5 columns, 100,000
// iterations (target under 3 s).
#include "timeseries/changepoint.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_Changepoint1000x5(benchmark::State &state)
{
    const int rows = 1000, columns = 5;
    std::mt19937 gen(105);
    std::normal_distribution<double> noise;
    // Columns and rows are one-based, so block[0] and each element 0 stay unused. Every column
    // shares the same two steps: its mean is 0 up to row 300, 1 up to row 700 and 3 after that.
    std::vector<TarrayD> block(columns + 1, TarrayD(rows + 1, 0.0));
    for (int j = 1; j <= columns; ++j)
        for (int r = 1; r <= rows; ++r)
            block[j][r] = (r > 300) + 2.0 * (r > 700) + noise(gen);
    for (auto _ : state) {
        // Both seeds are set again in each pass, so repeated passes start from the same random
        // state.
        RuntimeRandom uniform;
        uniform.seed(1);
        setrandomseed(-2);
        changepoint::Sampler sampler(block, rows, uniform, randomnormal);
        benchmark::DoNotOptimize(sampler.run(100000, 10).avchp);
    }
}
BENCHMARK(BM_Changepoint1000x5)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
