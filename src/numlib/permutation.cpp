#include "numlib/permutation.h"

#include "numlib/parallel.h"

#include <algorithm>

namespace {

// Runs rounds in blocks: fill(r, row) makes round r's row of the block on
// this thread, in round order; the block's rows are then evaluated in
// parallel; between follows each block.
template <class T, class Fill, class Evaluate>
bool runinblocks(int64_t rounds, size_t width, int blocksize, double cost, Fill fill, Evaluate evaluate,
                 const std::function<bool(int64_t)> &between)
{
    blocksize = std::max(1, blocksize);
    std::vector<T> block(width * size_t(blocksize));
    for (int64_t first = 0; first < rounds; first += blocksize) {
        const int count = int(std::min<int64_t>(blocksize, rounds - first));
        for (int r = 0; r < count; ++r)
            fill(block.data() + size_t(r) * width);
        // A few rounds per piece, so a thread's start costs little beside them.
        const int perpiece = std::max(1, count / 64);
        const int pieces = (count + perpiece - 1) / perpiece;
        parallelpieces(pieces, cost * count, [&](int piece) {
            const int end = std::min(count, (piece + 1) * perpiece);
            for (int r = piece * perpiece; r < end; ++r)
                evaluate(first + r, block.data() + size_t(r) * width);
        });
        if (between && !between(first + count))
            return false;
    }
    return true;
}

} // namespace

bool runpermutations(int64_t rounds, std::vector<int> &start, const PermutationRounds &how)
{
    return runinblocks<int>(
        rounds, start.size(), how.blocksize, how.cost,
        [&](int *row) {
            how.advance(start);
            std::copy(start.begin(), start.end(), row);
        },
        how.evaluate, how.between);
}

bool rundrawnrounds(int64_t rounds, const DrawnRounds &how)
{
    return runinblocks<double>(rounds, how.width, how.blocksize, how.cost, how.draw, how.evaluate, how.between);
}
