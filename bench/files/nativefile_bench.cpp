// Speed and memory of the native data file: opening and saving a table of
// 100,000 rows by 50 columns (about 40 MB). Targets: open under 1.5 s,
// save under 1 s, peak memory of either under 4 times the file's size.
#include "files/filedata.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <thread>

namespace {

constexpr int Rows = 100000, Cols = 50;

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The largest heap in use while it lives, sampled every millisecond.
class PeakHeap {
public:
    PeakHeap() : base_(heapInUse()), peak_(base_)
    {
        sampler_ = std::thread([this] {
            while (!stop_) {
                peak_ = std::max(peak_.load(), heapInUse());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PeakHeap() { stopSampling(); }
    // Peak above the heap in use when sampling began.
    size_t peakAboveStart()
    {
        stopSampling();
        peak_ = std::max(peak_.load(), heapInUse());
        return peak_ - base_;
    }

private:
    void stopSampling()
    {
        stop_ = true;
        if (sampler_.joinable())
            sampler_.join();
    }
    size_t base_;
    std::atomic<size_t> peak_;
    std::atomic<bool> stop_{false};
    std::thread sampler_;
};

// Numbers of 6 to 8 characters, as measurements usually are.
const QString &largeFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("large.dat"));
        TfileData d;
        GridModel &g = d.MainGrid;
        g.setColCount(Cols + TmainData::FirstDataCol);
        g.setRowCount(Rows + TmainData::FirstDataRow);
        for (int c = 0; c < Cols; ++c)
            for (int r = 0; r < Rows; ++r)
                g.setCell(c + TmainData::FirstDataCol, r + TmainData::FirstDataRow,
                          QString::number((r * 7919 + c * 104729) % 100000 / 100.0 + 100, 'f', 3));
        d.fixgrid();
        d.writeVurn(p);
        return p;
    }();
    return path;
}

void BM_OpenNative100kBy50(benchmark::State &state)
{
    const QString path = largeFile();
    const double fileBytes = static_cast<double>(QFileInfo(path).size());
    double peak = 0;
    for (auto _ : state) {
        auto d = std::make_unique<TfileData>();
        PeakHeap heap;
        d->openfile(path);
        peak = static_cast<double>(heap.peakAboveStart());
        benchmark::DoNotOptimize(d->MainGrid.rowCount());
        state.PauseTiming(); // freeing the table is not part of opening
        d.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_per_file_byte"] = peak / fileBytes;
}
BENCHMARK(BM_OpenNative100kBy50)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveNative100kBy50(benchmark::State &state)
{
    TfileData d;
    d.openfile(largeFile());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("saved.dat"));
    double peak = 0;
    for (auto _ : state) {
        PeakHeap heap;
        benchmark::DoNotOptimize(d.writeVurn(out));
        peak = static_cast<double>(heap.peakAboveStart());
    }
    const double fileBytes = static_cast<double>(QFileInfo(out).size());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_per_file_byte"] = peak / fileBytes;
}
BENCHMARK(BM_SaveNative100kBy50)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
