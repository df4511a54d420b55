#pragma once

#include "script/TemplateCheck.h"

#include <iosfwd>
#include <string>

// The findings of --check written as they are found, so that no template, however many findings
// it gives, needs them all held: either one line each, "EditTrig2.zek:3:14: warning: unknown
// key ...", the form compilers use and editors and CI jump from; or one JSON array with an
// object per finding (file, line, column, length, level, code, message), one object a line.
class FindingOutput
{
public:
    enum class Format
    {
        Lines,
        Json
    };
    FindingOutput(Format format, std::ostream& out);

    // `file` as the system names it (bytes).
    void write(const std::string& file, const TemplateFinding& finding);
    // Closes the JSON array; the output is whole JSON even after a template failed.
    void finish();

    bool anyWarning() const { return anyWarning_; }

private:
    void writeLine(const std::string& file, const TemplateFinding& finding);
    void writeJson(const std::string& file, const TemplateFinding& finding);

    Format format_;
    std::ostream& out_;
    bool anyWarning_ = false;
    bool anyWritten_ = false;
};
