// reliability_driver: runs one writing command of the class editor in the current folder, as a
// person would from the window, and prints what the person was shown, one line each:
//   error:<text>      the error box of the command
//   message:<text>    a message box of the command
//   setup-error:<text> the error box of the steps before the command (start-up, selection)
// The fault-injection and kill tests start it under strace or kill it.
#include "DialogControls.h"
#include "EditorSession.h"
#include "Workspace.h"
#include "core/IoError.h"
#include "dialogs/TextViewer.h"
#include "editor/OpenTemplateEditor.h"
#include "editor/TemplateEditor.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

class ScriptedPerson : public UserInterface
{
public:
    const char* prefix = "setup-";
    bool again = false;
    Bytes typedName = "Druid";

    void showMessage(const Bytes& text) override { print("message:", text); }
    void showIoError(const EInOutError& error) override { print("error:", error.what()); }
    bool confirmDeleteAll() override { return true; }
    bool promptClassName(DialogParams& params) override
    {
        params.NewClassName = typedName;
        return true;
    }
    void showViewer(DialogParams& params) override { print("viewer:", params.ViewerFile); }

    void print(const char* kind, const Bytes& text)
    {
        std::printf("%s%s%s%s\n", again ? "again-" : "",
                    std::strcmp(kind, "error:") == 0 ? prefix : "", kind, text.c_str());
    }
};

// Reads and answers the error boxes the real dialogs show, as the person would.
class ErrorBoxReader : public QObject
{
public:
    explicit ErrorBoxReader(ScriptedPerson& person) : person_(person)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            person_.print("error:", box->text().toStdString());
            ++shown_;
            QMetaObject::invokeMethod(
                box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        }
        return false;
    }

public:
    int shown() const { return shown_; }

private:
    ScriptedPerson& person_;
    int shown_ = 0;
};

struct Session : EditorSessionWith<ScriptedPerson>
{
    ErrorBoxReader errorBoxes{person};

    // Runs the command proper; its error box lines are the ones the tests judge.
    void command(const std::function<void()>& body)
    {
        std::fflush(stdout);
        person.prefix = "";
        // Markers in a system-call trace: only the calls between them belong to the command.
        ::access("skillwright-command-begins", F_OK);
        try {
            body();
        } catch (const EInOutError& error) {
            person.showIoError(error);
        }
        ::access("skillwright-command-ends", F_OK);
        person.prefix = "setup-";
    }
    void click(ClassEditor::Command handler)
    {
        command([&] { editor.run(handler); });
    }
};

// Distinct contents for the kill test ('A', 'B', 'C'), large enough that a save takes several
// writes.
void editVariant(ClassEditor& editor, char variant)
{
    editor.fields()[FieldOther1] = std::string(1, variant) + "-other";
    editor.fields()[FieldOther3] = std::string(150000, variant);
    for (int n = 0; n < SkillCount; ++n) {
        SheetRow& row = editor.sheet()[static_cast<size_t>(n)];
        row.maxChecked = variant == 'A';
        row.maxText = std::string(3, static_cast<char>(variant - 'A' + '1'));
        row.name = std::string(n == 0 ? 100000 : 20, variant);
    }
}

void editClass(ClassEditor& editor)
{
    editor.fields()[FieldOther1] = "edited";
    editor.fields()[FieldOther3] = std::string(70000, 'x'); // more than one write
    editor.sheet()[2].maxText = "777";
    editor.sheet()[2].maxChecked = !editor.sheet()[2].maxChecked;
}

// The template editor on the SKILLCLASS set: its three boxes loaded as the dialog is created,
// one line added to each, then OK, which writes them back in order. A person told that a
// template could not be read cancels instead.
void templateOk(Session& s)
{
    setTemplateEditorParams(SkillClassSet, s.params);
    const int errorsBefore = s.errorBoxes.shown();
    TemplateEditor editor(s.params);
    if (s.errorBoxes.shown() != errorsBefore) {
        control<QPushButton>(editor, "BBCancel")->click();
        return;
    }
    for (MemoBox* memo : {control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                          control<MemoBox>(editor, "Memo3")}) {
        memo->setCursorPosition(memo->document().end());
        memo->insertPlainText(QStringLiteral("; edited\n"));
    }
    control<QPushButton>(editor, "BBOk")->click();
}

// The viewer showing the help text, saved with Save As over the script's name, unless the
// person was told the help text could not be read.
void viewerSaveAs(Session& s)
{
    s.params.ViewerFile = "enhelp.txt";
    const int errorsBefore = s.errorBoxes.shown();
    TextViewer viewer(s.params);
    if (s.errorBoxes.shown() == errorsBefore)
        viewer.saveMemoAs(QString::fromLatin1(ScriptFileName));
}

int saveLoop(Session& s, long rounds)
{
    s.pick(1);
    // Tells a watching test that start-up is over and the saves begin now.
    std::puts("saving");
    std::fflush(stdout);
    for (long round = 0; rounds < 0 || round < rounds; ++round) {
        editVariant(s.editor, static_cast<char>('A' + round % 3));
        s.click(&ClassEditor::saveClass);
        s.click(&ClassEditor::saveSkillNames);
        // Every file of this round is in place: a kill from now on cannot take it back.
        std::printf("saved %ld\n", round);
        std::fflush(stdout);
    }
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: reliability_driver sample | save-class | save-skill-names | "
                         "add-class | delete-class | delete-all | script-all | template-ok | "
                         "viewer-save-as | save-once A|B | save-loop [rounds]\n");
    return 2;
}

struct Job
{
    std::function<void(Session&)> prepare;
    std::function<void(Session&)> body;
};

std::map<std::string, Job> jobs()
{
    const auto click = [](ClassEditor::Command handler) {
        return [handler](Session& s) { s.click(handler); };
    };
    const auto none = [](Session&) {};
    return {
        {"save-class",
         {[](Session& s) {
              s.pick(1);
              editClass(s.editor);
          },
          click(&ClassEditor::saveClass)}},
        {"save-skill-names",
         {[](Session& s) {
              s.editor.sheet()[0].name = "Renamed skill";
              s.editor.sheet()[49].name = "";
          },
          click(&ClassEditor::saveSkillNames)}},
        {"add-class", {none, click(&ClassEditor::addClass)}},
        {"delete-class", {[](Session& s) { s.pick(1); }, click(&ClassEditor::deleteClass)}},
        {"delete-all", {none, click(&ClassEditor::deleteAllClasses)}},
        {"script-all", {none, click(&ClassEditor::scriptAllClasses)}},
        {"template-ok", {none, [](Session& s) { s.command([&] { templateOk(s); }); }}},
        {"viewer-save-as", {none, [](Session& s) { s.command([&] { viewerSaveAs(s); }); }}},
    };
}

} // namespace

// reliability_driver COMMAND [--again SNAPSHOT]: with --again the folder's files are recorded in
// SNAPSHOT after the command, and the command runs a second time in the same process ("again-"
// lines), which shows whether the program still works after a failure.
int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string name = argv[1];
    if (name == "sample") {
        workspace::writeSample();
        return 0;
    }
    // The memo commands run the real dialogs, which need an application object.
    std::optional<QApplication> app;
    if (name == "template-ok" || name == "viewer-save-as") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app.emplace(argc, argv);
    }
    Session s;
    s.start();
    if (name == "save-once" && argc == 3) {
        s.pick(1);
        editVariant(s.editor, argv[2][0]);
        s.click(&ClassEditor::saveClass);
        s.click(&ClassEditor::saveSkillNames);
        return 0;
    }
    if (name == "save-loop")
        return saveLoop(s, argc == 3 ? std::atol(argv[2]) : -1);
    const auto all = jobs();
    const auto job = all.find(name);
    if (job == all.end())
        return usage();
    job->second.prepare(s);
    job->second.body(s);
    if (argc == 4 && std::string(argv[2]) == "--again") {
        std::fflush(stdout);
        workspace::save(workspace::take(), argv[3]);
        s.person.again = true;
        job->second.body(s);
    }
    return 0;
}
