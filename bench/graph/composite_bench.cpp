// Speed of the composite plotting routines on the sizes users plot: the
// spanning tree of 10,000 points (target under 2 s, memory in proportion to
// the points), group labels and confidence ellipses of 50,000 rows in 10
// groups (under 100 ms), convex hulls of 100,000 rows, and the repaint of a
// colour matrix once its cells are coloured.
#include "graph/graphUnit.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// n scattered rows in `groups` groups, each group a cloud about its own centre.
struct Rows {
    TarrayD x{0}, y{0};
    TarrayI groups{0};
    TarrayCol colours{0};
    QStringList names;

    Rows(int n, int groupcount)
    {
        std::mt19937 random(12345);
        std::normal_distribution<double> normal;
        for (int i = 1; i <= n; ++i) {
            const int g = 1 + i % groupcount;
            x.push_back(g * 3 + normal(random));
            y.push_back(g * 2 + 0.5 * normal(random));
            groups.push_back(g);
            colours.push_back(0xFF000000u + g);
        }
        for (int g = 1; g <= groupcount; ++g)
            names << QStringLiteral("group %1").arg(g);
    }
};

struct Graph {
    QImage bitmap{800, 600, QImage::Format_ARGB32_Premultiplied};
    grcontextP grc = grinit(&bitmap, nullptr, nullptr);
    ~Graph() { grfree(grc); }
};

void BM_SpanningTree10k(benchmark::State &state)
{
    app();
    const Rows rows(10000, 1);
    Graph g;
    for (auto _ : state) {
        grclear(g.grc);
        plotmst(g.grc, rows.x, rows.y, 10000, TarrayDD(), false, false);
    }
}
BENCHMARK(BM_SpanningTree10k)->Unit(benchmark::kMillisecond);

void BM_GroupLabelsAndEllipses50k(benchmark::State &state)
{
    app();
    const Rows rows(50000, 10);
    Graph g;
    for (auto _ : state) {
        grclear(g.grc);
        plotgrouplabels(g.grc, rows.x, rows.y, rows.groups, rows.names, false);
        plotellipses(g.grc, rows.x, rows.y, rows.groups, rows.colours, false);
    }
}
BENCHMARK(BM_GroupLabelsAndEllipses50k)->Unit(benchmark::kMillisecond);

void BM_ConvexHulls(benchmark::State &state)
{
    app();
    const int n = static_cast<int>(state.range(0));
    const Rows rows(n, 10);
    Graph g;
    for (auto _ : state) {
        grclear(g.grc);
        plotconvexhulls(g.grc, rows.x, rows.y, rows.groups, 10, rows.colours, false);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ConvexHulls)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

// A 2000 x 2000 colour matrix with contours over it, drawn into the bitmap:
// the first drawing colours the cells, later ones only scale them.
struct MatrixGraph : Graph {
    MatrixGraph()
    {
        const int n = 2000;
        TarrayDD m(n + 1, n + 1);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                m[i][j] = std::sin(i * 0.01) * std::cos(j * 0.013);
        grc->colorscalemin = -1;
        grc->colorscalemax = 1;
        addmatrix(grc, m, 0, 0, 1, 1, 0, NoMask, true);
        grautoscale(grc, false, false);
    }
};

void BM_MatrixFirstDrawing(benchmark::State &state)
{
    app();
    MatrixGraph g;
    for (auto _ : state) {
        g.grc->grobjects[0].raster.reset();
        grdraw(g.grc);
    }
}
BENCHMARK(BM_MatrixFirstDrawing)->Unit(benchmark::kMillisecond);

void BM_MatrixRepaint(benchmark::State &state)
{
    app();
    MatrixGraph g;
    grdraw(g.grc);
    for (auto _ : state)
        grdraw(g.grc);
}
BENCHMARK(BM_MatrixRepaint)->Unit(benchmark::kMillisecond);

void BM_Contours200(benchmark::State &state)
{
    app();
    const int n = 200;
    TarrayDD m(n + 1, n + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m[i][j] = std::sin(i * 0.05) * std::cos(j * 0.07);
    Graph g;
    const TarrayD none;
    for (auto _ : state) {
        grclear(g.grc);
        plotcontours(g.grc, m, 0, 0, 1, 1, false, none, none, 10, missingcode, 0, 0xFF000000u);
    }
}
BENCHMARK(BM_Contours200)->Unit(benchmark::kMillisecond);

void BM_HistogramWithCurves100k(benchmark::State &state)
{
    app();
    const Rows rows(100000, 1);
    Graph g;
    for (auto _ : state) {
        grclear(g.grc);
        double min = missingcode, max = missingcode;
        plothistogram(g.grc, rows.x, 0, 1, 0, histbins(rows.x), min, max, true, true, false, true, false);
    }
}
BENCHMARK(BM_HistogramWithCurves100k)->Unit(benchmark::kMillisecond);

// 200 crowded row labels, moved apart on every drawing.
void BM_LabelDeoverlap200(benchmark::State &state)
{
    app();
    const Rows rows(200, 1);
    Graph g;
    QStringList names;
    for (int i = 1; i <= 200; ++i)
        names << QStringLiteral("row %1").arg(i);
    plotxydots(g.grc, rows.x, rows.y, 0xFF000000u, false);
    plotrowlabels(g.grc, rows.x, rows.y, 0xFF000000u, names, true, false);
    grautoscale(g.grc, true, true);
    for (auto _ : state)
        grdraw(g.grc);
}
BENCHMARK(BM_LabelDeoverlap200)->Unit(benchmark::kMillisecond);

} // namespace
