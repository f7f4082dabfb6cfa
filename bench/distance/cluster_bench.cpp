// Speed of the clustering and tree methods (targets: clustering 2,000 rows by
// each method under 2 s; a bootstrap of 500 rows by 20 columns with 1,000
// replicates under 30 s; neighbour joining of 1,000 rows under 2 s and 100
// bootstrap replicates of it under 3 minutes).
//
// Beside R: n rows x m columns that R makes the same way (clusterformula),
// UPGMA and single linkage against R's dist + hclust measured in the same run
// when Rscript is installed (counter R_s, the median of 3 runs of
// hclust(dist(x), "average") or "single"), with the tree's cophenetic
// correlation for comparing the trees (R: cor(cophenetic(h), dist(x))) and
// the time per pair (ns_per_pair: a growth no worse than n^2 keeps it level
// from 1,000 to 4,000 rows). The whole window on 3,000 x 20 runs from
// Compute to the drawn dendrogram, and from the command that opens it.
#include "../analysis/dialogbench.h"
#include "../peer.h"
#include "distance/clusterUnit.h"
#include "distance/clusterrun.h"
#include "distance/njrun.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace {

Distanceinput clusterrows(int rows, int columns)
{
    std::mt19937 gen(3);
    std::normal_distribution<double> z(0, 1);
    Distanceinput in;
    in.n = rows;
    in.m = columns;
    in.data = TarrayDD(rows + 1, columns + 1);
    for (int i = 1; i <= rows; ++i) {
        const double f = z(gen);
        for (int j = 1; j <= columns; ++j)
            in.data[i][j] = f * (j % 3) + z(gen);
    }
    return in;
}

// In R: fr <- function(v) v - floor(v);
// x[i, j] <- fr(sin(i * 12.9898 + j * 78.233) * 43758.5453) + (j %% 3) * fr(sin(i * 3.1) * 1000)
double clusterformula(int i, int j)
{
    const auto fraction = [](double v) { return v - std::floor(v); };
    return fraction(std::sin(i * 12.9898 + j * 78.233) * 43758.5453) + (j % 3) * fraction(std::sin(i * 3.1) * 1000);
}

Distanceinput formularows(int rows, int columns)
{
    Distanceinput in;
    in.n = rows;
    in.m = columns;
    in.data = TarrayDD(rows + 1, columns + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j)
            in.data[i][j] = clusterformula(i, j);
    return in;
}

void clusterprogress(int) {}
bool clusternever() { return false; }

void BM_Cluster2000(benchmark::State &state)
{
    Clusterrequest r;
    r.in = clusterrows(2000, 6);
    r.method = Clustermethod(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(clustercompute(r, clusterprogress, clusternever).root);
}
BENCHMARK(BM_Cluster2000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// R's seconds for rows x columns by method (0 UPGMA, 1 single linkage), on
// the rows of clusterformula.
std::optional<double> clusterpeer(int rows, int columns, int method)
{
    const QString rows_ = QStringLiteral("fr <- function(v) v - floor(v); i <- rep(1:%1, %2); j <- rep(1:%2, each = %1); "
                                         "x <- matrix(fr(sin(i * 12.9898 + j * 78.233) * 43758.5453) + "
                                         "(j %% 3) * fr(sin(i * 3.1) * 1000), %1)")
                              .arg(rows)
                              .arg(columns);
    return peer::rseconds(rows_, QStringLiteral("hclust(dist(x), \"%1\")").arg(method == 0 ? "average" : "single"), 3);
}

void BM_ClusterBesideR(benchmark::State &state)
{
    const int rows = int(state.range(0)), columns = int(state.range(1));
    Clusterrequest r;
    r.in = formularows(rows, columns);
    r.method = Clustermethod(state.range(2));
    r.leaflevel = clusterlevelissimilarity(r.in.index, r.method) ? 1 : 0;
    double cophenetic = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        cophenetic = clustercompute(r, clusterprogress, clusternever).cophenetic;
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    state.counters["cophenetic"] = cophenetic;
    state.counters["ns_per_pair"] = spent.count() / double(state.iterations()) / (double(rows) * rows);
    peer::report(state, "R_s", clusterpeer(rows, columns, int(state.range(2))));
}
BENCHMARK(BM_ClusterBesideR)
    ->ArgsProduct({{1000, 2000, 4000}, {6}, {0, 1}})
    ->Args({3000, 20, 0})
    ->Args({3000, 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The whole window: Compute on 3,000 rows x 20 columns (UPGMA, Euclidean)
// until the dendrogram is drawn.
void BM_ClusterWindow3000x20(benchmark::State &state)
{
    TmainData d;
    dialogbench::filltable(d, 20, 3000, [](int c, int r) { return clusterformula(r + 1, c + 1); });
    TclusterForm form;
    dialogbench::runandwait(form, [&] { form.execute(); });
    for (auto _ : state)
        dialogbench::runandwait(form, [&] { form.recomputeButton->click(); });
    peer::report(state, "R_s", clusterpeer(3000, 20, 0));
}
BENCHMARK(BM_ClusterWindow3000x20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same from the command: a new window each time, whose matrices and
// picture are fresh memory.
void BM_ClusterWindowOpen3000x20(benchmark::State &state)
{
    TmainData d;
    dialogbench::filltable(d, 20, 3000, [](int c, int r) { return clusterformula(r + 1, c + 1); });
    for (auto _ : state) {
        auto form = std::make_unique<TclusterForm>();
        dialogbench::runandwait(*form, [&] { form->execute(); });
        state.PauseTiming(); // closing is not part of it
        form.reset();
        state.ResumeTiming();
    }
    peer::report(state, "R_s", clusterpeer(3000, 20, 0));
}
BENCHMARK(BM_ClusterWindowOpen3000x20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ClusterBootstrap500x20(benchmark::State &state)
{
    Clusterrequest r;
    r.in = clusterrows(500, 20);
    r.bootn = 1000;
    for (auto _ : state) {
        setrandomseed(-2);
        benchmark::DoNotOptimize(clustercompute(r, clusterprogress, clusternever).root);
    }
}
BENCHMARK(BM_ClusterBootstrap500x20)->Unit(benchmark::kSecond)->Iterations(1);

void BM_NeighbourJoining1000(benchmark::State &state)
{
    Njrequest r;
    r.in = clusterrows(1000, 6);
    r.bootn = int(state.range(0));
    for (auto _ : state) {
        setrandomseed(-2);
        benchmark::DoNotOptimize(njcompute(r, clusternever).root);
    }
}
BENCHMARK(BM_NeighbourJoining1000)->Arg(0)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
