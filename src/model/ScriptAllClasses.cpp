// "Script for all classes": the run over every class, each class reloaded from its files through
// the same path a user's selection takes.
#include "ClassEditor.h"
#include "DialogParams.h"
#include "core/SafeWriter.h"
#include "script/AllClassesScript.h"

namespace {

// The editor as the run's source of classes: a class is selected and loaded as a user's pick
// does, then its fields are copied into the record the templates read.
class EditorClasses : public ClassSource
{
public:
    explicit EditorClasses(ClassEditor& editor) : editor_(editor) {}

    int classCount() override { return editor_.classList.count(); }

    void loadClass(int pass, int index, int count) override
    {
        editor_.ui().scriptProgress(pass, index, count);
        editor_.takeFieldsBack(false);
        editor_.selectAndLoad(index);
        editor_.lendFieldsToRecord();
    }

private:
    ClassEditor& editor_;
};

} // namespace

void ClassEditor::writeAllClassesScript(OutputSink& out)
{
    EditorClasses classes(*this);
    // The classes are read one after another for the script, not loaded for the person: only the
    // one left shown gets a new baseline (hashing every class file again took a third of a run).
    passingThrough_ = true;
    const auto finish = [this] {
        passingThrough_ = false;
        takeFieldsBack(true);
        if (classList.hasSelection()) {
            recordFieldsFile();
            recordSkillsFile();
        }
    };
    try {
        ::writeAllClassesScript(classes, {ClassGeneral, SkillTable, CurrentSkill}, out);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void ClassEditor::scriptAllClasses()
{
    {
        SafeWriter out(ScriptFileName);
        writeAllClassesScript(out);
        out.commit();
    }
    params().ViewerFile = ScriptFileName;
    ui().showViewer(params());
}
