#include "platform/threadexit.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

namespace platform {

namespace {

long threadsOfThisProcess()
{
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error)
        return 1; // no such listing on this system: nothing to wait for
    return std::distance(tasks, std::filesystem::directory_iterator());
}

} // namespace

QThreadPool &helperpool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

void awaitLoneThread()
{
    helperpool().waitForDone();
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (threadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
}

} // namespace platform
