// "Script for all classes": the run over every class, each class reloaded from its files through
// the same path a user's selection takes.
#include "ClassEditor.h"
#include "DialogParams.h"
#include "core/SafeWriter.h"
#include "script/AllClassesScript.h"

namespace {

// The editor as the run's source of classes: a class is selected and loaded as a user's pick
// does, then its fields are lent to the record the templates read. They come back before the
// next class loads, so the fields a failed load leaves unread keep their values.
class EditorClasses : public ClassSource
{
public:
    explicit EditorClasses(ClassEditor& editor) : editor_(editor) {}

    int classCount() override { return editor_.classList().count(); }

    void loadClass(int pass, int index, int count) override
    {
        editor_.ui().scriptProgress(pass, index, count);
        takeFieldsBack();
        editor_.selectAndLoad(index);
        editor_.exchangeFieldsWithRecord();
        lent_ = true;
    }

    // At the end of the run the fields get a copy, so the record still holds the last class.
    void finish()
    {
        if (lent_)
            editor_.fields() = editor_.classRecord().fields;
        lent_ = false;
    }

private:
    void takeFieldsBack()
    {
        if (lent_)
            editor_.exchangeFieldsWithRecord();
        lent_ = false;
    }

    ClassEditor& editor_;
    bool lent_ = false;
};

} // namespace

void ClassEditor::writeAllClassesScript(OutputSink& out)
{
    EditorClasses classes(*this);
    // The classes are read one after another for the script, not loaded for the person: only the
    // one left shown gets a new baseline (hashing every class file again took a third of a run).
    disk_.setPassingThrough(true);
    const auto finish = [this, &classes] {
        disk_.setPassingThrough(false);
        classes.finish();
        if (classList_.hasSelection()) {
            recordFieldsFile();
            recordSkillsFile();
        }
    };
    try {
        ::writeAllClassesScript(classes, {classRecord_, skillTable_, currentSkill_}, out);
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
