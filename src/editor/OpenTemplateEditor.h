#pragma once

#include "script/TemplateSets.h"

struct DialogParams;
class QWidget;

// "[SkillClass]", "[TRIG]", "[POTITEM]": the template editor on one set, shown modally.
// `shownClass`, the class the main window shows, is the one the live preview starts on.
void openTemplateEditor(TemplateSetIndex set, DialogParams& params, QWidget* parent,
                        const Bytes& shownClass = {});
// The seven fields the template editor reads, written for one set.
void setTemplateEditorParams(TemplateSetIndex set, DialogParams& params);
