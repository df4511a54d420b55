#pragma once

#include "core/Bytes.h"

#include <cstddef>

// Text that is not a placeholder but looks as if it were meant to be one: the marker with one
// edit (a "$" or "&" missing or added, two neighbours swapped, a blank inside it, one character
// changed), or with look-alike letters (an accented e, a z with a caron) in place of its own; or
// "zek&&" with a known key and a close but no leading "$$". Expansion copies such text as it
// stands, so the script gets marker remnants.
struct NearMissMarker
{
    std::size_t start; // the first byte of the look-alike marker
    std::size_t end;   // past the closing "$$" when a key and a close follow, else past the marker
    BytesView key;     // the key between the marker and the close; empty when there is none
    bool closed;
};

// The leftmost near miss in `text` at or after `from`, where `text` is plain text (no part of a
// real placeholder). False when there is none.
bool findNearMissMarker(BytesView text, std::size_t from, NearMissMarker* found);

// Whether `text` begins with the letters and ampersands of the marker ("zek&&", any case, any
// look-alike letters), as the text left after a marker closed at once does.
bool startsWithMarkerTail(BytesView text);
