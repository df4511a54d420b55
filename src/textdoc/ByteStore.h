#pragma once

#include <cstddef>
#include <memory>

#include "LargeAllocator.h"

// A growable run of bytes that is never initialised before it is filled, so that reading a large
// file into it touches each byte once. Whatever points into it keeps an offset, not a pointer:
// growing may move it.
class ByteStore
{
public:
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

    // Makes room for `count` more bytes without spare, for a size known in advance.
    void reserveMore(std::size_t count);
    // Free bytes after the end, at least `count` of them; fill them, then keep().
    char* room(std::size_t count);
    std::size_t spare() const { return capacity_ - size_; }
    void keep(std::size_t count) { size_ += count; }
    void clear();

private:
    void moveTo(std::size_t capacity);

    struct Free
    {
        void operator()(char* block) const noexcept { freeLarge(block); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
