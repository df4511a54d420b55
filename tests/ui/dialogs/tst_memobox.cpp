// The text box as a person uses it: real key, mouse and input-method events on a shown box the
// size of the viewer's, and inside the viewer and the template editor where the focus matters.

#include "TempWorkspace.h"

#include "script/editor/TemplateEditor.h"
#include "ui/dialogs/FormFont.h"
#include "ui/dialogs/MemoBox.h"
#include "ui/dialogs/TextViewer.h"
#include "ui/dialogs/model/DialogParams.h"
#include "ui/dialogs/model/MemoText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

// Drives a shown MemoBox through Qt events and checks the outcome through its text, caret, anchor
// and character rectangles. The test class holds one box: init builds, shows and focuses a fresh
// one before a test or data row, and cleanup destroys it. Free helpers turn key names, wheel steps
// and text positions into events, while member helpers convert between offsets and row/column
// positions. A slot whose name ends in _data fills the table that the slot of the same name reads
// with QFETCH. Tests that open a dialog drop the shared box first, so the focus they examine
// belongs to the dialog.
Q_DECLARE_METATYPE(MemoPosition)

char* toString(const MemoPosition& position)
{
    // QCOMPARE finds this overload through the type of its argument, which is why it stands
    // outside the unnamed namespace; a failure then prints a position such as (1, 3). The returned
    // buffer is freshly allocated and QTest frees it.
    return QTest::toString(QStringLiteral("(%1, %2)").arg(position.row).arg(position.column));
}

namespace {

// The size of the whole widget, set before it is shown. Several tests count on what it implies:
// the long test rows wrap in it, and it holds more than ten lines.
constexpr QSize ViewerBoxSize(489, 281);

// One row that wraps into several screen lines in the box, then a short row, then another long
// one: the words differ in width so that a column is not the same x on every line.
QString wrappedText()
{
    QString row;
    // The field width runs through 1, 3 and 5, padded on the left with m: i = 0 gives "word0", i =
    // 1 "wordmm7", i = 2 "wordmmm14", i = 3 "word21". Trimming afterwards drops the last blank, so
    // the row ends in a letter or digit. Rows 0 and 2 are the same text, so an equal x on matching
    // lines means an equal column.
    for (int i = 0; i < 40; ++i)
        row += QStringLiteral("word%1 ").arg(i * 7, 2 * (i % 3) + 1, 10, QLatin1Char('m'));
    return row.trimmed() + QStringLiteral("\nab\n") + row.trimmed();
}

// Rows "row 0" to "row <count - 1>", more than a screen holds.
QString numberedRows(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("row %1").arg(i);
    // No break follows the last row, so the document has exactly `count` rows and the text ends at
    // the end of row count - 1.
    return rows.join(u'\n');
}

// Reads a comma-separated list such as "Shift+Home, Shift+Ins" by way of QKeySequence, which holds
// at most four combinations. An empty string gives an empty list, so a table row can leave its
// keys out.
QList<QKeyCombination> keysOf(const QString& keys)
{
    QList<QKeyCombination> combinations;
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    for (int i = 0; i < sequence.count(); ++i)
        combinations << sequence[i];
    return combinations;
}

// Sends each key to the given widget whether or not it has the focus. A test where a key moves the
// focus must look up the focus widget again before each key instead.
void press(QWidget* widget, const QString& keys)
{
    for (const QKeyCombination key : keysOf(keys))
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
}

// Types one character as the keyboard does, also those QTest::keyClicks cannot send.
void typeCharacter(QWidget* widget, QChar character)
{
    // The character travels only as the event's text, with no usable key code, so it arrives if
    // the receiver inserts from the text. QTest::keyClicks goes through a single Latin-1 byte per
    // character and would lose others.
    QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(character),
                        Qt::NoModifier);
}

// Turns the wheel over the box by `delta` eighths of a degree (120 a notch), away when negative.
void turnWheel(MemoBox& box, int delta)
{
    const QPointF inside = QRectF(box.viewport()->rect()).center();
    // The pixel delta is left null, so the angle delta alone says how far to scroll. The event
    // goes to the viewport, with the position given both in its coordinates and on the screen.
    QWheelEvent event(inside, box.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &event);
}

// Shows a window as the active one, as the person's window manager does.
bool showActive(QWidget& window)
{
    // A widget has the keyboard focus only while its window is active, so callers check the result
    // before they set or test the focus. The wait gives up after a timeout and returns false.
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// The point is in viewport coordinates, ready for a mouse event there. The position must be on
// screen: characterRect gives an empty rectangle for text scrolled out of view, and its centre
// would point at nothing.
QPoint centreOf(MemoBox& box, MemoPosition position)
{
    return box.characterRect(position).center();
}

} // namespace

// Qt Test runs the private slots as tests, except init, cleanup and the _data slots, which it
// calls around them. A _data slot runs before init has made a box, so it must build its table
// without touching box_.
class TestMemoBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysEdit_data();
    void keysEdit();
    void tabMovesTheFocusAndCtrlTabTypesATab_data();
    void tabMovesTheFocusAndCtrlTabTypesATab();

    void clickInTheViewerGivesTheBoxTheFocus();
    void aTinyBoxStillEdits();

    void keysMoveTheCaret_data();
    void keysMoveTheCaret();
    void homeAndEndStayOnTheScreenLineOfAWrappedRow();
    void upAndDownKeepTheColumnsX();
    void upAndDownAfterAnEditStartFromTheNewColumn_data();
    void upAndDownAfterAnEditStartFromTheNewColumn();
    void pagesMoveByAScreen();
    void documentKeysReachBothEndsOfALongText();

    void clickPlacesTheCaret_data();
    void clickPlacesTheCaret();
    void dragSelectsAndShiftClickExtends();
    void dragPastTheEdgesScrolls();
    void doubleClickSelectsAWord();
    void wheelScrollsAndLeavesTheCaret();
    void smallWheelStepsAddUp();
    void scrollingStopsWithTheLastLineAtTheBottom();
    void lineAboveTheTopLeavesTheMarginClean();

    void copyCutAndPasteRows();
    void pastedLineEndsSplitRows_data();
    void pastedLineEndsSplitRows();

    void typingAWordIsOneUndoStep();
    void caretMoveSplitsUndoSteps();
    void redoPutsBackAndANewEditClearsIt();

    void contextMenuOffersTheEditsThatApply();
    void contextMenuActionsAct();
    void rightClickOpensTheMenu();

    void preeditShowsWithoutEnteringText();
    void preeditLooksUnlikeCommittedText();
    void commitStringIsInserted();
    void inputMethodQueriesAgreeWithTheCaret();

    void longRowsAreEditedInPlace_data();
    void longRowsAreEditedInPlace();
    void upAndDownCrossASegmentBoundaryByOneLine_data();
    void upAndDownCrossASegmentBoundaryByOneLine();
    void endStaysOnTheLastLineOfASegment();
    void longRowSavesItsBytesBack();
    void loneLineFeedMarkIsSavedAsLf_data();
    void loneLineFeedMarkIsSavedAsLf();

private:
    void setText(const QString& text);
    // Offsets count UTF-16 units from the start of the text, with a row break as one unit. In
    // "ab\ncd" offset 2 is {0, 2}, the end of row 0, and offset 3 is {1, 0}. The conversion reads
    // the current document, so the text has to be set first.
    MemoPosition at(qsizetype offset) const { return box_->document().positionAt(offset); }
    qsizetype offsetOf(MemoPosition position) const { return box_->document().offsetOf(position); }
    bool caretOnScreen() const;
    // What the input method asks, through the widget's public interface as Qt does.
    QVariant query(Qt::InputMethodQuery what) const
    {
        // The call is virtual, so going through the base pointer still reaches the box's own
        // answer, whatever access the override has.
        return static_cast<QWidget*>(box_.get())->inputMethodQuery(what);
    }
    // Used as a divisor when counting lines, so take it while the caret is in view: off screen the
    // rectangle is empty and has no usable height.
    int lineHeight() const { return box_->characterRect(box_->cursorPosition()).height(); }

    // Sole owner, as the box has no parent. It is null between tests and after a dialog test
    // resets it, and the member helpers above must not be called then.
    std::unique_ptr<MemoBox> box_;
};

void TestMemoBox::init()
{
    box_ = std::make_unique<MemoBox>(QStringLiteral("Memo1"), nullptr);
    setFormFont(*box_);
    box_->resize(ViewerBoxSize);
    // The window has to be active before setFocus can make hasFocus true, so the order of these
    // steps matters.
    QVERIFY(showActive(*box_));
    box_->setFocus();
    QVERIFY(box_->hasFocus());
    // The clipboard outlives a test. Without this, text copied by an earlier one would enable
    // Paste where the context menu test expects it to be off.
    QGuiApplication::clipboard()->clear();
}

void TestMemoBox::cleanup()
{
    box_.reset();
}

void TestMemoBox::setText(const QString& text)
{
    box_->setPlainText(text);
    // Confirms that the text comes back unchanged before a test builds on it. A mismatch marks the
    // test as failed but returns only from this helper. Callers also count on a caret at the start
    // and an empty undo history: pagesMoveByAScreen begins at row 0, and typingAWordIsOneUndoStep
    // ends with nothing to undo.
    QCOMPARE(box_->toPlainText(), text);
}

bool TestMemoBox::caretOnScreen() const
{
    // An empty rectangle means that the caret's line is out of view. The caret may stand behind
    // the last character of a row, so characterRect has to give a real rectangle for that column
    // as well.
    const QRect caret = box_->characterRect(box_->cursorPosition());
    return !caret.isEmpty() && box_->viewport()->rect().contains(caret.center());
}

// Keys on a text with the selection from `anchor` to `cursor` (offsets into the text).
void TestMemoBox::keysEdit_data()
{
    // Equal anchor and cursor mean no selection; an anchor behind the cursor is a backward one.
    // The `typed` characters go in before the `keys` are pressed, and either may be empty.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");

    QTest::newRow("typing in a row") << "ab\ncd" << 4 << 4 << "xyz"
                                     << ""
                                     << "ab\ncxyzd" << 7;
    QTest::newRow("backspace") << "abc" << 2 << 2 << ""
                               << "Backspace"
                               << "ac" << 1;
    QTest::newRow("backspace joins rows") << "ab\ncd" << 3 << 3 << ""
                                          << "Backspace"
                                          << "abcd" << 2;
    QTest::newRow("backspace at the very start") << "ab\ncd" << 0 << 0 << ""
                                                 << "Backspace"
                                                 << "ab\ncd" << 0;
    QTest::newRow("delete") << "abc" << 1 << 1 << ""
                            << "Delete"
                            << "ac" << 1;
    QTest::newRow("delete joins rows") << "ab\ncd" << 2 << 2 << ""
                                       << "Delete"
                                       << "abcd" << 2;
    QTest::newRow("delete at the very end") << "ab\ncd" << 5 << 5 << ""
                                            << "Delete"
                                            << "ab\ncd" << 5;
    // The emoji is two UTF-16 units, at offsets 1 and 2, so the caret at 3 stands behind it.
    // Removing one unit would leave half a pair in the text; both go and the caret lands at 1.
    QTest::newRow("backspace takes a whole pair")
        << QString::fromUtf8("a\U0001F600b") << 3 << 3 << ""
        << "Backspace"
        << "ab" << 1;
    QTest::newRow("delete takes a whole pair") << QString::fromUtf8("a\U0001F600b") << 1 << 1 << ""
                                               << "Delete"
                                               << "ab" << 1;
    QTest::newRow("enter splits a row") << "abcd" << 2 << 2 << ""
                                        << "Return"
                                        << "ab\ncd" << 3;
    QTest::newRow("enter at the end") << "ab" << 2 << 2 << ""
                                      << "Return"
                                      << "ab\n"
                                      << 3;
    // "Enter" names the keypad key and "Return" the main one. They are different key codes, so
    // each needs its own case.
    QTest::newRow("keypad enter") << "abcd" << 1 << 1 << ""
                                  << "Enter"
                                  << "a\nbcd" << 2;
    // The word goes and the blank before it stays: from 13 back to 8 removes "three" from "one two
    // three".
    QTest::newRow("ctrl+backspace by word") << "one two three" << 13 << 13 << ""
                                            << "Ctrl+Backspace"
                                            << "one two " << 8;
    // Blanks before the caret go together with the word they follow: from 9 back to 4 removes
    // "two" and both blanks.
    QTest::newRow("ctrl+backspace over blanks") << "one two  " << 9 << 9 << ""
                                                << "Ctrl+Backspace"
                                                << "one " << 4;
    // At the start of a row only the break is removed, not the word before it, so the caret moves
    // from 4 to 3.
    QTest::newRow("ctrl+backspace joins rows") << "one\ntwo" << 4 << 4 << ""
                                               << "Ctrl+Backspace"
                                               << "onetwo" << 3;
    // Forwards, the blank after the word goes too: offsets 4 to 8, "two ", are removed. Backwards,
    // the blank on the far side of the word is kept.
    QTest::newRow("ctrl+delete by word") << "one two three" << 4 << 4 << ""
                                         << "Ctrl+Delete"
                                         << "one three" << 4;
    QTest::newRow("ctrl+delete joins rows") << "one\ntwo" << 3 << 3 << ""
                                            << "Ctrl+Delete"
                                            << "onetwo" << 3;
    QTest::newRow("typing over a selection") << "hello world" << 0 << 5 << "bye"
                                             << ""
                                             << "bye world" << 3;
    // The range is offsets 2 to 9 whichever end the caret is at: "e\ntwo\nt" goes, "on" and "hree"
    // stay, and the X between them leaves the caret at 3.
    QTest::newRow("typing over a backward selection over rows")
        << "one\ntwo\nthree" << 9 << 2 << "X"
        << ""
        << "onXhree" << 3;
    QTest::newRow("backspace removes the selection") << "one\ntwo" << 1 << 5 << ""
                                                     << "Backspace"
                                                     << "owo" << 1;
    // Only the "w" at offset 5 is selected. Had the key also worked by word, more of "two" would
    // be gone.
    QTest::newRow("ctrl+backspace removes only the selection") << "one two" << 5 << 6 << ""
                                                               << "Ctrl+Backspace"
                                                               << "one to" << 5;
    QTest::newRow("delete removes the selection") << "one\ntwo" << 5 << 1 << ""
                                                  << "Delete"
                                                  << "owo" << 1;
    QTest::newRow("enter replaces the selection") << "abcd" << 1 << 3 << ""
                                                  << "Return"
                                                  << "a\nd" << 2;
    QTest::newRow("ctrl+tab types a tab") << "ab" << 1 << 1 << ""
                                          << "Ctrl+Tab"
                                          << "a\tb" << 2;
    QTest::newRow("escape changes nothing") << "ab" << 1 << 1 << ""
                                            << "Esc"
                                            << "ab" << 1;
}

void TestMemoBox::keysEdit()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);

    setText(text);
    // The first call drops any selection and puts both ends at the anchor; the second moves only
    // the caret. Done the other way round, a backward selection would come out forward.
    box_->setCursorPosition(at(anchor));
    box_->setCursorPosition(at(cursor), true);
    QTest::keyClicks(box_.get(), typed);
    press(box_.get(), keys);

    QCOMPARE(box_->toPlainText(), expected);
    QCOMPARE(offsetOf(box_->cursorPosition()), expectedCursor);
    // Holds for each row of the table: an edit uses up the selection, and the rows that change
    // nothing start without one.
    QVERIFY(!box_->hasSelection());
    QVERIFY(caretOnScreen());
}

void TestMemoBox::tabMovesTheFocusAndCtrlTabTypesATab_data()
{
    // `editor` chooses TForm1 or TForm5. The keys start from Memo1, `focusAfter` is the object
    // name of the widget focused at the end, and `textAfter` is always the text of Memo1, so a tab
    // typed into another box would not count.
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("editor: tab") << true << "Tab"
                                 << "Memo2"
                                 << "";
    QTest::newRow("editor: two tabs") << true << "Tab, Tab"
                                      << "Memo3"
                                      << "";
    QTest::newRow("editor: tab, shift+tab") << true << "Tab, Shift+Tab"
                                            << "Memo1"
                                            << "";
    QTest::newRow("editor: ctrl+tab") << true << "Ctrl+Tab"
                                      << "Memo1"
                                      << "\t";
    QTest::newRow("viewer: tab") << false << "Tab"
                                 << "BBSaveAs"
                                 << "";
    QTest::newRow("viewer: ctrl+tab") << false << "Ctrl+Tab"
                                      << "Memo1"
                                      << "\t";
}

void TestMemoBox::tabMovesTheFocusAndCtrlTabTypesATab()
{
    QFETCH(bool, editor);
    QFETCH(QString, keys);
    QFETCH(QString, focusAfter);
    QFETCH(QString, textAfter);

    TempWorkspace workspace; // the dialogs read their (missing) files from the current folder
    // The shared box is a window of its own that holds the focus. It goes first, so the dialog
    // alone is active and focusWidget() speaks of the dialog.
    box_.reset();
    DialogParams params;
    params.ViewerFile = "view.txt";
    params.EditorFile1 = "t1.zek";
    params.EditorFile2 = "t2.zek";
    params.EditorFile3 = "t3.zek";
    // Declared after the workspace, so it is destroyed before the workspace is.
    std::unique_ptr<QDialog> dialog;
    if (editor)
        dialog = std::make_unique<TForm1>(params);
    else
        dialog = std::make_unique<TForm5>(params);
    QVERIFY(showActive(*dialog));
    // Both dialogs name their first box Memo1, so a lookup by object name serves either of them.
    auto* memo = dialog->findChild<MemoBox*>(QStringLiteral("Memo1"));
    QVERIFY(memo);
    memo->setFocus();

    // The focus widget is looked up again for each key. With "Tab, Shift+Tab" the first key goes
    // to Memo1 and the second to Memo2, from where it leads back to Memo1.
    for (const QKeyCombination key : keysOf(keys))
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());

    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(memo->toPlainText(), textAfter);
    dialog->hide();
}

void TestMemoBox::clickInTheViewerGivesTheBoxTheFocus()
{
    TempWorkspace workspace;
    workspace.write("view.txt", "first line\r\nsecond line\r\n");
    box_.reset();
    DialogParams params;
    params.ViewerFile = "view.txt";
    TForm5 viewer(params);
    QVERIFY(showActive(viewer));
    // The focus starts on the button, so the check below can pass only if the click moves it to
    // the box.
    viewer.BBOk->setFocus();

    MemoBox& memo = *viewer.Memo1;
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier,
                      memo.characterRect({1, 3}).center());
    QCOMPARE(QApplication::focusWidget(), &memo);
    QCOMPARE(memo.cursorPosition(), MemoPosition({1, 3}));
    // Typed into whatever has the focus, not into the box by name, so the text shows both where
    // the keys go and where the caret is: column 3 of "second line" lies between "sec" and "ond".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    QCOMPARE(memo.document().rowText(1), QStringLiteral("secXond line"));
    viewer.hide();
}

void TestMemoBox::aTinyBoxStillEdits()
{
    setText(QStringLiteral("one two\nthree"));
    box_->resize(14, 14);
    press(box_.get(), QStringLiteral("Ctrl+End, Up, Up, End, Down, Home, PgUp, PgDown"));
    QTest::keyClicks(box_.get(), QStringLiteral("!"));
    press(box_.get(), QStringLiteral("Ctrl+Home"));
    QTest::keyClicks(box_.get(), QStringLiteral("?"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("?one two\nthree!"));
    // Less is asked than in caretOnScreen: the caret needs a real rectangle, but its centre need
    // not lie inside so small a viewport.
    QVERIFY(!box_->characterRect(box_->cursorPosition()).isEmpty());
}

// Caret keys on two short rows and a third: the caret and the anchor afterwards (offsets).
void TestMemoBox::keysMoveTheCaret_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("expectedCursor");
    QTest::addColumn<int>("expectedAnchor");

    // "one two\none three\none": row 1 starts at 8, row 2 at 18, the end is 21.
    QTest::newRow("right") << 1 << "Right" << 2 << 2;
    QTest::newRow("right over a row break") << 7 << "Right" << 8 << 8;
    QTest::newRow("right at the very end") << 21 << "Right" << 21 << 21;
    QTest::newRow("left over a row break") << 8 << "Left" << 7 << 7;
    QTest::newRow("left at the very start") << 0 << "Left" << 0 << 0;
    // A step to the right passes the word and the blank after it, 0 to 4. The next two rows show
    // that it stops at the end of a row, 7, and that crossing the break to 8 takes a step of its
    // own.
    QTest::newRow("ctrl+right") << 0 << "Ctrl+Right" << 4 << 4;
    QTest::newRow("ctrl+right to the row end") << 4 << "Ctrl+Right" << 7 << 7;
    QTest::newRow("ctrl+right over a row break") << 7 << "Ctrl+Right" << 8 << 8;
    // To the left the caret stops at the start of a word: 14 is inside "three", which begins at
    // 12. From there the next step passes the blank and "one" to reach 8.
    QTest::newRow("ctrl+left") << 14 << "Ctrl+Left" << 12 << 12;
    QTest::newRow("ctrl+left over a blank") << 12 << "Ctrl+Left" << 8 << 8;
    QTest::newRow("ctrl+left over a row break") << 8 << "Ctrl+Left" << 7 << 7;
    QTest::newRow("down") << 2 << "Down" << 10 << 10;
    // Column 8 does not exist in the last row, which has three characters, so the caret goes to
    // its end, 18 + 3 = 21.
    QTest::newRow("down to a shorter row") << 16 << "Down" << 21 << 21;
    // With no line below, Down goes to the end of the text, and Up on the first line goes to its
    // start, rather than leaving the caret where it is.
    QTest::newRow("down on the last row") << 19 << "Down" << 21 << 21;
    QTest::newRow("up") << 10 << "Up" << 2 << 2;
    QTest::newRow("up on the first row") << 3 << "Up" << 0 << 0;
    QTest::newRow("home") << 14 << "Home" << 8 << 8;
    QTest::newRow("end") << 14 << "End" << 17 << 17;
    QTest::newRow("ctrl+home") << 14 << "Ctrl+Home" << 0 << 0;
    QTest::newRow("ctrl+end") << 2 << "Ctrl+End" << 21 << 21;
    QTest::newRow("shift+right") << 1 << "Shift+Right, Shift+Right" << 3 << 1;
    QTest::newRow("shift+left over a row break") << 8 << "Shift+Left" << 7 << 8;
    QTest::newRow("shift+ctrl+right") << 0 << "Shift+Ctrl+Right" << 4 << 0;
    QTest::newRow("shift+down") << 2 << "Shift+Down" << 10 << 2;
    QTest::newRow("shift+up") << 10 << "Shift+Up" << 2 << 10;
    QTest::newRow("shift+home") << 14 << "Shift+Home" << 8 << 14;
    QTest::newRow("shift+end") << 14 << "Shift+End" << 17 << 14;
    QTest::newRow("shift+ctrl+end") << 14 << "Shift+Ctrl+End" << 21 << 14;
    QTest::newRow("shift+ctrl+home") << 14 << "Shift+Ctrl+Home" << 0 << 14;
    // The two shifted keys select 1 to 3. A plain arrow then only drops the selection and goes to
    // its edge: Right ends at 3, not 4, and Left at 1, not 2.
    QTest::newRow("right ends a selection at its end")
        << 1 << "Shift+Right, Shift+Right, Right" << 3 << 3;
    QTest::newRow("left ends a selection at its start")
        << 1 << "Shift+Right, Shift+Right, Left" << 1 << 1;
    // The anchor goes to the start and the caret to the end, wherever the caret was before.
    QTest::newRow("select all") << 14 << "Ctrl+A" << 21 << 0;
}

void TestMemoBox::keysMoveTheCaret()
{
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, expectedCursor);
    QFETCH(int, expectedAnchor);

    setText(QStringLiteral("one two\none three\none"));
    box_->setCursorPosition(at(start));
    press(box_.get(), keys);

    QCOMPARE(offsetOf(box_->cursorPosition()), expectedCursor);
    QCOMPARE(offsetOf(box_->anchorPosition()), expectedAnchor);
    QVERIFY(caretOnScreen());
    QCOMPARE(box_->toPlainText(), QStringLiteral("one two\none three\none"));
}

void TestMemoBox::homeAndEndStayOnTheScreenLineOfAWrappedRow()
{
    setText(wrappedText());
    const MemoPosition middle{0, box_->document().rowLength(0) / 2};
    box_->setCursorPosition(middle);
    const int y = box_->characterRect(middle).top();
    // If the middle of the row were on its first screen line, Home and End could not tell a screen
    // line from a row and the checks below would prove nothing.
    QVERIFY2(y > box_->characterRect({0, 0}).top(), "the row does not wrap");

    press(box_.get(), QStringLiteral("Home"));
    const MemoPosition home = box_->cursorPosition();
    // A column above 0 shows that Home went to the start of the screen line. The character just
    // before it, checked below, belongs to the line above.
    QVERIFY(home.row == 0 && home.column > 0 && home.column < middle.column);
    QCOMPARE(box_->characterRect(home).top(), y);
    QVERIFY(box_->characterRect({0, home.column - 1}).top() < y);

    press(box_.get(), QStringLiteral("Shift+End"));
    const MemoPosition end = box_->cursorPosition();
    QVERIFY(end.row == 0 && end.column > middle.column);
    QCOMPARE(box_->anchorPosition(), home);
    QCOMPARE(box_->characterRect(end).top(), y);
    // End stops before the blank at which the line wraps. That blank still counts to this line,
    // and the column after it is the first of the next one, so the caret is drawn on the line it
    // was on.
    QVERIFY(box_->characterRect({0, end.column + 1}).top() > y);
    QCOMPARE(box_->selectedText().trimmed(), box_->selectedText()); // no blank of the break

    press(box_.get(), QStringLiteral("Home, End"));
    QCOMPARE(box_->cursorPosition(), end);
}

void TestMemoBox::upAndDownKeepTheColumnsX()
{
    setText(wrappedText());
    const int line = lineHeight();
    const MemoPosition start{0, 20};
    box_->setCursorPosition(start);
    const QRect first = box_->characterRect(start);

    press(box_.get(), QStringLiteral("Down"));
    QRect now = box_->characterRect(box_->cursorPosition());
    QCOMPARE(now.top(), first.top() + line);
    // Letters differ in width, so the nearest column on the next line is rarely at exactly the
    // same x. The difference may be up to the width of the first character plus 8 pixels.
    QVERIFY2(std::abs(now.left() - first.left()) <= first.width() + 8, "x was not kept");

    // Down to the last line of the long row, over the short row and into the next long one.
    while (box_->cursorPosition().row == 0)
        press(box_.get(), QStringLiteral("Down"));
    // "ab" has no column near the wanted x, so the caret stops at its end. The box must go on
    // remembering the original x, not the one reached here.
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));
    press(box_.get(), QStringLiteral("Down"));
    // Row 2 repeats row 0, so the remembered x leads to exactly column 20 again. A box that had
    // taken over the x of the short row would land near column 2.
    QCOMPARE(box_->cursorPosition(), MemoPosition({2, 20}));
    QVERIFY(caretOnScreen());

    // Back up over the short row and through every wrapped line to the first.
    press(box_.get(), QStringLiteral("Up, Up"));
    QCOMPARE(box_->cursorPosition().row, 0);
    while (box_->characterRect(box_->cursorPosition()).top() > first.top()) {
        press(box_.get(), QStringLiteral("Up"));
        QVERIFY(caretOnScreen());
    }
    // The x survives the whole way down and back, so the return is exact, with no drift from the
    // rounding on each line.
    QCOMPARE(box_->cursorPosition(), start);
}

void TestMemoBox::upAndDownAfterAnEditStartFromTheNewColumn_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("backspace") << "Backspace, Backspace, Backspace";
    QTest::newRow("typing") << "X, Y, Z";
    QTest::newRow("undo") << "Ctrl+Z";
}

void TestMemoBox::upAndDownAfterAnEditStartFromTheNewColumn()
{
    QFETCH(QString, edit);
    const QString longer = QStringLiteral("\nabcdefghijklmnopqrstuvwxyz");
    setText(QStringLiteral("abcdefghij") + longer + longer + longer);
    // The letter typed here, on row 1, gives the undo case a step to take back. The undo puts the
    // caret back at this change, so the case also ends on row 1 with a column of its own.
    box_->setCursorPosition({1, 2});
    QTest::keyClicks(box_.get(), QStringLiteral("Q")); // something to undo, away from the caret
    box_->setCursorPosition({0, 8});
    // This Down makes the box remember an x from column 8 of row 0. The edit that follows must
    // make it forget that x.
    press(box_.get(), QStringLiteral("Down"));
    press(box_.get(), edit);
    const MemoPosition edited = box_->cursorPosition();
    QCOMPARE(edited.row, 1);
    const int x = box_->characterRect(edited).left();

    // Down goes on from where the edit left the caret, not from the column before it.
    press(box_.get(), QStringLiteral("Down"));
    QCOMPARE(box_->cursorPosition().row, 2);
    const int now = box_->characterRect(box_->cursorPosition()).left();
    // Some slack is needed because the caret can only stand between letters, and those above and
    // below need not line up exactly.
    QVERIFY2(std::abs(now - x) <= 5, qPrintable(QStringLiteral("%1 for %2").arg(now).arg(x)));
}

void TestMemoBox::pagesMoveByAScreen()
{
    setText(numberedRows(200));
    const int screenLines = box_->viewport()->height() / lineHeight();
    press(box_.get(), QStringLiteral("PgDown"));
    const qsizetype page = box_->cursorPosition().row;
    // A page may fall up to two lines short of a full screen, which leaves room for lines kept in
    // view from one page to the next.
    QVERIFY2(page >= screenLines - 2, qPrintable(QString::number(page)));
    QVERIFY(caretOnScreen());
    QVERIFY2(box_->characterRect({0, 0}).isEmpty(), "the text did not scroll");

    press(box_.get(), QStringLiteral("PgDown"));
    QCOMPARE(box_->cursorPosition().row, 2 * page);
    QVERIFY(caretOnScreen());

    // Shift keeps the anchor where the second page ended while the caret goes back by one page.
    // The plain PgUp after it drops that selection and lands on the very start.
    press(box_.get(), QStringLiteral("Shift+PgUp"));
    QCOMPARE(box_->cursorPosition().row, page);
    QCOMPARE(box_->anchorPosition().row, 2 * page);
    QVERIFY(caretOnScreen());

    press(box_.get(), QStringLiteral("PgUp"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 0}));
    QVERIFY(!box_->hasSelection());
    QVERIFY(caretOnScreen());
}

void TestMemoBox::documentKeysReachBothEndsOfALongText()
{
    setText(numberedRows(5000));
    press(box_.get(), QStringLiteral("Ctrl+End"));
    // The last row is "row 4999", eight characters long, so its end is column 8.
    QCOMPARE(box_->cursorPosition(), MemoPosition({4999, 8}));
    QVERIFY(caretOnScreen());
    // The last line is at the bottom of the box, not alone at its top.
    QVERIFY(!box_->characterRect({4990, 0}).isEmpty());

    press(box_.get(), QStringLiteral("Ctrl+Home"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 0}));
    QVERIFY(caretOnScreen());
}

void TestMemoBox::clickPlacesTheCaret_data()
{
    QTest::addColumn<MemoPosition>("position");
    const QString text = wrappedText();
    // The index of the first break is also the length of row 0, so row - 1 is its last character
    // and row / 2 falls in a wrapped line.
    const qsizetype row = text.indexOf(u'\n');
    QTest::newRow("first character") << MemoPosition{0, 0};
    QTest::newRow("in the first line") << MemoPosition{0, 9};
    QTest::newRow("in a wrapped line") << MemoPosition{0, row / 2};
    QTest::newRow("last character of the row") << MemoPosition{0, row - 1};
    QTest::newRow("short row") << MemoPosition{1, 1};
    QTest::newRow("next long row") << MemoPosition{2, 3};
}

void TestMemoBox::clickPlacesTheCaret()
{
    QFETCH(MemoPosition, position);
    setText(wrappedText());
    const QPoint point = centreOf(*box_, position);

    QTest::mouseClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, point);

    // A click on the centre of a character puts the caret before that character, and positionAt
    // gives the same answer for the point, so it undoes characterRect.
    QCOMPARE(box_->cursorPosition(), position);
    QCOMPARE(box_->positionAt(point), position);
    QVERIFY(!box_->hasSelection());
}

void TestMemoBox::dragSelectsAndShiftClickExtends()
{
    setText(wrappedText());
    const MemoPosition from{0, 5};
    const MemoPosition to{1, 1};
    QTest::mousePress(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, from));
    // The button stays held from the press on, so each move takes the caret along while the anchor
    // stays at the press. The first stop is still in row 0, the second crosses into row 1.
    QTest::mouseMove(box_->viewport(), centreOf(*box_, {0, 30}));
    QTest::mouseMove(box_->viewport(), centreOf(*box_, to));
    QTest::mouseRelease(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, to));
    QCOMPARE(box_->anchorPosition(), from);
    QCOMPARE(box_->cursorPosition(), to);

    // Moving without a button held selects nothing more.
    QTest::mouseMove(box_->viewport(), centreOf(*box_, {2, 4}));
    QCOMPARE(box_->cursorPosition(), to);

    const MemoPosition further{2, 4};
    // The anchor of the finished drag is kept, so the selection grows from {0, 5} to {2, 4}
    // instead of starting anew at {1, 1}.
    QTest::mouseClick(box_->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      centreOf(*box_, further));
    QCOMPARE(box_->anchorPosition(), from);
    QCOMPARE(box_->cursorPosition(), further);
    QCOMPARE(box_->selectedText(),
             box_->document().text(from, further)); // the whole range, over the rows
}

void TestMemoBox::dragPastTheEdgesScrolls()
{
    setText(numberedRows(100));
    const QPoint start = centreOf(*box_, {2, 1});
    const QPoint below(start.x(), box_->viewport()->height() + 10);
    QTest::mousePress(box_->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // The pointer stays at one place below the box, and yet the moves must scroll on: the loop
    // waits for no timer and has to get from row 2 to row 30 or further.
    for (int i = 0; i < 30; ++i)
        QTest::mouseMove(box_->viewport(), below);
    QCOMPARE(box_->anchorPosition(), MemoPosition({2, 1}));
    const qsizetype reached = box_->cursorPosition().row;
    QVERIFY2(reached >= 30, qPrintable(QString::number(reached)));
    QVERIFY(caretOnScreen());

    for (int i = 0; i < 10; ++i)
        QTest::mouseMove(box_->viewport(), QPoint(start.x(), -10));
    QTest::mouseRelease(box_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(start.x(), -10));
    // The same must work upwards, with the pointer above the top edge. The anchor stays at {2, 1}
    // even while its row is scrolled out of view.
    QVERIFY(box_->cursorPosition().row < reached - 5);
    QVERIFY(caretOnScreen());
    QCOMPARE(box_->anchorPosition(), MemoPosition({2, 1}));
}

void TestMemoBox::doubleClickSelectsAWord()
{
    setText(QStringLiteral("first second_word third\nlast"));
    // Column 9 lies inside "second_word", which covers columns 6 to 17. The underscore counts as
    // part of the word, and the caret ends behind it.
    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, {0, 9}));
    QCOMPARE(box_->selectedText(), QStringLiteral("second_word"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 17}));

    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, {1, 3}));
    QCOMPARE(box_->selectedText(), QStringLiteral("last"));
}

void TestMemoBox::wheelScrollsAndLeavesTheCaret()
{
    setText(numberedRows(100));
    box_->setCursorPosition({1, 2});
    const QRect firstRow = box_->characterRect({0, 0});

    turnWheel(*box_, -120);
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));
    QVERIFY(box_->characterRect({0, 0}).isEmpty());
    // One notch of 120 scrolls three lines, so row 3 now stands exactly where row 0 was. Only the
    // view moves; the caret stays in row 1, out of sight.
    QCOMPARE(box_->characterRect({3, 0}).top(), firstRow.top());

    turnWheel(*box_, 120);
    QCOMPARE(box_->characterRect({0, 0}), firstRow);

    // Scrolled away, the next key brings the caret back into view.
    turnWheel(*box_, -3 * 120);
    QVERIFY(!caretOnScreen());
    // The key acts from where the caret stands in the text, column 2 of row 1, and not from the
    // scrolled view. Only then does the view follow it.
    press(box_.get(), QStringLiteral("Right"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 3}));
    QVERIFY(caretOnScreen());
}

void TestMemoBox::smallWheelStepsAddUp()
{
    // A touchpad or a smooth wheel sends an eighth of a notch at a time.
    setText(numberedRows(100));
    const QRect firstRow = box_->characterRect({0, 0});
    // Eight steps of 15 make 120, one notch, so the text moves by three lines. One step is worth
    // only 3 * 15 / 120 = 0.375 of a line; if the box dropped such fractions, it would never
    // scroll.
    for (int i = 0; i < 8; ++i)
        turnWheel(*box_, -15);
    QCOMPARE(box_->characterRect({3, 0}).top(), firstRow.top());
}

void TestMemoBox::scrollingStopsWithTheLastLineAtTheBottom()
{
    setText(numberedRows(100));
    // The box holds more than ten lines: the ten rows before the last stay in view.
    const MemoPosition tenBeforeLast{89, 0};
    // Fifty notches of three lines ask for 150 lines, more than the text has, so the scrolling
    // must stop by itself at the end.
    turnWheel(*box_, -120 * 50);
    QVERIFY(!box_->characterRect(tenBeforeLast).isEmpty());

    press(box_.get(), QStringLiteral("Ctrl+Home"));
    for (int i = 0; i < 20; ++i)
        press(box_.get(), QStringLiteral("PgDown"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({99, 6}));
    QVERIFY(!box_->characterRect(tenBeforeLast).isEmpty());
    QVERIFY(caretOnScreen());

    // Rows deleted at the end bring those above into view.
    box_->setCursorPosition({50, 0}, true);
    press(box_.get(), QStringLiteral("Delete"));
    QCOMPARE(box_->document().rowCount(), 51);
    QVERIFY(!box_->characterRect({40, 0}).isEmpty());
    press(box_.get(), QStringLiteral("Ctrl+End"));

    // A taller box shows more of the text above, not room below the end.
    box_->resize(ViewerBoxSize.width(), 2 * ViewerBoxSize.height());
    // Row 25 lies 25 lines above the last one, so it can be in view only if the added height was
    // filled with the text above.
    QVERIFY(!box_->characterRect({50 - 25, 0}).isEmpty());
}

void TestMemoBox::lineAboveTheTopLeavesTheMarginClean()
{
    // A wrapped row of letters that reach down to the bottom of their line, scrolled within.
    setText(QStringLiteral("gjpqy ").repeated(1000));
    // One notch hides the first three screen lines of the single row. The line just above the view
    // is then full of descenders that would show in the top margin if it were painted there.
    turnWheel(*box_, -120);
    QVERIFY(box_->characterRect({0, 0}).isEmpty());

    const QImage scrolled = box_->viewport()->grab().toImage();
    const QRgb base = box_->palette().color(QPalette::Base).rgb();
    // The point {20, 1} is in the margin, and positionAt gives the nearest position on the first
    // line shown. The top of that line is therefore the height of the strip, which must hold
    // nothing but the background colour.
    const int marginRows = box_->characterRect(box_->positionAt({20, 1})).top();
    QVERIFY(marginRows > 0);
    for (int y = 0; y < marginRows; ++y) {
        for (int x = 0; x < scrolled.width(); ++x)
            QVERIFY2(scrolled.pixel(x, y) == base,
                     qPrintable(QStringLiteral("%1,%2 of %3").arg(x).arg(y).arg(marginRows)));
    }
}

void TestMemoBox::copyCutAndPasteRows()
{
    setText(QStringLiteral("alpha\nbeta\ngamma"));
    box_->setCursorPosition({0, 3});
    box_->setCursorPosition({2, 3}, true);
    press(box_.get(), QStringLiteral("Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ha\nbeta\ngam"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpha\nbeta\ngamma"));

    press(box_.get(), QStringLiteral("Ctrl+X"));
    // The cut takes "ha", the whole of "beta" and "gam". What is left of rows 0 and 2, "alp" and
    // "ma", joins into one row, with the caret at the seam.
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpma"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 3}));

    press(box_.get(), QStringLiteral("End, Ctrl+V"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpmaha\nbeta\ngam"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({2, 3}));

    // Shift+Insert pastes too, over the selection.
    press(box_.get(), QStringLiteral("Shift+Home, Shift+Ins"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpmaha\nbeta\nha\nbeta\ngam"));
}

void TestMemoBox::pastedLineEndsSplitRows_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("LF") << QStringLiteral("x\ny");
    // CR LF is a single break. Taken as two it would give three rows, and the row count below
    // would fail.
    QTest::newRow("CR LF") << QStringLiteral("x\r\ny");
    QTest::newRow("CR") << QStringLiteral("x\ry");
    QTest::newRow("paragraph separator") << QStringLiteral("x\u2029y");
    QTest::newRow("line separator") << QStringLiteral("x\u2028y");
}

void TestMemoBox::pastedLineEndsSplitRows()
{
    QFETCH(QString, clipboard);
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    QGuiApplication::clipboard()->setText(clipboard);
    press(box_.get(), QStringLiteral("Ctrl+V"));
    QCOMPARE(box_->document().rowCount(), 2);
    QCOMPARE(box_->document().rowText(0), QStringLiteral("ax"));
    QCOMPARE(box_->document().rowText(1), QStringLiteral("yb"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 1}));
}

void TestMemoBox::typingAWordIsOneUndoStep()
{
    setText(QStringLiteral("one\ntwo"));
    box_->setCursorPosition({1, 3});
    QTest::keyClicks(box_.get(), QStringLiteral(" three"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("one\ntwo three"));

    press(box_.get(), QStringLiteral("Ctrl+Z"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("one\ntwo"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 3}));
    QVERIFY(caretOnScreen());
    // One undo took back all six typed characters, the blank included. That nothing is left also
    // shows that setting the text is not a step to undo.
    QVERIFY(!box_->document().canUndo());
}

void TestMemoBox::caretMoveSplitsUndoSteps()
{
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 2});
    QTest::keyClicks(box_.get(), QStringLiteral("cd"));
    // The caret returns to the same offset, so the box cannot tell the two runs apart by position;
    // the movement itself has to end the step. Otherwise a single undo would remove "cdef".
    press(box_.get(), QStringLiteral("Left, Right"));
    QTest::keyClicks(box_.get(), QStringLiteral("ef"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("abcdef"));

    press(box_.get(), QStringLiteral("Ctrl+Z"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("abcd"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 4}));
    press(box_.get(), QStringLiteral("Ctrl+Z"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 2}));
}

void TestMemoBox::redoPutsBackAndANewEditClearsIt()
{
    setText(numberedRows(100));
    // Column 5 of "row 60" is before the "0". Return makes row 60 "row 6" and row 61 "0", and the
    // typing turns row 61 into "new0".
    box_->setCursorPosition({60, 5});
    press(box_.get(), QStringLiteral("Return"));
    QTest::keyClicks(box_.get(), QStringLiteral("new"));
    // The caret is moved to the top first, so the undo has to bring it and the view back to row
    // 61. Only "new" is undone: the split by Return is a step of its own.
    press(box_.get(), QStringLiteral("Ctrl+Home, Ctrl+Z"));
    QCOMPARE(box_->document().rowText(61), QStringLiteral("0"));
    QVERIFY(caretOnScreen()); // the caret went back to the change, far down

    // Moving the caret must not clear what can be redone; only a new edit does.
    press(box_.get(), QStringLiteral("Ctrl+Home, Ctrl+Y"));
    QCOMPARE(box_->document().rowText(61), QStringLiteral("new0"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({61, 3}));
    QVERIFY(caretOnScreen());

    press(box_.get(), QStringLiteral("Ctrl+Z, Ctrl+Z"));
    QCOMPARE(box_->toPlainText(), numberedRows(100));
    // The other shortcut for redo. After two undos it brings back the split alone, so "new" is
    // still there to be redone.
    press(box_.get(), QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(box_->document().rowText(60), QStringLiteral("row 6"));
    QVERIFY(box_->document().canRedo());

    QTest::keyClicks(box_.get(), QStringLiteral("x"));
    QVERIFY(!box_->document().canRedo());
    // The typed "x" has cleared the redo steps, so this key finds nothing and "new" does not come
    // back.
    press(box_.get(), QStringLiteral("Ctrl+Y"));
    QCOMPARE(box_->document().rowText(61), QStringLiteral("x0"));
}

namespace {

QStringList menuEntries(QMenu& menu)
{
    QStringList entries;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // The mnemonic mark is removed from a copy of the text, so the action itself is unchanged.
        // A disabled entry reads "Cut(off)", which lets one list comparison check order, names and
        // state together.
        entries << action->text().remove(u'&') + (action->isEnabled() ? QString() : "(off)");
    }
    return entries;
}

// The text must match in full, without its mnemonic mark. The result is null when the menu has no
// such entry, so callers check it before use.
QAction* menuAction(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text().remove(u'&') == text)
            return action;
    }
    return nullptr;
}

} // namespace

void TestMemoBox::contextMenuOffersTheEditsThatApply()
{
    setText(QStringLiteral("one two"));
    // The caller owns the menu it is given. Its entries show the state at the time it was built,
    // so a new one is built after each change below.
    std::unique_ptr<QMenu> menu(box_->createStandardContextMenu());
    QCOMPARE(menuEntries(*menu), QStringList({"Undo(off)", "Redo(off)", "Cut(off)", "Copy(off)",
                                              "Paste(off)", "Delete(off)", "Select All"}));

    box_->setCursorPosition({0, 3});
    QTest::keyClicks(box_.get(), QStringLiteral("!"));
    // Selects the "!" just typed, which turns on Cut, Copy and Delete. The typing has given Undo
    // something to take back, and the clipboard text enables Paste.
    press(box_.get(), QStringLiteral("Shift+Left"));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    menu.reset(box_->createStandardContextMenu());
    QCOMPARE(menuEntries(*menu),
             QStringList({"Undo", "Redo(off)", "Cut", "Copy", "Paste", "Delete", "Select All"}));

    // Takes the "!" away and the selection with it. The one undo step has become a redo step, so
    // those two entries change places.
    press(box_.get(), QStringLiteral("Ctrl+Z"));
    menu.reset(box_->createStandardContextMenu());
    QCOMPARE(menuEntries(*menu), QStringList({"Undo(off)", "Redo", "Cut(off)", "Copy(off)", "Paste",
                                              "Delete(off)", "Select All"}));
}

void TestMemoBox::contextMenuActionsAct()
{
    setText(QStringLiteral("one two"));
    // Builds a new menu for each action so that its entries fit the present text and selection.
    // Triggering a disabled action does nothing, so an entry that is wrongly off shows up in the
    // check after it.
    const auto trigger = [this](const QString& text) {
        std::unique_ptr<QMenu> menu(box_->createStandardContextMenu());
        QAction* action = menuAction(*menu, text);
        QVERIFY2(action, qPrintable(text));
        action->trigger();
    };

    trigger(QStringLiteral("Select All"));
    QCOMPARE(box_->selectedText(), QStringLiteral("one two"));
    trigger(QStringLiteral("Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one two"));
    // Select All left the anchor at the start, so bringing the caret back to column 3 narrows the
    // selection to "one".
    box_->setCursorPosition({0, 3}, true);
    trigger(QStringLiteral("Cut"));
    QCOMPARE(box_->toPlainText(), QStringLiteral(" two"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    box_->setCursorPosition({0, 4});
    trigger(QStringLiteral("Paste"));
    QCOMPARE(box_->toPlainText(), QStringLiteral(" twoone"));
    box_->setCursorPosition({0, 0});
    box_->setCursorPosition({0, 4}, true);
    trigger(QStringLiteral("Delete"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("one"));
    trigger(QStringLiteral("Undo"));
    QCOMPARE(box_->toPlainText(), QStringLiteral(" twoone"));
    trigger(QStringLiteral("Redo"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("one"));
}

void TestMemoBox::rightClickOpensTheMenu()
{
    setText(QStringLiteral("one two"));
    const QPoint point = centreOf(*box_, {0, 5});
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, box_->viewport()->mapToGlobal(point));
    QApplication::sendEvent(box_->viewport(), &event);
    // The event call has returned while the menu is still open, so the menu must not be run in a
    // way that blocks until it closes.
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(menuAction(*menu, QStringLiteral("Select All")));
    // QPointer turns null when the object is destroyed. The deletion may wait for the event loop,
    // so the test polls for it instead of looking once.
    QPointer<QMenu> watched(menu);
    menu->close();
    QTRY_VERIFY(!watched); // deleted once closed
}

void TestMemoBox::preeditShowsWithoutEnteringText()
{
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    const QImage before = box_->viewport()->grab().toImage();

    // An event with a preedit string and no commit string: the letters are only being composed.
    // They must appear on screen but stay out of the text, the caret position and the undo
    // history.
    QInputMethodEvent composing(QStringLiteral("kana"), {});
    QApplication::sendEvent(box_.get(), &composing);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 1}));
    QVERIFY(!box_->document().canUndo());
    box_->setCursorPosition({0, 1});
    QVERIFY2(box_->viewport()->grab().toImage() != before, "the preedit is not shown");

    // An empty preedit string ends the composition without committing anything, and the box must
    // then look exactly as it did before.
    QInputMethodEvent cancelled(QString(), {});
    QApplication::sendEvent(box_.get(), &cancelled);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab"));
    box_->setCursorPosition({0, 1}); // the caret shown, whatever its blinking did
    QCOMPARE(box_->viewport()->grab().toImage(), before);
}

void TestMemoBox::preeditLooksUnlikeCommittedText()
{
    // The same letters composing and typed: a person sees which are not in the text yet.
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    QInputMethodEvent composing(QStringLiteral("kana"), {});
    QApplication::sendEvent(box_.get(), &composing);
    box_->setCursorPosition({0, 1});
    const QImage preedit = box_->viewport()->grab().toImage();
    QInputMethodEvent cancelled(QString(), {});
    QApplication::sendEvent(box_.get(), &cancelled);

    // The same six letters, "a", "kana" and "b", with the caret set to the same place, but now all
    // part of the text. A difference between the pictures therefore comes from how the preedit is
    // drawn.
    setText(QStringLiteral("akanab"));
    box_->setCursorPosition({0, 1});
    QVERIFY(box_->viewport()->grab().toImage() != preedit);
}

void TestMemoBox::commitStringIsInserted()
{
    setText(QStringLiteral("ab\ncd"));
    box_->setCursorPosition({1, 1});
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(box_.get(), &composing);
    // The commit takes the place of the preedit "ka", which was never in the text: only the one
    // committed character comes in between "c" and "d".
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u304B"));
    QApplication::sendEvent(box_.get(), &committed);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab\nc\u304Bd"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));

    // A commit that replaces the character before the caret, as a compose key does.
    QInputMethodEvent replacing;
    // The -1 and 1 are a start relative to the caret and a length: the character just before the
    // caret goes and the new one takes its place. One out and one in, so the caret stays at column
    // 2.
    replacing.setCommitString(QStringLiteral("\u00E9"), -1, 1);
    QApplication::sendEvent(box_.get(), &replacing);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab\nc\u00E9d"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));
}

void TestMemoBox::inputMethodQueriesAgreeWithTheCaret()
{
    setText(wrappedText());
    const MemoPosition caret{2, 50};
    box_->setCursorPosition(caret);
    const QRect rect = query(Qt::ImCursorRectangle).toRect();
    // The input method gets its rectangle in the coordinates of the widget, while characterRect
    // uses those of the viewport, so the viewport's offset is added. Widths are not compared, as
    // the caret and a character need not be equally wide.
    const QRect character = box_->characterRect(caret).translated(box_->viewport()->pos());
    QCOMPARE(rect.topLeft(), character.topLeft());
    QCOMPARE(rect.height(), character.height());

    const QString surrounding = query(Qt::ImSurroundingText).toString();
    const int position = query(Qt::ImCursorPosition).toInt();
    // The surrounding text is the caret's row, and the position counts from the start of that row
    // and not of the document. The parts before and after the caret are checked separately, so a
    // shifted position cannot pass.
    QCOMPARE(surrounding.left(position), box_->document().text({caret.row, 0}, caret));
    QCOMPARE(surrounding.mid(position),
             box_->document().text(caret, {caret.row, box_->document().rowLength(caret.row)}));

    // A selection within the row: the anchor and the selected text agree too.
    box_->setCursorPosition({2, 54}, true);
    QCOMPARE(query(Qt::ImAnchorPosition).toInt(), 50);
    QCOMPARE(query(Qt::ImCurrentSelection).toString(), box_->selectedText());
}

namespace {

// With blanks, each ninth character is one, so the words have eight letters: "abcdefgh jklmnopq
// s". Without them there is nowhere to wrap but between letters.
QString longRow(bool blanks, qsizetype length)
{
    QString row;
    row.reserve(length);
    for (qsizetype i = 0; row.size() < length; ++i)
        row += blanks && i % 9 == 8 ? QLatin1Char(' ') : QLatin1Char('a' + i % 26);
    return row;
}

} // namespace

void TestMemoBox::longRowsAreEditedInPlace_data()
{
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<int>("length");
    QTest::newRow("1 MB without blanks") << false << (1 << 20);
    QTest::newRow("100 KB with blanks") << true << 100 * 1000;
}

void TestMemoBox::longRowsAreEditedInPlace()
{
    QFETCH(bool, blanks);
    QFETCH(int, length);
    const QString row = longRow(blanks, length);
    setText(QStringLiteral("first\n") + row + QStringLiteral("\nlast"));

    press(box_.get(), QStringLiteral("Ctrl+End"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({2, 4}));
    QVERIFY(caretOnScreen());
    press(box_.get(), QStringLiteral("Up"));
    QCOMPARE(box_->cursorPosition().row, 1);
    // Up from the last row must reach the last screen line of the long row, so the column has to
    // be within 200 of its end. Landing at the start of the row would fail.
    QVERIFY(box_->cursorPosition().column > length - 200);
    QVERIFY(caretOnScreen());
    // Down and Home go to the start of "last", and Left crosses the break to the very end of the
    // long row, column `length`.
    press(box_.get(), QStringLiteral("Down, Home, Left"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, length}));
    QVERIFY(caretOnScreen());

    QTest::keyClicks(box_.get(), QStringLiteral("END"));
    // The first insertion was at the end, so the middle of the row still has its old column.
    // Together the two insertions add six characters.
    box_->setCursorPosition({1, length / 2});
    QVERIFY(caretOnScreen());
    QTest::keyClicks(box_.get(), QStringLiteral("MID"));
    QVERIFY(caretOnScreen());

    const QString edited = box_->document().rowText(1);
    QCOMPARE(edited.size(), length + 6);
    QCOMPARE(edited.mid(length / 2, 3), QStringLiteral("MID"));
    QVERIFY(edited.endsWith(QStringLiteral("END")));
    QCOMPARE(edited.left(length / 2), row.left(length / 2));
    QCOMPARE(box_->document().rowText(2), QStringLiteral("last"));
}

void TestMemoBox::upAndDownCrossASegmentBoundaryByOneLine_data()
{
    QTest::addColumn<bool>("blanks");
    QTest::newRow("without blanks") << false;
    QTest::newRow("with blanks") << true;
}

void TestMemoBox::upAndDownCrossASegmentBoundaryByOneLine()
{
    QFETCH(bool, blanks);
    setText(longRow(blanks, 3 * MemoLayout::SegmentLength));
    const int line = lineHeight();
    // The first character of the second segment: the first on its screen line.
    MemoPosition boundary{0, MemoLayout::SegmentLength};
    box_->setCursorPosition(boundary);
    press(box_.get(), QStringLiteral("Home"));
    boundary = box_->cursorPosition();
    // With blanks the line that holds this column may begin a little earlier, so the start found
    // by Home is taken as the boundary if it is fewer than 256 columns before it.
    QVERIFY(boundary.column > MemoLayout::SegmentLength - 256);
    // Lines apart on screen, measured after the move (the box may have scrolled).
    const auto linesFromBoundary = [&] {
        const int y = box_->characterRect(box_->cursorPosition()).top();
        return (y - box_->characterRect(boundary).top()) / line;
    };

    press(box_.get(), QStringLiteral("Up"));
    // Exactly one line: neither a line skipped at the seam nor a caret that stays on the same one.
    // The column limits below make sure that it is the neighbouring line of text.
    QCOMPARE(linesFromBoundary(), -1);
    QVERIFY(box_->cursorPosition().column < boundary.column);
    QVERIFY(box_->cursorPosition().column > boundary.column - 200);
    QVERIFY(caretOnScreen());

    press(box_.get(), QStringLiteral("Down"));
    QCOMPARE(box_->cursorPosition(), boundary);
    press(box_.get(), QStringLiteral("Down"));
    QCOMPARE(linesFromBoundary(), 1);
    QVERIFY(caretOnScreen());
}

void TestMemoBox::endStaysOnTheLastLineOfASegment()
{
    setText(longRow(true, 3 * MemoLayout::SegmentLength));
    box_->setCursorPosition({0, MemoLayout::SegmentLength});
    // Home goes to the first column of the line at the boundary and Up to the line before it,
    // whose end lies right where the two segments meet.
    press(box_.get(), QStringLiteral("Home, Up"));
    const int y = box_->characterRect(box_->cursorPosition()).top();

    press(box_.get(), QStringLiteral("End"));
    // The column at the end of this line touches the start of the next segment. The caret must be
    // drawn on the line where End was pressed, and stay there after a character is typed.
    QCOMPARE(box_->characterRect(box_->cursorPosition()).top(), y);
    QTest::keyClicks(box_.get(), QStringLiteral("Z"));
    QCOMPARE(box_->characterRect(box_->cursorPosition()).top(), y);
}

void TestMemoBox::longRowSavesItsBytesBack()
{
    TempWorkspace workspace;
    QByteArray bytes = QByteArrayLiteral("head\r\n");
    // The byte E9 followed by a line end is not valid UTF-8, so the box has to keep it in a form
    // that saving turns back into the same byte.
    bytes += longRow(false, 1 << 20).toLatin1() + "\xE9\r\n";
    bytes += longRow(true, 100 * 1000).toLatin1() + "\r\n";
    bytes += "tail\r\n";
    workspace.write("long.txt", Bytes(bytes.constData(), bytes.size()));

    QVERIFY(box_->appendFile(workspace.filePath("long.txt")));
    // Makes the box lay out and show the end of the long text first, which must leave the saved
    // bytes untouched.
    press(box_.get(), QStringLiteral("Ctrl+End"));
    QVERIFY(caretOnScreen());
    box_->document().save(workspace.filePath("saved.txt"));
    QCOMPARE(workspace.read("saved.txt"), workspace.read("long.txt"));
}

void TestMemoBox::loneLineFeedMarkIsSavedAsLf_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
}

void TestMemoBox::loneLineFeedMarkIsSavedAsLf()
{
    QFETCH(bool, pasted);
    TempWorkspace workspace;
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    if (pasted) {
        // The mark comes together with an "x", so both ways of entering it leave the same text:
        // "a", the mark, "x", "b".
        QGuiApplication::clipboard()->setText(QString(QChar(LoneLineFeedMark)) + u'x');
        press(box_.get(), QStringLiteral("Ctrl+V"));
    } else {
        typeCharacter(box_.get(), QChar(LoneLineFeedMark));
        QTest::keyClicks(box_.get(), QStringLiteral("x"));
    }
    // Unlike a pasted line feed, the mark does not split the row; it stays in it as a character.
    QCOMPARE(box_->document().rowCount(), 1);

    box_->document().save(workspace.filePath("out.txt"));
    // The mark inside the row becomes a bare LF, while the row itself ends in CR LF, even though
    // it is the last one.
    QCOMPARE(workspace.read("out.txt"), Bytes("a\nxb\r\n"));
}

// Supplies the main function with the QApplication that widgets need. The moc include has to
// follow because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMemoBox)
#include "tst_memobox.moc"
