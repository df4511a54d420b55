/*
 * Holds warnings in a mutex-guarded, process-wide list until they are taken.
 */
#include "SaveWarnings.h"

#include <mutex>

namespace savewarnings {

namespace {

std::mutex guard;
std::vector<Warning> pending;

} // namespace

void add(Warning warning)
{
    const std::lock_guard<std::mutex> lock(guard);
    pending.push_back(std::move(warning));
}

std::vector<Warning> take()
{
    const std::lock_guard<std::mutex> lock(guard);
    std::vector<Warning> taken;
    // Swapping under the lock empties pending, so no warning is returned twice.
    taken.swap(pending);
    return taken;
}

} // namespace savewarnings
