// Speed of the graphics basket's file on a large basket: ten graphs of 10,000
// point symbols and a 100 x 100 colour matrix each, written and read back
// (about 19 MB; the reader checks every count before it allocates).
#include "graph/basketfile.h"
#include "graph/graphsymbols.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

namespace {

TbasketList largebasket()
{
    TbasketList graphs;
    for (int g = 0; g < 10; ++g) {
        auto grc = std::make_unique<grcontext>();
        grc->name = QStringLiteral("Graph %1").arg(g);
        grc->thumbnail = QImage(80, 80, QImage::Format_ARGB32);
        grc->thumbnail.fill(0xFF4080C0u);
        for (int i = 0; i < 10000; ++i)
            adddot(grc.get(), i * 0.001, (i % 97) * 0.01, 2, 0xFF0000FFu);
        grobject &m = grc->grobjects.emplace_back();
        m.otyp = otype::Matrix;
        m.matrix = SharedData<TarrayDD>(TarrayDD(101, 101, 0.5));
        graphs.push_back(std::move(grc));
    }
    return graphs;
}

void BM_BasketWrite(benchmark::State &state)
{
    app();
    const TbasketList graphs = largebasket();
    for (auto _ : state)
        benchmark::DoNotOptimize(basketfilebytes(graphs));
}
BENCHMARK(BM_BasketWrite)->Unit(benchmark::kMillisecond);

void BM_BasketRead(benchmark::State &state)
{
    app();
    const QByteArray file = basketfilebytes(largebasket());
    state.counters["MB"] = file.size() / 1e6;
    for (auto _ : state) {
        TbasketList graphs;
        QString error;
        benchmark::DoNotOptimize(readbasketfile(file, graphs, error));
    }
}
BENCHMARK(BM_BasketRead)->Unit(benchmark::kMillisecond);

} // namespace
