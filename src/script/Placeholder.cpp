#include "Placeholder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool markerAt(BytesView text, std::size_t at)
{
    if (text.size() - at < PlaceholderMarker.size())
        return false;
    for (std::size_t i = 0; i < PlaceholderMarker.size(); ++i) {
        if (foldAscii(text[at + i]) != PlaceholderMarker[i])
            return false;
    }
    return true;
}

struct ClassFieldKey
{
    BytesView key;
    const Bytes RecClassGeneralType::*field;
};

constexpr ClassFieldKey ClassFieldKeys[] = {
    {"classname", &RecClassGeneralType::ClassName},
    {"classnumber", &RecClassGeneralType::ClassNumber},
    {"plotitem", &RecClassGeneralType::PlotItem},
    {"plotflags", &RecClassGeneralType::PlotFlags},
    {"maxstr", &RecClassGeneralType::MaxStr},
    {"maxint", &RecClassGeneralType::MaxInt},
    {"maxdex", &RecClassGeneralType::MaxDex},
    {"other1", &RecClassGeneralType::Other1},
    {"other2", &RecClassGeneralType::Other2},
    {"other3", &RecClassGeneralType::Other3},
    {"triggernumber", &RecClassGeneralType::TriggerNumber},
};

constexpr BytesView SkillKeys[] = {"iniskill", "maxskill", "skillname"};

constexpr std::size_t longestKey()
{
    std::size_t longest = 0;
    for (const ClassFieldKey& row : ClassFieldKeys)
        longest = std::max(longest, row.key.size());
    for (BytesView key : SkillKeys)
        longest = std::max(longest, key.size());
    return longest;
}

void appendInteger(Bytes& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendFoldedValue(Bytes& out, BytesView key, const PlaceholderSource& source)
{
    const PlaceholderKey named = lookupPlaceholderKey(key);
    switch (named.kind) {
    case PlaceholderKey::None:
        break;
    case PlaceholderKey::ClassField:
        out += source.ClassGeneral.*named.field;
        break;
    case PlaceholderKey::IniSkill:
        appendInteger(out, source.CurrentSkill.IniSkill);
        break;
    case PlaceholderKey::MaxSkill:
        appendInteger(out, source.CurrentSkill.MaxSkill);
        break;
    case PlaceholderKey::SkillName:
        out += source.CurrentSkill.SkillName;
        break;
    }
}

// Expansion runs for every line of every class, so the key is folded on the stack and the value
// appended without a temporary string.
void appendValue(Bytes& out, BytesView key, const PlaceholderSource& source)
{
    constexpr std::size_t Longest = longestKey();
    if (key.size() > Longest)
        return; // longer than every known key: no value
    char folded[Longest];
    for (std::size_t i = 0; i < key.size(); ++i)
        folded[i] = foldAscii(key[i]);
    appendFoldedValue(out, BytesView(folded, key.size()), source);
}

} // namespace

Bytes foldAsciiUpper(BytesView text)
{
    Bytes folded(text);
    for (char& c : folded)
        c = foldAscii(c);
    return folded;
}

PlaceholderKey lookupPlaceholderKey(BytesView foldedKey)
{
    for (const ClassFieldKey& row : ClassFieldKeys) {
        if (row.key == foldedKey)
            return {PlaceholderKey::ClassField, row.field};
    }
    constexpr PlaceholderKey::Kind SkillKinds[] = {
        PlaceholderKey::IniSkill, PlaceholderKey::MaxSkill, PlaceholderKey::SkillName};
    for (std::size_t i = 0; i < std::size(SkillKeys); ++i) {
        if (SkillKeys[i] == foldedKey)
            return {SkillKinds[i], nullptr};
    }
    return {};
}

bool isKnownPlaceholderKey(BytesView key)
{
    return lookupPlaceholderKey(key).kind != PlaceholderKey::None;
}

Bytes PlaceholderValue(BytesView key, const PlaceholderSource& source)
{
    Bytes value;
    appendFoldedValue(value, key, source);
    return value;
}

std::size_t findPlaceholderMarker(BytesView text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const void* hit = std::memchr(text.data() + at, '$', text.size() - at);
        if (!hit)
            return BytesView::npos;
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        if (markerAt(text, at))
            return at;
        ++at;
    }
    return BytesView::npos;
}

void appendExpandedLine(Bytes& out, BytesView line, const PlaceholderSource& source)
{
    BytesView rest = line;
    for (;;) {
        const std::size_t marker = findPlaceholderMarker(rest);
        if (marker == BytesView::npos) {
            out.append(rest);
            return;
        }
        out.append(rest.substr(0, marker));
        const BytesView tail = rest.substr(marker + PlaceholderMarker.size());
        const std::size_t close = tail.find(PlaceholderClose);
        if (close == BytesView::npos)
            return;
        appendValue(out, tail.substr(0, close), source);
        rest = tail.substr(close + PlaceholderClose.size());
    }
}

Bytes ExpandLine(BytesView line, const PlaceholderSource& source)
{
    Bytes result;
    result.reserve(line.size());
    appendExpandedLine(result, line, source);
    return result;
}

ExpandableLine::ExpandableLine(Bytes line) : line_(std::move(line))
{
    const BytesView text = line_;
    std::size_t at = 0;
    for (;;) {
        const BytesView rest = text.substr(at);
        const std::size_t marker = findPlaceholderMarker(rest);
        if (marker == BytesView::npos) {
            pieces_.push_back({at, rest.size(), {}});
            return;
        }
        const BytesView tail = rest.substr(marker + PlaceholderMarker.size());
        const std::size_t close = tail.find(PlaceholderClose);
        if (close == BytesView::npos) {
            pieces_.push_back({at, marker, {}});
            return;
        }
        const BytesView key = tail.substr(0, close);
        PlaceholderKey named;
        if (key.size() <= longestKey())
            named = lookupPlaceholderKey(foldAsciiUpper(key));
        pieces_.push_back({at, marker, named});
        at = static_cast<std::size_t>(tail.data() - text.data()) + close + PlaceholderClose.size();
    }
}

void ExpandableLine::appendTo(Bytes& out, const PlaceholderSource& source) const
{
    // Runs for every line of every selected entry: the room for the whole line is made once and
    // filled by plain copies, then trimmed to what was written.
    constexpr std::size_t IntegerRoom = 24;
    std::size_t room = line_.size();
    for (const Piece& piece : pieces_) {
        if (piece.key.kind == PlaceholderKey::ClassField)
            room += (source.ClassGeneral.*piece.key.field).size();
        else if (piece.key.kind == PlaceholderKey::SkillName)
            room += source.CurrentSkill.SkillName.size();
        else if (piece.key.kind != PlaceholderKey::None)
            room += IntegerRoom;
    }
    const std::size_t start = out.size();
    out.resize(start + room);
    char* at = out.data() + start;
    const auto copy = [&at](const char* from, std::size_t length) {
        std::memcpy(at, from, length);
        at += length;
    };
    const auto integer = [&at](std::int64_t value) {
        at = std::to_chars(at, at + IntegerRoom, value).ptr;
    };
    for (const Piece& piece : pieces_) {
        copy(line_.data() + piece.start, piece.length);
        switch (piece.key.kind) {
        case PlaceholderKey::None:
            break;
        case PlaceholderKey::ClassField: {
            const Bytes& value = source.ClassGeneral.*piece.key.field;
            copy(value.data(), value.size());
            break;
        }
        case PlaceholderKey::IniSkill:
            integer(source.CurrentSkill.IniSkill);
            break;
        case PlaceholderKey::MaxSkill:
            integer(source.CurrentSkill.MaxSkill);
            break;
        case PlaceholderKey::SkillName:
            copy(source.CurrentSkill.SkillName.data(), source.CurrentSkill.SkillName.size());
            break;
        }
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}
