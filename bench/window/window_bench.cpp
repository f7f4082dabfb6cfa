// Speed of the table on screen: painting one screen of a large table, and
// pasting a large block into it.
#include "table/gridclipboard.h"
#include "app/window/maingrid.h"
#include "app/window/mainUnit.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

void fill(TmainData &d, int cols, int rows)
{
    GridModel &g = d.MainGrid;
    g.beginUpdate();
    g.setColCount(cols + TmainData::FirstDataCol);
    g.setRowCount(rows + TmainData::FirstDataRow);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            g.setCell(c + TmainData::FirstDataCol, r + TmainData::FirstDataRow,
                      QString::number((r * 31 + c * 17) % 1000 / 10.0));
    g.endUpdate();
}

// One screen (1280 by 900 pixels, headers included) of a 100,000 by 100
// table scrolled to its middle: target under 5 ms.
void BM_PaintScreen100kBy100(benchmark::State &state)
{
    TmainForm form;
    fill(form, 100, 100000);
    form.resize(1280, 900);
    form.show();
    form.gridView->verticalScrollBar()->setValue(form.gridView->verticalScrollBar()->maximum() / 2);
    form.gridView->horizontalScrollBar()->setValue(form.gridView->horizontalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    QImage screen(form.gridView->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        form.gridView->render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}
BENCHMARK(BM_PaintScreen100kBy100)->Unit(benchmark::kMillisecond);

// Pasting 100,000 rows of 10 columns into the shown table, the table growing
// to take them: target under 2 s.
void BM_Paste100kRowsBy10(benchmark::State &state)
{
    QString text;
    for (int r = 0; r < 100000; ++r)
        for (int c = 0; c < 10; ++c)
            text += QString::number((r * 7 + c * 13) % 997 / 4.0) + QLatin1String(c < 9 ? "\t" : "\r\n");
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TmainForm>();
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();
        pasteCells(*form, text);
        QApplication::processEvents();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste100kRowsBy10)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
