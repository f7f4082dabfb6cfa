// Large tables and matrices: the time and the memory at their peak (the
// process's peak resident size over what it held before) of the similarity
// and distance window on 6,000 rows of 2 columns, shown and copied, beside
// the 6,000 x 6,000 matrix of doubles itself (288 MB; target: at most about
// twice the matrix), and of opening a native file of 2,000,000 rows of 5
// columns. Messages are recorded, not shown, and given as the label: run
// under a limit (prlimit --as=BYTES) they say what was refused.
#include "app/window/mainUnit.h"
#include "platform/backgroundtask.h"
#include "platform/forms.h"
#include "recordedmessages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in bytes (VmHWM, VmRSS), 0 where unknown.
double statusbytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    double kilobytes = 0;
    while (status >> key) {
        if (key == field + ":" && status >> kilobytes)
            return kilobytes * 1024;
        std::getline(status, key);
    }
    return 0;
}

// The peak resident size starts again from the present one.
void resetpeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The messages recorded as the benchmark's label.
void label(benchmark::State &state, const RecordedMessages &messages)
{
    state.SetLabel(messages.messages().join(QLatin1String("; ")).toStdString());
}

// The window shown, and with copy its matrix put on the clipboard by its Copy button.
void similaritywindow(benchmark::State &state, bool copy)
{
    constexpr int Rows = 6000;
    RecordedMessages messages;
    TmainForm main;
    GridModel &g = main.MainGrid;
    g.beginUpdate();
    g.setColCount(2 + TmainData::FirstDataCol);
    g.setRowCount(Rows + TmainData::FirstDataRow);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < 2; ++c)
            g.setCell(TmainData::FirstDataCol + c, TmainData::FirstDataRow + r,
                      QString::number((r * 7919 + c * 104729) % 100000 / 100.0));
    g.endUpdate();
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + 1,
                   TmainData::FirstDataRow + Rows - 1});
    main.resize(1280, 900);
    main.show();
    platform::BackgroundTask::settle();
    QAction *command = main.menuAction(QStringLiteral("Multivariate > Similarity and distance indices"));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = statusbytes("VmRSS");
        resetpeak();
        state.ResumeTiming();
        command->trigger();
        platform::BackgroundTask::settle();
        Tform *window = Tform::front();
        if (!window) {
            state.SkipWithError("the command opened no window");
            break;
        }
        window->repaint(); // the matrix's first screen drawn
        QApplication::processEvents();
        if (copy) {
            auto *button = window->findChild<QAbstractButton *>(QStringLiteral("copyButton"));
            button->click();
            QApplication::processEvents();
        }
        state.PauseTiming();
        peak = std::max(peak, statusbytes("VmHWM") - before);
        delete window;
        platform::BackgroundTask::settle();
        state.ResumeTiming();
    }
    const double matrix = double(Rows) * Rows * sizeof(double);
    state.counters["peakMB"] = peak / 1e6;
    state.counters["matrixMB"] = matrix / 1e6;
    state.counters["peakPerMatrix"] = peak / matrix;
    label(state, messages);
}
void BM_SimilarityWindow6000x2(benchmark::State &state) { similaritywindow(state, false); }
BENCHMARK(BM_SimilarityWindow6000x2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SimilarityCopy6000x2(benchmark::State &state) { similaritywindow(state, true); }
BENCHMARK(BM_SimilarityCopy6000x2)->Unit(benchmark::kMillisecond)->Iterations(1);

// File > Open of a native file of 2,000,000 rows of 5 numbers over a
// table of a few cells.
void BM_OpenNative2000000x5(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the file cannot be written");
            return;
        }
        QByteArray text = ":\t\t\t-\t-\t-\t-\t-\t\r\n\t\t\ta\tb\tc\td\te\t\r\n";
        for (int r = 0; r < 2000000; ++r) {
            text += "Black\tDot\t" + QByteArray::number(r + 1);
            for (int c = 0; c < 5; ++c)
                text += '\t' + QByteArray::number((r * 7919 + c * 104729) % 100000 / 100.0);
            text += "\t\r\n";
            if (text.size() > (1 << 24)) {
                file.write(text);
                text.clear();
            }
        }
        file.write(text);
    }
    RecordedMessages messages;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TmainForm main;
        main.MainGrid.setCell(4, 3, QStringLiteral("before"));
        const double before = statusbytes("VmRSS");
        resetpeak();
        state.ResumeTiming();
        main.openfile(path);
        state.PauseTiming();
        peak = std::max(peak, statusbytes("VmHWM") - before);
        state.counters["rows"] = main.MainGrid.rowCount();
        state.ResumeTiming();
    }
    state.counters["peakMB"] = peak / 1e6;
    label(state, messages);
}
BENCHMARK(BM_OpenNative2000000x5)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
