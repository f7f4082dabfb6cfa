#include "numlib/permutation.h"

#include "numlib/parallel.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <atomic>

namespace permutationengine {

// The block loop of both kinds of rounds: fill(r, row) writes round r of the
// block (serial), then evaluate runs over the block's rows in parallel.
template <class T, class Fill, class Evaluate, class Between>
bool runblocks(int64_t rounds, size_t width, int blocksize, double cost, Fill fill, Evaluate evaluate,
               const Between &between)
{
    using platform::BackgroundTask;
    // A run stopped before its rounds begin takes no block and wakes no thread.
    if (BackgroundTask::cancelled())
        return false;
    blocksize = int(std::clamp<int64_t>(blocksize, 1, std::max<int64_t>(rounds, 1))); // no more than the run needs
    std::vector<T> block(std::max<size_t>(width, 1) * size_t(blocksize));
    for (int64_t first = 0; first < rounds; first += blocksize) {
        const int count = int(std::min<int64_t>(blocksize, rounds - first));
        // A block of long rounds takes a while to draw: the flag is seen
        // between rounds here too.
        for (int r = 0; r < count; ++r) {
            if (BackgroundTask::cancelled())
                return false;
            fill(block.data() + size_t(r) * width);
        }
        // A few rounds per piece, so a thread's start costs little beside them.
        // Every round looks at the cancel flag: a closed window's run ends
        // within a round or two, however large the block.
        const int perpiece = std::max(1, count / 64);
        const int pieces = (count + perpiece - 1) / perpiece;
        parallelpieces(pieces, cost * count, [&](int piece) {
            const int end = std::min(count, (piece + 1) * perpiece);
            for (int r = piece * perpiece; r < end && !BackgroundTask::cancelled(); ++r)
                evaluate(first + r, block.data() + size_t(r) * width);
        });
        if (BackgroundTask::cancelled() || (between && !between(first + count)))
            return false;
    }
    return true;
}

} // namespace permutationengine

bool runpermutations(int64_t rounds, std::vector<int> &start, const PermutationRounds &how)
{
    return permutationengine::runblocks<int>(
        rounds, start.size(), how.blocksize, how.cost,
        [&](int *row) {
            how.advance(start);
            std::copy(start.begin(), start.end(), row);
        },
        how.evaluate, how.between);
}

bool rundrawnrounds(int64_t rounds, const DrawnRounds &how)
{
    return permutationengine::runblocks<double>(rounds, size_t(std::max(how.width, 0)), how.blocksize, how.cost,
                                                how.draw, how.evaluate, how.between);
}

RoundCounts countpermutations(int64_t rounds, std::vector<int> &start,
                              const std::function<void(std::vector<int> &)> &advance,
                              const std::function<int(const int *v)> &judge, double cost, int blocksize)
{
    std::atomic<int64_t> first{0}, second{0};
    PermutationRounds how;
    how.advance = advance;
    how.evaluate = [&](int64_t, const int *v) {
        const int flags = judge(v);
        if (flags & 1)
            first.fetch_add(1, std::memory_order_relaxed);
        if (flags & 2)
            second.fetch_add(1, std::memory_order_relaxed);
    };
    how.cost = cost;
    how.blocksize = blocksize;
    RoundCounts counts;
    counts.complete = runpermutations(rounds, start, how);
    counts.first = first;
    counts.second = second;
    return counts;
}

RoundCounts countshuffles(int64_t rounds, std::vector<int> &start, const std::function<int(const int *v)> &judge,
                          double cost)
{
    // Each block keeps its rounds' vectors, up to 16 MB of them: enough
    // rounds of a long vector to be worth the threads.
    constexpr size_t blockInts = size_t(1) << 22;
    const int blocksize = int(std::clamp<size_t>(blockInts / std::max<size_t>(start.size(), 1), 1, 1000));
    return countpermutations(
        rounds, start, [](std::vector<int> &v) { shuffleints(v.data(), int(v.size())); }, judge, cost, blocksize);
}
