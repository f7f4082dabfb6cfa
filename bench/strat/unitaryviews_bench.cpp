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

// Sections sample random times of one history in which every taxon lives
// over an interval, missed in a sample now and then.
std::unique_ptr<Tmyarray> unitaryviewsstudy(int taxa, int sections, int levelsPerSection)
{
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::vector<double> first(taxa + 1), last(taxa + 1);
    for (int t = 1; t <= taxa; ++t) {
        first[t] = uniform(random) * 100;
        last[t] = first[t] + 3 + uniform(random) * 15;
    }
    auto a = std::make_unique<Tmyarray>();
    a->numrows = sections * levelsPerSection;
    a->numcolumns = taxa;
    a->numgroups = 1;
    a->numgroups1 = sections;
    a->arr = TarrayDD(a->numrows + 1, taxa + 1, 0);
    a->group1nums.assign(a->numrows + 1, 0);
    for (int t = 1; t <= taxa; ++t)
        a->colnames << QStringLiteral("taxon %1").arg(t);
    int r = 1;
    for (int k = 1; k <= sections; ++k) {
        a->group1names << QStringLiteral("section %1").arg(k);
        std::vector<double> times(levelsPerSection);
        for (double &time : times)
            time = uniform(random) * 120;
        std::sort(times.rbegin(), times.rend());
        for (int l = 1; l <= levelsPerSection; ++l, ++r) {
            a->group1nums[r] = k;
            a->rownames << QStringLiteral("s%1l%2").arg(k).arg(l);
            for (int t = 1; t <= taxa; ++t)
                a->arr[r][t] = times[l - 1] >= first[t] && times[l - 1] <= last[t] && uniform(random) < 0.8;
        }
    }
    return a;
}

void BM_UnitaryResultViews(benchmark::State &state)
{
    const auto arr = unitaryviewsstudy(500, 40, 50);
    UnitaryInput in;
    in.arr = arr.get();
    in.selected.assign(40, true);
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
