// Speed of the taxa and clique views of a completed unitary associations
// run on 500 taxa in 40 sections of 50 levels (2,000 levels): the
// co-occurrences, frequencies, a distribution, the contradictions, the
// virtual edges and both circle graphs with every kind of line asked for
// (target, with the other views of the run's end: under 3 s).
#include "strat/unitaryviews.h"
#include "unitarystudy.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UnitaryTaxaAndCliqueViews(benchmark::State &state)
{
    const unitarystudy::Study s = unitarystudy::study(500, 40, static_cast<int>(state.range(0)), 0);
    const UnitaryInput in = s.input();
    UnitaryRun run;
    if (run.run(in) != UnitaryRunEnd::Done)
        state.SkipWithError("the run did not reach its end");
    const int M = static_cast<int>(run.BGE.size());
    size_t items = 0;
    for (auto _ : state) {
        std::vector<contraT> contradictions = run.contralist;
        sortcontradictions(contradictions);
        const std::vector<CooccurrenceRow> rows = cooccurrences(run.BGB, run.BGDOrig, run.N);
        const TarrayI frequency = taxonfrequency(run.BGA, run.N);
        const TarrayII distribution = taxondistribution(run.BGI, run.BGA, run.numsections, 1);
        const std::vector<VirtualEdge> edges = virtualedges(run.BGDOrig, run.revers, run.N);
        const UaDrawing taxa = biostratgraph(run.BGD, run.N, {}, {true, true, true, true, 0});
        const UaDrawing cliques = cliquegraph(run.BGF, M, {true, true, true, true, 0});
        const SectionSimilarities similar = sectionsimilarities(*s.arr);
        items = rows.size() + frequency.size() + size_t(distribution.rows()) + edges.size() + taxa.lines.size() +
                cliques.lines.size() + similar.pairs.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["cliques"] = M;
    state.counters["levels"] = static_cast<double>(run.BGA.size());
    state.counters["biostrat_lines"] = static_cast<double>(
        biostratgraph(run.BGD, run.N, {}, {true, true, true, true, 0}).lines.size());
}

} // namespace

BENCHMARK(BM_UnitaryTaxaAndCliqueViews)->Arg(50)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(1);
