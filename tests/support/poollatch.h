#pragma once
// A latch on the global thread pool for the tests of windows with a
// background task: while it holds, a started task waits, not yet run.

#include <QSemaphore>
#include <QThreadPool>

namespace testsupport {

// Holds the only thread of the pool, so that a window's task waits, started
// but not run, until release.
class PoolLatch {
public:
    PoolLatch() : saved_(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] {
            running_.release();
            gate_.acquire();
        });
        running_.acquire();
    }
    ~PoolLatch()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(saved_);
    }
    void release()
    {
        if (!released_)
            gate_.release();
        released_ = true;
    }

private:
    int saved_;
    bool released_ = false;
    QSemaphore running_, gate_;
};

} // namespace testsupport
