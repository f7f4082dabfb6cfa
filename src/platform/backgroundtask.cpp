#include "platform/backgroundtask.h"

#include "platform/forms.h"
#include "platform/memoryfailure.h"
#include "platform/modal.h"
#include "platform/threadexit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFuture>
#include <QKeyEvent>
#include <QProgressBar>
#include <QThread>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <new>
#include <stdexcept>
#include <mutex>
#include <pthread.h>
#include <time.h>

namespace platform {

// A thread's stretch of work for one task while polls are recorded: its
// processor time at its start, at its last look at the flag and (taken by
// the cancelling thread) at the cancel, in ms.
struct BackgroundTask::Joined::Span {
    clockid_t clock{};
    double start = 0, last = 0, atcancel = -1, widest = 0;
    bool aftercancel = false; // joined a task already cancelled
};

struct BackgroundTask::State : std::enable_shared_from_this<BackgroundTask::State> {
    std::atomic<bool> cancelled{false};
    // The recorded spans of the threads working for it now.
    std::mutex spanlock;
    std::vector<Joined::Span *> spans;
    std::mutex lock;
    std::vector<std::pair<QString, MsgKind>> messages;
    QFuture<void> future;

    void add(const QString &text, MsgKind kind = MsgKind::Error)
    {
        std::lock_guard<std::mutex> hold(lock);
        messages.emplace_back(text, kind);
    }

    // Queues call on the owner's thread unless the owner has let the task
    // go: the owner clears itself under the same lock, so nothing is queued
    // to a window that stopped or is gone (and what was queued before goes
    // with the object or finds the task outdated).
    template <class Call> void post(Call call)
    {
        std::lock_guard<std::mutex> hold(ownerlock);
        if (owner)
            QMetaObject::invokeMethod(owner, std::move(call), Qt::QueuedConnection);
    }
    void release()
    {
        cancel();
        std::lock_guard<std::mutex> hold(ownerlock);
        owner = nullptr;
    }
    BackgroundTask *owner = nullptr;

private:
    // Sets the flag, and takes the time of every recorded thread at that
    // moment (under the lock its spans join and leave by: a span listed is
    // one whose thread runs).
    void cancel();
    std::mutex ownerlock;
};

namespace {

thread_local BackgroundTask::State *current = nullptr;
thread_local BackgroundTask::Joined::Span *span = nullptr;

std::atomic<bool> recording{false};
std::mutex recordlock;
BackgroundTask::PollRecord record;

double processorms(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return std::chrono::duration<double, std::milli>(std::chrono::seconds(t.tv_sec) +
                                                     std::chrono::nanoseconds(t.tv_nsec))
        .count();
}

// The works still running, the ones of stopped tasks included, and the
// progress reports made after a cancel (a probe for the closing tests).
std::atomic<int> workers{0};
std::atomic<long> reportsaftercancel{0};

// Work let go by a stop, which the program's quit waits for (GUI thread only).
std::vector<QFuture<void>> &letgo()
{
    static std::vector<QFuture<void>> futures;
    std::erase_if(futures, [](const QFuture<void> &f) { return f.isFinished(); });
    return futures;
}

// Every task of the program, for stopall (GUI thread only).
std::vector<BackgroundTask *> &alltasks()
{
    static std::vector<BackgroundTask *> tasks;
    return tasks;
}

// A message box of the kind, OK only.
void showtaskmessage(const QString &text, MsgKind kind)
{
    if (kind == MsgKind::Warning)
        showWarning(text);
    else
        showError(text);
}

} // namespace

void BackgroundTask::State::cancel()
{
    std::lock_guard<std::mutex> hold(spanlock);
    cancelled = true;
    for (Joined::Span *s : spans)
        s->atcancel = processorms(s->clock);
}

bool taskmessage(const QString &text, MsgKind kind)
{
    if (!current)
        return false;
    current->add(text, kind);
    return true;
}

BackgroundTask::BackgroundTask(QWidget *window, QProgressBar *indicator) : window_(window)
{
    setindicator(indicator);
    window->installEventFilter(this);
    alltasks().push_back(this);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &BackgroundTask::stop);
}

BackgroundTask::~BackgroundTask()
{
    std::erase(alltasks(), this);
    release();
}

void BackgroundTask::stop()
{
    if (!state_)
        return;
    release();
    setbusy(false);
}

void BackgroundTask::release()
{
    if (!state_)
        return;
    // The work ends on its own; with state_ gone and the owner cleared its
    // hand-back is dropped.
    const std::shared_ptr<State> state = std::move(state_);
    state->release();
    letgo().push_back(state->future);
}

void BackgroundTask::stopall()
{
    for (BackgroundTask *task : alltasks())
        task->stop();
    // The program quits: the works, all cancelled, end before it does.
    for (QFuture<void> &future : letgo())
        future.waitForFinished();
}

int BackgroundTask::running() { return workers; }

void BackgroundTask::settle()
{
    for (int quiet = 0; quiet < 3;) {
        QCoreApplication::processEvents();
        if (running() == 0) {
            ++quiet;
        } else {
            quiet = 0;
            QThread::msleep(1);
        }
    }
}

long BackgroundTask::latereports() { return reportsaftercancel; }

void BackgroundTask::setindicator(QProgressBar *indicator)
{
    indicator_ = indicator;
    if (indicator) {
        indicator->setRange(0, 0);
        indicator->setTextVisible(false);
        indicator->setVisible(busy());
    }
}

void BackgroundTask::setprogressbar(QProgressBar *bar)
{
    bar_ = bar;
    if (bar) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        bar->setVisible(busy());
    }
}

void BackgroundTask::lock(std::initializer_list<QWidget *> controls)
{
    for (QWidget *w : controls) {
        locked_.emplace_back(w);
        w->setEnabled(!busy());
    }
}

bool BackgroundTask::run(std::function<Finish()> job)
{
    if (busy())
        return false;
    auto state = std::make_shared<State>();
    state->owner = this;
    state_ = state;
    setbusy(true);
    ++workers;
    state->future = QtConcurrent::run(&taskpool(), [task = state, job = std::move(job)]() mutable {
        struct Count {
            ~Count() { --workers; }
        } count;
        // The work lets go of its task before the count falls: once none
        // runs, a stopped task is held only by the calls queued for it.
        const std::shared_ptr<State> state = std::move(task);
        // A task stopped before its thread came (whose wait may run it on
        // the GUI thread) does nothing.
        if (state->cancelled)
            return;
        Finish finish;
        {
            const Joined joined(state);
            try {
                finish = job();
            } catch (const std::bad_alloc &) {
                state->add(QStringLiteral("Not enough memory for this computation"));
            } catch (const std::length_error &) {
                state->add(QStringLiteral("Not enough memory for this computation"));
            } catch (const std::exception &e) {
                state->add(QString::fromLocal8Bit(e.what()));
            } catch (...) {
                state->add(QStringLiteral("The computation stopped with an error"));
            }
        }
        // The job, and the window's done with it, go here, on the worker.
        job = nullptr;
        state->post([state, finish = std::move(finish)] {
            if (BackgroundTask *owner = state->owner)
                owner->handback(state, finish);
        });
    });
    return true;
}

void BackgroundTask::handback(const std::shared_ptr<State> &state, Finish finish)
{
    if (state != state_)
        return;
    std::vector<std::pair<QString, MsgKind>> messages;
    {
        std::lock_guard<std::mutex> hold(state->lock);
        messages.swap(state->messages);
    }
    state_.reset();
    setbusy(false);
    for (const auto &[text, kind] : messages)
        showtaskmessage(text, kind);
    if (!finish)
        return;
    const QPointer<BackgroundTask> self(this);
    withinmemory(finish, QStringLiteral("this result"));
    // The window fits what it was given now, as it would at its first showing.
    if (self && window_)
        fittoresults(window_);
}

void BackgroundTask::setbusy(bool busy)
{
    for (const QPointer<QWidget> &w : locked_)
        if (w)
            w->setEnabled(!busy);
    if (indicator_)
        indicator_->setVisible(busy);
    if (bar_) {
        bar_->setValue(0);
        bar_->setVisible(busy);
    }
}

void BackgroundTask::showprogress(int percent)
{
    if (bar_ && busy())
        bar_->setValue(std::clamp(percent, 0, 100));
}

void BackgroundTask::message(const QString &text, MsgKind kind)
{
    if (!taskmessage(text, kind))
        showtaskmessage(text, kind);
}

void BackgroundTask::progress(int percent)
{
    if (!current)
        return;
    if (current->cancelled)
        ++reportsaftercancel;
    // The queued call holds the task's state: a window that stops, or starts
    // a new run, before the call comes lets the work end and drop its own
    // hold, and the call must still read what it was given.
    current->post([state = current->shared_from_this(), percent] {
        if (BackgroundTask *owner = state->owner)
            owner->showprogress(percent);
    });
}

bool BackgroundTask::cancelled()
{
    if (!current)
        return false;
    const bool stop = current->cancelled;
    // A look of the running work ends its stretch.
    if (span && !stop) {
        const double now = processorms(CLOCK_THREAD_CPUTIME_ID);
        span->widest = std::max(span->widest, now - span->last);
        span->last = now;
    }
    return stop;
}

void BackgroundTask::recordpolls(bool on)
{
    std::lock_guard<std::mutex> hold(recordlock);
    record = {};
    recording = on;
}

BackgroundTask::PollRecord BackgroundTask::polls()
{
    std::lock_guard<std::mutex> hold(recordlock);
    return record;
}

double BackgroundTask::workprocessorms()
{
    double sum = 0;
    for (BackgroundTask *task : alltasks())
        if (task->state_) {
            // A task's own thread joins first and leaves last.
            std::lock_guard<std::mutex> hold(task->state_->spanlock);
            if (!task->state_->spans.empty()) {
                const Joined::Span *own = task->state_->spans.front();
                sum += processorms(own->clock) - own->start;
            }
        }
    return sum;
}

std::shared_ptr<BackgroundTask::State> BackgroundTask::here()
{
    return current ? current->shared_from_this() : nullptr;
}

BackgroundTask::Joined::Joined(std::shared_ptr<State> task) : task_(std::move(task)), previous_(current)
{
    current = task_.get();
    // A thread already working for the task (a nested join) is in its span.
    if (!recording || !task_ || task_.get() == previous_)
        return;
    span_ = std::make_unique<Span>();
    pthread_getcpuclockid(pthread_self(), &span_->clock);
    span_->start = span_->last = processorms(CLOCK_THREAD_CPUTIME_ID);
    {
        std::lock_guard<std::mutex> hold(task_->spanlock);
        span_->aftercancel = task_->cancelled;
        task_->spans.push_back(span_.get());
    }
    previousspan_ = std::exchange(span, span_.get());
}

BackgroundTask::Joined::~Joined()
{
    current = previous_;
    if (!span_)
        return;
    span = previousspan_;
    const double now = processorms(CLOCK_THREAD_CPUTIME_ID);
    double atcancel;
    {
        std::lock_guard<std::mutex> hold(task_->spanlock);
        std::erase(task_->spans, span_.get());
        atcancel = span_->aftercancel ? span_->start : span_->atcancel;
    }
    std::lock_guard<std::mutex> hold(recordlock);
    if (atcancel < 0) { // it ended before any cancel: its last stretch is one without a look
        record.ran += now - span_->start;
        record.widest = std::max({record.widest, span_->widest, now - span_->last});
    } else {
        // The stretch in hand at the cancel counts up to the cancel.
        record.ran += atcancel - span_->start;
        record.widest = std::max({record.widest, span_->widest, atcancel - span_->last});
        record.stopped = std::max(record.stopped, now - atcancel);
        record.stoppedall += now - atcancel;
    }
}

bool BackgroundTask::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog closes on Escape without a close event: that key stops too.
    // The close goes on at once; the work ends on its own.
    const bool escape =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (watched == window_ && busy() && (event->type() == QEvent::Close || escape))
        stop();
    return QObject::eventFilter(watched, event);
}

} // namespace platform
