// Speed of the Z4 enumeration and the result views of a unitary
// associations run. The Z4 cycles of 500 taxa of which half of all pairs
// co-occur at random (about 1.2e8 cycles; target: under 5 s with the
// per-taxon counts, the list truncated at 10,000); then the Z4 cycles,
// clique statistics, diachronism, real arcs, cumulative points and
// reproducibility graph of a whole run on 500 taxa in 2,000 levels of 40
// sections (target for every fill of a run: under 3 s).
#include "strat/unitaryresultviews.h"
#include "strat/unitaryrun.h"
#include "strat/unitaryz4.h"
#include "unitarystudy.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_UnitaryZ4HalfCooccurring(benchmark::State &state)
{
    const int N = 500;
    std::mt19937 random(78);
    std::bernoulli_distribution half(0.5);
    TarrayII BGD(N + 1, N + 1, 0);
    for (int x = 1; x <= N; ++x) {
        BGD[x][x] = -1;
        for (int y = x + 1; y <= N; ++y)
            if (half(random))
                BGD[x][y] = BGD[y][x] = -1;
    }
    std::int64_t count = 0;
    for (auto _ : state) {
        const Z4Cycles z = enumerateZ4(BGD, N, [] { return true; });
        benchmark::DoNotOptimize(z.pertaxon.data());
        count = z.count;
    }
    state.counters["cycles"] = double(count);
}

void BM_UnitaryResultViews(benchmark::State &state)
{
    const unitarystudy::Study s = unitarystudy::study(500, 40, 50, 0);
    const UnitaryInput in = s.input();
    UnitaryRun run;
    if (run.run(in) != UnitaryRunEnd::Done)
        state.SkipWithError("the run did not reach its end");
    for (auto _ : state) {
        const Z4Cycles z = enumerateZ4(run.BGD, run.N, [] { return true; });
        const auto stats = cliquestatistics(run.BGE, run.BGI, run.BGA, run.BGDOrig, run.revers, run.contralist,
                                            z.pertaxon, run.N);
        const auto dia = diachronism(run.BGA, run.N);
        const auto arcs = realarcs(run.BGI, run.BGD, run.N);
        const CumulativePoints points = cumulativepoints(run.BGI, run.N);
        const ReproGraph graph = reprograph(run.Bp, true, true);
        benchmark::DoNotOptimize(stats.data());
        benchmark::DoNotOptimize(dia.data());
        benchmark::DoNotOptimize(arcs.data());
        benchmark::DoNotOptimize(points.X.data());
        benchmark::DoNotOptimize(graph.lines.data());
    }
    state.counters["cliques"] = double(run.BGE.size());
    state.counters["uas"] = double(run.BGI.size());
}

} // namespace

BENCHMARK(BM_UnitaryZ4HalfCooccurring)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnitaryResultViews)->Unit(benchmark::kMillisecond)->Iterations(1);
