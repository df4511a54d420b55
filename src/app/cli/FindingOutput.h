#pragma once

#include "script/TemplateCheck.h"

#include <iosfwd>
#include <string>
#include <vector>

// One finding of a template file, as the check reports it.
struct FileFinding
{
    std::string file; // as the system names it (bytes)
    TemplateFinding finding;
};

// "EditTrig2.zek:3:14: warning: unknown key ...", one line each, the form compilers use and
// editors and CI jump from.
void writeFindingLines(const std::vector<FileFinding>& findings, std::ostream& out);

// One JSON array with an object per finding: file, line, column, length, level, code, message.
void writeFindingsJson(const std::vector<FileFinding>& findings, std::ostream& out);
