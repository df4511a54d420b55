#pragma once

#include "script/TemplateSets.h"

struct DialogParams;
class QWidget;

// "[SkillClass]", "[TRIG]", "[POTITEM]": the template editor on one set, shown modally.
void openTemplateEditor(TemplateSetIndex set, DialogParams& params, QWidget* parent);
// The seven fields the template editor reads, written for one set.
void setTemplateEditorParams(TemplateSetIndex set, DialogParams& params);
