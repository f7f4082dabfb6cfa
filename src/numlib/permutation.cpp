#include "numlib/permutation.h"

#include "numlib/parallel.h"

#include <algorithm>

bool runpermutations(int64_t rounds, std::vector<int> &start, const PermutationRounds &how)
{
    const size_t width = start.size();
    const int blocksize = std::max(1, how.blocksize);
    std::vector<int> block(width * size_t(blocksize));
    for (int64_t first = 0; first < rounds; first += blocksize) {
        const int count = int(std::min<int64_t>(blocksize, rounds - first));
        for (int r = 0; r < count; ++r) {
            how.advance(start);
            std::copy(start.begin(), start.end(), block.begin() + size_t(r) * width);
        }
        // A few rounds per piece, so a thread's start costs little beside them.
        const int perpiece = std::max(1, count / 64);
        const int pieces = (count + perpiece - 1) / perpiece;
        parallelpieces(pieces, how.cost * count, [&](int piece) {
            const int end = std::min(count, (piece + 1) * perpiece);
            for (int r = piece * perpiece; r < end; ++r)
                how.evaluate(first + r, block.data() + size_t(r) * width);
        });
        if (how.between && !how.between(first + count))
            return false;
    }
    return true;
}
