// Coverage of the robust (least trimmed squares) slope's 95% bootstrap
// limits: 200 sets of 25 points with x and y independent standard normal
// (true slope 0), each bootstrapped as the "Linear fit" dialog does, and the
// share of sets whose limits hold 0, for the percentile limits the robust
// method shows and for the limits reflected about the estimate that the
// other methods show (counters "percentile" and "reflected"). Too slow for
// the sanitised tests, whose test of the limits is a single set. Measured 15
// December 2026: percentile 1 (200 of 200), reflected 0.75.
#include "linear/curvebootstrap.h"
#include "linear/linmod.h"
#include "linear/lts.h"
#include "numlib/random.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RobustSlopeCoverage(benchmark::State &state)
{
    const int sets = static_cast<int>(state.range(0)), n = 25;
    LinOptions options;
    options.method = LinMethod::Robust;
    for (auto _ : state) {
        setrandomseed(-7);
        runtimegenerator().seed(7);
        int percentile = 0, reflected = 0, done = 0;
        TarrayD x(n + 1), y(n + 1);
        for (int s = 0; s < sets; ++s) {
            for (int i = 1; i <= n; ++i) {
                x[i] = randomnormal();
                y[i] = randomnormal();
            }
            const LtsFit fit = fastlts(x, y, n, false);
            const LinBootstrap boot = linbootstrap(x, y, n, options, -3, 3, fit.intercept, fit.slope);
            if (!fit.ok || !boot.ok)
                continue;
            ++done;
            percentile += boot.blo <= 0 && 0 <= boot.bhi;
            const auto [lo, hi] = reflectedinterval(fit.slope, boot.blo, boot.bhi);
            reflected += lo <= 0 && 0 <= hi;
        }
        state.counters["sets"] = done;
        state.counters["percentile"] = double(percentile) / done;
        state.counters["reflected"] = double(reflected) / done;
    }
}
BENCHMARK(BM_RobustSlopeCoverage)->Arg(200)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
