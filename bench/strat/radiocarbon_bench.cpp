// Speed of radiocarbon calibration: 1,000 samples from 500 to 40,000 14C
// years with sigmas of 20 to 200 years on IntCal20, each calibrated in full
// (density, percentiles, level-set intervals) as the dialog does it
// (target: under 1 s).
#include "strat/radiocarbon.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_CalibrateThousandSamples(benchmark::State &state)
{
    const CalCurve &curve = intcal20();
    std::mt19937 random(1950);
    std::uniform_real_distribution<double> age(500, 40000), sigma(20, 200);
    std::vector<radiocarbon::Sample> samples(1000);
    for (radiocarbon::Sample &s : samples)
        s = {std::round(age(random)), std::round(sigma(random))};
    for (auto _ : state) {
        std::size_t points = 0;
        for (const radiocarbon::Sample &s : samples)
            points += radiocarbon::calibrate(curve, s, radiocarbon::Output::BP1950).p.size();
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_CalibrateThousandSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
