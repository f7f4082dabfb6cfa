// Speed of constrained optimization: 100 taxa in 30 sections, 300 cooling
// steps of 500 trials (150,000 penalty evaluations) from the start to the
// best sequence (target: under 15 s). Each taxon is seen in about two
// thirds of the sections, its range a stretch of a common true range.
#include "strat/conop.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

conop::Table conopbenchtable(int taxa, int sections)
{
    std::mt19937 random(1740);
    std::uniform_real_distribution<double> start(1, 80), length(5, 40), jitter(-4, 4), seen(0, 1);
    conop::Table table;
    table.NSPC = taxa;
    table.NSCT = sections;
    table.A = TarrayDD(taxa + 1, sections + 1, 0.0);
    table.B = TarrayDD(taxa + 1, sections + 1, 0.0);
    for (int t = 1; t <= taxa; ++t) {
        table.taxa << QStringLiteral("t%1").arg(t);
        const double fad = start(random), lad = fad + length(random);
        for (int j = 1; j <= sections; ++j) {
            if (j > 2 && seen(random) > 0.67)
                continue;
            const double a = std::round(std::max(1.0, fad + jitter(random)));
            table.A[t][j] = a;
            table.B[t][j] = std::max(a, std::round(lad + jitter(random)));
        }
    }
    for (int j = 1; j <= sections; ++j)
        table.sections << QStringLiteral("S%1").arg(j);
    return table;
}

void BM_ConopHundredTaxaThirtySections(benchmark::State &state)
{
    const conop::Table table = conopbenchtable(100, 30);
    conop::Options options;
    options.NSMALL = 500;
    for (auto _ : state) {
        conop::Run run(table);
        RuntimeRandom random;
        random.seed(1);
        run.simana(options, random);
        state.counters["trials"] = double(run.trials);
        state.counters["penalty"] = run.BSTPEN;
    }
}
BENCHMARK(BM_ConopHundredTaxaThirtySections)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
