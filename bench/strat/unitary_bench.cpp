// Speed of a unitary associations run up to the maximal cliques on a large
// study: 500 taxa in 2,000 levels of 40 sections, without and with 20
// marker beds (targets: under 3 s and under 5 s), and the memory of a run
// on 4,095 taxa (target: under 400 MB, reported as peak_MB). Then the
// phases from the maximal cliques to the UA table on 500 taxa in 40
// sections of 120 levels, which give about 240 maximal cliques, the most
// this history of ranges yields (target for 300 cliques: under 2 s).
#include "strat/unitaryrun.h"
#include "strat/unitarytable.h"
#include "unitarystudy.h"

#include <benchmark/benchmark.h>
#include <random>
#include <sys/resource.h>

namespace {

using unitarystudy::Study;
using unitarystudy::study;

void runStudy(benchmark::State &state, int taxa, int sections, int levelsPerSection, int beds)
{
    const Study s = study(taxa, sections, levelsPerSection, beds);
    const UnitaryInput in = s.input();
    int cliques = 0;
    for (auto _ : state) {
        UnitaryRun run;
        if (run.runToCliques(in) != UnitaryRunEnd::Cliques)
            state.SkipWithError("the run did not reach the cliques");
        cliques = static_cast<int>(run.BGE.size());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["cliques"] = cliques;
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

// The graph of cliques, the longest path, the UAs, the correlation and the
// codes of the UA table, on copies of one run up to its cliques.
void BM_UnitaryCliquesToUATable(benchmark::State &state)
{
    const Study s = study(500, 40, static_cast<int>(state.range(0)), 0);
    const UnitaryInput in = s.input();
    UnitaryRun cliques;
    if (cliques.runToCliques(in) != UnitaryRunEnd::Cliques)
        state.SkipWithError("the run did not reach the cliques");
    int uas = 0;
    for (auto _ : state) {
        UnitaryRun run = cliques;
        if (run.runFromCliques(in) != UnitaryRunEnd::Done)
            state.SkipWithError("the run did not reach its end");
        const TarrayII codes = prepareUA(run.BGI, run.BGE, run.BGA, run.N);
        benchmark::DoNotOptimize(codes);
        uas = static_cast<int>(run.BGI.size());
    }
    state.counters["cliques"] = static_cast<double>(cliques.BGE.size());
    state.counters["uas"] = uas;
}

void BM_UnitaryWithoutMarkerBeds(benchmark::State &state) { runStudy(state, 500, 40, 50, 0); }
void BM_UnitaryWith20MarkerBeds(benchmark::State &state) { runStudy(state, 500, 40, 50, 20); }
void BM_UnitaryMostTaxa(benchmark::State &state) { runStudy(state, 4095, 10, 40, 0); }

} // namespace

BENCHMARK(BM_UnitaryWithoutMarkerBeds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnitaryWith20MarkerBeds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnitaryMostTaxa)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnitaryCliquesToUATable)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(1);
