// Every way a template line is written (expandLine, appending into a used buffer, the per-skill
// line split once and written for two entries) and the editor's highlighting, against a second,
// plain implementation of the placeholder rules. The input is split at byte 1 into the template
// line, the eleven class fields and the skill name; the first five bytes give IniSkill and
// MaxSkill of the first entry, the second entry has them changed and a name of its own.
#include "script/Placeholder.h"
#include "script/PlaceholderSpans.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string valueOf(const std::string& key, const RecClassGeneralType& g, const RecSkillType& s)
{
    const std::pair<const char*, const std::string*> texts[] = {
        {"classname", &g.ClassName},
        {"classnumber", &g.fields[FieldClassNumber]},
        {"plotitem", &g.fields[FieldPlotItem]},
        {"plotflags", &g.fields[FieldPlotFlags]},
        {"maxstr", &g.fields[FieldMaxStr]},
        {"maxint", &g.fields[FieldMaxInt]},
        {"maxdex", &g.fields[FieldMaxDex]},
        {"other1", &g.fields[FieldOther1]},
        {"other2", &g.fields[FieldOther2]},
        {"other3", &g.fields[FieldOther3]},
        {"triggernumber", &g.fields[FieldTriggerNumber]},
        {"skillname", &s.SkillName}};
    for (const auto& [name, text] : texts)
        if (key == name)
            return *text;
    if (key == "iniskill")
        return std::to_string(static_cast<unsigned>(s.IniSkill));
    if (key == "maxskill")
        return std::to_string(static_cast<long long>(s.MaxSkill));
    return {};
}

std::string reference(std::string rest, const RecClassGeneralType& g, const RecSkillType& s)
{
    std::string result;
    for (;;) {
        const std::size_t marker = lowerAscii(rest).find("$$zek&&");
        if (marker == std::string::npos)
            return result + rest;
        const std::string prefix = rest.substr(0, marker);
        const std::string tail = rest.substr(marker + 7);
        const std::size_t close = tail.find("$$");
        if (close == std::string::npos)
            return result + prefix;
        result += prefix + valueOf(lowerAscii(tail.substr(0, close)), g, s);
        rest = tail.substr(close + 2);
    }
}

// Rebuilds the expansion from the highlighting: text outside the spans kept, a known span
// replaced by its key's value, the others dropped.
std::string fromSpans(const std::string& line, const RecClassGeneralType& g, const RecSkillType& s)
{
    std::string result;
    std::size_t text = 0;
    for (const PlaceholderSpan& span : placeholderSpans(line)) {
        if (span.start < text || span.start + span.length > line.size())
            std::abort();
        result += line.substr(text, span.start - text);
        const std::string marked = line.substr(span.start, span.length);
        const bool closed = marked.size() >= 9 && marked.compare(marked.size() - 2, 2, "$$") == 0;
        if (span.kind == PlaceholderSpanKind::Unclosed ? closed : !closed)
            std::abort();
        if (span.kind == PlaceholderSpanKind::Known)
            result += valueOf(lowerAscii(marked.substr(7, marked.size() - 9)), g, s);
        text = span.start + span.length;
    }
    return result + line.substr(text);
}

void check(bool same)
{
    if (!same)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    RecSkillType skill;
    skill.IniSkill = data[0];
    std::uint32_t max = 0;
    std::memcpy(&max, data + 1, 4);
    skill.MaxSkill = static_cast<std::int32_t>(max);

    std::vector<std::string> parts(1);
    for (std::size_t i = 5; i < size; ++i) {
        if (data[i] == 1 && parts.size() < 13)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(13);
    RecClassGeneralType general{parts[1], {}};
    std::copy(parts.begin() + 2, parts.begin() + 12, general.fields.begin());
    skill.SkillName = parts[12];

    const std::string& line = parts[0];
    const std::string expected = reference(line, general, skill);
    const PlaceholderSource source{general, skill};
    check(expandLine(line, source) == expected);
    check(fromSpans(line, general, skill) == expected);

    std::string reused = parts[12];
    appendExpandedLine(reused, line, source);
    check(reused == parts[12] + expected);

    const ExpandableLine split(line);
    std::string perSkill = parts[1];
    split.appendTo(perSkill, source);
    check(perSkill == parts[1] + expected);
    RecSkillType next = skill;
    next.IniSkill = static_cast<std::uint8_t>(skill.IniSkill + 1);
    next.MaxSkill = static_cast<std::int32_t>(~max);
    next.SkillName = parts[11] + parts[12];
    const PlaceholderSource nextSource{general, next};
    perSkill.clear();
    split.appendTo(perSkill, nextSource);
    check(perSkill == reference(line, general, next));
    return 0;
}
