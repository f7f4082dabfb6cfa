#pragma once
// A cell's text in 16 bytes: up to 15 UTF-8 bytes inline (numbers, labels),
// longer texts on the heap. Tables of millions of short cells stay compact.

#include <cstdint>
#include <cstring>
#include <string_view>

class CellText {
public:
    CellText() noexcept = default;
    explicit CellText(std::string_view s) { assign(s); }
    CellText(const CellText &o) { copyFrom(o); }
    CellText(CellText &&o) noexcept
    {
        std::memcpy(&u_, &o.u_, sizeof u_);
        o.clearInline();
    }
    CellText &operator=(const CellText &o)
    {
        if (this != &o) {
            release();
            copyFrom(o);
        }
        return *this;
    }
    CellText &operator=(CellText &&o) noexcept
    {
        if (this != &o) {
            release();
            std::memcpy(&u_, &o.u_, sizeof u_);
            o.clearInline();
        }
        return *this;
    }
    ~CellText() { release(); }

    // s may be a part of this cell's own text: the new text is made in full
    // before the old one is released.
    void assign(std::string_view s)
    {
        Storage fresh{};
        if (s.size() <= kInline) {
            if (!s.empty()) // an empty view may have no data pointer
                std::memcpy(fresh.in.bytes, s.data(), s.size());
            fresh.in.len = static_cast<std::uint8_t>(s.size());
        } else {
            char *p = new char[s.size()];
            std::memcpy(p, s.data(), s.size());
            fresh.heap.ptr = p;
            fresh.heap.size = static_cast<std::uint32_t>(s.size());
            fresh.heap.tag = kHeapTag;
        }
        release();
        std::memcpy(&u_, &fresh, sizeof u_);
    }

    std::string_view view() const noexcept
    {
        return isHeap() ? std::string_view(u_.heap.ptr, u_.heap.size) : std::string_view(u_.in.bytes, u_.in.len);
    }
    bool empty() const noexcept { return isHeap() ? u_.heap.size == 0 : u_.in.len == 0; }

private:
    static constexpr std::size_t kInline = 15;
    static constexpr std::uint8_t kHeapTag = 0xFF;

    bool isHeap() const noexcept { return u_.in.len == kHeapTag; }
    void clearInline() noexcept { u_.in.len = 0; }
    void release() noexcept
    {
        if (isHeap())
            delete[] u_.heap.ptr;
        clearInline();
    }
    void copyFrom(const CellText &o)
    {
        if (o.isHeap())
            assign(o.view());
        else
            std::memcpy(&u_, &o.u_, sizeof u_);
    }

    union Storage {
        struct {
            char bytes[15];
            std::uint8_t len; // 0..15 inline, kHeapTag for heap
        } in;
        struct {
            char *ptr;
            std::uint32_t size;
            std::uint8_t pad[3];
            std::uint8_t tag; // overlays in.len
        } heap;
    } u_{};
};

static_assert(sizeof(CellText) == 16);
