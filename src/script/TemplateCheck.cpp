/*
 * Turns one template line at a time into findings about what its writer may not expect of the
 * script. checkTemplateLine wraps the sink in a LineFindings and lets checkPlaceholders walk the
 * line with the scanner, which splits it into placeholders and the plain text between them. The
 * checks for both hand their findings to LineFindings::add, which first sends the notes on single
 * bytes further left. Column order therefore rests on add being called with offsets that do not go
 * back, and finish has to follow the walk, or the byte notes after the last finding are lost.
 */
#include "TemplateCheck.h"

#include "KeySuggestions.h"
#include "NearMissMarker.h"
#include "Placeholder.h"
#include "PlaceholderScanner.h"
#include "QuotedTemplateText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

const char* const ExpandsToNothing = " (expands to nothing)";

// Findings of one line, each at a byte offset of the line, handed on in column order as they
// are found, so a line with millions of them needs no room for them all. Placeholders and near
// misses are found left to right; the single-byte notes before each are handed on first.
class LineFindings
{
public:
    // Keeps a view of the line and a reference to the sink, so both must outlive this object.
    LineFindings(BytesView line, int lineNumber, const FindingSink& sink)
        : line_(line), lineNumber_(lineNumber), sink_(sink)
    {
    }

    void add(std::size_t offset, std::size_t length, FindingLevel level, const char* code,
             std::string message)
    {
        // Byte notes stop short of `offset`: when the finding starts on a byte that has a note of
        // its own, the finding comes first.
        addBytesBefore(offset);
        put(offset, length, level, code, std::move(message));
    }

    void finish() { addBytesBefore(line_.size()); }

private:
    void put(std::size_t offset, std::size_t length, FindingLevel level, const char* code,
             std::string message)
    {
        // Offsets count from 0 and columns from 1, so offset 7 is reported as column 8.
        sink_({lineNumber_, static_cast<int>(offset) + 1, static_cast<int>(length), level, code,
               std::move(message)});
    }

    void addBytesBefore(std::size_t end);

    BytesView line_;
    int lineNumber_;
    const FindingSink& sink_;
    // Bytes before this offset have had their notes; it only grows, so no byte is noted twice.
    std::size_t bytesDone_ = 0;
};

// Plain ASCII ranges do not depend on the locale and accept a negative char, which std::isalnum
// does not.
bool isKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The known keys that checkPlaceholder questions outside the repeated template; other known keys
// give no finding.
bool isSkillKey(PlaceholderKey key)
{
    return key.kind == PlaceholderKey::IniSkill || key.kind == PlaceholderKey::MaxSkill ||
           key.kind == PlaceholderKey::SkillName;
}

Bytes withoutStrayCharacters(BytesView key)
{
    Bytes kept;
    std::copy_if(key.begin(), key.end(), std::back_inserter(kept), isKeyCharacter);
    return kept;
}

std::string suggestionFor(BytesView key)
{
    // With no close key the result is empty, and the caller's message simply ends before it. Three
    // names are joined as "a, b or c", two as "a or b".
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

void checkUnclosed(const PlaceholderMatch& match, BytesView line, LineFindings& findings)
{
    const std::string column = std::to_string(match.start + 1);
    // The length runs to the line's end because everything from the marker on is dropped, not just
    // the marker.
    findings.add(match.start, line.size() - match.start, FindingLevel::Warning, "unclosed-marker",
                 "marker without a closing \"$$\": the rest of the line from column " + column +
                     " is dropped");
}

// A key that would name a value but for a blank or another character no key holds.
bool checkStrayCharacter(const PlaceholderMatch& match, LineFindings& findings)
{
    const BytesView key = match.key;
    const auto stray = std::find_if_not(key.begin(), key.end(), isKeyCharacter);
    if (stray == key.end())
        return false;
    // The key without its stray characters must name a value. If it does not, they are not the
    // only trouble, and returning false leaves the key to the general unknown-key finding.
    const Bytes meant = withoutStrayCharacters(key);
    if (placeholderKeyAsWritten(meant).kind == PlaceholderKey::None)
        return false;
    // Only the first stray character is underlined. With the 7-byte marker at offset 10 and the
    // stray character second in the key, this is 10 + 7 + 1 = 18, column 19.
    const std::size_t offset =
        match.start + PlaceholderMarker.size() + static_cast<std::size_t>(stray - key.begin());
    findings.add(offset, 1, FindingLevel::Warning, "key-character",
                 describedTemplateCharacter(*stray) + " in key " + quotedTemplateText(key) +
                     " makes it unknown" + ExpandsToNothing + suggestionFor(meant));
    return true;
}

// After "$$zek&&$$" the rest of the line no longer begins with a marker: say what stays.
std::string textLeftByEmptyKey(BytesView after)
{
    if (!startsWithMarkerTail(after))
        return {};
    // The quote ends with the first close: of "zek&&abc$$ xyz" it keeps the 10 characters
    // "zek&&abc$$". Without a close the whole stretch up to the next marker is quoted.
    const std::size_t close = after.find(PlaceholderClose);
    const BytesView kept =
        close == BytesView::npos ? after : after.substr(0, close + PlaceholderClose.size());
    return ": the \"$$\" right after the marker closes it, and " + quotedTemplateText(kept) +
           " after it stays in the script as text";
}

void checkUnknown(const PlaceholderMatch& match, BytesView after, LineFindings& findings)
{
    const std::size_t length = match.end - match.start;
    // An empty key is handled first: it has no stray character and would otherwise be reported as
    // an unknown key with nothing between the quotes.
    if (match.key.empty()) {
        findings.add(match.start, length, FindingLevel::Warning, "empty-key",
                     std::string("empty key") + ExpandsToNothing + textLeftByEmptyKey(after));
        return;
    }
    if (checkStrayCharacter(match, findings))
        return;
    findings.add(match.start, length, FindingLevel::Warning, "unknown-key",
                 "unknown key " + quotedTemplateText(match.key) + ExpandsToNothing +
                     suggestionFor(match.key));
}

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

void checkPlaceholder(const PlaceholderMatch& match, BytesView after, TemplatePart part,
                      LineFindings& findings)
{
    const PlaceholderKey key = placeholderKeyAsWritten(match.key);
    if (key.kind == PlaceholderKey::None)
        checkUnknown(match, after, findings);
    else if (isSkillKey(key))
        checkSkillKeyPlace(match, part, findings);
}

// Text between placeholders, which the script gets as it stands, and what lies around it.
struct PlainText
{
    // A view into the line; positions found in it need `offset` added before they are reported.
    BytesView text;
    std::size_t offset; // of `text` in the line
    bool afterClose;    // right after a placeholder's closing "$$"
    bool beforeMarker;  // right before a placeholder's marker
    bool afterEmptyKey; // right after "$$zek&&$$", whose own finding says what stays
};

void addNearMiss(const PlainText& plain, const NearMissMarker& miss, LineFindings& findings)
{
    const BytesView typed = plain.text.substr(miss.start, miss.end - miss.start);
    // A closed near miss has a key, so the whole corrected placeholder can be shown; otherwise
    // only the marker is suggested.
    const std::string meant =
        miss.closed ? quotedTemplateText(Bytes(PlaceholderMarker) + Bytes(miss.key) + "$$")
                    : "the marker " + quotedTemplateText(PlaceholderMarker);
    findings.add(plain.offset + miss.start, typed.size(), FindingLevel::Warning, "near-miss-marker",
                 quotedTemplateText(typed) +
                     " is no placeholder and stays in the script as "
                     "typed; probably meant " +
                     meant);
}

void addDollarBeside(std::size_t offset, bool before, LineFindings& findings)
{
    findings.add(offset, 1, FindingLevel::Note, "dollar-beside-placeholder",
                 before ? "\"$\" right before a placeholder stays as text: the script gets \"$\" "
                          "and then the value"
                        : "\"$\" right after a placeholder's closing \"$$\" stays as text: the "
                          "script gets the value and then \"$\"");
}

// Near misses left to right; a "$" glued to a placeholder gets its note only when it starts or
// ends no near miss, since the warning then says more.
void checkPlainText(const PlainText& plain, LineFindings& findings)
{
    const BytesView text = plain.text;
    // The finding for the empty key has already quoted this leftover text, so the search skips its
    // first character to avoid reporting it again from there.
    std::size_t from = plain.afterEmptyKey && startsWithMarkerTail(text) ? 1 : 0;
    std::size_t coveredUpTo = 0;
    NearMissMarker miss{};
    // The first search runs before the note on a leading "$", because that note depends on whether
    // a near miss starts at 0, and it must still be sent before the near misses to its right.
    bool more = findNearMissMarker(text, from, &miss);
    if (plain.afterClose && !text.empty() && text.front() == '$' && !(more && miss.start == 0))
        addDollarBeside(plain.offset, false, findings);
    for (; more; more = findNearMissMarker(text, from, &miss)) {
        addNearMiss(plain, miss, findings);
        coveredUpTo = miss.end;
        from = miss.end;
    }
    // A near miss that reaches the text's end already covers the last "$". A lone "$" between two
    // placeholders has had its note as the one after a close, so it gets no second one here.
    if (!text.empty() && plain.beforeMarker && text.back() == '$' && coveredUpTo < text.size() &&
        !(plain.afterClose && text.size() == 1))
        addDollarBeside(plain.offset + text.size() - 1, true, findings);
}

void checkPlaceholders(BytesView line, TemplatePart part, LineFindings& findings)
{
    PlaceholderScanner scanner(line);
    PlaceholderMatch match{};
    bool found = scanner.next(&match);
    // Starts as the text before the first placeholder, or the whole line when there is none.
    PlainText plain{line, 0, false, found, false};
    while (found) {
        plain.text = line.substr(plain.offset, match.start - plain.offset);
        plain.beforeMarker = true;
        checkPlainText(plain, findings);
        // Nothing after an open marker reaches the script, so the walk ends here; finish still
        // notes the single bytes in the dropped rest.
        if (!match.closed) {
            checkUnclosed(match, line, findings);
            return;
        }
        // The scanner runs one match ahead, because the text after this placeholder ends where the
        // next marker starts, and the check for an empty key needs that text.
        PlaceholderMatch following{};
        found = scanner.next(&following);
        const std::size_t textEnd = found ? following.start : line.size();
        const BytesView after = line.substr(match.end, textEnd - match.end);
        checkPlaceholder(match, after, part, findings);
        // In "a$$zek&&k$$b" the match spans offsets 1 to 11, so the next plain text is "b" at
        // offset 11, right after a close.
        plain = {after, match.end, true, found, match.key.empty()};
        match = following;
    }
    // The text after the last closed placeholder, which has no marker behind it.
    checkPlainText(plain, findings);
}

std::string byteName(unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

void LineFindings::addBytesBefore(std::size_t end)
{
    for (; bytesDone_ < end; ++bytesDone_) {
        // Plain char may be signed; without the cast a byte such as 0x81 could be negative and
        // print wrongly in byteName.
        const auto byte = static_cast<unsigned char>(line_[bytesDone_]);
        if (byte == '\n') {
            put(bytesDone_, 1, FindingLevel::Note, "lone-lf",
                "lone LF: it stays part of this line (only CR ends a line), and the script gets "
                "it as it is");
        } else if (isUndefinedInCp1252(byte)) {
            put(bytesDone_, 1, FindingLevel::Note, "undefined-byte",
                "byte " + byteName(byte) +
                    " is no character in Windows-1252; the script gets it as it is");
        }
    }
}

} // namespace

// Every index other than 0 and 1 gives Last, even one outside the set.
TemplatePart templatePartAt(int index)
{
    return index == 0 ? TemplatePart::First
                      : (index == 1 ? TemplatePart::Repeated : TemplatePart::Last);
}

bool TemplateFinding::operator==(const TemplateFinding& other) const
{
    // The codes are compared as text, since equal names may lie at different addresses.
    return line == other.line && column == other.column && length == other.length &&
           level == other.level && BytesView(code) == BytesView(other.code) &&
           message == other.message;
}

void checkTemplateLine(BytesView line, int lineNumber, TemplatePart part, const FindingSink& sink)
{
    LineFindings lineFindings(line, lineNumber, sink);
    checkPlaceholders(line, part, lineFindings);
    lineFindings.finish();
}

void checkTemplateLine(BytesView line, int lineNumber, TemplatePart part,
                       std::vector<TemplateFinding>& findings)
{
    // The sink made from this lambda lives until the call returns, as long as LineFindings refers
    // to it.
    checkTemplateLine(line, lineNumber, part,
                      [&findings](TemplateFinding&& finding) { findings.push_back(finding); });
}

TemplateFinding emptyTemplateFinding()
{
    return {1,
            1,
            0,
            FindingLevel::Note,
            "empty-template",
            "empty template: it adds no line to the script"};
}

std::vector<TemplateFinding> checkTemplate(const std::vector<Bytes>& lines, TemplatePart part)
{
    std::vector<TemplateFinding> findings;
    if (lines.empty())
        findings.push_back(emptyTemplateFinding());
    // A template of one empty line is not an empty template: it goes through this loop like any
    // other.
    for (std::size_t i = 0; i < lines.size(); ++i)
        checkTemplateLine(lines[i], static_cast<int>(i) + 1, part, findings);
    return findings;
}

const char* findingLevelName(FindingLevel level)
{
    return level == FindingLevel::Warning ? "warning" : "note";
}
