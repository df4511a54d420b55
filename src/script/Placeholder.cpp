/*
 * Turns the placeholders of template lines into values of the current class and skill. A key is
 * folded, looked up in one table, and resolved against a PlaceholderSource only when its value is
 * needed. Lines are expanded either directly, scanning each time, or through ExpandableLine, which
 * scans once in its constructor and afterwards only measures and copies.
 */
#include "Placeholder.h"

#include "PlaceholderExpansion.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

struct NamedKey
{
    BytesView name;
    PlaceholderKey key;
};

// Names must be in lower case: lookups compare them exactly with a folded key, so a capital here
// would never match.
constexpr NamedKey Keys[] = {
    {"classname", {PlaceholderKey::ClassName}},
    {"classnumber", {PlaceholderKey::ClassField, FieldClassNumber}},
    {"plotitem", {PlaceholderKey::ClassField, FieldPlotItem}},
    {"plotflags", {PlaceholderKey::ClassField, FieldPlotFlags}},
    {"maxstr", {PlaceholderKey::ClassField, FieldMaxStr}},
    {"maxint", {PlaceholderKey::ClassField, FieldMaxInt}},
    {"maxdex", {PlaceholderKey::ClassField, FieldMaxDex}},
    {"other1", {PlaceholderKey::ClassField, FieldOther1}},
    {"other2", {PlaceholderKey::ClassField, FieldOther2}},
    {"other3", {PlaceholderKey::ClassField, FieldOther3}},
    {"triggernumber", {PlaceholderKey::ClassField, FieldTriggerNumber}},
    {"iniskill", {PlaceholderKey::IniSkill}},
    {"maxskill", {PlaceholderKey::MaxSkill}},
    {"skillname", {PlaceholderKey::SkillName}},
};

constexpr std::size_t longestKey()
{
    std::size_t longest = 0;
    for (const NamedKey& named : Keys)
        longest = std::max(longest, named.name.size());
    return longest;
}

} // namespace

PlaceholderKey lookupPlaceholderKey(BytesView foldedKey)
{
    for (const NamedKey& named : Keys) {
        if (named.name == foldedKey)
            return named.key;
    }
    return {};
}

// Runs for every placeholder of every line: the key is folded on the stack.
PlaceholderKey placeholderKeyAsWritten(BytesView key)
{
    constexpr std::size_t Longest = longestKey();
    // Keeps the fold below inside its buffer, which is 13 bytes long for "triggernumber".
    if (key.size() > Longest)
        return {}; // longer than every known key
    char folded[Longest];
    std::transform(key.begin(), key.end(), folded, foldPlaceholderLetter);
    return lookupPlaceholderKey(BytesView(folded, key.size()));
}

std::vector<BytesView> placeholderKeyNames()
{
    std::vector<BytesView> names;
    for (const NamedKey& named : Keys)
        names.push_back(named.name);
    return names;
}

Bytes placeholderValue(BytesView key, const PlaceholderSource& source)
{
    Bytes value;
    appendPlaceholderValue(value, lookupPlaceholderKey(key), source);
    return value;
}

void appendExpandedLine(Bytes& out, BytesView line, const PlaceholderSource& source)
{
    appendExpansion(out, line, source);
}

Bytes expandLine(BytesView line, const PlaceholderSource& source)
{
    Bytes result;
    result.reserve(line.size());
    appendExpandedLine(result, line, source);
    return result;
}

// Pieces hold offsets into line_, not views, so they stay valid when the object is moved.
// "a$$zek&&maxstr$$b" gives {0, 1, maxstr} and {16, 1, no key}.
ExpandableLine::ExpandableLine(Bytes line) : line_(std::move(line))
{
    PlaceholderScanner scanner(line_);
    PlaceholderMatch match{};
    std::size_t text = 0;
    while (scanner.next(&match)) {
        // An unclosed marker gets the empty key and ends at the line's end, so neither a value nor
        // a tail follows it.
        const PlaceholderKey key =
            match.closed ? placeholderKeyAsWritten(match.key) : PlaceholderKey{};
        pieces_.push_back({text, match.start - text, key});
        text = match.end;
    }
    if (text < line_.size())
        pieces_.push_back({text, line_.size() - text, {}});
}

// An upper bound: the whole line is counted, markers included, and each number at its full room.
// With "50" for maxstr, the 17-byte line above asks for 19 bytes and writes 4.
std::size_t ExpandableLine::roomFor(const PlaceholderSource& source) const
{
    std::size_t room = line_.size();
    for (const Piece& piece : pieces_) {
        const PlaceholderValueParts value = placeholderValueParts(piece.key, source);
        room += value.isNumber ? PlaceholderNumberRoom : value.text.size();
    }
    return room;
}

// `room` must come from roomFor with the same source values, because the copies below are not
// checked against it.
void ExpandableLine::appendTo(Bytes& out, const PlaceholderSource& source, std::size_t room) const
{
    // Runs for every line of every selected entry: the room for the whole line is made once and
    // filled by plain copies, then trimmed to what was written.
    const std::size_t start = out.size();
    out.resize(start + room);
    // Taken after the resize, which may move the buffer.
    char* at = out.data() + start;
    for (const Piece& piece : pieces_) {
        std::memcpy(at, line_.data() + piece.start, piece.length);
        at += piece.length;
        const PlaceholderValueParts value = placeholderValueParts(piece.key, source);
        if (value.isNumber) {
            at = std::to_chars(at, at + PlaceholderNumberRoom, value.number).ptr;
        } else {
            std::memcpy(at, value.text.data(), value.text.size());
            at += value.text.size();
        }
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}
