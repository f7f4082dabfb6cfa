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

    void assign(std::string_view s)
    {
        release();
        if (s.size() <= kInline) {
            if (!s.empty()) // an empty view may have no data pointer
                std::memcpy(u_.in.bytes, s.data(), s.size());
            u_.in.len = static_cast<std::uint8_t>(s.size());
        } else {
            char *p = new char[s.size()];
            std::memcpy(p, s.data(), s.size());
            u_.heap.ptr = p;
            u_.heap.size = static_cast<std::uint32_t>(s.size());
            u_.heap.tag = kHeapTag;
        }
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

    union {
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
