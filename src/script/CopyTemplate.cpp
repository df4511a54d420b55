#include "CopyTemplate.h"

#include "Placeholder.h"
#include "core/TextReader.h"

#include <vector>

namespace {

// One output line: the expansion and its CR LF, built in a buffer that is reused line after line
// and handed to the output in one piece.
class LineWriter
{
public:
    LineWriter(OutputSink& out, const PlaceholderSource& source) : out_(out), source_(source) {}

    template <typename Line> void write(const Line& line)
    {
        text_.clear();
        append(line);
        text_ += "\r\n";
        out_.write(text_);
    }

private:
    void append(BytesView line) { appendExpandedLine(text_, line, source_); }
    void append(const ExpandableLine& line) { line.appendTo(text_, source_); }

    OutputSink& out_;
    const PlaceholderSource& source_;
    Bytes text_;
};

} // namespace

void copyTemplate(const std::string& templateFile, OutputSink& out,
                  const RecClassGeneralType& classGeneral, const RecSkillType& currentSkill)
{
    const PlaceholderSource source{classGeneral, currentSkill};
    LineWriter writer(out, source);
    TextReader reader = TextReader::open(templateFile);
    while (!reader.eof())
        writer.write(reader.readLine());
    reader.close();
}

void copyTemplatePerSkill(const std::string& templateFile, OutputSink& out,
                          const SkillTableType& table, SkillSelector selector,
                          const RecClassGeneralType& classGeneral, RecSkillType& currentSkill)
{
    TextReader reader = TextReader::open(templateFile);
    std::vector<ExpandableLine> lines;
    lines.reserve(8);
    while (!reader.eof())
        lines.emplace_back(reader.readLine());
    reader.close();

    const PlaceholderSource source{classGeneral, currentSkill};
    LineWriter writer(out, source);
    for (int k = 1; k <= SkillCount; ++k) {
        if (!isSelected(table[k], selector))
            continue;
        currentSkill = table[k];
        for (const ExpandableLine& line : lines)
            writer.write(line);
    }
}
