#include "CopyTemplate.h"

#include "Placeholder.h"
#include "core/TextReader.h"

#include <vector>

void CopyTemplate(const std::string& templateFile, OutputSink& out,
                  const RecClassGeneralType& classGeneral, const RecSkillType& currentSkill)
{
    const PlaceholderSource source{classGeneral, currentSkill};
    TextReader reader = TextReader::open(templateFile);
    while (!reader.eof())
        out.writeLine(ExpandLine(reader.readLine(), source));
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
    for (int k = 1; k <= SkillCount; ++k) {
        if (!isSelected(table[k], selector))
            continue;
        currentSkill = table[k];
        for (const Bytes& line : lines)
            out.writeLine(ExpandLine(line, source));
    }
}
