// Speed of the graph engine on the sizes users plot: 100,000 points drawn
// into an 800 x 600 bitmap (target under 100 ms), and the same graph written
// as SVG and as PDF (targets under 300 ms each, drawing pass included).
#include "graph/graphUnit.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

// A scatter of n dots (each its own object, or the one series a plot of
// rows makes), or a polyline through n points, with axes and a title, on an
// 800 x 600 bitmap.
enum class Shape { Dots, Series, Polyline };

struct BenchGraph {
    QImage bitmap{800, 600, QImage::Format_ARGB32_Premultiplied};
    grcontextP grc;

    BenchGraph(int n, Shape shape)
    {
        grc = grinit(&bitmap, nullptr, nullptr);
        grc->title = "100,000 points";
        grc->xlabeltext = "x";
        grc->ylabeltext = "y";
        std::vector<double> xs(n), ys(n);
        for (int i = 0; i < n; ++i) {
            xs[i] = i / double(n);
            ys[i] = 0.5 + 0.4 * std::sin(i * 0.001) + 0.05 * std::sin(i * 0.37);
        }
        if (shape == Shape::Polyline) {
            grobject &o = grc->grobjects.emplace_back();
            o.otyp = otype::Polyline;
            o.tag = 1;
            o.Color = 0xFF0000FFu;
            o.pointlistx = TpointList(std::move(xs));
            o.pointlisty = TpointList(std::move(ys));
        } else if (shape == Shape::Series) {
            TarrayD x(n + 1), y(n + 1);
            std::copy(xs.begin(), xs.end(), x.begin() + 1);
            std::copy(ys.begin(), ys.end(), y.begin() + 1);
            plotxydots(grc, x, y, 0xFF0000FFu, false);
        } else {
            for (int i = 0; i < n; ++i)
                adddot(grc, xs[i], ys[i], 2, 0xFF0000FFu);
        }
        grautoscale(grc, true, true);
    }
    ~BenchGraph() { grfree(grc); }
};

enum class Output { Bitmap, Svg, Pdf };

void BM_Graph100k(benchmark::State &state, Shape shape, Output output)
{
    app();
    BenchGraph g(100000, shape);
    for (auto _ : state) {
        if (output == Output::Bitmap)
            grdraw(g.grc);
        else
            benchmark::DoNotOptimize(output == Output::Svg ? grsvgdocument(g.grc) : grpdfdocument(g.grc));
    }
}
BENCHMARK_CAPTURE(BM_Graph100k, DrawDots, Shape::Dots, Output::Bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph100k, SvgDots, Shape::Dots, Output::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph100k, PdfDots, Shape::Dots, Output::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph100k, DrawScatterOfRows, Shape::Series, Output::Bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph100k, DrawPolyline, Shape::Polyline, Output::Bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph100k, SvgPolyline, Shape::Polyline, Output::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph100k, PdfPolyline, Shape::Polyline, Output::Pdf)->Unit(benchmark::kMillisecond);

} // namespace
