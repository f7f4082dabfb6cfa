#include "numlib/parallel.h"

#include "platform/backgroundtask.h"
#include "platform/cores.h"
#include "platform/threadexit.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {
// Below this many elementary operations a second thread costs more than it saves.
constexpr double SerialCost = 4e6;

// What the caller and its helpers share. A helper that starts late, when
// every piece is taken, finds nothing to do and does not touch work, so the
// caller waits only for the pieces, never for a helper to start.
struct PieceRun {
    const std::function<void(int piece)> *work = nullptr;
    int pieces = 0;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex lock;
    std::condition_variable finished;
    int done = 0;

    void run()
    {
        for (int p = next++; p < pieces; p = next++) {
            if (!failed) {
                try {
                    (*work)(p);
                } catch (...) {
                    const std::lock_guard<std::mutex> guard(lock);
                    if (!failure)
                        failure = std::current_exception();
                    failed = true;
                }
            }
            const std::lock_guard<std::mutex> guard(lock);
            if (++done == pieces)
                finished.notify_all();
        }
    }
};

} // namespace

void parallelpieces(int pieces, double cost, const std::function<void(int piece)> &work)
{
    // Asked once (usablecores): small fits (a 2 x 2 decomposition inside a
    // Procrustes loop) call here a million times.
    const int cores = platform::usablecores();
    const int threads = std::min(pieces, cost < SerialCost ? 1 : cores);
    if (threads <= 1) {
        for (int p = 0; p < pieces; ++p)
            work(p);
        return;
    }
    const auto shared = std::make_shared<PieceRun>();
    shared->work = &work;
    shared->pieces = pieces;
    // The helpers work for the caller's background task: they see its cancel flag.
    const std::shared_ptr<platform::BackgroundTask::State> task = platform::BackgroundTask::here();
    for (int t = 1; t < threads; ++t)
        platform::helperpool().start([shared, task] {
            const platform::BackgroundTask::Joined joined(task);
            shared->run();
        });
    shared->run();
    std::unique_lock<std::mutex> guard(shared->lock);
    shared->finished.wait(guard, [&] { return shared->done == pieces; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}
