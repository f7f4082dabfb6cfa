#pragma once
// A latch on the pool of the background tasks for the tests of windows with
// a background task: while it holds, a started task waits, not yet run.

#include "platform/threadexit.h"

#include <QSemaphore>
#include <QThreadPool>

namespace testsupport {

// Holds the only thread of the pool, so that a window's task waits, started
// but not run, until release.
class PoolLatch {
public:
    PoolLatch() : saved_(platform::taskpool().maxThreadCount())
    {
        platform::taskpool().setMaxThreadCount(1);
        platform::taskpool().start([this] {
            running_.release();
            gate_.acquire();
        });
        running_.acquire();
    }
    ~PoolLatch()
    {
        release();
        platform::taskpool().waitForDone();
        platform::taskpool().setMaxThreadCount(saved_);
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
