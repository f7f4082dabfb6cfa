// Speed of the distance-based ordinations (targets: principal coordinates of
// 3,000 rows under 15 s with no M x M matrix beyond the distances, the
// centred matrix and the eigenvectors; NMDS of 500 rows under 10 s and of
// 2,000 rows under 2 minutes; UMAP of 1,000 rows and 100 iterations under
// 15 s; the viewer's matrix of 5,000 rows under 3 s). Peak memory is the process's peak resident
// size: run one benchmark per process (--benchmark_filter) to read it. NMDS of
// 100, 200 and 500 rows of 10 independent normal values reports the stress
// and the fit of each axis it reaches (counters "stress", "R2axis1", "R2axis2").
#include "../peer.h"
#include "distance/nmds.h"
#include "distance/nmdsanalysis.h"
#include "distance/pco.h"
#include "distance/similarityview.h"
#include "distance/umap.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <sys/resource.h>

namespace {

// rows x 6 values around a few strong directions.
Distanceinput ordinationrows(int rows)
{
    std::mt19937 gen(7);
    std::normal_distribution<double> z(0, 1);
    Distanceinput in;
    in.n = rows;
    in.m = 6;
    in.data = TarrayDD(rows + 1, in.m + 1);
    for (int i = 1; i <= rows; ++i) {
        const double f1 = z(gen), f2 = z(gen);
        for (int j = 1; j <= in.m; ++j)
            in.data[i][j] = f1 * (j % 3) + f2 * (j % 4) + 0.3 * z(gen);
    }
    return in;
}

void ordinationpeak(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}

void BM_PrincipalCoordinates(benchmark::State &state)
{
    const Distanceinput in = ordinationrows(int(state.range(0)));
    for (auto _ : state) {
        Pcoresult r = pcocompute(in, 2, [] { return false; });
        benchmark::DoNotOptimize(r.d.data());
    }
    ordinationpeak(state);
}
BENCHMARK(BM_PrincipalCoordinates)->Arg(3000)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Nmds(benchmark::State &state)
{
    const int M = int(state.range(0));
    Distanceinput in = ordinationrows(M);
    TarrayDD carr;
    builddistancematrix(in, carr);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(0, 1);
    const std::vector<Nmdsconfig> starts = nmdsrandomstarts(M, 2, 10, [&] { return u(gen); });
    for (auto _ : state) {
        Nmdsresult r = nmdsruns(carr, M, 2, starts, {});
        benchmark::DoNotOptimize(r.vec1.data());
    }
    ordinationpeak(state);
}
BENCHMARK(BM_Nmds)->Arg(500)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

void BM_NmdsRandom10(benchmark::State &state)
{
    const int M = int(state.range(0));
    std::mt19937 gen(5);
    std::normal_distribution<double> z(0, 1);
    Distanceinput in;
    in.n = M;
    in.m = 10;
    in.data = TarrayDD(M + 1, in.m + 1);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= in.m; ++j)
            in.data[i][j] = z(gen);
    TarrayDD carr;
    builddistancematrix(in, carr);
    std::uniform_real_distribution<double> u(0, 1);
    const std::vector<Nmdsconfig> starts = nmdsrandomstarts(M, 2, 10, [&] { return u(gen); });
    for (auto _ : state) {
        Nmdsresult r = nmdsruns(carr, M, 2, starts, {});
        state.counters["stress"] = r.beststress;
        state.counters["R2axis1"] = nmdsaxisfit(carr, r.vec1, M);
        state.counters["R2axis2"] = nmdsaxisfit(carr, r.vec2, M);
    }
}
BENCHMARK(BM_NmdsRandom10)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1);

// NMDS of 200 sites x 30 taxa by Bray-Curtis beside vegan's metaMDS on the
// same table, measured in the same run when Rscript and vegan are there
// (counter R_s: the median of 3 runs of metaMDS(x, distance = "bray",
// autotransform = FALSE, trace = 0), on one core). cpu_s is the processor
// time of all threads, so R_s / cpu_s is the ratio per core.
void BM_NmdsBrayCurtis200(benchmark::State &state)
{
    constexpr int M = 200, taxa = 30;
    Distanceinput in;
    in.n = M;
    in.m = taxa;
    in.index = simindex::braycurtis;
    in.data = TarrayDD(M + 1, taxa + 1);
    const auto fraction = [](double v) { return v - std::floor(v); };
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= taxa; ++j)
            in.data[i][j] = std::floor(20 * std::exp(-std::pow(i / 200.0 * 12 - j * 0.4, 2) / 4) *
                                       (0.5 + fraction(std::sin(i * 12.9898 + j * 78.233) * 43758.5453)));
    TarrayDD carr;
    builddistancematrix(in, carr);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(0, 1);
    const std::vector<Nmdsconfig> starts = nmdsrandomstarts(M, 2, 10, [&] { return u(gen); });
    const auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    };
    const double before = cpu();
    double stress = 0;
    for (auto _ : state)
        stress = nmdsruns(carr, M, 2, starts, {}).beststress;
    state.counters["cpu_s"] = (cpu() - before) / double(state.iterations());
    state.counters["stress"] = stress;
    peer::report(state, "R_s",
                 peer::rseconds(QStringLiteral("library(vegan); fr <- function(v) v - floor(v); i <- rep(1:200, 30); "
                                               "j <- rep(1:30, each = 200); x <- matrix(floor(20 * exp(-(i / 200 * 12 - "
                                               "j * 0.4)^2 / 4) * (0.5 + fr(sin(i * 12.9898 + j * 78.233) * 43758.5453))), 200)"),
                                QStringLiteral("metaMDS(x, distance = \"bray\", autotransform = FALSE, trace = 0)"), 3));
}
BENCHMARK(BM_NmdsBrayCurtis200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Umap(benchmark::State &state)
{
    const Distanceinput in = ordinationrows(1000);
    Umapoptions o;
    o.umap = true;
    o.embedneighbors = defaultembedneighbors(1000);
    o.iterations = 100;
    for (auto _ : state) {
        Umapresult r = umapcompute(in, o, [] { return false; });
        benchmark::DoNotOptimize(r.y.data());
    }
    ordinationpeak(state);
}
BENCHMARK(BM_Umap)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ViewerMatrix(benchmark::State &state)
{
    const Distanceinput in = ordinationrows(5000);
    for (auto _ : state) {
        Similarityview v = similarityview(in);
        benchmark::DoNotOptimize(v.matrix.data());
    }
    ordinationpeak(state);
}
BENCHMARK(BM_ViewerMatrix)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
