#pragma once

#include "TemplateCheck.h"

#include "core/UnreadTail.h"

#include <string>
#include <vector>

// The findings of a template file, read line by line as the script reads it, handed to `sink`
// in order; a line at a time is held. A file that cannot be opened or read raises EInOutError,
// the same error the script would stop on.
void checkTemplateFile(const std::string& path, TemplatePart part, const FindingSink& sink);
// The same, gathered.
std::vector<TemplateFinding> checkTemplateFile(const std::string& path, TemplatePart part);

// What a Ctrl-Z at `line` and `column` that leaves `tail` unread is told; nothing (code "") when
// nothing follows it. `whenSaved` says what saving the text does.
TemplateFinding textAfterEndOfFileFinding(int line, int column, const UnreadTail& tail,
                                          const char* whenSaved);
