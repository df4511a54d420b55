/*
 * Checks a template file by reading it a line at a time and passing each line to
 * checkTemplateLine, with findings going straight to the sink. Once the reader is at its end, it
 * adds the finding for a file without lines and then the one for text left unread behind a Ctrl-Z.
 */
#include "TemplateFileCheck.h"

#include "core/TextReader.h"

namespace {

std::string counted(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// Where the Ctrl-Z stands: at the end of the last line read, or at the start of the line after
// it when that one ended at a CR.
void checkUnreadTail(TextReader& reader, int linesRead, int lastLineLength, const FindingSink& sink)
{
    const bool onNextLine = linesRead == 0 || reader.lastLineEndedByCr();
    const UnreadTail tail = reader.countPastEnd();
    TemplateFinding finding = textAfterEndOfFileFinding(
        onNextLine ? linesRead + 1 : linesRead, onNextLine ? 1 : lastLineLength + 1, tail, "");
    // An empty code means nothing follows the end, so there is nothing to report.
    if (*finding.code)
        sink(std::move(finding));
}

} // namespace

TemplateFinding textAfterEndOfFileFinding(int line, int column, const UnreadTail& tail,
                                          const char* whenSaved)
{
    if (tail.bytes == 0)
        return {};
    // With linesFromStart set the line count is given as a lower bound.
    const std::string lines =
        (tail.linesFromStart ? "at least " : "") + counted(tail.lines, "line", "lines");
    return {line,
            column,
            1,
            FindingLevel::Warning,
            "text-after-end-of-file",
            "Ctrl-Z (byte 26) ends the template here: the " + counted(tail.bytes, "byte", "bytes") +
                " after it, on " + lines + ", are never read" + whenSaved};
}

void checkTemplateFile(const std::string& path, TemplatePart part, const FindingSink& sink)
{
    TextReader reader = TextReader::open(path);
    int lineNumber = 0;
    std::size_t lastLength = 0;
    while (!reader.eof()) {
        const Bytes line = reader.readLine();
        lastLength = line.size();
        checkTemplateLine(line, ++lineNumber, part, sink);
    }
    // A file that begins with Ctrl-Z has no lines either, so it can get this finding and the
    // unread-tail one.
    if (lineNumber == 0)
        sink(emptyTemplateFinding());
    // Has to come before close, since the bytes past the end are counted through the open reader.
    checkUnreadTail(reader, lineNumber, static_cast<int>(lastLength), sink);
    reader.close();
}

std::vector<TemplateFinding> checkTemplateFile(const std::string& path, TemplatePart part)
{
    std::vector<TemplateFinding> findings;
    checkTemplateFile(path, part,
                      [&findings](TemplateFinding&& finding) { findings.push_back(finding); });
    return findings;
}
