// Speed of the ternary plot's maps on 2,000 rows of four columns: the first
// gridded map (the spline's system of 2,003 unknowns and its evaluation on
// the grid; target under 5 s), the first density map, and a re-plot once the
// maps are made (a label toggle; target under 100 ms).

#include "table/maindata.h"
#include "plots/ternaryUnit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// rows random compositions of three parts with a fourth value, selected.
void fillcompositions(TmainData &d, int rows)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> part(0.01, 1);
    GridModel &g = d.MainGrid;
    g.beginUpdate();
    g.setColCount(4 + TmainData::FirstDataCol);
    g.setRowCount(rows + TmainData::FirstDataRow);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            g.setCell(c + TmainData::FirstDataCol, r + TmainData::FirstDataRow,
                      QString::number(c < 3 ? part(random) : 10 * part(random), 'g', 10));
    g.endUpdate();
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + 3,
                   TmainData::FirstDataRow + rows - 1});
}

void firstmap(benchmark::State &state, bool density)
{
    TmainData table;
    fillcompositions(table, 2000);
    for (auto _ : state) {
        TternaryForm form;
        form.mapRadio->setChecked(true);
        form.densityCheck->setChecked(density);
        form.execute();
        benchmark::DoNotOptimize(form.M2);
    }
}

void BM_TernaryFirstGriddedMap2000(benchmark::State &state) { firstmap(state, false); }
BENCHMARK(BM_TernaryFirstGriddedMap2000)->Unit(benchmark::kMillisecond);

void BM_TernaryFirstDensityMap2000(benchmark::State &state) { firstmap(state, true); }
BENCHMARK(BM_TernaryFirstDensityMap2000)->Unit(benchmark::kMillisecond);

void BM_TernaryReplotWithMaps2000(benchmark::State &state)
{
    TmainData table;
    fillcompositions(table, 2000);
    TternaryForm form;
    form.mapRadio->setChecked(true);
    form.execute();
    form.densityCheck->setChecked(true);
    form.densityCheck->setChecked(false);
    for (auto _ : state)
        form.labelsCheck->toggle();
    state.counters["computations"] = form.mapcomputations();
}
BENCHMARK(BM_TernaryReplotWithMaps2000)->Unit(benchmark::kMillisecond);

} // namespace
