// Speed and memory of the shape principal components (targets: 300
// specimens of 2,000 semilandmarks, 4,000 columns, without bootstrap under
// 0.3 s and 300 MB; a bootstrap of 1,000 replicates on 100 x 60 under 0.5 s)
// and of one score step of the deformation plot with 1,000 landmarks, the
// spline factor of the mean shape kept (under 100 ms). Peak memory is the
// process's peak resident size: run one benchmark per process
// (--benchmark_filter) to read it.
#include "graph/graphUnit.h"
#include "landmarks/landdeform.h"
#include "landmarks/landpca.h"
#include "numlib/random.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <sys/resource.h>

namespace {

// rows specimens of `landmarks` points round a wavy outline, each bent by
// two random shape factors and noise.
Tmyarray outlines(int rows, int landmarks)
{
    std::mt19937 gen(5);
    std::normal_distribution<double> z(0, 1);
    Tmyarray a;
    a.numrows = rows;
    a.numcolumns = 2 * landmarks;
    a.arr = TarrayDD(rows + 1, a.numcolumns + 1);
    a.group1nums.assign(rows + 1, 1);
    a.numgroups1 = 1;
    for (int i = 1; i <= rows; ++i) {
        const double f1 = 0.05 * z(gen), f2 = 0.03 * z(gen);
        for (int k = 1; k <= landmarks; ++k) {
            const double t = 2 * std::numbers::pi * k / landmarks;
            const double r = 1 + 0.1 * std::sin(5 * t) + f1 * std::cos(2 * t) + f2 * std::sin(3 * t);
            a.arr[i][2 * k - 1] = r * std::cos(t) + 0.002 * z(gen);
            a.arr[i][2 * k] = 0.6 * r * std::sin(t) + 0.002 * z(gen);
        }
    }
    return a;
}

void reportpeak(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}

void BM_LandpcaSemilandmarks(benchmark::State &state)
{
    const Tmyarray a = outlines(300, 2000);
    for (auto _ : state) {
        const Landpcaresult r = landpcacompute(a, 0, Pcaoptions());
        benchmark::DoNotOptimize(r.d.data());
    }
    reportpeak(state);
}

void BM_LandpcaBootstrap(benchmark::State &state)
{
    const Tmyarray a = outlines(100, 30);
    Pcaoptions o;
    o.bootn = 1000;
    runtimegenerator().seed(1);
    for (auto _ : state) {
        const Landpcaresult r = landpcacompute(a, 0, o);
        benchmark::DoNotOptimize(r.boot.eiglo.data());
    }
    reportpeak(state);
}

// One tick of the score: the moved shape, the spline from the kept factor,
// the 20-line grid with expansion factors, and the drawing.
void BM_LandpcaScoreTick(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_landmarks";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv); // lives for the whole run: the graph draws text
    }
    const Tmyarray a = outlines(20, 1000);
    const Landpcaresult r = landpcacompute(a, 0, Pcaoptions());
    const Landshape2d mean = deformedshape2d(r.meanshape, r.N, 0, [](int) { return 0.0; });
    TpsFactor factor;
    factorspline(mean.mx, mean.my, mean.n, factor);
    QImage bitmap(381, 346, QImage::Format_ARGB32_Premultiplied);
    grcontextP grc = grinit(&bitmap, nullptr, nullptr);
    Deformoptions2d o;
    o.expansion = true;
    Gridrectangle rect;
    double s = 0;
    for (auto _ : state) {
        s += 0.1;
        grclear(grc);
        grsetscale(grc);
        const Landshape2d shape =
            deformedshape2d(r.meanshape, r.N, s, [&r](int j) { return r.displacement(j, 1, true); });
        plotdeformation2d(grc, shape, factor, o, {}, s < 0.15, rect);
        grautoscale(grc, true, true);
        grdraw(grc);
    }
    grfree(grc);
}

BENCHMARK(BM_LandpcaSemilandmarks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LandpcaBootstrap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LandpcaScoreTick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
