#include "numlib/arrays.h"

#include "platform/largepages.h"

#include <cstdlib>
#include <new>

void *allocateMatrixBlock(std::size_t bytes)
{
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    if (bytes >= 2 * HugePage)
        return platform::allocateInLargePages(bytes);
    void *p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void freeMatrixBlock(void *p) noexcept { std::free(p); }

#ifdef VURN_CHECKED_ARRAYS
#include <cstdio>
#include <cstdlib>

void vurnArrayIndexFault(const char *what, int index, int length)
{
    std::fprintf(stderr, "array %s index %d outside 0..%d\n", what, index, length - 1);
    std::abort();
}
#endif
