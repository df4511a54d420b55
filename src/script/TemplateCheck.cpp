/*
 * Looks over template lines for what may surprise their writer and turns each case into a finding.
 * A whole template goes line by line through checkTemplateLine, which can also be called alone for
 * one line. There a placeholder sweep and then a byte sweep report into one LineFindings, which
 * appends to the caller's vector, and the sort by column must come last because the two sweeps
 * each start at the line's beginning. A closed placeholder with a known key gives no finding
 * unless it is a per-skill key outside the repeated part.
 */
#include "TemplateCheck.h"

#include "KeySuggestions.h"
#include "Placeholder.h"
#include "PlaceholderScanner.h"
#include "QuotedTemplateText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Starts with a blank because it is joined straight onto the message. It is a plain pointer, so
// one side of each + must already be a std::string.
const char* const ExpandsToNothing = " (expands to nothing)";

// Findings of one line are gathered here, each at a byte offset of the line.
class LineFindings
{
public:
    // Remembers how many findings the vector holds before this line adds its own, so that sorting
    // leaves those of earlier lines where they are.
    LineFindings(int lineNumber, std::vector<TemplateFinding>& out)
        : lineNumber_(lineNumber), out_(out), first_(out.size())
    {
    }

    // Takes a byte offset from 0 and stores a column from 1: offset 0 becomes column 1.
    void add(std::size_t offset, std::size_t length, FindingLevel level, const char* code,
             std::string message)
    {
        out_.push_back({lineNumber_, static_cast<int>(offset) + 1, static_cast<int>(length), level,
                        code, std::move(message)});
    }

    // Placeholders and single bytes are found in two sweeps; the editor steps through them
    // left to right.
    void sortByColumn()
    {
        // The sort must be stable: an LF inside a key can give a key finding and a byte finding at
        // the same column, and they keep the order of the sweeps, the key first.
        std::stable_sort(
            out_.begin() + static_cast<std::ptrdiff_t>(first_), out_.end(),
            [](const TemplateFinding& a, const TemplateFinding& b) { return a.column < b.column; });
    }

private:
    int lineNumber_;
    std::vector<TemplateFinding>& out_;
    std::size_t first_;
};

// Compares ASCII ranges directly, so neither the locale nor a negative char (a byte from 0x80 up)
// can change the answer.
bool isKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isSkillKey(PlaceholderKey key)
{
    return key.kind == PlaceholderKey::IniSkill || key.kind == PlaceholderKey::MaxSkill ||
           key.kind == PlaceholderKey::SkillName;
}

// Drops every such character, not just the first, so a key with two blanks in it can still be
// recognised.
Bytes withoutStrayCharacters(BytesView key)
{
    Bytes kept;
    std::copy_if(key.begin(), key.end(), std::back_inserter(kept), isKeyCharacter);
    return kept;
}

// Builds the tail of a message, or an empty string when no known key is close. Three names a, b
// and c give "; did you mean a, b or c?": the last name is joined by "or", those between by a
// comma.
std::string suggestionFor(BytesView key)
{
    const std::vector<BytesView> names = closestPlaceholderKeys(key);
    if (names.empty())
        return {};
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += quotedTemplateText(names[i]);
    }
    return text + "?";
}

// The finding runs from the marker to the end of the line, as all of that is lost. A marker at
// offset 4 of a 10-byte line gives column 5 and length 6.
void checkUnclosed(const PlaceholderMatch& match, BytesView line, LineFindings& findings)
{
    const std::string column = std::to_string(match.start + 1);
    findings.add(match.start, line.size() - match.start, FindingLevel::Warning, "unclosed-marker",
                 "marker without a closing \"$$\": the rest of the line from column " + column +
                     " is dropped");
}

// A key that would name a value but for a blank or another character no key holds.
bool checkStrayCharacter(const PlaceholderMatch& match, LineFindings& findings)
{
    // Returns true only when it has added a finding, which tells checkUnknown to add no second
    // one. A key of nothing but letters and digits is left to the caller.
    const BytesView key = match.key;
    const auto stray = std::find_if_not(key.begin(), key.end(), isKeyCharacter);
    if (stray == key.end())
        return false;
    const Bytes meant = withoutStrayCharacters(key);
    // The stray character is blamed only if the key would be known without it; otherwise removing
    // it would not help the writer.
    if (placeholderKeyAsWritten(meant).kind == PlaceholderKey::None)
        return false;
    const std::size_t offset =
        match.start + PlaceholderMarker.size() + static_cast<std::size_t>(stray - key.begin());
    // Underlines just the first stray character, not the placeholder. With a two-byte marker at
    // offset 3 and the stray at index 4 of the key, the offset is 3 + 2 + 4 = 9, column 10.
    findings.add(offset, 1, FindingLevel::Warning, "key-character",
                 describedTemplateCharacter(*stray) + " in key " + quotedTemplateText(key) +
                     " makes it unknown" + ExpandsToNothing + suggestionFor(meant));
    return true;
}

// Goes from the most specific cause to the least, and each placeholder gets one finding: an empty
// key, then a stray character, then a key that is simply unknown.
void checkUnknown(const PlaceholderMatch& match, LineFindings& findings)
{
    const std::size_t length = match.end - match.start;
    if (match.key.empty()) {
        findings.add(match.start, length, FindingLevel::Warning, "empty-key",
                     std::string("empty key") + ExpandsToNothing);
        return;
    }
    if (checkStrayCharacter(match, findings))
        return;
    findings.add(match.start, length, FindingLevel::Warning, "unknown-key",
                 "unknown key " + quotedTemplateText(match.key) + ExpandsToNothing +
                     suggestionFor(match.key));
}

// In the repeated part a per-skill key has its skill, so there is nothing to report there.
// Elsewhere the finding covers the whole placeholder with both markers.
void checkSkillKeyPlace(const PlaceholderMatch& match, TemplatePart part, LineFindings& findings)
{
    if (part == TemplatePart::Repeated)
        return;
    findings.add(match.start, match.end - match.start, FindingLevel::Warning,
                 "skill-key-outside-repeat",
                 "per-skill key " + quotedTemplateText(match.key) +
                     " in a template not repeated per skill: it reads the skill left over from the "
                     "last repetition before it (an earlier class or section; empty or 0 if none)");
}

void checkPlaceholders(BytesView line, TemplatePart part, LineFindings& findings)
{
    PlaceholderScanner scanner(line);
    PlaceholderMatch match{};
    while (scanner.next(&match)) {
        // An unclosed marker has no finished key, so it is reported before any lookup and never
        // reaches the key checks.
        if (!match.closed) {
            checkUnclosed(match, line, findings);
            continue;
        }
        const PlaceholderKey key = placeholderKeyAsWritten(match.key);
        if (key.kind == PlaceholderKey::None)
            checkUnknown(match, findings);
        else if (isSkillKey(key))
            checkSkillKeyPlace(match, part, findings);
    }
}

// Takes an unsigned char so that byte 0x81 is not widened as a negative number, which would print
// as 0xFFFFFF81. "0x81" with its terminator needs 5 of the 8 chars.
std::string byteName(unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Looks at every byte of the line, those inside placeholders too, whatever the first sweep has
// said about them.
void checkBytes(BytesView line, LineFindings& findings)
{
    for (std::size_t at = 0; at < line.size(); ++at) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte == '\n') {
            findings.add(at, 1, FindingLevel::Note, "lone-lf",
                         "lone LF: it stays part of this line (only CR ends a line), and the "
                         "script gets it as it is");
        } else if (isUndefinedInCp1252(byte)) {
            findings.add(at, 1, FindingLevel::Note, "undefined-byte",
                         "byte " + byteName(byte) +
                             " is no character in Windows-1252; the script gets it as it is");
        }
    }
}

} // namespace

// Any index other than 0 or 1 gives Last, so the caller has to keep to 0 to 2.
TemplatePart templatePartAt(int index)
{
    return index == 0 ? TemplatePart::First
                      : (index == 1 ? TemplatePart::Repeated : TemplatePart::Last);
}

// The codes are compared as text: two equal literals need not share an address, so comparing the
// pointers could tell equal findings apart.
bool TemplateFinding::operator==(const TemplateFinding& other) const
{
    return line == other.line && column == other.column && length == other.length &&
           level == other.level && BytesView(code) == BytesView(other.code) &&
           message == other.message;
}

void checkTemplateLine(BytesView line, int lineNumber, TemplatePart part,
                       std::vector<TemplateFinding>& findings)
{
    LineFindings lineFindings(lineNumber, findings);
    checkPlaceholders(line, part, lineFindings);
    checkBytes(line, lineFindings);
    lineFindings.sortByColumn();
}

std::vector<TemplateFinding> checkTemplate(const std::vector<Bytes>& lines, TemplatePart part)
{
    std::vector<TemplateFinding> findings;
    // Only a template without lines gets this note. One that holds a single empty line goes
    // through the loop and yields no finding.
    if (lines.empty()) {
        findings.push_back({1, 1, 0, FindingLevel::Note, "empty-template",
                            "empty template: it adds no line to the script"});
        return findings;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        checkTemplateLine(lines[i], static_cast<int>(i) + 1, part, findings);
    return findings;
}

// Every level but Warning reads as "note", so a new level needs its own case here.
const char* findingLevelName(FindingLevel level)
{
    return level == FindingLevel::Warning ? "warning" : "note";
}
