#include "Placeholder.h"

#include "core/TextToInteger.h"

#include <cstring>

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

const Bytes RecClassGeneralType::*classFieldFor(BytesView key)
{
    struct Row
    {
        BytesView key;
        const Bytes RecClassGeneralType::*field;
    };
    static constexpr Row rows[] = {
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
    for (const Row& row : rows) {
        if (row.key == key)
            return row.field;
    }
    return nullptr;
}

} // namespace

Bytes foldAsciiUpper(BytesView text)
{
    Bytes folded(text);
    for (char& c : folded)
        c = foldAscii(c);
    return folded;
}

bool isKnownPlaceholderKey(BytesView key)
{
    return classFieldFor(key) != nullptr || key == "iniskill" || key == "maxskill" ||
           key == "skillname";
}

Bytes PlaceholderValue(BytesView key, const PlaceholderSource& source)
{
    if (const auto field = classFieldFor(key))
        return source.ClassGeneral.*field;
    if (key == "iniskill")
        return IntegerToText(source.CurrentSkill.IniSkill);
    if (key == "maxskill")
        return IntegerToText(source.CurrentSkill.MaxSkill);
    if (key == "skillname")
        return source.CurrentSkill.SkillName;
    return {};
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

Bytes ExpandLine(BytesView line, const PlaceholderSource& source)
{
    Bytes result;
    result.reserve(line.size());
    BytesView rest = line;
    for (;;) {
        const std::size_t marker = findPlaceholderMarker(rest);
        if (marker == BytesView::npos) {
            result.append(rest);
            return result;
        }
        result.append(rest.substr(0, marker));
        const BytesView tail = rest.substr(marker + PlaceholderMarker.size());
        const std::size_t close = tail.find(PlaceholderClose);
        if (close == BytesView::npos)
            return result;
        result.append(PlaceholderValue(foldAsciiUpper(tail.substr(0, close)), source));
        rest = tail.substr(close + PlaceholderClose.size());
    }
}
