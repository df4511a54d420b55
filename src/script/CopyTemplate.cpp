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

    void write(BytesView line)
    {
        text_.clear();
        appendExpandedLine(text_, line, source_);
        text_ += "\r\n";
        out_.write(text_);
    }

private:
    OutputSink& out_;
    const PlaceholderSource& source_;
    Bytes text_;
};

} // namespace

void CopyTemplate(const std::string& templateFile, OutputSink& out,
                  const RecClassGeneralType& classGeneral, const RecSkillType& currentSkill)
{
    const PlaceholderSource source{classGeneral, currentSkill};
    LineWriter writer(out, source);
    TextReader reader = TextReader::open(templateFile);
    while (!reader.eof())
        writer.write(reader.readLine());
    reader.close();
}

void CopyTemplatePerSkill(const std::string& templateFile, OutputSink& out,
                          const SkillTableType& table, SkillSelector selector,
                          const RecClassGeneralType& classGeneral, RecSkillType& currentSkill)
{
    TextReader reader = TextReader::open(templateFile);
    std::vector<Bytes> lines;
    while (!reader.eof())
        lines.push_back(reader.readLine());
    reader.close();

    const PlaceholderSource source{classGeneral, currentSkill};
    LineWriter writer(out, source);
    for (int k = 1; k <= SkillCount; ++k) {
        if (!isSelected(table[k], selector))
            continue;
        currentSkill = table[k];
        for (const Bytes& line : lines)
            writer.write(line);
    }
}
