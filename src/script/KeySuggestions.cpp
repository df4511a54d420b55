#include "KeySuggestions.h"

#include "Placeholder.h"
#include "PlaceholderScanner.h"

#include <algorithm>
#include <numeric>

namespace {

// Further than this, a suggestion is more often wrong than helpful.
constexpr int FarthestSuggestion = 2;

Bytes folded(BytesView key)
{
    Bytes result(key);
    std::transform(result.begin(), result.end(), result.begin(), foldPlaceholderLetter);
    return result;
}

} // namespace

// Three rows of the usual table are enough: the swap looks two rows back.
int editDistance(BytesView a, BytesView b)
{
    const std::size_t width = b.size() + 1;
    std::vector<int> twoBack(width), previous(width), current(width);
    std::iota(previous.begin(), previous.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (std::size_t j = 1; j < width; ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], twoBack[j - 2] + 1);
        }
        std::swap(twoBack, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::vector<BytesView> closestPlaceholderKeys(BytesView key)
{
    const Bytes typed = folded(key);
    std::vector<BytesView> closest;
    int best = FarthestSuggestion + 1;
    for (BytesView name : placeholderKeyNames()) {
        // A key much longer than every name is no typo of one; this also keeps the work bounded.
        if (typed.size() > name.size() + FarthestSuggestion)
            continue;
        const int distance = editDistance(typed, name);
        if (distance > FarthestSuggestion)
            continue;
        if (distance < best)
            closest.clear();
        if (distance <= best) {
            best = distance;
            closest.push_back(name);
        }
    }
    return closest;
}
