// Speed of the ranking-scaling window: Compute (ranking, scaling, grids and
// graphs) on 500 events in 100 wells (target: under 2 s), and a redraw of
// the variance graph, one line of correlation per well, for 500 wells
// (target: under 200 ms).
#include "../graph/benchapp.h"
#include "platform/resultgrid.h"
#include "strat/rankingUnit.h"
#include "table/maindata.h"

#include <QLabel>
#include <QSpinBox>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Events at random times of one history; each well observes an event with
// probability 0.6 at its time plus noise, so neighbouring events now and
// then come in the wrong order.
void rankingstudy(TmainData &d, int events, int wells)
{
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::normal_distribution<double> noise(0, 2);
    std::vector<double> time(size_t(events) + 1);
    for (int e = 1; e <= events; ++e)
        time[size_t(e)] = uniform(random) * 1000;
    d.MainGrid.setRowCount(wells + TmainData::FirstDataRow);
    d.MainGrid.setColCount(events + TmainData::FirstDataCol);
    for (int e = 1; e <= events; ++e)
        d.MainGrid.setCell(TmainData::FirstDataCol + e - 1, 2, QStringLiteral("event %1").arg(e));
    for (int w = 1; w <= wells; ++w) {
        const int r = TmainData::FirstDataRow + w - 1;
        d.MainGrid.setCell(3, r, QStringLiteral("well %1").arg(w));
        for (int e = 1; e <= events; ++e) {
            const double level = uniform(random) < 0.6 ? 1 + time[size_t(e)] + noise(random) : 0;
            d.MainGrid.setCell(TmainData::FirstDataCol + e - 1, r, QString::number(level, 'f', 2));
        }
    }
    d.MainGrid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + events - 1,
                            TmainData::FirstDataRow + wells - 1});
}

// The window opened on a study, computed once.
struct RankingBenchWindow {
    RankingBenchWindow(int events, int wells)
    {
        rankingstudy(d, events, wells);
        form.execute();
        form.goButtonClick();
    }
    QApplication &application = app(); // before the window
    TmainData d;
    TrankingForm form;
};

void BM_RankingCompute500Events100Wells(benchmark::State &state)
{
    RankingBenchWindow w(500, 100);
    for (auto _ : state)
        w.form.goButtonClick();
    state.counters["events"] = double(w.form.rankingGrid->rowCount() - 1);
    state.counters["exchanges"] = w.form.Label8->text().toDouble();
}
BENCHMARK(BM_RankingCompute500Events100Wells)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RankingVarianceRedraw500Wells(benchmark::State &state)
{
    RankingBenchWindow w(100, 500);
    for (auto _ : state)
        w.form.plotvariance();
}
BENCHMARK(BM_RankingVarianceRedraw500Wells)->Unit(benchmark::kMillisecond);

} // namespace
