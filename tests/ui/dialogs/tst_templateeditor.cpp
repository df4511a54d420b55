// The template editor: the three files of a set loaded, edited and written back.

#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "core/IoError.h"
#include "script/TemplateEditor.h"
#include "ui/dialogs/DialogParams.h"
#include "ui/dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The cast gives null for a window of any other class, and the steps below dereference the result
// unchecked. Each step must therefore be queued at the position where an editor, not a message
// box, is the window that opens.
TForm1* editorOf(QWidget* window)
{
    return qobject_cast<TForm1*>(window);
}

// What the person sees in an editor: name, title, the three captions and the three boxes.
QStringList shownIn(const TForm1& editor)
{
    // The order is relied on elsewhere: five entries of name, title and captions come first, so
    // mid(5) leaves just the three box texts.
    return {editor.objectName(),         editor.windowTitle(),       editor.Label1->text(),
            editor.Label2->text(),       editor.Label3->text(),      editor.Memo1->toPlainText(),
            editor.Memo2->toPlainText(), editor.Memo3->toPlainText()};
}

// Rows stand in the order SkillClassSet, TrigSet, PlotItemSet. One test walks them in step with
// its three openings and another uses PlotItemSet directly as the row index, so the order here has
// to match the set values.
const char* const SetFiles[3][3] = {
    {"EditSkillClass1.zek", "EditSkillClass2.zek", "EditSkillClass3.zek"},
    {"EditTrig1.zek", "EditTrig2.zek", "EditTrig3.zek"},
    {"EditPlotItem1.zek", "EditPlotItem2.zek", "EditPlotItem3.zek"}};

void clickOk(QWidget* window)
{
    step::clickButton(window, "BBOk");
}

void clickCancel(QWidget* window)
{
    step::clickButton(window, "BBCancel");
}

} // namespace

// Two tests construct TForm1 directly to look at its layout and highlighting. The others go
// through openTemplateEditor with a ModalDriver whose steps are queued beforehand, because the
// checks after the call already read what those steps collected. A TempWorkspace comes first in
// each test, so the plain file names are looked up in a fresh folder.
class TestTemplateEditor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void layoutAndTabOrder();
    void eachSetShowsItsOwnTitleCaptionsAndFiles();
    void okWritesTheBoxesBackLineForLine();
    void endingWithoutOkWritesNothing_data();
    void endingWithoutOkWritesNothing();
    void okOnAMissingSetCreatesThreeEmptyFiles();
    void failingWriteShowsTheErrorAndStillCloses();
    void failingReadShowsTheErrorAndStillOpens();
    void placeholdersAreMarkedByKind();
};

void TestTemplateEditor::cleanup()
{
    // Qt Test runs this after every test function and every data row. Hidden top-level widgets are
    // tolerated; a visible one means a dialog outlived its test, and the failure names its class.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), window->metaObject()->className());
}

void TestTemplateEditor::layoutAndTabOrder()
{
    TempWorkspace folder;
    DialogParams params;
    params.EditorLabel2 = "PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA MAXSKILL";
    TForm1 editor(params);

    QCOMPARE(editor.Label1->pos(), QPoint(24, 8));
    QCOMPARE(editor.Label2->pos(), QPoint(24, 160));
    // The width is compared with the size hint, not a fixed number, because the hint depends on
    // the font in use.
    QVERIFY(editor.Label2->width() >= editor.Label2->sizeHint().width()); // fits its caption
    QCOMPARE(editor.Label3->pos(), QPoint(24, 312));
    QCOMPARE(editor.Memo1->geometry(), QRect(24, 24, 617, 130));
    QCOMPARE(editor.Memo2->geometry(), QRect(24, 176, 617, 130));
    QCOMPARE(editor.Memo3->geometry(), QRect(24, 328, 617, 130));
    QCOMPARE(editor.BBOk->geometry(), QRect(152, 464, 145, 25));
    QCOMPARE(editor.BBOk->text(), QStringLiteral("OK (Save and quit)"));
    QVERIFY(editor.BBOk->isDefault());
    QCOMPARE(editor.BBCancel->geometry(), QRect(352, 464, 139, 25));
    QCOMPARE(editor.BBCancel->text(), QStringLiteral("Cancel"));
    for (QPlainTextEdit* memo : {editor.Memo1, editor.Memo2, editor.Memo3}) {
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    QVERIFY(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(editor.windowFlags() & Qt::WindowMaximizeButtonHint);

    QWidgetList order;
    // The focus chain is a ring that also holds widgets Tab skips, such as labels, hence the
    // filter on the policy. The check for being back at Memo1 comes after the step, since testing
    // it first would end the walk at once.
    QWidget* widget = editor.Memo1;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget;
        widget = widget->nextInFocusChain();
    } while (widget != editor.Memo1);
    QCOMPARE(order,
             (QWidgetList{editor.Memo1, editor.Memo2, editor.Memo3, editor.BBOk, editor.BBCancel}));

    // Resizing keeps every control where it was.
    editor.show();
    // Well beyond the designed area, whose boxes end at x = 641 and buttons at y = 489, so a
    // control that stretched or moved along with the window would show it.
    editor.resize(900, 700);
    QCOMPARE(editor.Memo3->geometry(), QRect(24, 328, 617, 130));
    QCOMPARE(editor.BBCancel->geometry(), QRect(352, 464, 139, 25));
    editor.hide();
}

void TestTemplateEditor::eachSetShowsItsOwnTitleCaptionsAndFiles()
{
    TempWorkspace folder;
    for (const auto& files : SetFiles) {
        // Each file holds its own name as its only line, so a box's text tells which file it was
        // loaded from: EditTrig2.zek must show up as "EditTrig2.zek" and a line break.
        for (const char* file : files)
            folder.write(file, Bytes(file) + "\r\n");
    }
    // One block serves all three openings, so a caption or file name that an opening failed to
    // replace would turn up in the next one.
    DialogParams params;
    QList<QStringList> shown;
    ModalDriver person;
    for (int i = 0; i < 3; ++i) {
        person.then([&shown](QWidget* window) {
            shown << shownIn(*editorOf(window));
            clickCancel(window);
        });
    }

    openTemplateEditor(SkillClassSet, params, nullptr);
    openTemplateEditor(TrigSet, params, nullptr);
    openTemplateEditor(PlotItemSet, params, nullptr);

    const QString maxWording =
        QStringLiteral("PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA MAXSKILL");
    const QString iniWording =
        QStringLiteral("PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA INISKILL");
    const QString sections[] = {"SKILLCLASS", "TRIG", "PLOTITEM"};
    // Only the middle set, the triggers, has the INISKILL wording; the outer two share the
    // MAXSKILL one.
    const QString wordings[] = {maxWording, iniWording, maxWording};
    QCOMPARE(shown.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QStringList expected{sections[i], sections[i], "PARTE 1", wordings[i], "PARTE 3"};
        for (const char* file : SetFiles[i])
            expected << QLatin1String(file) + u'\n';
        QCOMPARE(shown[i], expected);
    }
    // The block keeps the last opening's values.
    QCOMPARE(params.EditorSection, Bytes("PLOTITEM"));
    QCOMPARE(params.EditorFile3, Bytes("EditPlotItem3.zek"));
}

void TestTemplateEditor::okWritesTheBoxesBackLineForLine()
{
    TempWorkspace folder;
    // A blank line in the middle and no line break at the end: saving must keep the first and
    // supply the second.
    folder.write("EditTrig1.zek", "[TRIG $$zek&&triggernumber$$]\r\n\r\nON=@Login");
    folder.write("EditTrig2.zek", "SKILL=$$zek&&skillname$$\r\n");
    // The 0x1A byte ends the text when it is read, so the tail never reaches the box and is gone
    // from the file after OK.
    folder.write("EditTrig3.zek", "END\r\n\x1a"
                                  "hidden tail\r\n");
    DialogParams params;
    ModalDriver person;
    person.then([](QWidget* window) {
        TForm1* editor = editorOf(window);
        // The loaded text ends with a line break, so the end of the document is an empty last line
        // and the inserted text becomes a line of its own, not an extension of the SKILL line.
        editor->Memo2->moveCursor(QTextCursor::End);
        editor->Memo2->insertPlainText(QStringLiteral("VALUE=$$zek&&iniskill$$"));
        clickOk(window);
    });

    openTemplateEditor(TrigSet, params, nullptr);

    QCOMPARE(person.seen(), QStringList{"TForm1"});
    QCOMPARE(folder.read("EditTrig1.zek"),
             Bytes("[TRIG $$zek&&triggernumber$$]\r\n\r\nON=@Login\r\n"));
    QCOMPARE(folder.read("EditTrig2.zek"),
             Bytes("SKILL=$$zek&&skillname$$\r\nVALUE=$$zek&&iniskill$$\r\n"));
    QCOMPARE(folder.read("EditTrig3.zek"), Bytes("END\r\n"));
    QCOMPARE(folder.entries().size(), 3); // no temporary file left behind
}

void TestTemplateEditor::endingWithoutOkWritesNothing_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Escape") << 2;
}

void TestTemplateEditor::endingWithoutOkWritesNothing()
{
    QFETCH(int, action);
    TempWorkspace folder;
    // The missing line break is deliberate bait: even an unchanged save would turn "kept" into
    // "kept" plus CR LF, so the byte comparison at the end notices any write. The other two files
    // are absent, so creating them would show in the folder's entries.
    folder.write("EditSkillClass1.zek", "kept");
    DialogParams params;
    QString reopened;
    ModalDriver person;
    person
        .then([action](QWidget* window) {
            TForm1* editor = editorOf(window);
            editor->Memo1->setPlainText(QStringLiteral("discarded"));
            editor->Memo3->setPlainText(QStringLiteral("discarded"));
            if (action == 0)
                clickCancel(window);
            else if (action == 1)
                step::closeWindow(window);
            else
                QTest::keyClick(window, Qt::Key_Escape);
        })
        .then([&reopened](QWidget* window) {
            // A second opening has to show the file's text again, with the line break that loading
            // adds, and nothing of the discarded edit.
            reopened = editorOf(window)->Memo1->toPlainText();
            clickCancel(window);
        });

    openTemplateEditor(SkillClassSet, params, nullptr);
    openTemplateEditor(SkillClassSet, params, nullptr);

    QCOMPARE(person.seen(), (QStringList{"TForm1", "TForm1"}));
    QCOMPARE(reopened, QStringLiteral("kept\n"));
    QCOMPARE(folder.entries(), QStringList{"EditSkillClass1.zek"});
    QCOMPARE(folder.read("EditSkillClass1.zek"), Bytes("kept"));
}

void TestTemplateEditor::okOnAMissingSetCreatesThreeEmptyFiles()
{
    TempWorkspace folder;
    DialogParams params;
    QStringList boxes;
    ModalDriver person;
    person.then([&boxes](QWidget* window) {
        const TForm1* editor = editorOf(window);
        boxes = shownIn(*editor).mid(5);
        clickOk(window);
    });

    openTemplateEditor(PlotItemSet, params, nullptr);

    QCOMPARE(person.seen(), QStringList{"TForm1"}); // no message about the missing files
    QCOMPARE(boxes, (QStringList{QString(), QString(), QString()}));
    QCOMPARE(folder.entries(),
             (QStringList{"EditPlotItem1.zek", "EditPlotItem2.zek", "EditPlotItem3.zek"}));
    // An empty box is written as no lines at all, so the files have zero length and do not contain
    // a lone CR LF.
    for (const char* file : SetFiles[PlotItemSet])
        QCOMPARE(folder.read(file), Bytes());
}

void TestTemplateEditor::failingWriteShowsTheErrorAndStillCloses()
{
    TempWorkspace folder;
    // Reads as missing (a new workspace), but the file it names cannot be created.
    QVERIFY(QFile::link(QStringLiteral("nofolder/x.zek"), QStringLiteral("EditSkillClass2.zek")));
    DialogParams params;
    QString message;
    ModalDriver person;
    person
        .then([](QWidget* window) {
            TForm1* editor = editorOf(window);
            editor->Memo1->setPlainText(QStringLiteral("one"));
            editor->Memo2->setPlainText(QStringLiteral("two"));
            editor->Memo3->setPlainText(QStringLiteral("three"));
            clickOk(window);
        })
        .then(step::answer(QMessageBox::AcceptRole, &message));

    openTemplateEditor(SkillClassSet, params, nullptr);

    QCOMPARE(person.seen(), (QStringList{"TForm1", "QMessageBox"}));
    QCOMPARE(person.unexpected(), 0);
    QCOMPARE(message, QStringLiteral("Invalid filename."));
    QCOMPARE(folder.read("EditSkillClass1.zek"), Bytes("one\r\n"));
    // The files are written in order and the first failure ends the saving: the first file keeps
    // its new text, the third is never created.
    QVERIFY(!folder.exists("EditSkillClass3.zek"));
    // The second entry is the dangling link itself.
    QCOMPARE(folder.entries(), (QStringList{"EditSkillClass1.zek", "EditSkillClass2.zek"}));
}

void TestTemplateEditor::failingReadShowsTheErrorAndStillOpens()
{
    TempWorkspace folder;
    folder.write("EditTrig1.zek", "first\r\n");
    // This process's memory opens like a file, and reading its unmapped first page fails.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), QStringLiteral("EditTrig2.zek")));
    folder.write("EditTrig3.zek", "third\r\n");
    DialogParams params;
    QString message;
    QStringList boxes;
    ModalDriver person;
    // Loading comes before the editor is shown, so the message box is answered first; in the
    // failing write the order is the reverse.
    person.then(step::answer(QMessageBox::AcceptRole, &message)).then([&boxes](QWidget* window) {
        boxes = shownIn(*editorOf(window)).mid(5);
        clickCancel(window);
    });

    openTemplateEditor(TrigSet, params, nullptr);

    QCOMPARE(person.seen(), (QStringList{"QMessageBox", "TForm1"}));
    // Only the start and the full stop are compared, leaving the part between them open.
    QVERIFY2(message.startsWith(QStringLiteral("I/O error ")) && message.endsWith(u'.'),
             qPrintable(message));
    // Loading stopped at the failing file: the first box is filled, the third never read.
    QCOMPARE(boxes, (QStringList{QStringLiteral("first\n"), QString(), QString()}));
}

void TestTemplateEditor::placeholdersAreMarkedByKind()
{
    TempWorkspace folder;
    // Three kinds in one line: two closed placeholders whose names must be told apart, and one
    // never closed. The first starts after "a " at 2 and is 18 long, ending at 20; " b " puts the
    // second at 23, and its 15 characters plus " c " put the third at 41.
    folder.write("EditSkillClass1.zek", "a $$zek&&classname$$ b $$zek&&colour$$ c $$zek&&maxint\r\n"
                                        "plain line\r\n");
    DialogParams params;
    params.EditorFile1 = "EditSkillClass1.zek";
    TForm1 editor(params);
    editor.show(); // laid out and highlighted

    const QTextBlock first = editor.Memo1->document()->firstBlock();
    // Highlighting lives in the block's layout and not in the document's own character formats, so
    // it has to be read from there.
    QList<QTextLayout::FormatRange> ranges = first.layout()->formats();
    QCOMPARE(ranges.size(), 3);
    QCOMPARE(ranges[0].start, 2);
    QCOMPARE(ranges[0].length, 18);
    QCOMPARE(ranges[1].start, 23);
    QCOMPARE(ranges[1].length, 15);
    QCOMPARE(ranges[2].start, 41);
    // Without its closing $$ the mark runs to the end of the line, here 54 - 41 = 13 characters.
    QCOMPARE(ranges[2].length, first.text().size() - 41);
    QSet<QRgb> colours;
    for (const auto& range : ranges)
        colours << range.format.foreground().color().rgb();
    // Equal colours collapse in the set, so three entries mean that no two kinds look alike.
    QCOMPARE(colours.size(), 3); // one look per kind
    // The unclosed placeholder must not carry its mark over into the next line.
    QVERIFY(first.next().layout()->formats().isEmpty());
    editor.hide();
}

QTEST_MAIN(TestTemplateEditor)
#include "tst_templateeditor.moc"
