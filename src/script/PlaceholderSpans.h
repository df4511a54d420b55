#pragma once

#include "core/Bytes.h"

#include <cstddef>
#include <vector>

// How a stretch of a template line will be read when the script is generated.
enum class PlaceholderSpanKind
{
    Known,    // a complete placeholder whose key names a value
    Unknown,  // a complete placeholder with an unknown or empty key: it expands to nothing
    Unclosed, // a marker without its closing "$$": it and the rest of the line are dropped
};

struct PlaceholderSpan
{
    std::size_t start;
    std::size_t length;
    PlaceholderSpanKind kind;

    bool operator==(const PlaceholderSpan& other) const
    {
        return start == other.start && length == other.length && kind == other.kind;
    }
};

// The placeholders of one template line, left to right, read by the same scanner as expansion.
std::vector<PlaceholderSpan> placeholderSpans(BytesView line);
