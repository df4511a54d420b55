// The live preview beside the template editor: off at first, F6 and the boxes' context menu
// open and close it, the choice is kept for the next opening, it shows the run's own text for the
// chosen class as the person types, and closed it leaves the dialog as it always was.
#include "EditorSession.h"
#include "ModalDriver.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"

#include "editor/OpenTemplateEditor.h"
#include "editor/PreviewPane.h"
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
#include <QStandardPaths>
#include <QTest>

namespace {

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
    QWidget* widget = editor.Memo1;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->isHidden())
            order << widget;
        widget = widget->nextInFocusChain();
    } while (widget != editor.Memo1);
    return order;
}

Shape shapeOf(TemplateEditor& editor)
{
    QList<QRect> controls;
    for (QWidget* control : editor.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        controls << control->geometry();
    return {editor.size(), controls, tabOrderOf(editor)};
}

void pressF6(TemplateEditor& editor)
{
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
        int classCount() override { return editor->classList.count(); }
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
        parts, {run.editor.ClassGeneral, run.editor.SkillTable, run.editor.CurrentSkill}, parts);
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
};

void TestTemplatePreview::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // settings of its own, never the person's
}

void TestTemplatePreview::init()
{
    QSettings(QStringLiteral("skillwright"), QStringLiteral("skillwright")).clear();
}

void TestTemplatePreview::cleanup()
{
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
             (QWidgetList{editor.Memo1, editor.Memo2, editor.Memo3, editor.BBOk, editor.BBCancel}));

    editor.Memo2->setFocus();
    pressF6(editor);
    PreviewPane* pane = editor.preview->pane();
    QVERIFY(pane);
    QCOMPARE(editor.size(), closed.size + QSize(editor.preview->extraWidth(), 0));
    QVERIFY(editor.rect().contains(pane->geometry()));
    QVERIFY(pane->geometry().left() >= editor.Memo1->geometry().right()); // to the right
    QCOMPARE(tabOrderOf(editor),
             (QWidgetList{editor.Memo1, editor.Memo2, editor.Memo3, editor.BBOk, editor.BBCancel,
                          pane->classChooser, pane->scriptText}));
    for (QWidget* control :
         {static_cast<QWidget*>(pane->classChooser), static_cast<QWidget*>(pane->findingCount),
          static_cast<QWidget*>(pane->scriptText)})
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    QVERIFY(pane->scriptText->isReadOnly());

    pane->classChooser->setFocus(); // closing from inside the pane gives the focus back
    pressF6(editor);
    QVERIFY(!editor.preview->pane());
    QVERIFY(shapeOf(editor) == closed);
    QVERIFY(editor.focusWidget() == editor.Memo1);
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
        QCOMPARE(editor.Memo1->geometry(), QRect(24, 24, 617, 130)); // the boxes stay put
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
    editor.Memo3->setFocus();
    QTest::keyClick(editor.Memo3, Qt::Key_F10, Qt::ShiftModifier); // the menu by keyboard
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

    editor.Memo2->setFocus();
    editor.Memo2->setCursorPosition(editor.Memo2->document().end());
    QTest::keyClicks(editor.Memo2, QStringLiteral("$$zek&&skillname$$ by $$zek&&classname$$!"));
    QTest::keyClicks(editor.Memo2, QStringLiteral(" $$zek&&colour$$"));
    pane->refreshNow(); // as the event round after the keystroke does
    QCOMPARE(pane->findingCount->text(), QStringLiteral("1 warning, 0 notes (F8: next)"));
    QVERIFY(pane->scriptText->toPlainText().contains(QStringLiteral("Fireball by Mage!")));
    // The run writes the same once the boxes are saved.
    editor.BBOk->click();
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
        editor->BBCancel->click();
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
    QVERIFY(QFile::remove(QStringLiteral("EditSkillClass3.zek")));
    DialogParams params;
    setTemplateEditorParams(PlotItemSet, params);
    TemplateEditor editor(params);
    editor.show();
    editor.preview->toggle->trigger();
    PreviewPane* pane = editor.preview->pane();
    QVERIFY(pane->shownBytes().empty());
    QCOMPARE(pane->scriptText->toPlainText(),
             QStringLiteral("The script stops before this class: File not found "
                            "(EditSkillClass3.zek)"));
    editor.hide();
}

QTEST_MAIN(TestTemplatePreview)
#include "tst_templatepreview.moc"
