#pragma once

#include "core/SkillTable.h"

#include <cstdint>
#include <vector>

// The values a template line can ask for: the class being generated and the skill being
// repeated.
struct PlaceholderSource
{
    const RecClassGeneralType& ClassGeneral;
    const RecSkillType& CurrentSkill;
};

// What a key names: the class name, a general field, one of the skill values, or nothing.
struct PlaceholderKey
{
    enum Kind
    {
        None,
        ClassName,
        ClassField,
        IniSkill,
        MaxSkill,
        SkillName
    };
    Kind kind = None;
    GeneralField field = FieldClassNumber; // for ClassField
};

// A key already folded to lower case, compared exactly.
PlaceholderKey lookupPlaceholderKey(BytesView foldedKey);
// A key as a template writes it: its letters A to Z are folded first.
PlaceholderKey placeholderKeyAsWritten(BytesView key);
// Every key that names a value, in lower case, in the order of the table.
std::vector<BytesView> placeholderKeyNames();

// What a key stands for in one source: a text, or a number written in decimal. The text is never
// a null view, so the fast path may copy it without a test.
struct PlaceholderValueParts
{
    BytesView text = "";
    std::int64_t number = 0;
    bool isNumber = false;
};

inline PlaceholderValueParts placeholderValueParts(PlaceholderKey key,
                                                   const PlaceholderSource& source)
{
    switch (key.kind) {
    case PlaceholderKey::ClassName:
        return {source.ClassGeneral.ClassName};
    case PlaceholderKey::ClassField:
        return {source.ClassGeneral.fields[key.field]};
    case PlaceholderKey::IniSkill:
        return {"", source.CurrentSkill.IniSkill, true};
    case PlaceholderKey::MaxSkill:
        return {"", source.CurrentSkill.MaxSkill, true};
    case PlaceholderKey::SkillName:
        return {source.CurrentSkill.SkillName};
    case PlaceholderKey::None:
        break;
    }
    return {};
}

// The text for a key already folded to lower case; unknown keys give empty text.
Bytes placeholderValue(BytesView key, const PlaceholderSource& source);

// Replaces every "$$zek&&key$$" (marker letters in any case) by its value. An unclosed marker
// drops the rest of the line; inserted values are never scanned again.
Bytes expandLine(BytesView line, const PlaceholderSource& source);
// The same expansion appended to `out`, for callers that reuse one buffer line after line.
void appendExpandedLine(Bytes& out, BytesView line, const PlaceholderSource& source);

// A template line split once into its text and its placeholders, for a template that is expanded
// once per skill entry: appendTo gives what appendExpandedLine gives for the same line, with the
// values the source holds at that moment.
class ExpandableLine
{
public:
    explicit ExpandableLine(Bytes line);
    void appendTo(Bytes& out, const PlaceholderSource& source) const
    {
        appendTo(out, source, roomFor(source));
    }
    // The most bytes appendTo adds with the values the source holds.
    std::size_t roomFor(const PlaceholderSource& source) const;
    // appendTo with that room already known.
    void appendTo(Bytes& out, const PlaceholderSource& source, std::size_t room) const;
    // The same text handed on piece by piece, for a line too long to build in one buffer (see
    // PlaceholderExpansion.h).
    template <typename Out> void appendPiecesTo(Out& out, const PlaceholderSource& source) const;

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
