/*
 * Merges by signed counts per name, not by position: what `mine` lost since `base` is dropped from
 * `theirs`, and what it gained is appended.
 */
#include "ClassListMerge.h"

#include <algorithm>
#include <map>

namespace {

using Counts = std::map<BytesView, long>;

// The keys are views of the strings in `names`, so those must outlive the map.
Counts counted(const std::vector<Bytes>& names, long step, Counts counts = {})
{
    for (const Bytes& name : names)
        counts[name] += step;
    return counts;
}

} // namespace

std::vector<Bytes> mergeClassList(const std::vector<Bytes>& base, const std::vector<Bytes>& mine,
                                  std::vector<Bytes> theirs)
{
    // Per name: how many more this window holds than it last read or wrote.
    Counts own = counted(base, -1, counted(mine, 1));
    Counts toRemove;
    // With base A A B and mine A C, `own` holds A -1, B -1, C +1, and theirs A A B D becomes A D
    // C.
    for (const auto& [name, more] : own) {
        if (more < 0)
            toRemove[name] = -more;
    }
    const auto removed = [&toRemove](const Bytes& name) {
        const auto found = toRemove.find(name);
        if (found == toRemove.end() || found->second == 0)
            return false;
        --found->second;
        return true;
    };
    std::vector<Bytes> merged;
    merged.reserve(theirs.size() + mine.size());
    for (Bytes& name : theirs) {
        if (!removed(name))
            merged.push_back(std::move(name));
    }
    for (const Bytes& name : mine) {
        long& more = own[name];
        if (more > 0) {
            merged.push_back(name);
            --more;
        }
    }
    return merged;
}
