#include "ByteStore.h"

#include <algorithm>
#include <cstring>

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
    freeLarge(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void ByteStore::moveTo(std::size_t capacity)
{
    auto* bigger = static_cast<char*>(allocateLarge(capacity));
    if (size_ > 0)
        std::memcpy(bigger, data_, size_);
    freeLarge(data_, capacity_);
    data_ = bigger;
    capacity_ = capacity;
}
