/*
 * Reads a whole template file into memory as lines, then leaves all judging to checkTemplate.
 */
#include "TemplateFileCheck.h"

#include "core/TextReader.h"

std::vector<TemplateFinding> checkTemplateFile(const std::string& path, TemplatePart part)
{
    TextReader reader = TextReader::open(path);
    std::vector<Bytes> lines;
    while (!reader.eof())
        lines.push_back(reader.readLine());
    reader.close();
    return checkTemplate(lines, part);
}
