#include "numlib/arrays.h"

#include "platform/largepages.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

// What lies in the 16 bytes before every block: the mapping it was cut
// from, or none for a block of the heap.
struct BlockRecord {
    void *mapping = nullptr;
    std::size_t length = 0;
};
static_assert(sizeof(BlockRecord) == 16);

BlockRecord &recordof(void *block) { return *(static_cast<BlockRecord *>(block) - 1); }

} // namespace

// A block of megabytes comes straight from the system, aligned to 2 MB and
// marked for large pages: its pages are cleared as they are first touched,
// by the loop that fills it, and nothing walks the whole block when it is
// made or given back (a checking allocator's bookkeeping would, in
// proportion to its size, before a stopped task could look at its flag).
void *allocateMatrixBlock(std::size_t bytes)
{
    if (bytes >= 2 * HugePage) {
        // The record takes the end of a page before the block.
        const std::size_t length = bytes + HugePage;
        void *mapping = platform::mapLargePages(length);
        void *block = static_cast<char *>(mapping) + HugePage;
        recordof(block) = {mapping, length};
        return block;
    }
    void *p = std::malloc(sizeof(BlockRecord) + bytes);
    if (!p)
        throw std::bad_alloc();
    void *block = static_cast<BlockRecord *>(p) + 1;
    recordof(block) = {};
    return block;
}

void freeMatrixBlock(void *p) noexcept
{
    if (!p)
        return;
    const BlockRecord record = recordof(p);
    if (record.mapping)
        platform::unmapLargePages(record.mapping, record.length);
    else
        std::free(&recordof(p));
}

#ifdef VURN_CHECKED_ARRAYS
#include <cstdio>
#include <cstdlib>

void vurnArrayIndexFault(const char *what, int index, int length)
{
    std::fprintf(stderr, "array %s index %d outside 0..%d\n", what, index, length - 1);
    std::abort();
}
#endif
