#include "LargeAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define SKILLWRIGHT_HAS_MMAP 1
#endif

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

// Fixed by the first allocation, so that every block is freed the way it was taken.
std::atomic<bool> decided{false};
std::atomic<bool> ordinaryHeapOnly{false};

bool mapsLargeBlocks(std::size_t bytes)
{
    decided.store(true, std::memory_order_relaxed);
#ifdef SKILLWRIGHT_HAS_MMAP
    return bytes >= HugePage && !ordinaryHeapOnly.load(std::memory_order_relaxed);
#else
    (void)bytes;
    return false;
#endif
}

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

void* fromHeap(std::size_t bytes)
{
    if (void* block = std::malloc(bytes == 0 ? 1 : bytes))
        return block;
    throw std::bad_alloc();
}

#ifdef SKILLWRIGHT_HAS_MMAP
// A mapping of `size` bytes (a multiple of HugePage) that starts on a huge page's edge: one page
// more is mapped and the ends cut off, as a huge page can only stand on such an edge.
void* mapAligned(std::size_t size)
{
    void* raw = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::size_t tail = HugePage - (aligned - start);
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<void*>(aligned);
}
#endif

} // namespace

bool useOrdinaryHeapForLargeBlocks()
{
    if (decided.load(std::memory_order_relaxed))
        return ordinaryHeapOnly.load(std::memory_order_relaxed);
    ordinaryHeapOnly.store(true, std::memory_order_relaxed);
    return true;
}

void* allocateLarge(std::size_t bytes)
{
    if (!mapsLargeBlocks(bytes))
        return fromHeap(bytes);
#ifdef SKILLWRIGHT_HAS_MMAP
    const std::size_t size = roundedUp(bytes);
    void* block = mapAligned(size);
#ifdef MADV_HUGEPAGE
    // Only advice: where huge pages are off or missing the mapping works in small pages.
    ::madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
#else
    return fromHeap(bytes);
#endif
}

void freeLarge(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr)
        return;
#ifdef SKILLWRIGHT_HAS_MMAP
    if (bytes >= HugePage && !ordinaryHeapOnly.load(std::memory_order_relaxed)) {
        ::munmap(block, roundedUp(bytes));
        return;
    }
#endif
    (void)bytes;
    std::free(block);
}
