// The pieces of parallelpieces: each runs once, a failure comes back to the
// caller, calls from inside a piece finish, and the helpers see the cancel
// flag of the caller's background task, as the dense solvers do.
#include "numlib/linsolve.h"
#include "numlib/parallel.h"
#include "numlib/permutation.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"

#include <QDialog>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <vector>

namespace parallel_test {

using platform::BackgroundTask;

constexpr double Large = 1e9; // a cost that asks for every core

// Waits for the works of closed windows, which a close does not wait for, to
// end: at most a minute (a bound for a run that ignores the flag, never
// reached by one that sees it).
void awaitstoppedworks()
{
    const QDeadlineTimer deadline(60000);
    while (BackgroundTask::running() > 0 && !deadline.hasExpired())
        QThread::msleep(1);
}

TEST(ParallelPieces, EveryPieceOnceAndTheFirstFailureRethrown)
{
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> runs(500);
        parallelpieces(500, Large, [&](int piece) { ++runs[size_t(piece)]; });
        for (size_t p = 0; p < runs.size(); ++p)
            ASSERT_EQ(runs[p], 1) << "round " << round << " piece " << p;
    }
    std::atomic<int> ran{0};
    EXPECT_THROW(parallelpieces(200, Large,
                                [&](int piece) {
                                    ++ran;
                                    if (piece == 17)
                                        throw std::runtime_error("piece 17");
                                }),
                 std::runtime_error);
    EXPECT_LE(ran, 200);
    // The helpers are still there for the next call.
    std::atomic<int> after{0};
    parallelpieces(64, Large, [&](int) { ++after; });
    EXPECT_EQ(after, 64);
}

TEST(ParallelPieces, CallsFromInsidePiecesFinish)
{
    std::vector<std::atomic<long>> sums(40);
    parallelpieces(40, Large, [&](int outer) {
        parallelpieces(100, Large, [&](int inner) { sums[size_t(outer)] += inner; });
    });
    for (const auto &s : sums)
        EXPECT_EQ(s, 4950);
}

// The helper threads of a task's parallel loop see its cancel flag, so a
// closed window's run ends on every thread; the permutation engine stops by
// itself and reports it.
TEST(BackgroundTask, HelperThreadsOfATaskSeeItsCancelFlag)
{
    QDialog window;
    window.show();
    BackgroundTask task(&window);
    std::atomic<int> helpersstopped{0};
    std::latch started(1);
    bool engineran = true;
    ASSERT_TRUE(task.start(
        [&] {
            parallelpieces(4, 1e12, [&](int piece) {
                if (piece == 0)
                    started.count_down();
                while (!BackgroundTask::cancelled())
                    QThread::usleep(200);
                ++helpersstopped;
            });
            DrawnRounds rounds;
            rounds.width = 1;
            rounds.draw = [](double *v) { *v = 0; };
            rounds.evaluate = [](int64_t, const double *) {};
            engineran = rundrawnrounds(10, rounds);
        },
        [] { ADD_FAILURE() << "done of a stopped run"; }));
    started.wait();
    window.close();
    awaitstoppedworks();
    EXPECT_EQ(helpersstopped, 4);
    EXPECT_FALSE(engineran) << "the engine reports a cancelled run as stopped";
}

// The dense solvers of a closed window's work stop at their first pivot:
// Gauss-Jordan sets its flag without a message (err stays 0 and a holds its
// inverse when not cancelled, as the linsolve tests show), lusolve refuses.
TEST(BackgroundTask, DenseSolversOfAClosedWindowStop)
{
    QDialog window;
    window.show();
    BackgroundTask task(&window);
    std::latch started(1), closed(1);
    std::atomic<int> gausserr{-1}, solved{-1};
    ASSERT_TRUE(task.start(
        [&] {
            started.count_down();
            closed.wait();
            constexpr int n = 400;
            TarrayDD a(n + 1, n + 1, 0.0), b(n + 1, 2, 1.0);
            for (int i = 1; i <= n; ++i)
                a[i][i] = 2;
            int err = 0;
            gaussjordan(a, n, b, 1, err, false);
            gausserr = err;
            TarrayD rhs(n + 1, 1.0);
            solved = lusolve(a, n, rhs);
        },
        [] { ADD_FAILURE() << "done of a stopped run"; }));
    started.wait();
    window.close();
    closed.count_down();
    awaitstoppedworks();
    EXPECT_EQ(gausserr, 1);
    EXPECT_EQ(solved, 0);
}

// The columns as recorded of a closed window's work stop before the first
// column: a wide table would keep the work going after the close. Out of a
// task the same columns are recorded (sums of decimals carry their rounding).
TEST(BackgroundTask, RecordedColumnsOfAClosedWindowStop)
{
    TarrayDD raw(4, 3, 0.0);
    for (int i = 1; i <= 3; ++i) {
        raw[i][1] = 0.1 * i + 0.2;
        raw[i][2] = 1.1 * i + 2.2;
    }
    ASSERT_NE(recordedcolumns(raw, 3, 2)[1][1], raw[1][1]) << "0.1 + 0.2 is recorded as 0.3";
    QDialog window;
    window.show();
    BackgroundTask task(&window);
    std::latch started(1), closed(1);
    TarrayDD recorded;
    ASSERT_TRUE(task.start(
        [&] {
            started.count_down();
            closed.wait();
            recorded = recordedcolumns(raw, 3, 2);
        },
        [] { ADD_FAILURE() << "done of a stopped run"; }));
    started.wait();
    window.close();
    closed.count_down();
    awaitstoppedworks();
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(recorded[i][j], raw[i][j]) << i << " " << j;
}

} // namespace parallel_test
