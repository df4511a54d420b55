#pragma once

#include <cstddef>

// A growable run of bytes that is never initialised before it is filled, so that reading a large
// file into it touches each byte once. Whatever points into it keeps an offset, not a pointer:
// growing may move it.
class ByteStore
{
public:
    ByteStore() = default;
    ~ByteStore() { clear(); }
    ByteStore(const ByteStore&) = delete;
    ByteStore& operator=(const ByteStore&) = delete;

    const char* data() const { return data_; }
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

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
