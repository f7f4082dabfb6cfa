// How long closing a window takes while its long computation runs, driven
// through the main window's menu: the window is closed half a second after
// the start, as the window manager closes it, and the time to the close's
// return is reported (the closing tests check that the work stopped).
#include "../analysis/dialogbench.h"
#include "app/window/mainUnit.h"
#include "platform/forms.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QPointer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

// Uniform numbers with two decimals from a fixed formula.
double uniform(int c, int r)
{
    const double v = std::sin(r * 78.233 + c * 39.425) * 24634.6345;
    return std::round((v - std::floor(v)) * 10000) / 100;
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
    dialogbench::filltable(main, cols, rows, uniform, QLocale::FloatingPointShortest);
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
