#include "LargeAllocator.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {
constexpr std::size_t HugePage = std::size_t(2) << 20;
}

void* allocateLarge(std::size_t bytes)
{
    if (bytes < HugePage) {
        if (void* block = std::malloc(bytes == 0 ? 1 : bytes))
            return block;
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* block = std::aligned_alloc(HugePage, rounded);
    if (block == nullptr)
        throw std::bad_alloc();
    ::madvise(block, rounded, MADV_HUGEPAGE); // only advice: without huge pages it still works
    return block;
}

void freeLarge(void* block) noexcept
{
    std::free(block);
}
