#include "platform/largepages.h"

#include <cstdint>
#include <cstdlib>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace platform {

namespace {
constexpr std::size_t LargePage = std::size_t(2) << 20;

std::size_t roundedUp(std::size_t bytes) { return (bytes + LargePage - 1) / LargePage * LargePage; }
} // namespace

void adviseLargePages(void *begin, std::size_t bytes) noexcept
{
#ifdef __linux__
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (from + LargePage - 1) / LargePage * LargePage, end = (from + bytes) / LargePage * LargePage;
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void *allocateInLargePages(std::size_t bytes)
{
    const std::size_t whole = roundedUp(bytes ? bytes : 1);
    void *p = std::aligned_alloc(LargePage, whole);
    if (!p)
        throw std::bad_alloc();
    adviseLargePages(p, whole);
    return p;
}

bool wholeLargePagesPay(std::size_t bytes) noexcept
{
    return bytes > 0 && roundedUp(bytes) - bytes <= bytes / 3;
}

} // namespace platform
