// What a user waits for, from the menu command to the filled window, on the
// steps the test driver takes: the main window with its table, the command
// of the menu, the option a user then picks, and the events processed until
// no computation runs and every tab has been shown once. Each prints R's
// time for the same work on the same numbers, measured in the same run
// (peer.h), as a counter named after R's call.
#include "../peer.h"
#include "app/window/mainUnit.h"
#include "platform/forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Events until the computations have handed back their results: a few
// rounds of events without a running pool thread.
void settle()
{
    for (int quiet = 0; quiet < 3;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QThreadPool::globalInstance()->activeThreadCount() == 0)
            ++quiet;
        else {
            quiet = 0;
            QThread::msleep(1);
        }
    }
}

// Measured values have a few digits: four decimals.
double measured(double v) { return std::round(v * 10000) / 10000; }

void fill(TmainData &d, int cols, int rows, double (*value)(int, int))
{
    GridModel &g = d.MainGrid;
    g.beginUpdate();
    g.setColCount(cols + TmainData::FirstDataCol);
    g.setRowCount(rows + TmainData::FirstDataRow);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            g.setCell(c + TmainData::FirstDataCol, r + TmainData::FirstDataRow,
                      QString::number(value(c, r), 'g', QLocale::FloatingPointShortest));
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + cols - 1,
                   TmainData::FirstDataRow + rows - 1});
    g.endUpdate();
}

// The front dialog's radio button or check box of that name checked.
void check(const char *name)
{
    if (auto *button = Tform::front()->findChild<QAbstractButton *>(QLatin1String(name)))
        button->setChecked(true);
}

// Every tab of the front dialog shown once, the first left in front.
void showtabs()
{
    for (QTabWidget *tabs : Tform::front()->findChildren<QTabWidget *>()) {
        for (int k = tabs->count() - 1; k >= 0; --k) {
            tabs->setCurrentIndex(k);
            settle();
        }
    }
}

// Runs path (the menu command, then then()) on a shown main window holding
// the table, timing from the command to the settled window; the window is
// closed and freed outside the timing.
void runcommand(benchmark::State &state, TmainForm &main, const QString &path, const std::function<void()> &then)
{
    QAction *command = main.menuAction(path);
    for (auto _ : state) {
        command->trigger();
        settle();
        if (then)
            then();
        settle();
        state.PauseTiming();
        delete Tform::front();
        settle();
        state.ResumeTiming();
    }
}

std::unique_ptr<TmainForm> shownmain()
{
    auto main = std::make_unique<TmainForm>();
    main->resize(1280, 900);
    main->show();
    settle();
    return main;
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
        fill(d, Cols, Rows, opened);
        d.fixgrid();
        d.writeVurn(native);
    }
    peer::writetable(text, Cols, Rows, opened);
    const auto fread = peer::rseconds(QStringLiteral("library(data.table)"),
                                      QStringLiteral("x <- fread('%1', nThread = 1)").arg(text));
    for (auto _ : state) {
        state.PauseTiming();
        auto main = shownmain();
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
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("corr.txt"));
    peer::writetable(text, 100, 1000, correlated);
    const auto r = peer::rseconds(
        QStringLiteral("library(data.table); x <- as.matrix(fread('%1'))").arg(text),
        QStringLiteral("r <- cor(x, method = 'spearman'); t <- r * sqrt(998 / (1 - r^2)); "
                       "p <- 2 * pt(-abs(t), 998); print(r); print(p)"));
    auto main = shownmain();
    fill(*main, 100, 1000, correlated);
    runcommand(state, *main, QStringLiteral("Univariate > Correlation"), [] { check("spearmanRSRadio"); });
    peer::report(state, "R_cor_spearman_p_print_s", r);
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
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("pca.txt"));
    peer::writetable(text, 100, 20000, components);
    const auto r = peer::rseconds(QStringLiteral("library(data.table); x <- as.matrix(fread('%1'))").arg(text),
                                  QStringLiteral("p <- prcomp(x); print(summary(p)); print(p$rotation)"));
    auto main = shownmain();
    fill(*main, 100, 20000, components);
    runcommand(state, *main, QStringLiteral("Multivariate > Ordination > Principal components (PCA)"), showtabs);
    peer::report(state, "R_prcomp_s", r);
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
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("spline.txt"));
    peer::writetable(text, 2, 100000, curve);
    const auto r = peer::rseconds(QStringLiteral("library(data.table); d <- fread('%1')").arg(text),
                                  QStringLiteral("s <- smooth.spline(d$c1, d$c2); print(s)"));
    auto main = shownmain();
    fill(*main, 2, 100000, curve);
    runcommand(state, *main, QStringLiteral("Model > Smoothing spline"), showtabs);
    peer::report(state, "R_smooth_spline_s", r);
}
BENCHMARK(BM_WholePathSmoothingSpline100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
