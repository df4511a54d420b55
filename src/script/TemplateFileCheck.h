#pragma once

#include "TemplateCheck.h"

#include <string>
#include <vector>

// The findings of a template file, read line by line as the script reads it. A file that cannot
// be opened or read raises EInOutError, the same error the script would stop on.
std::vector<TemplateFinding> checkTemplateFile(const std::string& path, TemplatePart part);
