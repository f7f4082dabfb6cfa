// Speed and memory of the principal components computation (targets: 100,000
// x 20 under 2 s and 200 MB; 1,000 x 10,000 under 20 s and 1 GB; 500 x 100
// with 1,000 bootstrap replicates under 10 s and 200 MB). Peak memory is the
// process's peak resident size: run one benchmark per process
// (--benchmark_filter) to read it.
//
// Beside R measured in the same run when Rscript is installed (counter R_s:
// the median of 3 runs of prcomp(x, scale. = TRUE) on a normal matrix of the
// same size): 100,000 x 20 and 20,000 x 100, and the whole window on 20,000
// x 100 from Recompute until every grid and graph is filled.
#include "../analysis/dialogbench.h"
#include "../peer.h"
#include "numlib/random.h"
#include "ordination/pca.h"
#include "ordination/pcaUnit.h"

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

// R's seconds for prcomp on rows x cols.
std::optional<double> pcapeer(int rows, int cols)
{
    return peer::rseconds(QStringLiteral("set.seed(7); x <- matrix(rnorm(%1 * %2), %1)").arg(rows).arg(cols),
                          QStringLiteral("prcomp(x, scale. = TRUE)"), 3);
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
    if (rows * cols <= 2000000) // the sizes compared with R
        peer::report(state, "R_s", pcapeer(rows, cols));
}

void BM_PcaTall(benchmark::State &state) { runpca(state, 100000, 20, 0); }
void BM_PcaWide(benchmark::State &state) { runpca(state, 1000, 10000, 0); }
void BM_PcaBootstrap(benchmark::State &state) { runpca(state, 500, 100, 1000); }
void BM_Pca20000x100(benchmark::State &state) { runpca(state, 20000, 100, 0); }

// The whole window on 20,000 x 100 with the correlation matrix: the
// computation and every tab filled as the user sees them.
void BM_PcaWindow20000x100(benchmark::State &state)
{
    const Tmyarray a = randomtable(20000, 100);
    TmainData d;
    dialogbench::filltable(d, 100, 20000, [&a](int c, int r) { return a.arr[r + 1][c + 1]; });
    TpcaForm form;
    form.matrixCombo->setCurrentIndex(int(Pcamatrix::Correlation));
    dialogbench::runandwait(form, [&] { form.execute(); });
    for (auto _ : state)
        dialogbench::runandwait(form, [&] { form.recompute(); });
    peer::report(state, "R_s", pcapeer(20000, 100));
}

BENCHMARK(BM_PcaTall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PcaWide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PcaBootstrap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Pca20000x100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PcaWindow20000x100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
