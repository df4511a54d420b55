// "Script for all classes": every class through each template set in turn, each class reloaded
// from its files through the same path a user's selection takes.
#include "script/CopyTemplate.h"
#include "core/SafeWriter.h"
#include "ui/dialogs/model/DialogParams.h"
#include "ui/main/model/ClassEditor.h"

void ClassEditor::writeAllClassesScript(OutputSink& out)
{
    for (std::size_t pass = 0; pass < TemplateSets.size(); ++pass) {
        const TemplateSet& set = TemplateSets[pass];
        const int count = classList.count();
        for (int index = 0; index < count; ++index) {
            ui().scriptProgress(static_cast<int>(pass), index, count);
            selectAndLoad(index);
            BBCopiaClassGeneralInRecClick();
            CopyTemplate(set.files[0], out, ClassGeneral, CurrentSkill);
            CopyTemplatePerSkill(set.files[1], out, SkillTable, set.selector, ClassGeneral,
                                 CurrentSkill);
            CopyTemplate(set.files[2], out, ClassGeneral, CurrentSkill);
        }
    }
}

void ClassEditor::BBScriptAllClassesClick()
{
    {
        SafeWriter out(ScriptFileName);
        writeAllClassesScript(out);
        out.commit();
    }
    params().ViewerFile = ScriptFileName;
    ui().showViewer(params());
}
