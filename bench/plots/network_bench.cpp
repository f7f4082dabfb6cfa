// Speed of the network plot's layouts for 2,000 nodes (target: the
// force-directed layout under 3 s): the layout alone at a dense and a sparse
// cutoff, and the whole recompute (similarities, edges and layout) as the
// dialog runs it.
#include "plots/networklayout.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int nodes = 2000;

// Rows in five clusters of four measured variables, so that the network
// has the structure users plot.
TarrayDD clustereddata(int M)
{
    std::mt19937 random(4711);
    std::normal_distribution<double> normal;
    TarrayDD data(M + 1, 5);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= 4; ++j)
            data[i][j] = 3 * (i % 5) * (j % 2 ? 1 : -1) + normal(random);
    return data;
}

void randomstart(int M, TarrayD &x, TarrayD &y, std::mt19937 &random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    x.assign(M + 1, 0);
    y.assign(M + 1, 0);
    for (int i = 1; i <= M; ++i) {
        x[i] = unit(random) - 0.5;
        y[i] = unit(random) - 0.5;
    }
}

void BM_ForceLayout2000(benchmark::State &state)
{
    const double cutoff = static_cast<double>(state.range(0));
    TarrayDD carr;
    networksimilarities(simindex::euclidean, clustereddata(nodes), nodes, 4, {}, carr);
    const auto edges = networkedges(carr, nodes, cutoff);
    std::mt19937 random(1);
    TarrayD x, y;
    for (auto _ : state) {
        randomstart(nodes, x, y, random);
        forcelayout(edges, nodes, x, y);
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["edges"] = static_cast<double>(edges.size());
}
BENCHMARK(BM_ForceLayout2000)->Arg(50)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_NetworkRecompute2000(benchmark::State &state)
{
    const TarrayDD data = clustereddata(nodes);
    std::mt19937 random(2);
    TarrayDD carr;
    TarrayI cardinality;
    TarrayD x, y;
    for (auto _ : state) {
        int maxcard;
        networksimilarities(simindex::euclidean, data, nodes, 4, {}, carr);
        countedges(carr, nodes, 50, cardinality, maxcard);
        randomstart(nodes, x, y, random);
        forcelayout(networkedges(carr, nodes, 50), nodes, x, y);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_NetworkRecompute2000)->Unit(benchmark::kMillisecond);

} // namespace
