#pragma once

#include "core/Bytes.h"

#include <cstddef>

inline constexpr BytesView PlaceholderMarker = "$$zek&&";
inline constexpr BytesView PlaceholderClose = "$$";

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
class PlaceholderScanner
{
public:
    explicit PlaceholderScanner(BytesView line) : line_(line) {}

    // The next placeholder, left to right; false when the rest of the line is plain text.
    bool next(PlaceholderMatch* match);

private:
    BytesView line_;
    std::size_t at_ = 0;
};
