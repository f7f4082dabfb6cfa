#pragma once
// Memory the system hands out in 2 MB pages where it can. Touching fresh
// memory costs a page fault per 4 KB page; for a block of tens of megabytes
// written at once the faults can cost more than the writing.

#include <cstddef>
#include <new>
#include <type_traits>

namespace platform {

// Marks the whole 2 MB pages inside begin..begin+bytes for large pages. Only
// pages not yet touched are affected, so call it before the block is written.
void adviseLargePages(void *begin, std::size_t bytes) noexcept;

// A block straight from the system, aligned to 2 MB, rounded up to whole
// 2 MB pages and marked for large pages. Nothing walks the block when it is
// made or given back, as a checking allocator's bookkeeping would in
// proportion to its size, before a stopped task could look at its flag.
// Give it back with unmapLargePages and the same bytes. Throws
// std::bad_alloc.
void *mapLargePages(std::size_t bytes);
void unmapLargePages(void *p, std::size_t bytes) noexcept;

// Whether rounding bytes up to whole 2 MB pages wastes at most a third.
bool wholeLargePagesPay(std::size_t bytes) noexcept;

// Blocks that fill whole 2 MB pages well come in large pages mapped for
// them, the others from the usual heap: a table column of 100,000 cells
// fills its 2 MB page with one fault, a column of 50 cells costs what it
// did, and a store of a gigabyte is made and given back at once. Give a
// block back with the bytes it was asked for.
void *allocateStoreBlock(std::size_t bytes);
void freeStoreBlock(void *p, std::size_t bytes) noexcept;

template <class T> struct StoreMemory {
    T *allocate(std::size_t n) { return static_cast<T *>(allocateStoreBlock(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { freeStoreBlock(p, n * sizeof(T)); }
};

// StoreMemory for a std::vector. The vector destroys the values of an
// allocator of its own one by one, so plain values (numbers) go in a
// PlainArray instead, which gives them back at once.
template <class T> struct LargePageAllocator : StoreMemory<T> {
    static_assert(!std::is_trivially_destructible_v<T>, "plain values go in a platform::PlainArray");
    using value_type = T;
    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U> &) noexcept {}
    template <class U> bool operator==(const LargePageAllocator<U> &) const noexcept { return true; }
};

} // namespace platform
