// Speed of the calibrations: WA-PLS of 1,000 modern samples x 300 taxa with
// 5 components, full fit and every leave-one-out fit (a change of
// "Components:", target under 2 s); the modern analog technique of 2,000
// modern and 1,000 downcore samples x 300 taxa, both dissimilarity matrices
// and the reconstructions with cross-validation (a change of measure
// followed by "Recompute", target under 2 s).
#include "multivariate/mat.h"
#include "multivariate/wapls.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// Taxa with Gaussian responses along the environmental gradient, as
// proportions of each sample.
TarrayDD calibrationbenchrows(int rows, int taxa, const TarrayD &env, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> noise(0.5, 1.5);
    TarrayDD m(rows + 1, taxa + 1, 0.0);
    for (int i = 1; i <= rows; ++i) {
        double total = 0;
        for (int k = 1; k <= taxa; ++k) {
            const double optimum = 30.0 * k / taxa;
            m[i][k] = 100 * std::exp(-0.5 * std::pow((env[i] - optimum) / 4, 2)) * noise(gen);
            total += m[i][k];
        }
        for (int k = 1; k <= taxa; ++k)
            m[i][k] /= total;
    }
    return m;
}

TarrayD calibrationbenchenv(int rows, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0, 30);
    TarrayD env(rows + 1, 0);
    for (int i = 1; i <= rows; ++i)
        env[i] = u(gen);
    return env;
}

void BM_WaplsFiveComponents(benchmark::State &state)
{
    const TarrayD x = calibrationbenchenv(1000, 1), xp = calibrationbenchenv(100, 2);
    const TarrayDD Y = calibrationbenchrows(1000, 300, x, 3), pal = calibrationbenchrows(100, 300, xp, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(waplscompute(Y, x, 1000, pal, 100, 300, 5));
}
BENCHMARK(BM_WaplsFiveComponents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MatNewMeasureAndRecompute(benchmark::State &state)
{
    const int nmod = 2000, npal = 1000, ntax = 300;
    const TarrayD env = calibrationbenchenv(nmod, 5), envp = calibrationbenchenv(npal, 6);
    const TarrayDD mod = calibrationbenchrows(nmod, ntax, env, 7), pal = calibrationbenchrows(npal, ntax, envp, 8);
    const int measure = int(state.range(0));
    for (auto _ : state) {
        TarrayDD moddist(nmod + 1, nmod + 1, 0.0), crossdist(npal + 1, nmod + 1, 0.0);
        matmeasure(measure)(moddist, mod, mod, nmod, nmod, ntax);
        Matoptions o;
        o.threshold = matthreshold(matpairdistances(moddist, nmod));
        matmeasure(measure)(crossdist, pal, mod, npal, nmod, ntax);
        benchmark::DoNotOptimize(matrecon(moddist, env, nmod, nmod, true, o));
        benchmark::DoNotOptimize(matrecon(crossdist, env, nmod, npal, false, o));
    }
}
BENCHMARK(BM_MatNewMeasureAndRecompute)->Arg(5)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
