#pragma once

#include "core/Bytes.h"

#include <functional>
#include <string>
#include <vector>

// Where a template stands in its section: the middle one is expanded once per selected skill
// entry, the other two once per class.
enum class TemplatePart
{
    First,
    Repeated,
    Last
};

// The part of template `index` (0 to 2) of a set.
TemplatePart templatePartAt(int index);

enum class FindingLevel
{
    Note,    // the text is what it seems, but may surprise
    Warning, // the script will not say what the template seems to say
};

// One thing a template does that its writer may not expect. Lines and columns count from 1.
// Columns and lengths count characters as a text box shows them; a template is Windows-1252, one
// byte per character, so they are byte offsets into the line plus one. A tab or a lone LF is one
// character too.
struct TemplateFinding
{
    int line = 1;
    int column = 1;
    int length = 0; // characters to underline from `column`; 0 for a finding about the whole file
    FindingLevel level = FindingLevel::Note;
    const char* code = ""; // a short stable name, such as "unknown-key"
    std::string message;   // one line of UTF-8; quoted template text is decoded from Windows-1252

    bool operator==(const TemplateFinding& other) const;
};

// Where findings go as they are found, so that a template of any size is checked in little
// memory.
using FindingSink = std::function<void(TemplateFinding&&)>;

// The findings of one template line (`lineNumber` counts from 1), left to right, handed to
// `sink`. The line is read by the scanner expansion uses, so a finding never disagrees with
// what the script will hold. A text box can call it for the one line an edit changed.
void checkTemplateLine(BytesView line, int lineNumber, TemplatePart part, const FindingSink& sink);
// The same, appended to `findings`.
void checkTemplateLine(BytesView line, int lineNumber, TemplatePart part,
                       std::vector<TemplateFinding>& findings);

// What a template without a single line is told.
TemplateFinding emptyTemplateFinding();

// The findings of a whole template, given as the lines a file reader gives (no line ends), in
// line order.
std::vector<TemplateFinding> checkTemplate(const std::vector<Bytes>& lines, TemplatePart part);

// "warning" or "note".
const char* findingLevelName(FindingLevel level);
