#include "platform/backgroundtask.h"

#include "platform/modal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFuture>
#include <QProgressBar>
#include <QThreadPool>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace platform {

struct BackgroundTask::State {
    BackgroundTask *owner = nullptr; // alive while the task runs: its destructor waits
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    QStringList messages;
    QFuture<void> future;

    void add(const QString &text)
    {
        std::lock_guard<std::mutex> hold(lock);
        messages << text;
    }
};

namespace {
thread_local BackgroundTask::State *current = nullptr;
}

bool taskmessage(const QString &text)
{
    if (!current)
        return false;
    current->add(text);
    return true;
}

BackgroundTask::BackgroundTask(QWidget *window, QProgressBar *indicator) : window_(window)
{
    setindicator(indicator);
    window->installEventFilter(this);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (state_)
                state_->cancelled = true;
        });
}

BackgroundTask::~BackgroundTask()
{
    if (!state_)
        return;
    state_->cancelled = true;
    state_->future.waitForFinished();
}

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
    state->future = QtConcurrent::run(QThreadPool::globalInstance(), [this, state, job = std::move(job)] {
        current = state.get();
        Finish finish;
        try {
            finish = job();
        } catch (const std::exception &e) {
            state->add(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            state->add(QStringLiteral("The computation stopped with an error"));
        }
        current = nullptr;
        QMetaObject::invokeMethod(this, [this, state, finish = std::move(finish)] { handback(state, finish); },
                                  Qt::QueuedConnection);
    });
    return true;
}

void BackgroundTask::handback(const std::shared_ptr<State> &state, Finish finish)
{
    if (state != state_)
        return;
    QStringList messages;
    {
        std::lock_guard<std::mutex> hold(state->lock);
        messages.swap(state->messages);
    }
    state_.reset();
    setbusy(false);
    for (const QString &text : messages)
        showError(text);
    if (finish)
        finish();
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

void BackgroundTask::message(const QString &text)
{
    if (!taskmessage(text))
        showError(text);
}

void BackgroundTask::progress(int percent)
{
    if (!current)
        return;
    BackgroundTask *owner = current->owner;
    QMetaObject::invokeMethod(owner, [owner, percent] { owner->showprogress(percent); }, Qt::QueuedConnection);
}

bool BackgroundTask::cancelled() { return current && current->cancelled; }

bool BackgroundTask::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close && busy()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
