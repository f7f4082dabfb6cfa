/*
 * Shuts down the program's two thread pools before the process exits. Each pool is created on its
 * first use and never deleted, so no static destructor touches it during exit. The final wait
 * drains both pools, then polls the system's own thread count, because a thread that a pool has
 * finished with may still be unwinding.
 */
#include "platform/threadexit.h"

#include "platform/cores.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

#ifdef __SANITIZE_ADDRESS__
#include <link.h>
#include <sanitizer/asan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace platform {

namespace {

long threadsOfThisProcess()
{
    // The kernel lists one entry per thread here, so the entry count is the thread count, the
    // caller included.
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error)
        return 1; // no such listing on this system: nothing to wait for
    return std::distance(tasks, std::filesystem::directory_iterator());
}

#ifdef __SANITIZE_ADDRESS__
int abortOnThreadLocalsInTheHeap(dl_phdr_info *library, size_t, void *)
{
    // The block's address is null when the calling thread has no thread-local storage for this
    // library.
    const char *kind = library->dlpi_tls_data
        ? __asan_locate_address(library->dlpi_tls_data, nullptr, 0, nullptr, nullptr) : nullptr;
    if (kind && std::strcmp(kind, "heap") == 0) {
        std::fprintf(stderr, "%s keeps this thread's thread-local data in the heap, whose bounds the leak "
                             "checker misreads: link the library at start\n", library->dlpi_name);
        std::abort();
    }
    // Zero tells dl_iterate_phdr to go on to the next library.
    return 0;
}
#endif

// A pool of at most `threads` threads, kept for the whole run.
QThreadPool *newpool(int threads)
{
    auto *pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    return pool;
}

} // namespace

QThreadPool &helperpool()
{
    static QThreadPool *pool = newpool(usablecores());
    return *pool;
}

QThreadPool &taskpool()
{
    // More windows than this computing at once queue their works.
    constexpr int TasksAtOnce = 256;
    static QThreadPool *pool = newpool(TasksAtOnce);
    return *pool;
}

void awaitLoneThread()
{
    // Tasks come first: helper work started by a task still running is then covered by the second
    // wait.
    taskpool().waitForDone();
    helperpool().waitForDone();
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (threadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
#ifdef __SANITIZE_ADDRESS__
    dl_iterate_phdr(abortOnThreadLocalsInTheHeap, nullptr);
#endif
}

} // namespace platform
