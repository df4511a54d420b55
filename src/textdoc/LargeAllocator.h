#pragma once

#include <cstddef>
#include <new>

// Memory for what a text box loads from a large file. A block of megabytes is taken in huge
// pages where the system has them: the box fills it at once, and a fault per 4 KiB page cost
// more than reading the file.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block) noexcept;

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
    void deallocate(T* block, std::size_t) noexcept { freeLarge(block); }

    template <class U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const LargeAllocator<U>&) const noexcept { return false; }
};
