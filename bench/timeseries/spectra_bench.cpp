// Speed of the wavelet, spectrogram, weighted wavelet Z, point-events and
// Walsh spectra, and the copy of a grid fed cell by cell. Targets on 8
// cores: wavelet of 65,535 values under 3 s; spectrogram of 20,000 values
// with window 256 under 1 s (Hanning) and 5 s (Multitaper 5); Z of 5,000
// points under 5 s; point events spectrum of 2,000 events under 3 s; Walsh
// spectrum of 10^6 values under 0.5 s; copy of 10^6 cells under 2 s.
#include "numlib/random.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "timeseries/pointspectrum.h"
#include "timeseries/stft.h"
#include "timeseries/walsh.h"
#include "timeseries/wavelet.h"
#include "timeseries/wwz.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

TarrayD noisysine(int n, double period)
{
    setrandomseed(-11);
    TarrayD x(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        x[i] = std::sin(2 * M_PI * i / period) + randomnormal();
    return x;
}

void BM_Wavelet65535(benchmark::State &state)
{
    const TarrayD x = noisysine(65535, 100);
    for (auto _ : state) {
        int err = 0;
        benchmark::DoNotOptimize(wavelet::compute(x, 65535, 0, true, 0, err).J);
    }
}
BENCHMARK(BM_Wavelet65535)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Spectrogram20000(benchmark::State &state)
{
    const TarrayD x = noisysine(20000, 40);
    for (auto _ : state)
        benchmark::DoNotOptimize(stft::compute(x, 20000, int(state.range(0)), 256).power.data());
}
BENCHMARK(BM_Spectrogram20000)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WeightedWaveletZ5000(benchmark::State &state)
{
    const int n = 5000;
    TarrayD t(n + 1, 0.0), x = noisysine(n, 50);
    double time = 0;
    for (int i = 1; i <= n; ++i)
        t[i] = time += 0.5 + randomuniform();
    QString message;
    wwz::prepare(t, x, n, message);
    for (auto _ : state)
        benchmark::DoNotOptimize(wwz::compute(t, x, n).all[1][1]);
}
BENCHMARK(BM_WeightedWaveletZ5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PointSpectrum2000(benchmark::State &state)
{
    const int n = 2000;
    TarrayD t(n + 1, 0.0);
    setrandomseed(-3);
    for (int i = 1; i <= n; ++i)
        t[i] = i + 0.3 * randomuniform();
    for (auto _ : state)
        benchmark::DoNotOptimize(pointspectrum::compute(t, n, pointspectrum::Options{}).sigvec[1]);
}
BENCHMARK(BM_PointSpectrum2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Walsh1000000(benchmark::State &state)
{
    const int n = 1000000;
    TarrayD x(n + 1, 0.0);
    setrandomseed(-5);
    for (int i = 1; i <= n; ++i)
        x[i] = randomuniform() < 0.5 ? 0 : 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(walshspectrum(x, n).peakpower);
}
BENCHMARK(BM_Walsh1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CopyMillionCellGrid(benchmark::State &state)
{
    platform::ResultGrid grid;
    platform::setcellsource(grid, 1000, 1000, [](int c, int r) { return numfmt::gen(c * 0.001 + r, 5, 2); });
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::gridtotext(grid).size());
}
BENCHMARK(BM_CopyMillionCellGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
