#include "ByteStore.h"

#include <algorithm>
#include <cstdlib>
#include <new>

void ByteStore::reserveMore(std::size_t count)
{
    if (spare() < count)
        moveTo(size_ + count);
}

char* ByteStore::room(std::size_t count)
{
    // Growing by half again keeps a file that is longer than it said from being copied per chunk.
    if (spare() < count)
        moveTo(std::max(size_ + count, capacity_ + capacity_ / 2));
    return data_ + size_;
}

void ByteStore::clear()
{
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void ByteStore::moveTo(std::size_t capacity)
{
    // The C library grows a large block by remapping its pages, not by copying them.
    auto* bigger = static_cast<char*>(std::realloc(data_, capacity == 0 ? 1 : capacity));
    if (bigger == nullptr)
        throw std::bad_alloc();
    data_ = bigger;
    capacity_ = capacity;
}
