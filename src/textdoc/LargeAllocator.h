#pragma once

#include <cstddef>
#include <new>

// Memory for what a text box loads from a large file. A block of megabytes is mapped on its own
// and, where the system has them, asked for in huge pages: the box fills it at once, and a fault
// per 4 KiB page cost more than reading the file. Smaller blocks, and every block where the
// system has no such mappings, come from the ordinary heap. The memory is the allocator's own
// from the mapping to the unmapping, so no advice outlives a block.
void* allocateLarge(std::size_t bytes);
// `bytes` as given to allocateLarge.
void freeLarge(void* block, std::size_t bytes) noexcept;
// For measurements: every block from the ordinary heap. Only before the first allocation; false
// when it came too late.
bool useOrdinaryHeapForLargeBlocks();

template <class T> struct LargeAllocator
{
    using value_type = T;

    LargeAllocator() = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateLarge(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { freeLarge(block, count * sizeof(T)); }

    template <class U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const LargeAllocator<U>&) const noexcept { return false; }
};
