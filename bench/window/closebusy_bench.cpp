// How promptly a window closes while its computation runs: the real
// computations of the windows that once held the program (gridding by
// kriging or the thin-plate spline with jackknife, 2,000 points on 300 x 300
// nodes; the runs test of 200,000 values; the point event tests and the
// point events spectrum of 20,000 events) are started on a window's task,
// left to run half a second, and the window closed. close_ms: how long the
// close kept the program (nothing waits for the work); stop_ms: how long the
// work went on after the close until it returned. Reported, not asserted.
#include "numlib/random.h"
#include "platform/backgroundtask.h"
#include "spatial/gridding.h"
#include "timeseries/pointspectrum.h"
#include "timeseries/seriestests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

using platform::BackgroundTask;

TarrayD uniformvalues(int n, double top)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> value(0, top);
    TarrayD x(1, 0.0);
    for (int i = 0; i < n; ++i)
        x.push_back(value(gen));
    return x;
}

GriddingPoints randompoints(int n)
{
    const TarrayD v = uniformvalues(3 * n, 1000);
    Tmyarray s;
    s.numrows = n;
    s.numcolumns = 3;
    s.arr = TarrayDD(n + 1, 4, 0.0);
    for (int i = 1; i <= n; i++) {
        s.arr[i][1] = v[size_t(3 * i - 2)];
        s.arr[i][2] = v[size_t(3 * i - 1)];
        s.arr[i][3] = std::sin(s.arr[i][1] / 100) + std::cos(s.arr[i][2] / 150) + v[size_t(3 * i)] / 1000;
    }
    GriddingPoints p;
    QString message;
    takegriddingpoints(s, p, message);
    return p;
}

// Runs work on a shown window's task, closes the window after half a second
// and reports the two times.
template <class Work> void closemidrun(benchmark::State &state, Work work)
{
    double closems = 0, stopms = 0;
    for (auto _ : state) {
        QDialog window;
        window.show();
        BackgroundTask task(&window);
        task.start(work, [](auto &&...) {});
        const QDeadlineTimer pause(500);
        while (!pause.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!task.busy())
            state.SkipWithError("the work ended before the close");
        QElapsedTimer clock;
        clock.start();
        window.close();
        closems += double(clock.nsecsElapsed()) / 1e6;
        while (BackgroundTask::running() > 0)
            QThread::usleep(100);
        stopms += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["close_ms"] = closems / double(state.iterations());
    state.counters["stop_ms"] = stopms / double(state.iterations());
}

void BM_CloseGriddingJackknife(benchmark::State &state, int algorithm)
{
    GriddingSettings s;
    s.algorithm = algorithm;
    s.crossvalidate = true;
    s.rows = s.columns = 300;
    s.model = {spherical, 0.05, 1, 300};
    closemidrun(state, [p = randompoints(2000), s] { return computegridding(p, s).ok; });
}
BENCHMARK_CAPTURE(BM_CloseGriddingJackknife, kriging, ordinarykriging)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CloseGriddingJackknife, thinplate, thinplatespline)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CloseRunsTest200k(benchmark::State &state)
{
    closemidrun(state, [x = uniformvalues(200000, 100)] {
        return runstest(x, 200000, RunsPreprocessing::mean).montecarlo;
    });
}
BENCHMARK(BM_CloseRunsTest200k)->Unit(benchmark::kMillisecond)->Iterations(3);

TarrayD sortedtimes(int n)
{
    TarrayD t = uniformvalues(n, 100000);
    std::sort(t.begin() + 1, t.end());
    return t;
}

void BM_ClosePointEvents20k(benchmark::State &state)
{
    closemidrun(state, [t = sortedtimes(20000)] {
        PointEvents r;
        QString message;
        return pointevents(t, 20000, r, message);
    });
}
BENCHMARK(BM_ClosePointEvents20k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClosePointSpectrum20k(benchmark::State &state)
{
    closemidrun(state, [t = sortedtimes(20000)] {
        return pointspectrum::compute(t, 20000, {}, {}, [] { return BackgroundTask::cancelled(); }).Rvec[1];
    });
}
BENCHMARK(BM_ClosePointSpectrum20k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
