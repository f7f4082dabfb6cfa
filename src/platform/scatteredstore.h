#pragma once
// Values written here and there from the start, such as the heaps of many
// keys growing side by side, each at its own place.

#include <cstddef>

namespace platform {

// n doubles mapped straight from the system in 4 KB pages and left
// unwritten: each first write takes 4 KB of memory (not a 2 MB page), and
// a gigabyte is made and given back at once, with nothing walking it.
// Throws std::bad_alloc.
class ScatteredStore {
public:
    explicit ScatteredStore(std::size_t n);
    ~ScatteredStore();
    ScatteredStore(const ScatteredStore &) = delete;
    ScatteredStore &operator=(const ScatteredStore &) = delete;
    double &operator[](std::size_t i) { return p_[i]; }
    double operator[](std::size_t i) const { return p_[i]; }

private:
    std::size_t bytes_;
    double *p_;
};

} // namespace platform
