// The template editor: the three files of a set loaded, edited and written back.

#include "DialogControls.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "core/IoError.h"
#include "editor/OpenTemplateEditor.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"
#include "textbox/MemoHighlighter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>

namespace {

// Yields null when the window in front is of another type, a message box for instance. The steps
// below dereference the result unchecked, so each must be queued at the place where the editor is
// the window expected.
TemplateEditor* editorOf(QWidget* window)
{
    return qobject_cast<TemplateEditor*>(window);
}

// What the person sees in an editor: name, title, the three captions and the three boxes.
QStringList shownIn(const TemplateEditor& editor)
{
    // The order is relied on: index 0 is the object name, 1 the title, 2 to 4 the captions and 5
    // to 7 the boxes, so mid(5) elsewhere picks out just the three box texts.
    return {editor.objectName(),
            editor.windowTitle(),
            control<QLabel>(editor, "Label1")->text(),
            control<QLabel>(editor, "Label2")->text(),
            control<QLabel>(editor, "Label3")->text(),
            control<MemoBox>(editor, "Memo1")->toPlainText(),
            control<MemoBox>(editor, "Memo2")->toPlainText(),
            control<MemoBox>(editor, "Memo3")->toPlainText()};
}

// Rows are indexed with the set constants (SetFiles[SkillClassSet], SetFiles[PlotItemSet]) as well
// as by loop counter, so their order must match the values of those constants. Columns follow the
// boxes, Memo1 to Memo3.
const char* const SetFiles[3][3] = {
    {"EditSkillClass1.zek", "EditSkillClass2.zek", "EditSkillClass3.zek"},
    {"EditTrig1.zek", "EditTrig2.zek", "EditTrig3.zek"},
    {"EditPlotItem1.zek", "EditPlotItem2.zek", "EditPlotItem3.zek"}};

// Ends the modal opening by the path that writes the boxes to disk. A step has to close its window
// in some way, or the openTemplateEditor call under test would not return.
void clickOk(QWidget* window)
{
    step::clickButton(window, "BBOk");
}

void clickCancel(QWidget* window)
{
    step::clickButton(window, "BBCancel");
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Most tests queue steps on a
// ModalDriver first and then call openTemplateEditor, which returns once the steps have ended the
// dialog; the results are compared after that. The tests of layout and of text marks build a
// TemplateEditor directly and need no driver.
class TestTemplateEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name after every test function and after every data row, so it
    // is not a test of its own.
    void cleanup();
    void layoutAndTabOrder();
    void eachSetShowsItsOwnTitleCaptionsAndFiles();
    void okWritesTheBoxesBackLineForLine();
    // The _data suffix ties this slot to the test of the same name, which then runs once for each
    // row added here.
    void endingWithoutOkWritesNothing_data();
    void endingWithoutOkWritesNothing();
    void okOnAMissingSetCreatesThreeEmptyFiles();
    void failingWriteShowsTheErrorAndStillCloses();
    void failingReadShowsTheErrorAndStillOpens();
    void placeholdersAreMarkedByKind();
    void keyboardMovesAlongTheTabOrderAndCtrlTabTypesATab();
    void unchangedTemplatesWithLoneLfsKeepTheirBytes();
    void marksShowWhatTheFilesHold();
};

void TestTemplateEditor::cleanup()
{
    // A window left open by a test is reported against that test, before it can disturb the next
    // one.
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestTemplateEditor::layoutAndTabOrder()
{
    TempWorkspace folder;
    DialogParams params;
    // A long caption makes the width check below meaningful: a label sized for a short text would
    // cut this one off.
    params.EditorLabel2 = "PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA MAXSKILL";
    TemplateEditor editor(params);

    QCOMPARE(control<QLabel>(editor, "Label1")->pos(), QPoint(24, 8));
    QCOMPARE(control<QLabel>(editor, "Label2")->pos(), QPoint(24, 160));
    QVERIFY(control<QLabel>(editor, "Label2")->width() >=
            control<QLabel>(editor, "Label2")->sizeHint().width()); // fits its caption
    QCOMPARE(control<MemoBox>(editor, "Memo2")->accessibleName(),
             control<QLabel>(editor, "Label2")->text()); // read out as shown
    // Comparing with the literal as well rules out that label and accessible name agree merely
    // because both are empty or both wrong.
    QCOMPARE(control<MemoBox>(editor, "Memo2")->accessibleName(),
             QStringLiteral("PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA MAXSKILL"));
    QCOMPARE(control<QLabel>(editor, "Label3")->pos(), QPoint(24, 312));
    QCOMPARE(control<MemoBox>(editor, "Memo1")->geometry(), QRect(24, 24, 617, 130));
    QCOMPARE(control<MemoBox>(editor, "Memo2")->geometry(), QRect(24, 176, 617, 130));
    QCOMPARE(control<MemoBox>(editor, "Memo3")->geometry(), QRect(24, 328, 617, 130));
    QCOMPARE(control<QPushButton>(editor, "BBOk")->geometry(), QRect(152, 464, 145, 25));
    QCOMPARE(control<QPushButton>(editor, "BBOk")->text(), QStringLiteral("OK (Save and quit)"));
    QVERIFY(control<QPushButton>(editor, "BBOk")->isDefault());
    QCOMPARE(control<QPushButton>(editor, "BBCancel")->geometry(), QRect(352, 464, 139, 25));
    QCOMPARE(control<QPushButton>(editor, "BBCancel")->text(), QStringLiteral("Cancel"));
    for (MemoBox* memo : {control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                          control<MemoBox>(editor, "Memo3")}) {
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    // A dialog does not necessarily get these two buttons from the window system, so the flags
    // have to be present explicitly.
    QVERIFY(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(editor.windowFlags() & Qt::WindowMaximizeButtonHint);

    QWidgetList order;
    QWidget* widget = control<MemoBox>(editor, "Memo1");
    // The focus chain is a ring, so the walk stops when it is back at Memo1. The test comes at the
    // end of the loop because start and stop are the same widget. Widgets that Tab does not reach,
    // such as labels, are in the chain too and are skipped.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget;
        widget = widget->nextInFocusChain();
    } while (widget != control<MemoBox>(editor, "Memo1"));
    QCOMPARE(order,
             (QWidgetList{control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                          control<MemoBox>(editor, "Memo3"), control<QPushButton>(editor, "BBOk"),
                          control<QPushButton>(editor, "BBCancel")}));

    // Resizing keeps every control where it was.
    editor.show();
    // Done after show(), so that the new size goes through a visible window's resize handling and
    // a layout, had there been one, would have moved the controls.
    editor.resize(900, 700);
    QCOMPARE(control<MemoBox>(editor, "Memo3")->geometry(), QRect(24, 328, 617, 130));
    QCOMPARE(control<QPushButton>(editor, "BBCancel")->geometry(), QRect(352, 464, 139, 25));
    editor.hide();
}

void TestTemplateEditor::eachSetShowsItsOwnTitleCaptionsAndFiles()
{
    TempWorkspace folder;
    // Each file holds its own name as its text, so a box filled from the wrong file shows up in
    // the comparison.
    for (const auto& files : SetFiles) {
        for (const char* file : files)
            folder.write(file, Bytes(file) + "\r\n");
    }
    DialogParams params;
    QList<QStringList> shown;
    ModalDriver person;
    for (int i = 0; i < 3; ++i) {
        // One step is queued per opening. The step runs while openTemplateEditor is still on the
        // stack, so capturing the local list by reference is sound.
        person.then([&shown](QWidget* window) {
            shown << shownIn(*editorOf(window));
            clickCancel(window);
        });
    }

    // All three openings share one parameter block, so values left over from an earlier set would
    // show in a later one.
    openTemplateEditor(SkillClassSet, params, nullptr);
    openTemplateEditor(TrigSet, params, nullptr);
    openTemplateEditor(PlotItemSet, params, nullptr);

    const QString maxWording =
        QStringLiteral("PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA MAXSKILL");
    const QString iniWording =
        QStringLiteral("PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA INISKILL");
    const QString sections[] = {"SKILLCLASS", "TRIG", "PLOTITEM"};
    // Just the middle set, TRIG, has the INISKILL wording; the other two share the MAXSKILL one.
    const QString wordings[] = {maxWording, iniWording, maxWording};
    QCOMPARE(shown.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Built in the order shownIn uses. The section name stands twice because it is both the
        // object name and the window title.
        QStringList expected{sections[i], sections[i], "PARTE 1", wordings[i], "PARTE 3"};
        // The CR LF that ends each file appears in the box as a single line feed.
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
    // The last line has no line end and the second is blank: saving must add CR LF after ON=@Login
    // and keep the blank line.
    folder.write("EditTrig1.zek", "[TRIG $$zek&&triggernumber$$]\r\n\r\nON=@Login");
    folder.write("EditTrig2.zek", "SKILL=$$zek&&skillname$$\r\n");
    // Reading ends at the 0x1A byte. The box gets END alone, so the saved file has neither that
    // byte nor the tail after it.
    folder.write("EditTrig3.zek", "END\r\n\x1a"
                                  "hidden tail\r\n");
    DialogParams params;
    ModalDriver person;
    person.then([](QWidget* window) {
        TemplateEditor* editor = editorOf(window);
        // The text ends in a line break, so the end of the document is an empty row after it. What
        // is inserted there becomes a line of its own and is saved with its own CR LF.
        control<MemoBox>(editor, "Memo2")
            ->setCursorPosition(control<MemoBox>(editor, "Memo2")->document().end());
        control<MemoBox>(editor, "Memo2")
            ->insertPlainText(QStringLiteral("VALUE=$$zek&&iniskill$$"));
        clickOk(window);
    });

    openTemplateEditor(TrigSet, params, nullptr);

    QCOMPARE(person.seen(), QStringList{"TemplateEditor"});
    QCOMPARE(folder.read("EditTrig1.zek"),
             Bytes("[TRIG $$zek&&triggernumber$$]\r\n\r\nON=@Login\r\n"));
    QCOMPARE(folder.read("EditTrig2.zek"),
             Bytes("SKILL=$$zek&&skillname$$\r\nVALUE=$$zek&&iniskill$$\r\n"));
    QCOMPARE(folder.read("EditTrig3.zek"), Bytes("END\r\n"));
    QCOMPARE(folder.entries().size(), 3); // no temporary file left behind
}

void TestTemplateEditor::endingWithoutOkWritesNothing_data()
{
    // The number selects the branch in the step below: 0 clicks Cancel, 1 closes the window, and
    // the remaining value sends Escape.
    QTest::addColumn<int>("action");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Escape") << 2;
}

void TestTemplateEditor::endingWithoutOkWritesNothing()
{
    QFETCH(int, action);
    TempWorkspace folder;
    // Written without a line end on purpose: even a save of unchanged text would turn it into
    // "kept" plus CR LF and be noticed.
    folder.write("EditSkillClass1.zek", "kept");
    DialogParams params;
    QString reopened;
    ModalDriver person;
    person
        .then([action](QWidget* window) {
            TemplateEditor* editor = editorOf(window);
            // Memo1 has a file on disk and Memo3 has none, so both an overwritten file and a newly
            // created one would be caught.
            control<MemoBox>(editor, "Memo1")->setPlainText(QStringLiteral("discarded"));
            control<MemoBox>(editor, "Memo3")->setPlainText(QStringLiteral("discarded"));
            if (action == 0)
                clickCancel(window);
            else if (action == 1)
                step::closeWindow(window);
            else
                QTest::keyClick(window, Qt::Key_Escape);
        })
        .then([&reopened](QWidget* window) {
            // The second opening must read from disk again; showing "discarded" here would mean
            // that edits survived in memory.
            reopened = control<MemoBox>(editorOf(window), "Memo1")->toPlainText();
            clickCancel(window);
        });

    openTemplateEditor(SkillClassSet, params, nullptr);
    openTemplateEditor(SkillClassSet, params, nullptr);

    QCOMPARE(person.seen(), (QStringList{"TemplateEditor", "TemplateEditor"}));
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
        const TemplateEditor* editor = editorOf(window);
        boxes = shownIn(*editor).mid(5);
        clickOk(window);
    });

    openTemplateEditor(PlotItemSet, params, nullptr);

    QCOMPARE(person.seen(), QStringList{"TemplateEditor"}); // no message about the missing files
    // A missing file counts as an empty one when read.
    QCOMPARE(boxes, (QStringList{QString(), QString(), QString()}));
    QCOMPARE(folder.entries(),
             (QStringList{"EditPlotItem1.zek", "EditPlotItem2.zek", "EditPlotItem3.zek"}));
    // An empty box is saved as zero bytes. The closing CR LF belongs to a line, and here there is
    // none.
    for (const char* file : SetFiles[PlotItemSet])
        QCOMPARE(folder.read(file), Bytes());
}

void TestTemplateEditor::failingWriteShowsTheErrorAndStillCloses()
{
    TempWorkspace folder;
    // A link that leads nowhere: reading it is an error, and the file it names cannot be created.
    QVERIFY(QFile::link(QStringLiteral("nofolder/x.zek"), QStringLiteral("EditSkillClass2.zek")));
    DialogParams params;
    QString readMessage;
    QString message;
    ModalDriver person;
    // The order of the steps is the order of the windows: the read error comes before the editor
    // appears, the write error after OK.
    person.then(step::answer(QMessageBox::AcceptRole, &readMessage))
        .then([](QWidget* window) {
            TemplateEditor* editor = editorOf(window);
            // All three boxes get text, so the files afterwards tell how far saving went: the
            // first is written, the second fails and the third is not attempted.
            control<MemoBox>(editor, "Memo1")->setPlainText(QStringLiteral("one"));
            control<MemoBox>(editor, "Memo2")->setPlainText(QStringLiteral("two"));
            control<MemoBox>(editor, "Memo3")->setPlainText(QStringLiteral("three"));
            clickOk(window);
        })
        .then(step::answer(QMessageBox::AcceptRole, &message));

    openTemplateEditor(SkillClassSet, params, nullptr);

    QCOMPARE(person.seen(), (QStringList{"QMessageBox", "TemplateEditor", "QMessageBox"}));
    QCOMPARE(person.unexpected(), 0);
    QCOMPARE(readMessage, QStringLiteral("File not found."));
    QCOMPARE(message, QStringLiteral("Invalid filename."));
    QCOMPARE(folder.read("EditSkillClass1.zek"), Bytes("one\r\n"));
    QVERIFY(!folder.exists("EditSkillClass3.zek"));
    // The link itself is still listed, and nothing else was left by the failed write.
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
    person.then(step::answer(QMessageBox::AcceptRole, &message)).then([&boxes](QWidget* window) {
        boxes = shownIn(*editorOf(window)).mid(5);
        clickCancel(window);
    });

    openTemplateEditor(TrigSet, params, nullptr);

    QCOMPARE(person.seen(), (QStringList{"QMessageBox", "TemplateEditor"}));
    // Just the beginning and the closing full stop are pinned down; what stands between them is
    // left open.
    QVERIFY2(message.startsWith(QStringLiteral("I/O error ")) && message.endsWith(u'.'),
             qPrintable(message));
    // Loading stopped at the failing file: the first box is filled, the third never read.
    QCOMPARE(boxes, (QStringList{QStringLiteral("first\n"), QString(), QString()}));
}

void TestTemplateEditor::placeholdersAreMarkedByKind()
{
    TempWorkspace folder;
    // The positions checked below come from this line. "a " puts the first placeholder at 2, and 7
    // characters of opening, 9 of key and 2 of closing make 18. After " b " the next starts at 23
    // with 7 + 6 + 2 = 15. After " c " the last starts at 41 and, never being closed, runs to the
    // end of the row.
    folder.write("EditSkillClass1.zek", "a $$zek&&classname$$ b $$zek&&colour$$ c $$zek&&maxint\r\n"
                                        "plain line\r\n");
    DialogParams params;
    params.EditorFile1 = "EditSkillClass1.zek";
    TemplateEditor editor(params);
    editor.show(); // laid out and highlighted

    const QString first = control<MemoBox>(editor, "Memo1")->document().rowText(0);
    QList<QTextLayout::FormatRange> ranges = control<MemoBox>(editor, "Memo1")->rowFormats(0);
    // The template check's wavy lines come on top of these (tst_templatemarks).
    ranges.removeIf([](const QTextLayout::FormatRange& range) {
        return !range.format.hasProperty(QTextFormat::ForegroundBrush);
    });
    QCOMPARE(ranges.size(), 3);
    QCOMPARE(ranges[0].start, 2);
    QCOMPARE(ranges[0].length, 18);
    QCOMPARE(ranges[1].start, 23);
    QCOMPARE(ranges[1].length, 15);
    QCOMPARE(ranges[2].start, 41);
    QCOMPARE(ranges[2].length, first.size() - 41);
    // A set drops duplicates, so a size of 3 proves that the known key, the unknown key and the
    // unclosed placeholder all differ in colour.
    QSet<QRgb> colours;
    for (const auto& range : ranges)
        colours << range.format.foreground().color().rgb();
    QCOMPARE(colours.size(), 3); // one look per kind
    QVERIFY(control<MemoBox>(editor, "Memo1")->rowFormats(1).isEmpty());
    editor.hide();
}

void TestTemplateEditor::keyboardMovesAlongTheTabOrderAndCtrlTabTypesATab()
{
    TempWorkspace folder;
    DialogParams params;
    QStringList visited;
    ModalDriver person;
    person.then([&](QWidget* window) {
        // Key presses follow the focus widget, and a widget gets real keyboard focus only in the
        // active window.
        window->activateWindow();
        control<MemoBox>(editorOf(window), "Memo1")->setFocus();
        for (int i = 0; i < 4; ++i)
            visited << step::pressKey(window, Qt::Key_Tab, Qt::NoModifier);
        // Not recorded: this goes back from BBCancel to BBOk, and the next press, which is
        // recorded, reaches Memo3.
        step::pressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
        visited << step::pressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClicks(window->focusWidget(), QStringLiteral("a"));
        // Focus stays in Memo3 and a tab character is typed, so with the letters around it the
        // third file becomes "a", tab, "b".
        visited << step::pressKey(window, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(window->focusWidget(), QStringLiteral("b"));
        clickOk(window);
    });

    openTemplateEditor(TrigSet, params, nullptr);

    QCOMPARE(person.seen(), QStringList{"TemplateEditor"});
    QCOMPARE(visited, (QStringList{"Memo2", "Memo3", "BBOk", "BBCancel", "Memo3", "Memo3"}));
    QCOMPARE(folder.read("EditTrig1.zek"), Bytes());
    QCOMPARE(folder.read("EditTrig2.zek"), Bytes());
    QCOMPARE(folder.read("EditTrig3.zek"), Bytes("a\tb\r\n"));
}

void TestTemplateEditor::unchangedTemplatesWithLoneLfsKeepTheirBytes()
{
    // The reader ends a line only at CR, so an LF-only file is one line: saved unchanged it
    // keeps every byte and gains only the CR LF every last line gets.
    const Bytes files[3] = {"[SKILLCLASS $$zek&&classname$$]\nA=1\nB=2\n",
                            "SKILL=$$zek&&skillname$$\n\nEND\r\n", "x\r\n\n\r\n\ny\r\n"};
    TempWorkspace folder;
    for (int i = 0; i < 3; ++i)
        folder.write(SetFiles[SkillClassSet][i], files[i]);
    DialogParams params;
    QStringList boxes;
    ModalDriver person;
    person.then([&boxes](QWidget* window) {
        boxes = shownIn(*editorOf(window)).mid(5);
        clickOk(window);
    });

    openTemplateEditor(SkillClassSet, params, nullptr);

    // Each lone LF is shown as the visible symbol U+240A; the final line feed is the row break
    // that follows the one long line.
    QCOMPARE(boxes[0],
             QString::fromUtf8("[SKILLCLASS $$zek&&classname$$]\u240AA=1\u240AB=2\u240A\n"));
    QCOMPARE(folder.read("EditSkillClass1.zek"), files[0] + "\r\n");
    QCOMPARE(folder.read("EditSkillClass2.zek"), files[1]);
    QCOMPARE(folder.read("EditSkillClass3.zek"), files[2]);
}

void TestTemplateEditor::marksShowWhatTheFilesHold()
{
    TempWorkspace folder;
    // Places used below: "a" is 0, the first LF 1, the whole placeholder 2 to 19, a space 20, and
    // the split placeholder starts at 21 with its LF at 30.
    folder.write("EditSkillClass1.zek", "a\n$$zek&&classname$$ $$zek&&cl\nassname$$\r\n");
    DialogParams params;
    params.EditorFile1 = "EditSkillClass1.zek";
    TemplateEditor editor(params);
    editor.show();
    // In UTF-16 units: x is 0, the omega 1, y 2, the emoji 3 and 4 as a surrogate pair, and z 5.
    // Both halves of the pair must be marked.
    control<MemoBox>(editor, "Memo2")->insertPlainText(QString::fromUtf8("x\u03A9y\U0001F600z"));
    control<MemoBox>(editor, "Memo2")->insertPlainText(QString::fromUtf8("\u2028\u00E9\u20AC"));

    // The lone LFs: each a mark inside the one line, in a quiet colour; the placeholder split by
    // one is an unknown key, as the script reads it.
    QCOMPARE(control<MemoBox>(editor, "Memo1")->document().rowCount(), 2);
    QCOMPARE(control<MemoBox>(editor, "Memo1")->document().rowText(0),
             QString::fromUtf8("a\u240A$$zek&&classname$$ $$zek&&cl\u240Aassname$$"));
    // What is drawn at a place: the last range there wins, as in the layout.
    const auto formatAt = [](MemoBox* box, int position, qsizetype row = 0) {
        QTextCharFormat format;
        for (const QTextLayout::FormatRange& range : box->rowFormats(row))
            if (position >= range.start && position < range.start + range.length)
                format.merge(range.format);
        return format;
    };
    MemoBox* const first = control<MemoBox>(editor, "Memo1");
    const QColor quiet = formatAt(first, 1).foreground().color();
    // foreground() returns a default brush when none is set, so the colour taken above means
    // something only if the property is really there.
    QVERIFY(formatAt(first, 1).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatAt(first, 30).foreground().color(), quiet);
    QVERIFY(formatAt(first, 2).foreground().color() != quiet); // known key
    QVERIFY(formatAt(first, 2).fontWeight() == QFont::Bold);
    QVERIFY(formatAt(first, 24).background() != formatAt(first, 2).background()); // unknown key
    QVERIFY(!formatAt(first, 0).hasProperty(QTextFormat::ForegroundBrush));

    // Characters the file cannot hold, in the error colours; those it can hold, plain.
    MemoBox* const typed = control<MemoBox>(editor, "Memo2");
    const QTextCharFormat error = MemoHighlighter::errorFormat();
    for (int position : {1, 3, 4}) {
        QCOMPARE(formatAt(typed, position).foreground(), error.foreground());
        QCOMPARE(formatAt(typed, position).background(), error.background());
    }
    for (int position : {0, 2, 5})
        QVERIFY2(!formatAt(typed, position).hasProperty(QTextFormat::BackgroundBrush),
                 qPrintable(QString::number(position)));
    // The line separator broke the row: its accented letter and euro are the next row's, plain.
    QCOMPARE(typed->document().rowText(1), QString::fromUtf8("\u00E9\u20AC"));
    for (int position : {0, 1})
        QVERIFY(!formatAt(typed, position, 1).hasProperty(QTextFormat::BackgroundBrush));
    editor.hide();
}

// Supplies main(), which creates the application object the widgets need and runs the slots. The
// moc include after it is required because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestTemplateEditor)
#include "tst_templateeditor.moc"
