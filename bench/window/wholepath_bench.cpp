// What a user waits for, from the menu command to the filled window, on the
// steps the test driver takes: the main window with its table, the command
// of the menu, the option a user then picks, and the events processed until
// no computation runs and every tab has been shown once. Each prints R's
// time for the same work on the same numbers, measured in the same run
// (peer.h), as a counter named after R's call.
#include "../analysis/dialogbench.h"
#include "../peer.h"
#include "recordedmessages.h"
#include "app/window/mainUnit.h"
#include "platform/backgroundtask.h"
#include "platform/forms.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// Events until the windows' computations have handed back their results.
void settle() { platform::BackgroundTask::settle(); }

// Measured values have a few digits: four decimals, in the table as the
// shortest text that gives them exactly.
double measured(double v) { return std::round(v * 10000) / 10000; }

std::unique_ptr<TmainForm> mainwith(int cols, int rows, double (*value)(int, int))
{
    auto main = std::make_unique<TmainForm>();
    if (cols > 0)
        dialogbench::filltable(*main, cols, rows, value, QLocale::FloatingPointShortest);
    main->resize(1280, 900);
    main->show();
    settle();
    return main;
}

// The front dialog's radio button or check box of that name checked.
void check(Tform &window, const char *name)
{
    if (auto *button = window.findChild<QAbstractButton *>(QLatin1String(name)))
        button->setChecked(true);
}

// Every tab of the dialog shown once, the first left in front.
void showtabs(Tform &window)
{
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>())
        for (int k = tabs->count() - 1; k >= 0; --k) {
            tabs->setCurrentIndex(k);
            settle();
        }
}

// The menu command on a shown main window holding cols x rows values,
// then then() on the window it opened, timed from the command to the settled
// window (the window is freed outside the timing); beside it R's timed call
// on the same numbers read from a text file into d (a data table) and x (its
// matrix). Messages are recorded, not shown: a command that opens no window
// ends the benchmark with an error that gives them.
void commandbesideR(benchmark::State &state, int cols, int rows, double (*value)(int, int), const char *rcall,
                    const char *counter, const char *command, const std::function<void(Tform &)> &then)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("table.txt"));
    peer::writetable(text, cols, rows, value);
    const auto r = peer::rseconds(
        QStringLiteral("library(data.table); d <- fread('%1'); x <- as.matrix(d)").arg(text), QLatin1String(rcall));
    RecordedMessages messages;
    const auto main = mainwith(cols, rows, value);
    QAction *action = main->menuAction(QLatin1String(command));
    for (auto _ : state) {
        action->trigger();
        settle();
        const QPointer<Tform> window = Tform::front();
        if (!window) {
            const QString said = messages.messages().join(QLatin1String("; "));
            const std::string error = QStringLiteral("\"%1\" opened no window%2")
                                          .arg(QLatin1String(command),
                                               said.isEmpty() ? QString() : QLatin1String(": ") + said)
                                          .toStdString();
            state.SkipWithError(error.c_str());
            break;
        }
        if (then)
            then(*window);
        settle();
        state.PauseTiming();
        delete window;
        settle();
        state.ResumeTiming();
    }
    peer::report(state, counter, r);
}

// ---- Opening a native file of 100,000 rows x 50 columns ----

double opened(int c, int r) { return (r * 7919 + c * 104729) % 100000 / 100.0 + 100; }

void BM_WholePathOpenNative100kBy50(benchmark::State &state)
{
    constexpr int Rows = 100000, Cols = 50;
    QTemporaryDir dir;
    const QString native = dir.filePath(QStringLiteral("large.dat")), text = dir.filePath(QStringLiteral("large.txt"));
    {
        TfileData d;
        dialogbench::filltable(d, Cols, Rows, opened, QLocale::FloatingPointShortest);
        d.fixgrid();
        d.writeVurn(native);
    }
    peer::writetable(text, Cols, Rows, opened);
    const auto fread = peer::rseconds(QStringLiteral("library(data.table)"),
                                      QStringLiteral("x <- fread('%1', nThread = 1)").arg(text));
    for (auto _ : state) {
        state.PauseTiming();
        auto main = mainwith(0, 0, nullptr);
        state.ResumeTiming();
        main->openfile(native);
        settle();
        state.PauseTiming();
        main.reset();
        state.ResumeTiming();
    }
    peer::report(state, "R_fread_1thread_s", fread);
}
BENCHMARK(BM_WholePathOpenNative100kBy50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- Correlation table of 1,000 x 100, switched to Spearman's rs ----

double correlated(int c, int r)
{
    // A shared part in every fourth column and noise, from a fixed formula.
    const double common = std::sin(r * 12.9898) * 43758.5453;
    const double noise = std::sin(r * 78.233 + c * 39.425) * 24634.6345;
    return measured((common - std::floor(common)) * (c % 4) + (noise - std::floor(noise)));
}

void BM_WholePathCorrelationSpearman1000x100(benchmark::State &state)
{
    commandbesideR(state, 100, 1000, correlated,
                   "r <- cor(x, method = 'spearman'); t <- r * sqrt(998 / (1 - r^2)); "
                   "p <- 2 * pt(-abs(t), 998); print(r); print(p)",
                   "R_cor_spearman_p_print_s", "Univariate > Correlation",
                   [](Tform &window) { check(window, "spearmanRSRadio"); });
}
BENCHMARK(BM_WholePathCorrelationSpearman1000x100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- PCA of 20,000 x 100, every tab shown ----

double components(int c, int r)
{
    const double f1 = std::sin(r * 0.37 + 1), f2 = std::cos(r * 1.31);
    const double noise = std::sin(r * 78.233 + c * 39.425) * 24634.6345;
    return measured(f1 * (c % 3) + f2 * (c % 5) + (noise - std::floor(noise)));
}

void BM_WholePathPca20000x100(benchmark::State &state)
{
    commandbesideR(state, 100, 20000, components, "p <- prcomp(x); print(summary(p)); print(p$rotation)",
                   "R_prcomp_s", "Multivariate > Ordination > Principal components (PCA)", showtabs);
}
BENCHMARK(BM_WholePathPca20000x100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- Smoothing spline of 100,000 points ----

double curve(int c, int r)
{
    const double x = r * 0.001;
    const double noise = std::sin(r * 78.233) * 24634.6345;
    return measured(c == 0 ? x : std::sin(x) + 0.3 * (noise - std::floor(noise)));
}

void BM_WholePathSmoothingSpline100000(benchmark::State &state)
{
    commandbesideR(state, 2, 100000, curve, "s <- smooth.spline(d$c1, d$c2); print(s)", "R_smooth_spline_s",
                   "Model > Smoothing spline", showtabs);
}
BENCHMARK(BM_WholePathSmoothingSpline100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
