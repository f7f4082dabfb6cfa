// Speed of a whole Compute of the Unitary Associations window on 500 taxa in
// 2,000 levels of 40 sections: the run and then every grid and graph of its
// result pages. The target for the fills alone is under 3 s; the run's own
// share is what BM_UnitaryWithoutMarkerBeds and BM_UnitaryCliquesToUATable
// measure.
#include "../graph/benchapp.h"
#include "platform/resultgrid.h"
#include "platform/scriptedmodal.h"
#include "strat/unitaryUnit.h"
#include "table/maindata.h"
#include "unitarystudy.h"

#include <benchmark/benchmark.h>

namespace {

// The study typed into the table: the section in the group column, then a
// 1 or 0 per taxon; all of it selected.
void unitarytable(TmainData &d, const unitarystudy::Study &s)
{
    const Tmyarray &a = *s.arr;
    d.MainGrid.setRowCount(a.numrows + TmainData::FirstDataRow);
    d.MainGrid.setColCount(a.numcolumns + 1 + TmainData::FirstDataCol);
    d.MainGrid.setCell(TmainData::FirstDataCol, 1, QStringLiteral("Group"));
    for (int t = 1; t <= a.numcolumns; ++t)
        d.MainGrid.setCell(TmainData::FirstDataCol + t, 2, a.colnames[t - 1]);
    for (int r = 1; r <= a.numrows; ++r) {
        const int row = TmainData::FirstDataRow + r - 1;
        d.MainGrid.setCell(3, row, a.rownames[r - 1]);
        d.MainGrid.setCell(TmainData::FirstDataCol, row, a.group1names[a.group1nums[r] - 1]);
        for (int t = 1; t <= a.numcolumns; ++t)
            d.MainGrid.setCell(TmainData::FirstDataCol + t, row, a.arr[r][t] ? QStringLiteral("1") : QStringLiteral("0"));
    }
    d.MainGrid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + a.numcolumns,
                            TmainData::FirstDataRow + a.numrows - 1});
}

void BM_UnitaryFormCompute(benchmark::State &state)
{
    QApplication &application = app();
    (void)application;
    platform::ScopedScriptedModal answers;
    TmainData d;
    unitarytable(d, unitarystudy::study(500, 40, 50, 0));
    TunitaryForm form;
    form.execute();
    for (auto _ : state)
        form.goButtonClick();
    if (!answers.modal.prompts().empty())
        state.SkipWithError("the run asked a question or gave a message");
    state.counters["uas"] = double(form.corrGrid->rowCount());
}
BENCHMARK(BM_UnitaryFormCompute)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
