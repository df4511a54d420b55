#pragma once

#include "TemplateSets.h"
#include "core/OutputSink.h"

#include <string>

// Expands every line of a template into the output, each followed by CR LF.
void copyTemplate(const std::string& templateFile, OutputSink& out,
                  const RecClassGeneralType& classGeneral, const RecSkillType& currentSkill);

// Expands the template once for every entry of the table whose selector is set, with a copy of
// that entry in `currentSkill`. The template is opened (and must exist) before any entry is
// looked at, and read once.
void copyTemplatePerSkill(const std::string& templateFile, OutputSink& out,
                          const SkillTableType& table, SkillSelector selector,
                          const RecClassGeneralType& classGeneral, RecSkillType& currentSkill);
