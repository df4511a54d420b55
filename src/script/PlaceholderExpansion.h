#pragma once

#include "Placeholder.h"
#include "PlaceholderScanner.h"

#include <charconv>

// The expansion of one line into any output that takes `append(const char*, std::size_t)`: a
// string, or text streamed on to the script. Written here so that each output inlines it.

// Decimal digits and a sign: room enough for any 64-bit number.
inline constexpr std::size_t PlaceholderNumberRoom = 24;

template <typename Out>
void appendPlaceholderValue(Out& out, PlaceholderKey key, const PlaceholderSource& source)
{
    const PlaceholderValueParts value = placeholderValueParts(key, source);
    if (!value.isNumber) {
        out.append(value.text.data(), value.text.size());
        return;
    }
    char digits[PlaceholderNumberRoom];
    const char* end = std::to_chars(digits, digits + PlaceholderNumberRoom, value.number).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

template <typename Out>
void appendExpansion(Out& out, BytesView line, const PlaceholderSource& source)
{
    PlaceholderScanner scanner(line);
    PlaceholderMatch match{};
    std::size_t text = 0;
    while (scanner.next(&match)) {
        out.append(line.data() + text, match.start - text);
        if (match.closed)
            appendPlaceholderValue(out, placeholderKeyAsWritten(match.key), source);
        text = match.end;
    }
    out.append(line.data() + text, line.size() - text);
}

template <typename Out>
void ExpandableLine::appendPiecesTo(Out& out, const PlaceholderSource& source) const
{
    for (const Piece& piece : pieces_) {
        out.append(line_.data() + piece.start, piece.length);
        appendPlaceholderValue(out, piece.key, source);
    }
}
