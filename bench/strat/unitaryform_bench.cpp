// Speed of a whole Compute of the Unitary Associations window on 500 taxa in
// 2,000 levels of 40 sections: the run and then every grid and graph of its
// result pages. The target for the fills alone is under 3 s; the run's own
// share is what BM_UnitaryWithoutMarkerBeds and BM_UnitaryCliquesToUATable
// measure. Then a study with 0.2 % stray occurrences, 500 taxa in 20
// sections of 100 levels, whose hundreds of thousands of contradictions
// must stay under 30 s and 2 GB peak memory (peak_MB).
#include "../graph/benchapp.h"
#include "platform/resultgrid.h"
#include "platform/scriptedmodal.h"
#include "strat/unitaryUnit.h"
#include "table/maindata.h"
#include "unitarystudy.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

// Z4 cycles beyond 10,000 are truncated when the run asks; no other
// question or message is expected.
void computeStudy(benchmark::State &state, const unitarystudy::Study &study)
{
    QApplication &application = app();
    (void)application;
    platform::ScopedScriptedModal answers;
    const auto truncate = [&answers] {
        answers.modal.clear();
        answers.modal.push(platform::Button::Yes);
    };
    TmainData d;
    unitarytable(d, study);
    TunitaryForm form;
    form.execute();
    for (auto _ : state) {
        truncate();
        form.goButtonClick();
        while (form.running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents(); // the hand-back's views
    }
    const auto &prompts = answers.modal.prompts();
    const auto other = std::find_if(prompts.begin(), prompts.end(), [](const platform::Prompt &p) {
        return !p.text.startsWith(QLatin1String("Truncate list"));
    });
    if (other != prompts.end()) {
        static std::string error;
        error = ("the run asked or said: " + other->text).toStdString();
        state.SkipWithError(error.c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["uas"] = double(form.corrGrid->rowCount());
    state.counters["contradictions"] = double(form.contrasGrid->rowCount() - 1);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void BM_UnitaryFormCompute(benchmark::State &state) { computeStudy(state, unitarystudy::study(500, 40, 50, 0)); }
void BM_UnitaryFormComputeWithStrays(benchmark::State &state)
{
    computeStudy(state, unitarystudy::study(500, 20, 100, 0, 0.002));
}
BENCHMARK(BM_UnitaryFormCompute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnitaryFormComputeWithStrays)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
