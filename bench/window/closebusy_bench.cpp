// How long closing a window takes while its long computation runs: the
// window is closed half a second after the start, as the window manager
// closes it, and the time to the close's return is reported (the closing
// tests check that the work stopped; this measures how promptly).
#include "app/window/mainUnit.h"
#include "platform/forms.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

void fill(TmainData &d, int cols, int rows)
{
    GridModel &g = d.MainGrid;
    g.beginUpdate();
    g.setColCount(cols + TmainData::FirstDataCol);
    g.setRowCount(rows + TmainData::FirstDataRow);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const double v = std::sin(r * 78.233 + c * 39.425) * 24634.6345;
            g.setCell(c + TmainData::FirstDataCol, r + TmainData::FirstDataRow,
                      QString::number(std::round((v - std::floor(v)) * 10000) / 100));
        }
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + cols - 1,
                   TmainData::FirstDataRow + rows - 1});
    g.endUpdate();
}

void events(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The menu command, then the buttons clicked in turn, half a second of
// work, and the timed close of the window.
void closebusy(benchmark::State &state, int cols, int rows, const QString &command, std::vector<const char *> buttons)
{
    TmainForm main;
    fill(main, cols, rows);
    main.show();
    for (auto _ : state) {
        state.PauseTiming();
        main.menuAction(command)->trigger();
        const QPointer<Tform> window = Tform::front();
        for (const char *name : buttons)
            if (auto *button = window->findChild<QAbstractButton *>(QLatin1String(name)))
                button->isCheckable() ? button->setChecked(true) : button->click();
        events(500);
        state.ResumeTiming();
        if (QWindow *handle = window->windowHandle())
            handle->close();
        else
            window->close();
        state.PauseTiming();
        delete window.data(); // none when it freed itself
        events(10);
        state.ResumeTiming();
    }
}

void BM_CloseCorrelationPermutationPearson40x5000(benchmark::State &state)
{
    closebusy(state, 40, 5000, QStringLiteral("Univariate > Correlation"), {"permutRadio"});
}
void BM_CloseCorrelationPermutationKendall40x5000(benchmark::State &state)
{
    closebusy(state, 40, 5000, QStringLiteral("Univariate > Correlation"), {"kendallRadio", "permutRadio"});
}
void BM_CloseSplineBootstrap300(benchmark::State &state)
{
    closebusy(state, 2, 300, QStringLiteral("Model > Smoothing spline"), {"bootstrapButton"});
}
BENCHMARK(BM_CloseCorrelationPermutationPearson40x5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CloseCorrelationPermutationKendall40x5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CloseSplineBootstrap300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
