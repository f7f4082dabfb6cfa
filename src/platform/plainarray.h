#pragma once
// A growable array of plain values (numbers, codes) that is made, copied,
// grown and given back without a loop over its values. A std::vector with
// an allocator of its own constructs and destroys its values one at a time
// even where that does nothing, and the checked build keeps those loops
// with a check for every value: a matrix of 3.2 GB took 0.9 s of processor
// time to give back after its window closed.

#include "platform/largepages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace platform {

// Allocator gives the memory (allocate(n), deallocate(p, n)); its other
// members are not used.
template <class T, class Allocator = StoreMemory<T>> class PlainArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T *;
    using const_iterator = const T *;

    PlainArray() noexcept = default;
    PlainArray(std::size_t n, T fill) { resize(n, fill); }
    PlainArray(std::initializer_list<T> values)
    {
        reserve(values.size());
        std::copy(values.begin(), values.end(), p_);
        size_ = values.size();
    }
    // n values left for the caller to write.
    static PlainArray unwritten(std::size_t n)
    {
        PlainArray a;
        a.reserve(n);
        a.size_ = n;
        return a;
    }
    PlainArray(const PlainArray &o)
    {
        reserve(o.size_);
        if (o.size_)
            std::memcpy(p_, o.p_, o.size_ * sizeof(T));
        size_ = o.size_;
    }
    PlainArray(PlainArray &&o) noexcept { swap(o); }
    PlainArray &operator=(PlainArray o) noexcept
    {
        swap(o);
        return *this;
    }
    ~PlainArray() { giveback(); }

    void swap(PlainArray &o) noexcept
    {
        std::swap(p_, o.p_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }

    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    T *data() noexcept { return p_; }
    const T *data() const noexcept { return p_; }
    T *begin() noexcept { return p_; }
    T *end() noexcept { return p_ + size_; }
    const T *begin() const noexcept { return p_; }
    const T *end() const noexcept { return p_ + size_; }
    T &operator[](std::size_t i) noexcept { return p_[i]; }
    const T &operator[](std::size_t i) const noexcept { return p_[i]; }
    T &back() noexcept { return p_[size_ - 1]; }

    // Room for n values; the values held are kept.
    void reserve(std::size_t n)
    {
        if (n <= capacity_)
            return;
        T *fresh = Allocator().allocate(n);
        if (size_)
            std::memcpy(fresh, p_, size_ * sizeof(T));
        giveback();
        p_ = fresh;
        capacity_ = n;
    }
    // The values beyond the first n are dropped; new ones are fill.
    void resize(std::size_t n, T fill = T())
    {
        if (n > capacity_)
            reserve(std::max(n, 2 * capacity_));
        if (n > size_)
            std::fill(p_ + size_, p_ + n, fill);
        size_ = n;
    }
    void push_back(T v)
    {
        if (size_ == capacity_)
            reserve(std::max<std::size_t>(8, 2 * capacity_));
        p_[size_++] = v;
    }

    friend bool operator==(const PlainArray &a, const PlainArray &b)
    {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    void giveback() noexcept
    {
        if (p_)
            Allocator().deallocate(p_, capacity_);
    }

    T *p_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

} // namespace platform
