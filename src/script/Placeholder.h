#pragma once

#include "core/SkillTable.h"

#include <vector>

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

// What a key folded to lower case names: a class field, one of the skill values, or nothing.
struct PlaceholderKey
{
    enum Kind
    {
        None,
        ClassField,
        IniSkill,
        MaxSkill,
        SkillName
    };
    Kind kind = None;
    const Bytes RecClassGeneralType::*field = nullptr; // for ClassField
};

PlaceholderKey lookupPlaceholderKey(BytesView foldedKey);

// A template line split once into its text and its placeholders, for a template that is expanded
// once per skill entry: appendTo gives what appendExpandedLine gives for the same line, with the
// values the source holds at that moment.
class ExpandableLine
{
public:
    explicit ExpandableLine(Bytes line);
    void appendTo(Bytes& out, const PlaceholderSource& source) const;

private:
    // Text of the line, then the value of the placeholder that follows it.
    struct Piece
    {
        std::size_t start;
        std::size_t length;
        PlaceholderKey key;
    };

    Bytes line_;
    std::vector<Piece> pieces_;
};

// Where the next marker starts in `text`, or npos.
std::size_t findPlaceholderMarker(BytesView text);

inline constexpr BytesView PlaceholderMarker = "$$zek&&";
inline constexpr BytesView PlaceholderClose = "$$";

// Whether a folded key names a value.
bool isKnownPlaceholderKey(BytesView key);

// Letters A to Z to lower case, nothing else.
Bytes foldAsciiUpper(BytesView text);
