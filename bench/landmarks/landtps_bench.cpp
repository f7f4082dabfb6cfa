// Speed of the thin-plate spline deformation for 1,000 landmarks (an outline
// of semilandmarks) with 50 grid lines, expansion factors and strains on:
// a redraw after an option change (target under 0.3 s) and a new From/To
// pair, which solves the spline's system of 1,003 unknowns (under 3 s).
#include "table/maindata.h"
#include "landmarks/landTPSUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

constexpr int landmarks = 1000;

// Three outlines of `landmarks` points round a wavy ellipse, each a little
// differently bent, selected.
void filloutlines(TmainData &d)
{
    constexpr int rows = 3;
    GridModel &g = d.MainGrid;
    g.beginUpdate();
    g.setColCount(2 * landmarks + TmainData::FirstDataCol);
    g.setRowCount(rows + TmainData::FirstDataRow);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < landmarks; ++i) {
            const double t = 2 * std::numbers::pi * i / landmarks;
            const double radius = 1 + 0.1 * std::sin(5 * t + r);
            const int c = TmainData::FirstDataCol + 2 * i;
            g.setCell(c, r + TmainData::FirstDataRow, QString::number(2 * radius * std::cos(t), 'g', 12));
            g.setCell(c + 1, r + TmainData::FirstDataRow, QString::number((1 + 0.05 * r) * radius * std::sin(t), 'g', 12));
        }
    g.endUpdate();
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + 2 * landmarks - 1,
                   TmainData::FirstDataRow + rows - 1});
}

struct Dialog {
    Dialog()
    {
        filloutlines(table);
        form.gridlinesSpin->setValue(50);
        form.jacobiCheck->setChecked(true);
        form.strainCheck->setChecked(true);
        form.execute();
    }
    TmainData table;
    TlandTPSForm form;
};

void BM_TpsRedraw1000(benchmark::State &state)
{
    Dialog d;
    for (auto _ : state) {
        d.form.vectorCheck->toggle();
        benchmark::DoNotOptimize(d.form.deformation().spline.W.data());
    }
}
BENCHMARK(BM_TpsRedraw1000)->Unit(benchmark::kMillisecond);

void BM_TpsNewPair1000(benchmark::State &state)
{
    Dialog d;
    int to = 0;
    for (auto _ : state) {
        to = (to + 1) % 3;
        d.form.toCombo->setCurrentIndex(to);
        benchmark::DoNotOptimize(d.form.deformation().spline.W.data());
    }
}
BENCHMARK(BM_TpsNewPair1000)->Unit(benchmark::kMillisecond);

} // namespace
