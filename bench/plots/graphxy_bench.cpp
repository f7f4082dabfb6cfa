// Speed and PDF size of the XY graph of 100,000 rows with its defaults
// (points in the rows' symbols and colours, row labels off): the re-plot that
// builds the graph and draws it, with the picture exported as PNG (target: no
// slower than R's png(); plot(x, y) of the same points, about 0.15 s), and the
// PDF export (target: at most twice the 5.7 MB of R's pdf(), counted in MB).

#include "table/maindata.h"
#include "graph/graphUnit.h"
#include "graph/graphfiles.h"
#include "plots/graphxyUnit.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int rows = 100000;

// Two columns of rows correlated values, selected.
void fillpairs(TmainData &d)
{
    std::mt19937 random(11);
    std::normal_distribution<double> normal;
    GridModel &g = d.MainGrid;
    g.beginUpdate();
    g.setColCount(2 + TmainData::FirstDataCol);
    g.setRowCount(rows + TmainData::FirstDataRow);
    for (int r = 0; r < rows; ++r) {
        const double x = normal(random);
        g.setCell(TmainData::FirstDataCol, r + TmainData::FirstDataRow, QString::number(x, 'g', 10));
        g.setCell(TmainData::FirstDataCol + 1, r + TmainData::FirstDataRow,
                  QString::number(0.6 * x + 0.8 * normal(random), 'g', 10));
    }
    g.endUpdate();
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + 1,
                   TmainData::FirstDataRow + rows - 1});
}

void BM_XYGraph100kDrawnToPng(benchmark::State &state)
{
    TmainData table;
    fillpairs(table);
    TgraphxyForm form;
    form.execute();
    const QString png = QDir::temp().filePath(QStringLiteral("vurn_bench_xy.png"));
    for (auto _ : state) {
        form.columnsplot();
        benchmark::DoNotOptimize(grexport(form.PaintBox1->grc, png));
    }
    QFile::remove(png);
}
BENCHMARK(BM_XYGraph100kDrawnToPng)->Unit(benchmark::kMillisecond);

void BM_XYGraph100kPdf(benchmark::State &state)
{
    TmainData table;
    fillpairs(table);
    TgraphxyForm form;
    form.execute();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = grpdfdocument(form.PaintBox1->grc).size();
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_XYGraph100kPdf)->Unit(benchmark::kMillisecond);

} // namespace
