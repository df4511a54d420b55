/*
 * Finds placeholders from left to right, one for each call of next. The position at_ carries over
 * between calls and moves past each match, so a caller loops until false.
 */
#include "PlaceholderScanner.h"

#include <cstring>

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool markerAt(BytesView text, std::size_t at)
{
    // `at` is the position of a "$" found inside the text, so the unsigned subtraction cannot
    // wrap.
    if (text.size() - at < PlaceholderMarker.size())
        return false;
    for (std::size_t i = 0; i < PlaceholderMarker.size(); ++i) {
        if (foldAscii(text[at + i]) != PlaceholderMarker[i])
            return false;
    }
    return true;
}

// Lines are mostly plain text: the search jumps from one "$" to the next.
std::size_t findMarker(BytesView text, std::size_t from)
{
    std::size_t at = from;
    while (at < text.size()) {
        const void* hit = std::memchr(text.data() + at, '$', text.size() - at);
        if (!hit)
            return BytesView::npos;
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        if (markerAt(text, at))
            return at;
        // Moves on by one byte only, since markers may overlap a stray "$": in "$$$zek&&" the
        // match starts at 1.
        ++at;
    }
    return BytesView::npos;
}

} // namespace

bool PlaceholderScanner::next(PlaceholderMatch* match)
{
    const std::size_t start = findMarker(line_, at_);
    if (start == BytesView::npos) {
        at_ = line_.size();
        return false;
    }
    const std::size_t keyStart = start + PlaceholderMarker.size();
    // Searching from the key's start allows an empty key: "$$zek&&$$" closes at 7 and ends at 9.
    const std::size_t close = line_.find(PlaceholderClose, keyStart);
    if (close == BytesView::npos) {
        *match = {start, line_.size(), line_.substr(keyStart), false};
        at_ = line_.size();
        return true;
    }
    at_ = close + PlaceholderClose.size();
    *match = {start, at_, line_.substr(keyStart, close - keyStart), true};
    return true;
}
