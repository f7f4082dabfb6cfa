#pragma once
// The one runner of a window's background computation.
//
// A window holds one BackgroundTask. start(work, done), on the GUI thread,
// runs work on the global thread pool (it must work on data it captured by
// value) and hands its result to done on the GUI thread, in one queued
// call. While the task runs the window is busy: it refuses to close, the
// controls given to lock are disabled, the indicator shows, and a second
// start is refused.
//
// Inside the task, message (and shownumericerror of the numeric routines)
// keeps its text and kind; the hand-back ends the busy state, shows the
// texts in order (error or warning boxes), then calls done. An exception that leaves work adds
// its message ("Not enough memory for this computation" for a failed
// allocation), and done is not called; the busy state ends all the same. An
// allocation that fails in done says "Not enough memory for this result".
// progress moves the progress bar; cancelled turns true once the window is
// closed or destroyed or the program quits. The destructor stops a running
// task as a close does. A stop returns at once: the work, which polls
// cancelled, ends on its own and its hand-back is dropped; only the
// program's quit (stopall) waits for the works to end.

#include "platform/modal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QProgressBar;
class QWidget;

namespace platform {

// Adds a message to the task running on this thread; false when the
// calling thread runs none.
bool taskmessage(const QString &text, MsgKind kind = MsgKind::Error);

class BackgroundTask : public QObject {
    Q_OBJECT
public:
    // window: the window that stays open while busy; indicator: the busy
    // indicator (hidden while idle), or none.
    explicit BackgroundTask(QWidget *window, QProgressBar *indicator = nullptr);
    ~BackgroundTask() override;

    void setindicator(QProgressBar *indicator);
    // A bar that shows progress from 0 to 100 while busy, hidden while idle.
    void setprogressbar(QProgressBar *bar);
    // Controls that are disabled while busy (Close, every Recompute).
    void lock(std::initializer_list<QWidget *> controls);

    bool busy() const { return static_cast<bool>(state_); }

    // Runs work() in the background, then done(result) (or done() for work
    // without a result) on the GUI thread. False, starting nothing, while busy.
    template <class Work, class Done> bool start(Work work, Done done)
    {
        using Result = std::invoke_result_t<Work>;
        if constexpr (std::is_void_v<Result>) {
            return run([work = std::move(work), done = std::move(done)]() mutable -> Finish {
                work();
                return [done = std::move(done)]() mutable { done(); };
            });
        } else {
            return run([work = std::move(work), done = std::move(done)]() mutable -> Finish {
                auto result = std::make_shared<Result>(work());
                return [done = std::move(done), result]() mutable { done(std::move(*result)); };
            });
        }
    }

    // Cancels a running task and drops its hand-back without waiting for
    // its work; the window is idle afterwards.
    void stop();
    // Stops the task of every window and waits for every work, stopped ones
    // included, to end (the program quits).
    static void stopall();
    // The works still running, those of stopped tasks included.
    static int running();
    // Lets the works end and every hand-back they posted (which may start
    // the next work) be delivered: a few rounds of events with no work
    // running. For programs that drive windows as a user would (the tests,
    // the benchmarks), which must see the windows a computation shows.
    static void settle();
    // How many progress reports works made after their task was cancelled,
    // over the program's run: a work that stops when it sees the flag makes
    // at most the one of the round in hand.
    static long latereports();

    // What the works' looks at their cancel flag give, in processor time of
    // their own threads (ms), from recordpolls(true) on: a probe for the
    // closing tests, which judge a stop by the work it runs after its
    // cancel and by the stretches between looks, whatever the machine's
    // load or speed. While off (the program's case) a look costs one more
    // load. The threads counted are a task's own and those joined to it.
    struct PollRecord {
        double ran = 0;        // run before the cancel (the whole run when none came), all threads
        double widest = 0;     // the longest stretch of one thread without a look, before the cancel
                               // (the one in hand then counted up to it)
        double stopped = 0;    // the most one thread ran after its task's cancel
        double stoppedall = 0; // run after the cancel, all threads
    };
    // Starts the record afresh (on) or stops recording (off).
    static void recordpolls(bool on);
    static PollRecord polls();
    // The processor time the running works' own threads have had so far
    // while polls are recorded (ms, GUI thread only): a close timed by it
    // comes at the same point of a computation on a loaded machine as on
    // an idle one.
    static double workprocessorms();

    // Called from inside the task (elsewhere they act at once or do nothing).
    static void message(const QString &text, MsgKind kind = MsgKind::Error);
    static void progress(int percent);
    static bool cancelled();

    struct State;
    // The task running on the calling thread, or none.
    static std::shared_ptr<State> here();
    // Binds a helper thread to a task for its lifetime, so that cancelled,
    // message and progress act on that task there too. It holds the task, so
    // a helper that starts after its caller has returned reads nothing freed.
    class Joined {
    public:
        explicit Joined(std::shared_ptr<State> task);
        ~Joined();
        Joined(const Joined &) = delete;
        Joined &operator=(const Joined &) = delete;
        struct Span;

    private:
        std::shared_ptr<State> task_;
        State *previous_;
        std::unique_ptr<Span> span_; // while polls are recorded
        Span *previousspan_ = nullptr;
    };

private:
    using Finish = std::function<void()>;
    bool run(std::function<Finish()> job);
    // Cancels the running task and lets its work go, the hand-back dropped.
    void release();
    void handback(const std::shared_ptr<State> &state, Finish finish);
    void setbusy(bool busy);
    void showprogress(int percent);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> window_;
    QPointer<QProgressBar> indicator_, bar_;
    std::vector<QPointer<QWidget>> locked_;
    std::shared_ptr<State> state_;
};

} // namespace platform
