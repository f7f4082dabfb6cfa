// Speed of the parsimony searches (targets: exhaustive search of 11 taxa by
// 50 characters under 30 s; heuristic SPR with 9 reorderings on 100 taxa by
// 300 characters under 30 s and on 250 taxa under 5 minutes; branch and bound
// on 17 taxa of tree-like data under 60 s), and the memory of 10,000 kept
// trees of 250 taxa (target: under 200 MB, reported as peak_MB). The
// heuristic searches on 50 taxa by 100 random binary characters report the
// length they reach (counter "length").
#include "distance/parsimony.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Characters evolved along a random tree: each taxon copies
// an earlier one and changes a few states, so the data hold a tree.
parsimony::Coding treelike(int M, int N, int changes)
{
    RuntimeRandom rng;
    rng.seed(17);
    TarrayDD cells(M + 1, N + 1, 0.0);
    for (int j = 2; j <= M; ++j) {
        const int from = rng.integer(j - 1) + 1;
        for (int i = 1; i <= N; ++i)
            cells[j][i] = cells[from][i];
        for (int k = 0; k < changes; ++k)
            cells[j][rng.integer(N) + 1] = rng.integer(4);
    }
    parsimony::Coding c;
    QString error;
    parsimony::codecharacters(cells, M, N, c, error);
    return c;
}

// Binary characters without any tree in them.
parsimony::Coding randombinary(int M, int N)
{
    RuntimeRandom rng;
    rng.seed(23);
    TarrayDD cells(M + 1, N + 1, 0.0);
    for (int j = 1; j <= M; ++j)
        for (int i = 1; i <= N; ++i)
            cells[j][i] = rng.integer(2);
    parsimony::Coding c;
    QString error;
    parsimony::codecharacters(cells, M, N, c, error);
    return c;
}

void runsearch(benchmark::State &state, parsimony::Algorithm a, const parsimony::Coding &c)
{
    const int M = c.M;
    parsimony::Searchsettings s;
    s.algorithm = a;
    for (auto _ : state) {
        TarrayI order(M + 1);
        for (int i = 0; i <= M; ++i)
            order[i] = i;
        RuntimeRandom rng;
        const parsimony::Searchresult r = parsimony::search(c, s, order, rng);
        benchmark::DoNotOptimize(r.shortest);
        state.counters["trees"] = double(r.numtrees);
        state.counters["kept"] = double(r.forest.size());
        state.counters["length"] = double(r.shortest);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void BM_Exhaustive11(benchmark::State &state)
{
    runsearch(state, parsimony::Algorithm::exhaustive, treelike(11, 50, 6));
}
void BM_BranchBound17(benchmark::State &state)
{
    runsearch(state, parsimony::Algorithm::branchbound, treelike(17, 60, 3));
}
void BM_Spr100(benchmark::State &state) { runsearch(state, parsimony::Algorithm::spr, treelike(100, 300, 8)); }
void BM_Spr250(benchmark::State &state) { runsearch(state, parsimony::Algorithm::spr, treelike(250, 300, 8)); }
// One change per taxon leaves most groups unresolved: the store fills to its 10,000 trees.
void BM_KeptTrees250(benchmark::State &state) { runsearch(state, parsimony::Algorithm::spr, treelike(250, 300, 1)); }
void BM_Heuristic50x100(benchmark::State &state)
{
    runsearch(state, parsimony::Algorithm(state.range(0)), randombinary(50, 100));
}

} // namespace

BENCHMARK(BM_Exhaustive11)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BranchBound17)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Spr100)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Spr250)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_KeptTrees250)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Heuristic50x100)
    ->Arg(int(parsimony::Algorithm::nni))
    ->Arg(int(parsimony::Algorithm::spr))
    ->Arg(int(parsimony::Algorithm::tbr))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
