#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QThreadPool>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace backgroundtask_test {

using platform::BackgroundTask;
using testsupport::waitfor;

namespace {

// A window with a Recompute button and an indicator, as a dialog has them.
struct TaskWindow {
    QDialog window;
    QPushButton *recompute = new QPushButton(&window);
    QProgressBar *indicator = new QProgressBar(&window);
    QProgressBar *bar = new QProgressBar(&window);
    BackgroundTask task{&window, indicator};
    TaskWindow()
    {
        task.lock({recompute});
        task.setprogressbar(bar);
        window.show();
    }
};

} // namespace

TEST(BackgroundTask, HeldTaskKeepsTheWindowBusyUntilItsHandBack)
{
    TaskWindow w;
    EXPECT_TRUE(w.indicator->isHidden());
    std::latch release(1), progressed(1);
    QStringList seen;
    std::vector<platform::MsgKind> kinds;
    int result = 0;
    ASSERT_TRUE(w.task.start(
        [&release, &progressed] {
            BackgroundTask::message("first", platform::MsgKind::Warning);
            BackgroundTask::progress(40);
            progressed.count_down();
            release.wait();
            BackgroundTask::message("second");
            return 42;
        },
        [&](int r) {
            result = r;
            seen = testsupport::modal().messages();
            for (const platform::Prompt &p : testsupport::modal().prompts())
                kinds.push_back(p.kind);
        }));
    EXPECT_TRUE(w.task.busy());
    EXPECT_FALSE(w.recompute->isEnabled());
    EXPECT_FALSE(w.indicator->isHidden());
    EXPECT_FALSE(w.task.start([] { return 0; }, [](int) { ADD_FAILURE() << "a second task ran"; }));
    progressed.wait();
    EXPECT_TRUE(waitfor([&] { return w.bar->value() == 40; }));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty()) << "messages wait for the hand-back";

    release.count_down();
    ASSERT_TRUE(waitfor([&] { return result != 0; }));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(seen, QStringList({"first", "second"})) << "messages come before done";
    EXPECT_EQ(kinds, std::vector<platform::MsgKind>({platform::MsgKind::Warning, platform::MsgKind::Error}))
        << "each message keeps its kind";
    EXPECT_FALSE(w.task.busy());
    EXPECT_TRUE(w.recompute->isEnabled());
    EXPECT_TRUE(w.indicator->isHidden());
    EXPECT_TRUE(w.window.close());
}

TEST(BackgroundTask, AnExceptionEndsTheBusyStateWithAMessage)
{
    TaskWindow w;
    bool done = false;
    ASSERT_TRUE(w.task.start(
        [] {
            BackgroundTask::message("before");
            throw std::runtime_error("Singular matrix");
        },
        [&] { done = true; }));
    ASSERT_TRUE(waitfor([&] { return !w.task.busy(); }));
    EXPECT_FALSE(done) << "done gets no result";
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"before", "Singular matrix"}));
    EXPECT_TRUE(w.recompute->isEnabled());
    bool again = false;
    ASSERT_TRUE(w.task.start([] {}, [&] { again = true; })) << "a new task starts after a failed one";
    EXPECT_TRUE(waitfor([&] { return again; }));
}

// The window goes while its work still runs (held by a latch, deaf to the
// flag): the destruction returns at once, and what the work does afterwards
// (a progress report, a message, its result) reaches no window; the
// sanitizer build sees any touch of the destroyed one.
TEST(BackgroundTask, DestroyingTheWindowLetsTheWorkEndOnItsOwn)
{
    bool done = false;
    std::latch started(1), release(1);
    std::atomic<bool> sawcancel{false};
    {
        TaskWindow w;
        ASSERT_TRUE(w.task.start(
            [&] {
                started.count_down();
                release.wait();
                sawcancel = BackgroundTask::cancelled();
                BackgroundTask::progress(90);
                BackgroundTask::message("from a stopped run");
                return 1;
            },
            [&](int) { done = true; }));
        started.wait();
    }
    EXPECT_EQ(BackgroundTask::running(), 1) << "the destruction did not wait for the work";
    release.count_down();
    ASSERT_TRUE(waitfor([] { return BackgroundTask::running() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sawcancel);
    EXPECT_FALSE(done);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    EXPECT_FALSE(BackgroundTask::cancelled()) << "outside a task nothing is cancelled";
}

// Each way of closing a busy window: the close returns while the work is
// still in its round (nothing waits for it), the window is idle and closed
// at once, the work sees the flag, none of the run's messages shows and
// done is never called.
TEST(BackgroundTask, ClosingABusyWindowReturnsAtOnceAndTheWorkStops)
{
    const std::vector<std::pair<const char *, std::function<void(QDialog &)>>> closings = {
        {"close", [](QDialog &window) { window.close(); }},
        {"Escape",
         [](QDialog &window) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&window, &escape);
         }},
        {"window manager", [](QDialog &window) { window.windowHandle()->close(); }},
    };
    for (const auto &[how, closewindow] : closings) {
        SCOPED_TRACE(how);
        TaskWindow w;
        bool done = false;
        std::latch started(1), release(1);
        std::atomic<bool> sawcancel{false};
        ASSERT_TRUE(w.task.start(
            [&] {
                BackgroundTask::message("from a stopped run");
                started.count_down();
                release.wait(); // the round in hand when the window closes
                sawcancel = BackgroundTask::cancelled();
                return 1;
            },
            [&](int) { done = true; }));
        started.wait();
        closewindow(w.window);
        EXPECT_EQ(BackgroundTask::running(), 1) << "the close did not wait for the work";
        EXPECT_FALSE(w.window.isVisible());
        EXPECT_FALSE(w.task.busy());
        EXPECT_TRUE(w.recompute->isEnabled());
        EXPECT_TRUE(w.indicator->isHidden());
        release.count_down();
        ASSERT_TRUE(waitfor([] { return BackgroundTask::running() == 0; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(sawcancel);
        EXPECT_FALSE(done) << "the hand-back of a stopped run is dropped";
        EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    }
}

// A work that goes on after the cancel shows in the probe the closing tests read.
TEST(BackgroundTask, ReportsAfterTheCancelAreCounted)
{
    TaskWindow w;
    std::latch started(1), release(1);
    const long late = BackgroundTask::latereports();
    ASSERT_TRUE(w.task.start(
        [&] {
            started.count_down();
            release.wait();
            for (int round = 0; round < 3; ++round)
                BackgroundTask::progress(round);
        },
        [] {}));
    started.wait();
    w.window.close();
    release.count_down();
    ASSERT_TRUE(waitfor([] { return BackgroundTask::running() == 0; }));
    EXPECT_EQ(BackgroundTask::latereports() - late, 3);
}

namespace {

// The processor time of the calling thread, ms.
double threadms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::duration<double, std::milli>(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec))
        .count();
}

// Runs on this thread until it has spent ms more of its own processor time.
void spin(double ms)
{
    for (const double end = threadms() + ms; threadms() < end;) {
    }
}

} // namespace

// The record of the looks: a work that looks every 2 ms of its processor
// time and, once cancelled, runs on for 30 ms more, on two threads, shows
// stretches of 2 ms and a stop of 30 ms on each thread, whatever the
// machine's load.
TEST(BackgroundTask, TheRecordOfLooksGivesStretchesAndTheRunAfterTheCancel)
{
    BackgroundTask::recordpolls(true);
    {
        TaskWindow w;
        std::atomic<int> looked{0};
        const auto work = [&looked] {
            while (!BackgroundTask::cancelled()) {
                ++looked;
                spin(2);
            }
            spin(30);
        };
        ASSERT_TRUE(w.task.start(
            [&work] {
                std::thread helper([task = BackgroundTask::here(), &work] {
                    const BackgroundTask::Joined joined(task);
                    work();
                });
                work();
                helper.join();
            },
            [] {}));
        ASSERT_TRUE(waitfor([&looked] { return looked > 10; }));
        w.task.stop();
        ASSERT_TRUE(waitfor([] { return BackgroundTask::running() == 0; }));
    }
    const BackgroundTask::PollRecord r = BackgroundTask::polls();
    BackgroundTask::recordpolls(false);
    const struct {
        const char *what;
        double value, least, below;
    } figures[] = {{"widest", r.widest, 2, 10}, {"stopped", r.stopped, 30, 40}, {"stoppedall", r.stoppedall, 60, 80}};
    for (const auto &[what, value, least, below] : figures) {
        EXPECT_GE(value, least) << what;
        EXPECT_LT(value, below) << what;
    }
    EXPECT_GE(r.ran, 10);
}

// A progress report still queued when the window stops, or starts its next
// run, outlives the work that made it: the work has ended and let its task
// go by the time the report comes. The report then does nothing, and the
// sanitizer build sees any read of the task it was made for.
TEST(BackgroundTask, AReportQueuedBeforeAStopComesAfterTheWorkEnded)
{
    for (const bool closed : {true, false}) {
        TaskWindow w;
        std::latch reported(1), release(1);
        ASSERT_TRUE(w.task.start(
            [&] {
                BackgroundTask::progress(30);
                reported.count_down();
                release.wait();
            },
            [] { ADD_FAILURE() << "the hand-back of a stopped task"; }));
        reported.wait();
        if (closed)
            w.window.close();
        else
            w.task.stop();
        release.count_down();
        // The work ends and lets its task go before any event is processed.
        const QDeadlineTimer deadline(60000);
        while (BackgroundTask::running() > 0 && !deadline.hasExpired())
            QThread::msleep(1);
        ASSERT_EQ(BackgroundTask::running(), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.task.busy());
        if (!closed) { // the next run starts and shows its own progress only
            ASSERT_TRUE(w.task.start([] { BackgroundTask::progress(70); }, [] {}));
            ASSERT_TRUE(waitfor([&] { return !w.task.busy(); }));
        }
    }
}

// Quitting stops every window's task and waits for the works, those of
// windows stopped before included, so that none outlives the program.
TEST(BackgroundTask, StopAllWaitsForEveryWork)
{
    TaskWindow first, second, closed;
    std::latch started(3);
    std::atomic<int> ended{0};
    for (TaskWindow *w : {&first, &second, &closed})
        ASSERT_TRUE(w->task.start(
            [&] {
                started.count_down();
                while (!BackgroundTask::cancelled())
                    QThread::usleep(200);
                QThread::msleep(20);
                ++ended;
            },
            [] { ADD_FAILURE() << "done after quitting"; }));
    started.wait();
    closed.window.close();
    BackgroundTask::stopall();
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(BackgroundTask::running(), 0);
    EXPECT_FALSE(first.task.busy());
    EXPECT_FALSE(second.task.busy());
    QCoreApplication::processEvents();
}

// Qt sizes its own pool by the cores and its painting waits for that pool's
// threads. Held to one core (a pool of one thread), two windows' works both
// run, and a large picture paints while they do: none of them holds a
// thread of Qt's pool.
TEST(BackgroundTask, WorksLeaveQtsPoolToPainting)
{
    QThreadPool &qtpool = *QThreadPool::globalInstance();
    const int threads = qtpool.maxThreadCount();
    qtpool.setMaxThreadCount(1);
    std::atomic<bool> done{false}, backstop{false};
    // A work queued behind the other, or a painting waiting for a work's
    // thread, would wait for ever: after a minute the works are let go.
    std::thread watchdog([&] {
        const QDeadlineTimer deadline(60000);
        while (!done && !deadline.hasExpired())
            QThread::msleep(10);
        backstop = !done.exchange(true);
    });
    // However the test ends (a failed assertion returns early), the works
    // are let go, the watchdog ends and Qt's pool has its threads again.
    struct Restore {
        std::atomic<bool> &done;
        std::thread &watchdog;
        QThreadPool &qtpool;
        int threads;
        ~Restore()
        {
            done = true;
            watchdog.join();
            qtpool.setMaxThreadCount(threads);
        }
    } restore{done, watchdog, qtpool, threads};
    {
        TaskWindow first, second;
        std::latch started(2);
        for (TaskWindow *w : {&first, &second})
            ASSERT_TRUE(w->task.start(
                [&] {
                    started.count_down();
                    while (!done && !BackgroundTask::cancelled())
                        QThread::usleep(200);
                },
                [] {}));
        started.wait();
        EXPECT_EQ(qtpool.activeThreadCount(), 0);
        // Spans of a blend and a conversion of many rows, which Qt shares
        // out among its pool's threads.
        QImage picture(1600, 1600, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(20, 90, 160, 128));
        painter.drawEllipse(picture.rect());
        painter.end();
        EXPECT_FALSE(picture.convertToFormat(QImage::Format_RGB888).isNull());
        done = true;
        EXPECT_TRUE(waitfor([&] { return !first.task.busy() && !second.task.busy(); }));
    }
    EXPECT_FALSE(backstop) << "a work or the painting waited for a thread of Qt's pool";
}

TEST(Entries, WholeNumbersOnly)
{
    int n = 0;
    EXPECT_TRUE(platform::readinteger(QStringLiteral(" 12 "), n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(platform::toInteger(QStringLiteral("-3"), n));
    EXPECT_EQ(n, -3);
    QLineEdit edit(QStringLiteral("5.0"));
    EXPECT_FALSE(platform::readinteger(&edit, n));
    EXPECT_FALSE(platform::toInteger(QStringLiteral("1e3"), n));
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"'5.0' is not a valid integer value"}));
}

// A store is measured against half the memory available now, the figure a
// test may pretend; the refusal names the store.
TEST(Entries, AStoreMayTakeHalfTheMemoryAvailable)
{
    const double previous = platform::setavailablememory(1e9);
    EXPECT_EQ(platform::availablememory(), 1e9);
    EXPECT_TRUE(platform::storefits(5e8));
    EXPECT_FALSE(platform::storefits(5.0001e8));
    EXPECT_TRUE(platform::storeallowed(1e8, QStringLiteral("a few")));
    EXPECT_FALSE(platform::storeallowed(16e9, QStringLiteral("2000000000 simulations")));
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"Not enough memory for 2000000000 simulations"}));
    platform::setavailablememory(previous);
    // The machine's own figure: what it has free, at most what it holds.
    EXPECT_GT(platform::availablememory(), 0);
}

// A store filled in pieces stops at the first piece asked after the stop:
// the flag set while it fills leaves it short, its values all 0.
TEST(Entries, AStoreStopsFillingWhenAsked)
{
    platform::Store v;
    int asked = 0;
    EXPECT_FALSE(platform::fillstore(v, 10000000, [&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(v.size(), size_t(2) << 20);
    EXPECT_EQ(std::count(v.begin(), v.end(), 0.0), std::ptrdiff_t(v.size()));
    EXPECT_TRUE(platform::fillstore(v, 3000000, {}));
    EXPECT_EQ(v.size(), size_t(3000000));
    // a store already long enough is kept as it is, without asking
    EXPECT_TRUE(platform::fillstore(v, 10, [] { return true; }));
    EXPECT_EQ(v.size(), size_t(3000000));
}

// A store cleared in pieces (a matrix allocated uninitialised) stops at the
// first piece asked after the stop: the pieces before are 0, the rest as
// they were.
TEST(Entries, AStoreStopsClearingWhenAsked)
{
    std::vector<double> v(3000000, 1.0);
    int asked = 0;
    EXPECT_FALSE(platform::clearstore(v.data(), v.size(), [&asked] { return ++asked == 2; }));
    EXPECT_EQ(asked, 2);
    const auto cleared = std::ptrdiff_t(1) << 20;
    EXPECT_EQ(std::count(v.begin(), v.begin() + cleared, 0.0), cleared);
    EXPECT_EQ(std::count(v.begin() + cleared, v.end(), 1.0), std::ptrdiff_t(v.size()) - cleared);
    EXPECT_TRUE(platform::clearstore(v.data(), v.size(), {}));
    EXPECT_EQ(std::count(v.begin(), v.end(), 0.0), std::ptrdiff_t(v.size()));
}

} // namespace backgroundtask_test
