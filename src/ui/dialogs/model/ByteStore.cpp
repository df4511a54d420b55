#include "ByteStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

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
    return data_.get() + size_;
}

void ByteStore::clear()
{
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

namespace {

// Large stores are filled at once: asking for huge pages spares the kernel a fault per 4 KiB.
void preferHugePages(char* data, std::size_t size)
{
    constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + Huge - 1) & ~(Huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(Huge - 1);
    if (begin < end)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // only advice
}

} // namespace

void ByteStore::moveTo(std::size_t capacity)
{
    std::unique_ptr<char[]> bigger(new char[capacity]);
    preferHugePages(bigger.get(), capacity);
    if (size_ > 0)
        std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}
