#pragma once

#include "core/Bytes.h"
#include "script/TemplateSets.h"

#include <functional>

struct DialogParams;
class QWidget;

// "[SkillClass]", "[TRIG]", "[POTITEM]": the template editor on one set, shown modally; true when
// it ended with OK. `shownClass`, the class the main window shows, is the one the live preview
// starts on. `saveCheck`, when given, may hold OK back (TemplateEditor::setSaveCheck).
bool openTemplateEditor(TemplateSetIndex set, DialogParams& params, QWidget* parent,
                        const Bytes& shownClass = {}, std::function<bool()> saveCheck = {});
// The seven fields the template editor reads, written for one set.
void setTemplateEditorParams(TemplateSetIndex set, DialogParams& params);
