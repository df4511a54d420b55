// The live preview beside the template editor: off at first, F6 and the boxes' context menu
// open and close it, the choice is kept for the next opening, it shows the run's own text for the
// chosen class as the person types, and closed it leaves the dialog as it always was.
#include "DialogControls.h"
#include "EditorSession.h"
#include "ModalDriver.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"

#include "editor/OpenTemplateEditor.h"
#include "editor/PreviewPane.h"
#include "editor/PreviewWatch.h"
#include "editor/TemplateEditor.h"
#include "editor/TemplatePreview.h"
#include "model/DialogParams.h"
#include "script/AllClassesScript.h"
#include "textbox/MemoBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Drives a real TemplateEditor over the Mage and Ranger example and compares its preview pane with
// a script that scriptPart produces on its own, through a separate EditorSession. Both sides work
// from the same workspace, so it is written before an editor is made, and text typed into the
// boxes must be saved before scriptPart can find it. Size, child geometry and tab order are
// captured together as one value, so a single comparison shows whether closing the pane restored
// the dialog. The open or closed choice lives in the settings and outlasts an editor, which is why
// it is cleared before each test.
struct Shape
{
    QSize size;
    QList<QRect> controls;
    QWidgetList tabOrder;
    bool operator==(const Shape& other) const
    {
        return size == other.size && controls == other.controls && tabOrder == other.tabOrder;
    }
};

QWidgetList tabOrderOf(TemplateEditor& editor)
{
    QWidgetList order;
    QWidget* widget = control<MemoBox>(editor, "Memo1");
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->isHidden())
            order << widget;
        widget = widget->nextInFocusChain();
    } while (widget != control<MemoBox>(editor, "Memo1"));
    return order;
}

Shape shapeOf(TemplateEditor& editor)
{
    // Only direct children count, so their rectangles are all in the editor's own coordinates. A
    // control left behind adds an entry, and the shapes then differ even if the size is right.
    QList<QRect> controls;
    for (QWidget* control : editor.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        controls << control->geometry();
    return {editor.size(), controls, tabOrderOf(editor)};
}

void pressF6(TemplateEditor& editor)
{
    // The key goes to the focused widget, as real typing would, so F6 is also tried from inside a
    // box or the pane. The editor itself gets it when nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &editor,
                    Qt::Key_F6);
}

// The part of the script the run writes for class `index` in section `set`.
Bytes scriptPart(int set, int index)
{
    EditorSession run;
    run.editor.startUp();
    struct Parts : OutputSink, ClassSource
    {
        ClassEditor* editor;
        Bytes script;
        std::vector<std::size_t> starts;
        int wanted = 0;
        void write(BytesView bytes) override { script += bytes; }
        int classCount() override { return editor->classList().count(); }
        void loadClass(int pass, int index, int) override
        {
            starts.push_back(script.size());
            if (pass * 100 + index == wanted)
                starts.push_back(static_cast<std::size_t>(-1)); // marks the wanted start
            editor->selectAndLoad(index);
            editor->copyFieldsToRecord();
        }
    } parts;
    parts.editor = &run.editor;
    parts.wanted = set * 100 + index;
    writeAllClassesScript(
        parts, {run.editor.classRecord(), run.editor.skillTable(), run.editor.currentSkill()},
        parts);
    parts.starts.push_back(parts.script.size());
    for (std::size_t i = 1; i + 1 < parts.starts.size(); ++i)
        if (parts.starts[i] == static_cast<std::size_t>(-1))
            return parts.script.substr(parts.starts[i - 1],
                                       parts.starts[i + 1] - parts.starts[i - 1]);
    return "no such part";
}

} // namespace

class TestTemplatePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void closedByDefaultAndClosedLeavesTheDialogAsItWas();
    void openedRemembersAndWidensTheNextEditor();
    void contextMenuTogglesItToo();
    void showsTheRunsTextForTheChosenClassAsThePersonTypes();
    void startsOnTheClassTheMainWindowShows();
    void saysWhyAClassHasNoPreview();
    void marksWhatFontsShowAsBlank();
    void readsTheFilesAgainWhenTheyChangeOnDisk();
    void showsTheFirstLinesOfALargePart();
};

void TestTemplatePreview::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // settings of its own, never the person's
}

void TestTemplatePreview::init()
{
    // Some tests end with the preview remembered as open. Left in place, that would give the next
    // editor a pane from the start, and a toggle meant to open it would close it.
    QSettings(QStringLiteral("skillwright"), QStringLiteral("skillwright")).clear();
}

void TestTemplatePreview::cleanup()
{
    // Runs after the test's own editor has been destroyed, so any window still visible was left
    // behind, and the test fails.
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestTemplatePreview::closedByDefaultAndClosedLeavesTheDialogAsItWas()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QVERIFY(!editor.preview->pane());
    const Shape closed = shapeOf(editor);
    QCOMPARE(closed.tabOrder,
             (QWidgetList{control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                          control<MemoBox>(editor, "Memo3"), control<QPushButton>(editor, "BBOk"),
                          control<QPushButton>(editor, "BBCancel")}));

    control<MemoBox>(editor, "Memo2")->setFocus();
    pressF6(editor);
    PreviewPane* pane = editor.preview->pane();
    QVERIFY(pane);
    QCOMPARE(editor.size(), closed.size + QSize(editor.preview->extraWidth(), 0));
    QVERIFY(editor.rect().contains(pane->geometry()));
    QVERIFY(pane->geometry().left() >=
            control<MemoBox>(editor, "Memo1")->geometry().right()); // to the right
    QCOMPARE(tabOrderOf(editor),
             (QWidgetList{control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                          control<MemoBox>(editor, "Memo3"), control<QPushButton>(editor, "BBOk"),
                          control<QPushButton>(editor, "BBCancel"), pane->classChooser,
                          pane->scriptText}));
    for (QWidget* control :
         {static_cast<QWidget*>(pane->classChooser), static_cast<QWidget*>(pane->findingCount),
          static_cast<QWidget*>(pane->scriptText)})
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    QVERIFY(pane->scriptText->isReadOnly());

    pane->classChooser->setFocus(); // closing from inside the pane gives the focus back
    pressF6(editor);
    QVERIFY(!editor.preview->pane());
    QVERIFY(shapeOf(editor) == closed);
    QVERIFY(editor.focusWidget() == control<MemoBox>(editor, "Memo1"));
    editor.hide();
}

void TestTemplatePreview::openedRemembersAndWidensTheNextEditor()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    DialogParams params;
    setTemplateEditorParams(TrigSet, params);
    QSize closedSize;
    {
        TemplateEditor editor(params);
        editor.show();
        closedSize = editor.frameGeometry().size();
        QCOMPARE(closedSize, QSize(675, 537));
        editor.preview->toggle->trigger();
        QVERIFY(editor.preview->pane());
        editor.hide();
    }
    QVERIFY(TemplatePreview::rememberedOpen());
    {
        TemplateEditor editor(params);
        editor.show();
        QVERIFY(editor.preview->pane());
        QCOMPARE(editor.frameGeometry().size(),
                 closedSize + QSize(editor.preview->extraWidth(), 0));
        QCOMPARE(control<MemoBox>(editor, "Memo1")->geometry(),
                 QRect(24, 24, 617, 130)); // the boxes stay put
        editor.preview->toggle->trigger();
        editor.hide();
    }
    QVERIFY(!TemplatePreview::rememberedOpen());
    TemplateEditor editor(params);
    editor.show();
    QVERIFY(!editor.preview->pane());
    QCOMPARE(editor.frameGeometry().size(), closedSize);
    editor.hide();
}

void TestTemplatePreview::contextMenuTogglesItToo()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    DialogParams params;
    setTemplateEditorParams(PlotItemSet, params);
    TemplateEditor editor(params);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    control<MemoBox>(editor, "Memo3")->setFocus();
    QTest::keyClick(control<MemoBox>(editor, "Memo3"), Qt::Key_F10,
                    Qt::ShiftModifier); // the menu by keyboard
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* toggle = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Live &preview"))
            toggle = action;
    QVERIFY(toggle);
    QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F6)); // the menu tells the key
    QVERIFY(!toggle->isChecked());
    menu->setActiveAction(toggle);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(editor.preview->pane());
    QVERIFY(!QApplication::activePopupWidget());
    editor.hide();
}

// The pane's bytes are the run's part for the class, whatever the boxes hold as the person types,
// and the finding count follows the marks.
void TestTemplatePreview::showsTheRunsTextForTheChosenClassAsThePersonTypes()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    pressF6(editor);
    PreviewPane* pane = editor.preview->pane();
    QVERIFY(pane);
    QCOMPARE(pane->classChooser->currentText(), QStringLiteral("Mage"));
    QCOMPARE(pane->shownBytes(), scriptPart(SkillClassSet, 0));
    QCOMPARE(pane->findingCount->text(), QStringLiteral("No findings"));

    control<MemoBox>(editor, "Memo2")->setFocus();
    control<MemoBox>(editor, "Memo2")
        ->setCursorPosition(control<MemoBox>(editor, "Memo2")->document().end());
    QTest::keyClicks(control<MemoBox>(editor, "Memo2"),
                     QStringLiteral("$$zek&&skillname$$ by $$zek&&classname$$!"));
    QTest::keyClicks(control<MemoBox>(editor, "Memo2"), QStringLiteral(" $$zek&&colour$$"));
    pane->refreshNow(); // as the event round after the keystroke does
    QCOMPARE(pane->findingCount->text(), QStringLiteral("1 warning, 0 notes (F8: next)"));
    QVERIFY(pane->scriptText->toPlainText().contains(QStringLiteral("Fireball by Mage!")));
    // The run writes the same once the boxes are saved.
    control<QPushButton>(editor, "BBOk")->click();
    QCOMPARE(pane->shownBytes(), scriptPart(SkillClassSet, 0));

    pane->classChooser->setCurrentIndex(1);
    QCOMPARE(pane->shownBytes(), scriptPart(SkillClassSet, 1));
    QCOMPARE(pane->scriptText->toPlainText(), QStringLiteral("[Ranger]\nEND"));
}

void TestTemplatePreview::startsOnTheClassTheMainWindowShows()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    QSettings(QStringLiteral("skillwright"), QStringLiteral("skillwright"))
        .setValue(QStringLiteral("TemplateEditor/preview"), true);
    DialogParams params;
    QString chosen;
    Bytes shown;
    ModalDriver person;
    person.then([&](QWidget* window) {
        auto* editor = qobject_cast<TemplateEditor*>(window);
        chosen = editor->preview->pane()->classChooser->currentText();
        shown = editor->preview->pane()->shownBytes();
        control<QPushButton>(editor, "BBCancel")->click();
    });
    openTemplateEditor(TrigSet, params, nullptr, "Ranger");
    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(chosen, QStringLiteral("Ranger"));
    QCOMPARE(shown, scriptPart(TrigSet, 1));
}

void TestTemplatePreview::saysWhyAClassHasNoPreview()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    // The missing file belongs to the skill class set, while the editor below shows the plot item
    // set: a failure in an earlier section also leaves later ones without a preview.
    QVERIFY(QFile::remove(QStringLiteral("EditSkillClass3.zek")));
    DialogParams params;
    setTemplateEditorParams(PlotItemSet, params);
    TemplateEditor editor(params);
    editor.show();
    editor.preview->toggle->trigger();
    PreviewPane* pane = editor.preview->pane();
    // The reason appears only in the text view; shownBytes stays empty, so a message is never
    // taken for script.
    QVERIFY(pane->shownBytes().empty());
    QCOMPARE(pane->scriptText->toPlainText(),
             QStringLiteral("The script stops before this class: File not found "
                            "(EditSkillClass3.zek)"));
    editor.hide();
}

namespace {

// The first template box and the preview as drawn, with `line` as the first template's one line.
std::pair<QImage, QImage> drawnWith(const Bytes& line)
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    ws.write("EditSkillClass1.zek", line + "\r\n");
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    editor.show();
    if (!editor.preview->pane()) // open since the last editor left it so
        editor.preview->toggle->trigger();
    QPlainTextEdit* text = editor.preview->pane()->scriptText;
    text->moveCursor(QTextCursor::End); // no caret over the first line
    const QImage box = control<MemoBox>(editor, "Memo1")->viewport()->grab().toImage();
    const QImage preview = text->viewport()->grab(QRect(0, 0, 120, 20)).toImage();
    editor.hide();
    return {box, preview};
}

} // namespace

// A lone LF and a byte with no Windows-1252 character reach the script; the boxes and the
// preview draw each as a mark of its own, never as the blank most fonts give them.
void TestTemplatePreview::marksWhatFontsShowAsBlank()
{
    const auto blank = drawnWith("a b");
    const auto lineFeed = drawnWith("a\nb");
    const auto undefined = drawnWith("a\x81"
                                     "b");
    QVERIFY(lineFeed.first != blank.first);
    QVERIFY(undefined.first != blank.first);
    QVERIFY(undefined.first != lineFeed.first);
    QVERIFY(lineFeed.second != blank.second);
    QVERIFY(undefined.second != blank.second);
    QVERIFY(undefined.second != lineFeed.second);
}

// Another program changes what the preview is made of while the dialog is open: the class list,
// a template of an earlier section; the preview follows without the class being chosen again.
void TestTemplatePreview::readsTheFilesAgainWhenTheyChangeOnDisk()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    DialogParams params;
    setTemplateEditorParams(TrigSet, params);
    TemplateEditor editor(params);
    editor.show();
    if (!editor.preview->pane())
        editor.preview->toggle->trigger();
    PreviewPane* pane = editor.preview->pane();
    pane->classChooser->setCurrentIndex(1);
    QCOMPARE(pane->classChooser->currentText(), QStringLiteral("Ranger"));
    const Bytes ranger = pane->shownBytes();
    QCOMPARE(ranger, scriptPart(TrigSet, 1));

    writeClassFiles(ws, "Bard", {"3"}, resetSkills());
    ws.write("Classi.zek", "Bard\r\nMage\r\nRanger\r\n");
    QTRY_COMPARE(pane->classChooser->count(), 3);
    QCOMPARE(pane->classChooser->currentText(), QStringLiteral("Ranger"));

    QVERIFY(QFile::rename(QStringLiteral("EditSkillClass3.zek"), QStringLiteral("moved")));
    QTRY_COMPARE(pane->scriptText->toPlainText(),
                 QStringLiteral("The script stops before this class: File not found "
                                "(EditSkillClass3.zek)"));
    QVERIFY(QFile::rename(QStringLiteral("moved"), QStringLiteral("EditSkillClass3.zek")));
    QTRY_COMPARE(pane->shownBytes(), ranger);
    QCOMPARE(pane->classChooser->currentText(), QStringLiteral("Ranger"));

    // Files the preview is not made of come and go without a run of their own.
    QTest::qWait(4 * PreviewWatch::GatherMs); // the changes above all handled
    QSignalSpy refilled(pane->classChooser->model(), &QAbstractItemModel::rowsInserted);
    ws.write("notes.txt", "x");
    QVERIFY(QFile::remove(QStringLiteral("notes.txt")));
    QTest::qWait(4 * PreviewWatch::GatherMs);
    QCOMPARE(refilled.count(), 0);
    ws.write("RangerGeneral.zek", "2\r\n");
    QTRY_VERIFY(refilled.count() > 0);
    editor.hide();
}

// However large the templates, the preview works out and shows the first 2,000 lines of the
// class's part, exactly as the run writes them, and says that there are more.
void TestTemplatePreview::showsTheFirstLinesOfALargePart()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    Bytes large;
    for (int i = 0; i < 2500; ++i)
        large += "L" + std::to_string(i) + " $$zek&&classname$$\r\n";
    ws.write("EditSkillClass1.zek", large);
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    editor.show();
    if (!editor.preview->pane())
        editor.preview->toggle->trigger();
    PreviewPane* pane = editor.preview->pane();
    const Bytes whole = scriptPart(SkillClassSet, 0);
    std::size_t end = 0;
    for (int line = 0; line < 2000; ++line)
        end = whole.find("\r\n", end) + 2;
    QCOMPARE(pane->shownBytes(), whole.substr(0, end));
    const QStringList rows = pane->scriptText->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(rows.size(), 2001);
    QCOMPARE(rows.at(1999), QStringLiteral("L1999 Mage"));
    QCOMPARE(rows.last(), QStringLiteral("\u2026 (the preview shows the first 2000 lines)"));

    // Of a very long template line only the start is read: what it shows is the start of the
    // script's line, even where the reading stops inside a marker.
    Bytes longLine = "wwwwwwww";
    for (int i = 0; i < 1142; ++i)
        longLine += "$$zek&&nokey$$";                     // expand to nothing
    longLine += "$$zek&&maxstr$$ and more text after it"; // read up to "$$ze"
    ws.write("EditSkillClass1.zek", longLine + "\r\n");
    TemplateEditor second(params);
    second.show();
    PreviewPane* secondPane = second.preview->pane();
    QVERIFY(secondPane);
    const Bytes wholeLine = scriptPart(SkillClassSet, 0);
    QCOMPARE(secondPane->shownBytes().substr(0, 10), Bytes("wwwwwwww\r\n"));
    QVERIFY(wholeLine.compare(0, 8, "wwwwwwww") == 0 && wholeLine.size() > 10);
    second.hide();

    // A short part again: all of it, and no note.
    control<MemoBox>(editor, "Memo1")->setFocus();
    control<MemoBox>(editor, "Memo1")->selectAll();
    QTest::keyClicks(control<MemoBox>(editor, "Memo1"), QStringLiteral("[$$zek&&classname$$]"));
    pane->refreshNow();
    QCOMPARE(pane->shownBytes(), Bytes("[Mage]\r\nFireball 850\r\nLevitation 920\r\nEND\r\n"));
    QCOMPARE(pane->scriptText->toPlainText(),
             QStringLiteral("[Mage]\nFireball 850\nLevitation 920\nEND"));
    editor.hide();
}

QTEST_MAIN(TestTemplatePreview)
#include "tst_templatepreview.moc"
