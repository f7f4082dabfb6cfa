#include "numlib/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Below this many elementary operations a second thread costs more than it saves.
constexpr double SerialCost = 4e6;
} // namespace

void parallelpieces(int pieces, double cost, const std::function<void(int piece)> &work)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::min(pieces, cost < SerialCost ? 1 : cores);
    if (threads <= 1) {
        for (int p = 0; p < pieces; ++p)
            work(p);
        return;
    }
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&] {
        try {
            for (int p = next++; p < pieces; p = next++)
                work(p);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = pieces;
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread &h : helpers)
        h.join();
    if (failure)
        std::rethrow_exception(failure);
}
