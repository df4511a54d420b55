#pragma once

#include "core/SkillTable.h"

// The values a template line can ask for: the class being generated and the skill being
// repeated.
struct PlaceholderSource
{
    const RecClassGeneralType& ClassGeneral;
    const RecSkillType& CurrentSkill;
};

// The text for a key already folded to lower case; unknown keys give empty text.
Bytes PlaceholderValue(BytesView key, const PlaceholderSource& source);

// Replaces every "$$zek&&key$$" (marker letters in any case) by its value. An unclosed marker
// drops the rest of the line; inserted values are never scanned again.
Bytes ExpandLine(BytesView line, const PlaceholderSource& source);
// The same expansion appended to `out`, for callers that reuse one buffer line after line.
void appendExpandedLine(Bytes& out, BytesView line, const PlaceholderSource& source);

// Where the next marker starts in `text`, or npos.
std::size_t findPlaceholderMarker(BytesView text);

inline constexpr BytesView PlaceholderMarker = "$$zek&&";
inline constexpr BytesView PlaceholderClose = "$$";

// Whether a folded key names a value.
bool isKnownPlaceholderKey(BytesView key);

// Letters A to Z to lower case, nothing else.
Bytes foldAsciiUpper(BytesView text);
