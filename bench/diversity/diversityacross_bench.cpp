// Speed of the diversity tests across samples: taxonomic distinctness (5
// samples of 100,000 individuals over 300 taxa, target under 10 s), the
// profile bootstrap (one sample of 1,000,000 individuals over 300 taxa,
// under 2 s) and the permutation test (two samples of 50,000 individuals
// over 500 taxa, 9999 tables, under 5 s).
#include "diversity/distinct.h"
#include "diversity/divcompare.h"
#include "diversity/divprofile.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>
#include <random>

namespace diversityacross_bench {

// Log-normal abundances of taxa taxa scaled to about total individuals, at least 1 each.
TarrayD lognormalcounts(std::mt19937 &gen, int taxa, double total)
{
    std::lognormal_distribution<double> abundance(0, 1.5);
    TarrayD x(size_t(taxa) + 1, 0);
    double sum = 0;
    for (int i = 1; i <= taxa; ++i)
        sum += x[size_t(i)] = abundance(gen);
    for (int i = 1; i <= taxa; ++i)
        x[size_t(i)] = std::max(1.0, std::round(x[size_t(i)] * total / sum));
    return x;
}

Tmyarray countsarray(int taxa, int samples, double total)
{
    std::mt19937 gen(11);
    Tmyarray a;
    a.numrows = taxa;
    a.numcolumns = samples;
    a.arr = TarrayDD(taxa + 1, samples + 1, 0);
    for (int j = 1; j <= samples; ++j) {
        const TarrayD x = lognormalcounts(gen, taxa, total);
        for (int i = 1; i <= taxa; ++i)
            a.arr[i][j] = x[size_t(i)];
    }
    return a;
}

void BM_TaxonomicDistinctness(benchmark::State &state)
{
    Tmyarray a = countsarray(300, 5, 100000);
    a.numgroups = 2;
    a.group1nums.assign(301, 0);
    a.group2nums.assign(301, 0);
    for (int i = 1; i <= 300; ++i) {
        a.group1nums[size_t(i)] = (i - 1) / 3 + 1;  // genera of three
        a.group2nums[size_t(i)] = (i - 1) / 30 + 1; // families of ten genera
    }
    for (auto _ : state) {
        setrandomseed(-2);
        const DistinctResult r = distinctness(a);
        benchmark::DoNotOptimize(r.samples.back().disthi);
    }
}
BENCHMARK(BM_TaxonomicDistinctness)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ProfileBootstrap(benchmark::State &state)
{
    std::mt19937 gen(3);
    const std::vector<TarrayD> samples{lognormalcounts(gen, 300, 1e6)};
    for (auto _ : state) {
        runtimegenerator().seed(1);
        const std::vector<ProfileBand> bands = profilebootstrap(samples);
        benchmark::DoNotOptimize(bands[0].hi[50]);
    }
}
BENCHMARK(BM_ProfileBootstrap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_DiversityPermutation(benchmark::State &state)
{
    const Tmyarray a = countsarray(500, 2, 50000);
    for (auto _ : state) {
        runtimegenerator().seed(1);
        const DivcompareResult r = divcompare(a, false, 9999);
        benchmark::DoNotOptimize(r.p[CmpShannon]);
    }
}
BENCHMARK(BM_DiversityPermutation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace diversityacross_bench
