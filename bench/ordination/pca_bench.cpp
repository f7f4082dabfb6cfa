// Speed and memory of the principal components computation (targets: 100,000
// x 20 under 2 s and 200 MB; 1,000 x 10,000 under 20 s and 1 GB; 500 x 100
// with 1,000 bootstrap replicates under 10 s and 200 MB). Peak memory is the
// process's peak resident size: run one benchmark per process
// (--benchmark_filter) to read it.
#include "numlib/random.h"
#include "ordination/pca.h"

#include <benchmark/benchmark.h>
#include <random>
#include <sys/resource.h>

namespace {

// rows x cols values with a few strong directions and noise.
Tmyarray randomtable(int rows, int cols)
{
    std::mt19937 gen(7);
    std::normal_distribution<double> z(0, 1);
    Tmyarray a;
    a.numrows = rows;
    a.numcolumns = cols;
    a.arr = TarrayDD(rows + 1, cols + 1);
    a.group1nums.assign(rows + 1, 1);
    a.numgroups1 = 1;
    for (int i = 1; i <= rows; ++i) {
        const double f1 = z(gen), f2 = z(gen);
        for (int j = 1; j <= cols; ++j)
            a.arr[i][j] = f1 * (j % 3) + f2 * (j % 5) + z(gen);
    }
    return a;
}

void reportpeak(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}

void runpca(benchmark::State &state, int rows, int cols, int bootn)
{
    const Tmyarray a = randomtable(rows, cols);
    Pcaoptions o;
    o.matrix = Pcamatrix::Correlation;
    o.bootn = bootn;
    runtimegenerator().seed(1);
    for (auto _ : state) {
        const Pcaresult r = pcacompute(a, 0, o);
        benchmark::DoNotOptimize(r.d.data());
    }
    reportpeak(state);
}

void BM_PcaTall(benchmark::State &state) { runpca(state, 100000, 20, 0); }
void BM_PcaWide(benchmark::State &state) { runpca(state, 1000, 10000, 0); }
void BM_PcaBootstrap(benchmark::State &state) { runpca(state, 500, 100, 1000); }

BENCHMARK(BM_PcaTall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PcaWide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PcaBootstrap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
