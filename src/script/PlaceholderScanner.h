#pragma once

#include "core/Bytes.h"

#include <cstddef>
#include <cstring>

inline constexpr BytesView PlaceholderMarker = "$$zek&&";
inline constexpr BytesView PlaceholderClose = "$$";

// Markers and keys ignore the case of A to Z and of nothing else.
inline char foldPlaceholderLetter(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One placeholder of a template line, as the script reads it.
struct PlaceholderMatch
{
    std::size_t start; // the first byte of its marker
    std::size_t end;   // just past its closing "$$"; the end of the line when it has none
    BytesView key;     // as written: up to the close, or the rest of the line
    bool closed;
};

// The one reading of placeholders that expansion, the per-skill lines and the editor's
// highlighting share: a marker (its letters in any case), then the key up to the first "$$"
// after it. A marker without a close takes the rest of the line. Scanning goes on after the
// close, so nothing a placeholder stands for is ever read as a marker.
//
// Every line of the script is scanned, so the scanner is written here for the compiler to inline.
class PlaceholderScanner
{
public:
    explicit PlaceholderScanner(BytesView line) : line_(line) {}

    // The next placeholder, left to right; false when the rest of the line is plain text.
    bool next(PlaceholderMatch* match)
    {
        const std::size_t start = findMarker();
        if (start == BytesView::npos) {
            at_ = line_.size();
            return false;
        }
        const std::size_t keyStart = start + PlaceholderMarker.size();
        const std::size_t close = line_.find(PlaceholderClose, keyStart);
        if (close == BytesView::npos) {
            *match = {start, line_.size(), piece(keyStart, line_.size()), false};
            at_ = line_.size();
            return true;
        }
        at_ = close + PlaceholderClose.size();
        *match = {start, at_, piece(keyStart, close), true};
        return true;
    }

private:
    // Positions come from the scan itself, so no bounds check is needed.
    BytesView piece(std::size_t from, std::size_t to) const
    {
        return BytesView(line_.data() + from, to - from);
    }

    bool markerAt(std::size_t at) const
    {
        if (line_.size() - at < PlaceholderMarker.size())
            return false;
        for (std::size_t i = 0; i < PlaceholderMarker.size(); ++i) {
            if (foldPlaceholderLetter(line_[at + i]) != PlaceholderMarker[i])
                return false;
        }
        return true;
    }

    // Lines are mostly plain text: the search jumps from one "$" to the next.
    std::size_t findMarker() const
    {
        std::size_t at = at_;
        while (at < line_.size()) {
            const void* hit = std::memchr(line_.data() + at, '$', line_.size() - at);
            if (!hit)
                return BytesView::npos;
            at = static_cast<std::size_t>(static_cast<const char*>(hit) - line_.data());
            if (markerAt(at))
                return at;
            ++at;
        }
        return BytesView::npos;
    }

    BytesView line_;
    std::size_t at_ = 0;
};
