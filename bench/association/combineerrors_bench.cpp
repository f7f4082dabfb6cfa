// Speed of a re-plot of the combination of errors with 100,000 measurements
// (a change of bins, start, end or flip; target: under 150 ms): the
// histogram, its area, the 101-point curve over all measurements and the
// drawing of the graph.
#include "association/combineerrors.h"
#include "graph/graphUnit.h"
#include "numlib/random.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_CombineErrorsReplot100k(benchmark::State &state)
{
    constexpr int n = 100000;
    setrandomseed(-2);
    TarrayD v(n + 1), s(n + 1);
    for (int i = 1; i <= n; ++i) {
        v[i] = 10 + randomnormal();
        s[i] = 0.1 + randomuniform();
    }
    QImage bitmap(392, 360, QImage::Format_ARGB32_Premultiplied);
    grcontextP grc = grinit(&bitmap, nullptr, nullptr);
    const int bins = histbins(v);
    for (auto _ : state) {
        double start = missingcode, end = missingcode;
        grclear(grc);
        grsetscale(grc);
        plothistogram(grc, v, 0, 1, 0, bins, start, end, false, false, false, false, false);
        TarrayD x, y;
        errorcurve(v, s, histogramarea(v, bins, start, end), start, end, x, y);
        addpolyline(grc, x, y, 2, 0xFFFF0000u, TStrokeDash::Solid, false);
        grautoscale(grc, true, true);
        grc->yscalestart = 0;
        grsetscale(grc);
        grdraw(grc);
    }
    grfree(grc);
}
BENCHMARK(BM_CombineErrorsReplot100k)->Unit(benchmark::kMillisecond);

} // namespace
