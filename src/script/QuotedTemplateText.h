#pragma once

#include "core/Bytes.h"

#include <string>

// Template text as a message quotes it: UTF-8 between double quotes, with control bytes and the
// bytes Windows-1252 leaves undefined written as C escapes (\t, \n, \x81), so a message stays one
// line and shows what is really there. Text longer than 40 characters is cut to its first 37 and
// "...".
std::string quotedTemplateText(BytesView text);

// One character of a template as a message names it: "blank", "tab", or the quoted character.
std::string describedTemplateCharacter(char c);

// Whether Windows-1252 leaves this byte without a character.
bool isUndefinedInCp1252(unsigned char byte);
