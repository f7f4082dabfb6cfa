/*
 * Hands out blocks in whole 2 MB units, by mmap on Linux and aligned_alloc elsewhere, and leaves
 * sizes that fit such units badly to the ordinary heap. Nothing is recorded about a block: freeing
 * repeats the size test and the rounding, so the byte count must match the one used to allocate.
 */
#include "platform/largepages.h"

#include <cstdint>
#include <cstdlib>
#include <new>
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
    // The start rounds up and the end down, so memory shared with neighbours is not marked: a
    // block from 1 MB to 5 MB marks 2 MB to 4 MB, one from 1 MB to 3 MB nothing.
    const std::uintptr_t first = (from + LargePage - 1) / LargePage * LargePage, end = (from + bytes) / LargePage * LargePage;
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void *mapLargePages(std::size_t bytes)
{
    // Zero bytes still take one page, as mmap refuses an empty length.
    const std::size_t whole = roundedUp(bytes ? bytes : 1);
#ifdef __linux__
    // A page more than asked, cut to the 2 MB boundary inside it.
    void *mapping = mmap(nullptr, whole + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    const auto from = reinterpret_cast<std::uintptr_t>(mapping);
    // For 4 MB the mapping is 6 MB; if it starts at 5 MB, begin is 6 MB, and 1 MB is cut at each
    // end. head stays below one large page, so the tail cut is never empty, but head itself can be
    // zero.
    const std::uintptr_t begin = (from + LargePage - 1) / LargePage * LargePage, head = begin - from;
    if (head > 0)
        munmap(mapping, head);
    munmap(reinterpret_cast<void *>(begin + whole), LargePage - head);
    void *p = reinterpret_cast<void *>(begin);
    adviseLargePages(p, whole);
    return p;
#else
    // aligned_alloc wants a size that is a multiple of the alignment, which whole is.
    void *p = std::aligned_alloc(LargePage, whole);
    if (!p)
        throw std::bad_alloc();
    return p;
#endif
}

void unmapLargePages(void *p, std::size_t bytes) noexcept
{
    if (!p)
        return;
#ifdef __linux__
    munmap(p, roundedUp(bytes ? bytes : 1));
#else
    (void)bytes;
    std::free(p);
#endif
}

void *allocateStoreBlock(std::size_t bytes)
{
    if (wholeLargePagesPay(bytes))
        return mapLargePages(bytes);
    return ::operator new(bytes);
}

void freeStoreBlock(void *p, std::size_t bytes) noexcept
{
    if (wholeLargePagesPay(bytes))
        unmapLargePages(p, bytes);
    else
        ::operator delete(p);
}

bool wholeLargePagesPay(std::size_t bytes) noexcept
{
    // 1.5 MB wastes 0.5 MB, exactly a third, and passes; 1 MB and 2.1 MB waste too much and go to
    // the heap. Zero is excluded because it would waste nothing and pass.
    return bytes > 0 && roundedUp(bytes) - bytes <= bytes / 3;
}

} // namespace platform
