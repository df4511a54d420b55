// The text box under the keyboard: typing and deleting, the caret keys on short, wrapped and
// long texts, and the focus keys in the dialogs around it.

#include "DialogControls.h"
#include "MemoBoxFixture.h"

#include "TempWorkspace.h"

#include "dialogs/TextViewer.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Drives the text box with key presses, on its own and inside the viewer and editor dialogs, and
// checks the text, the caret, the anchor and the focus afterwards. The table tests count places as
// offsets into the whole text, a row break taking one, and convert with the fixture's `at` and
// `offsetOf`; the others use row and column. Tests of the box alone work on the fixture's `box_`,
// while those of a dialog destroy it first and use the dialog's own box. Tests of wrapping and
// paging measure with `characterRect`, since where lines break depends on the font.
class TestMemoBoxKeys : public MemoBoxFixture
{
    Q_OBJECT

private slots:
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
    void wordKeysCrossAWordOfAnyLength();
};

// Keys on a text with the selection from `anchor` to `cursor` (offsets into the text).

void TestMemoBoxKeys::keysEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");

    // Offset 4 lies between "c" and "d": two letters, the row break and "c" come before it. Three
    // typed letters bring the caret to 7.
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
    // The emoji is two UTF-16 units, offsets 1 and 2. Taking one unit would leave half a surrogate
    // pair, so the caret goes from 3 straight to 1.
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
    // A break at the very end leaves an empty last row with the caret on it, one past the break.
    QTest::newRow("enter at the end") << "ab" << 2 << 2 << ""
                                      << "Return"
                                      << "ab\n"
                                      << 3;
    // The keypad's Enter is a key code of its own in Qt, apart from Return, so it has a row of its
    // own.
    QTest::newRow("keypad enter") << "abcd" << 1 << 1 << ""
                                  << "Enter"
                                  << "a\nbcd" << 2;
    QTest::newRow("ctrl+backspace by word") << "one two three" << 13 << 13 << ""
                                            << "Ctrl+Backspace"
                                            << "one two " << 8;
    // Blanks before the caret go together with the word in front of them: from 9 back over two
    // blanks and "two" to 4.
    QTest::newRow("ctrl+backspace over blanks") << "one two  " << 9 << 9 << ""
                                                << "Ctrl+Backspace"
                                                << "one " << 4;
    // At the start of a row the break alone is removed; the word "one" before it stays.
    QTest::newRow("ctrl+backspace joins rows") << "one\ntwo" << 4 << 4 << ""
                                               << "Ctrl+Backspace"
                                               << "onetwo" << 3;
    // Forwards, the blank after the word goes too, so "two " is taken and the caret is left right
    // before "three".
    QTest::newRow("ctrl+delete by word") << "one two three" << 4 << 4 << ""
                                         << "Ctrl+Delete"
                                         << "one three" << 4;
    QTest::newRow("ctrl+delete joins rows") << "one\ntwo" << 3 << 3 << ""
                                            << "Ctrl+Delete"
                                            << "onetwo" << 3;
    QTest::newRow("typing over a selection") << "hello world" << 0 << 5 << "bye"
                                             << ""
                                             << "bye world" << 3;
    // The anchor at 9 lies behind the caret at 2. Offsets 2 to 8 are replaced, leaving "on" and
    // "hree" around the "X", with the caret after it.
    QTest::newRow("typing over a backward selection over rows")
        << "one\ntwo\nthree" << 9 << 2 << "X"
        << ""
        << "onXhree" << 3;
    QTest::newRow("backspace removes the selection") << "one\ntwo" << 1 << 5 << ""
                                                     << "Backspace"
                                                     << "owo" << 1;
    // With a selection the word keys act as plain ones: "w" goes, and the "t" before it stays.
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

void TestMemoBoxKeys::keysEdit()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);

    setText(text);
    // The first call puts caret and anchor together, and the second moves the caret alone. With
    // equal offsets this leaves no selection.
    box_->setCursorPosition(at(anchor));
    box_->setCursorPosition(at(cursor), true);
    // A table row gives either text to type or keys to press, the other being empty, so the order
    // of these two calls does not matter.
    QTest::keyClicks(box_.get(), typed);
    press(box_.get(), keys);

    QCOMPARE(box_->toPlainText(), expected);
    QCOMPARE(offsetOf(box_->cursorPosition()), expectedCursor);
    // Holds for every table row: an edit uses up the selection, and the rows without an edit start
    // with none.
    QVERIFY(!box_->hasSelection());
    QVERIFY(caretOnScreen());
}

void TestMemoBoxKeys::tabMovesTheFocusAndCtrlTabTypesATab_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("textAfter");

    // The focus is compared by object name. The text column is always that of Memo1, where the
    // keys start, so a Tab that moves the focus must also leave no tab character there.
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
    // In the viewer the next stop after the box is a button, so Tab must leave the box there as
    // well.
    QTest::newRow("viewer: tab") << false << "Tab"
                                 << "BBSaveAs"
                                 << "";
    QTest::newRow("viewer: ctrl+tab") << false << "Ctrl+Tab"
                                      << "Memo1"
                                      << "\t";
}

void TestMemoBoxKeys::tabMovesTheFocusAndCtrlTabTypesATab()
{
    QFETCH(bool, editor);
    QFETCH(QString, keys);
    QFETCH(QString, focusAfter);
    QFETCH(QString, textAfter);

    // Declared before the dialog and so destroyed after it, which keeps the workspace in place for
    // as long as the dialog exists.
    TempWorkspace workspace; // the dialogs read their (missing) files from the current folder
    // The dialog brings boxes of its own, and the fixture's must not hold the focus. From here on
    // `box_` is null, so fixture helpers that use it are out of bounds.
    box_.reset();
    DialogParams params;
    params.ViewerFile = "view.txt";
    params.EditorFile1 = "t1.zek";
    params.EditorFile2 = "t2.zek";
    params.EditorFile3 = "t3.zek";
    std::unique_ptr<QDialog> dialog;
    if (editor)
        dialog = std::make_unique<TemplateEditor>(params);
    else
        dialog = std::make_unique<TextViewer>(params);
    QVERIFY(showActive(*dialog));
    auto* memo = dialog->findChild<MemoBox*>(QStringLiteral("Memo1"));
    QVERIFY(memo);
    memo->setFocus();

    // The focus widget is asked for again at each key, because a Tab moves it: in "Tab, Tab" the
    // second one has to go to Memo2 to arrive at Memo3.
    for (const QKeyCombination key : keysOf(keys))
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());

    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(memo->toPlainText(), textAfter);
    dialog->hide();
}

void TestMemoBoxKeys::clickInTheViewerGivesTheBoxTheFocus()
{
    TempWorkspace workspace;
    workspace.write("view.txt", "first line\r\nsecond line\r\n");
    box_.reset();
    DialogParams params;
    params.ViewerFile = "view.txt";
    TextViewer viewer(params);
    QVERIFY(showActive(viewer));
    // The focus starts on a button, so that the click is what brings it to the box.
    control<QPushButton>(viewer, "BBOk")->setFocus();

    MemoBox& memo = *control<MemoBox>(viewer, "Memo1");
    // The viewport receives the mouse, and `characterRect` is in its coordinates, so the centre
    // needs no conversion.
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier,
                      memo.characterRect({1, 3}).center());
    QCOMPARE(QApplication::focusWidget(), &memo);
    // A click on the middle of a character puts the caret before it: here before the "o" of
    // "second", where the "X" then goes in.
    QCOMPARE(memo.cursorPosition(), MemoPosition({1, 3}));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    QCOMPARE(memo.document().rowText(1), QStringLiteral("secXond line"));
    viewer.hide();
}

// A box with hardly any room for text must still carry out every key, page keys included, where a
// page could come out as no lines at all.
void TestMemoBoxKeys::aTinyBoxStillEdits()
{
    setText(QStringLiteral("one two\nthree"));
    box_->resize(14, 14);
    // The walk has to finish at the end of the text, where "!" is then typed; Ctrl+Home does the
    // same for "?" at the start.
    press(box_.get(), QStringLiteral("Ctrl+End, Up, Up, End, Down, Home, PgUp, PgDown"));
    QTest::keyClicks(box_.get(), QStringLiteral("!"));
    press(box_.get(), QStringLiteral("Ctrl+Home"));
    QTest::keyClicks(box_.get(), QStringLiteral("?"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("?one two\nthree!"));
    // An empty rectangle would mean that the caret's character is out of sight.
    QVERIFY(!box_->characterRect(box_->cursorPosition()).isEmpty());
}

// Caret keys on two short rows and a third: the caret and the anchor afterwards (offsets).

void TestMemoBoxKeys::keysMoveTheCaret_data()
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
    QTest::newRow("ctrl+right") << 0 << "Ctrl+Right" << 4 << 4;
    // From "two" the word key stops at the row's end, 7. Crossing the break to 8 takes another
    // press, as the next row shows.
    QTest::newRow("ctrl+right to the row end") << 4 << "Ctrl+Right" << 7 << 7;
    QTest::newRow("ctrl+right over a row break") << 7 << "Ctrl+Right" << 8 << 8;
    // Offset 14 is inside "three", which starts at 12, so the first press goes to the start of the
    // word the caret is in.
    QTest::newRow("ctrl+left") << 14 << "Ctrl+Left" << 12 << 12;
    QTest::newRow("ctrl+left over a blank") << 12 << "Ctrl+Left" << 8 << 8;
    QTest::newRow("ctrl+left over a row break") << 8 << "Ctrl+Left" << 7 << 7;
    QTest::newRow("down") << 2 << "Down" << 10 << 10;
    // Offset 16 is column 8 of row 1. Row 2 has three characters, so the caret stops at its end,
    // 21.
    QTest::newRow("down to a shorter row") << 16 << "Down" << 21 << 21;
    // With no line below, Down goes to the end of the text; in the same way Up on the first row
    // goes to its start.
    QTest::newRow("down on the last row") << 19 << "Down" << 21 << 21;
    QTest::newRow("up") << 10 << "Up" << 2 << 2;
    QTest::newRow("up on the first row") << 3 << "Up" << 0 << 0;
    QTest::newRow("home") << 14 << "Home" << 8 << 8;
    QTest::newRow("end") << 14 << "End" << 17 << 17;
    QTest::newRow("ctrl+home") << 14 << "Ctrl+Home" << 0 << 0;
    QTest::newRow("ctrl+end") << 2 << "Ctrl+End" << 21 << 21;
    QTest::newRow("shift+right") << 1 << "Shift+Right, Shift+Right" << 3 << 1;
    // The anchor stays at 8 while the caret goes back over the break to 7, so a selection may run
    // backwards.
    QTest::newRow("shift+left over a row break") << 8 << "Shift+Left" << 7 << 8;
    QTest::newRow("shift+ctrl+right") << 0 << "Shift+Ctrl+Right" << 4 << 0;
    QTest::newRow("shift+down") << 2 << "Shift+Down" << 10 << 2;
    QTest::newRow("shift+up") << 10 << "Shift+Up" << 2 << 10;
    QTest::newRow("shift+home") << 14 << "Shift+Home" << 8 << 14;
    QTest::newRow("shift+end") << 14 << "Shift+End" << 17 << 14;
    QTest::newRow("shift+ctrl+end") << 14 << "Shift+Ctrl+End" << 21 << 14;
    QTest::newRow("shift+ctrl+home") << 14 << "Shift+Ctrl+Home" << 0 << 14;
    // The selection is 1 to 3. Right without Shift drops it and stays at its end, 3, instead of
    // moving on to 4.
    QTest::newRow("right ends a selection at its end")
        << 1 << "Shift+Right, Shift+Right, Right" << 3 << 3;
    // The caret stands at 3, yet Left goes to the selection's start, 1, and not one step back to
    // 2.
    QTest::newRow("left ends a selection at its start")
        << 1 << "Shift+Right, Shift+Right, Left" << 1 << 1;
    QTest::newRow("select all") << 14 << "Ctrl+A" << 21 << 0;
}

void TestMemoBoxKeys::keysMoveTheCaret()
{
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, expectedCursor);
    QFETCH(int, expectedAnchor);

    setText(QStringLiteral("one two\none three\none"));
    // This sets the anchor as well, so in the Shift rows the expected anchor is the starting
    // offset, except for Ctrl+A, which moves it to 0.
    box_->setCursorPosition(at(start));
    press(box_.get(), keys);

    QCOMPARE(offsetOf(box_->cursorPosition()), expectedCursor);
    QCOMPARE(offsetOf(box_->anchorPosition()), expectedAnchor);
    QVERIFY(caretOnScreen());
    QCOMPARE(box_->toPlainText(), QStringLiteral("one two\none three\none"));
}

void TestMemoBoxKeys::homeAndEndStayOnTheScreenLineOfAWrappedRow()
{
    setText(wrappedText());
    const MemoPosition middle{0, box_->document().rowLength(0) / 2};
    box_->setCursorPosition(middle);
    const int y = box_->characterRect(middle).top();
    // The test needs a row that wraps above its middle; otherwise Home would go to column 0 and
    // prove nothing.
    QVERIFY2(y > box_->characterRect({0, 0}).top(), "the row does not wrap");

    press(box_.get(), QStringLiteral("Home"));
    const MemoPosition home = box_->cursorPosition();
    QVERIFY(home.row == 0 && home.column > 0 && home.column < middle.column);
    QCOMPARE(box_->characterRect(home).top(), y);
    // The character before is one line higher, so Home stopped at the first character of the line
    // and not somewhere along it.
    QVERIFY(box_->characterRect({0, home.column - 1}).top() < y);

    press(box_.get(), QStringLiteral("Shift+End"));
    const MemoPosition end = box_->cursorPosition();
    QVERIFY(end.row == 0 && end.column > middle.column);
    QCOMPARE(box_->anchorPosition(), home);
    QCOMPARE(box_->characterRect(end).top(), y);
    // End stops before the blank at which the row wraps, and the character after that blank
    // already starts the next line.
    QVERIFY(box_->characterRect({0, end.column + 1}).top() > y);
    QCOMPARE(box_->selectedText().trimmed(), box_->selectedText()); // no blank of the break

    // Without Shift, Home and End must find the same place again, with no drift to the next line
    // from the position at the wrap.
    press(box_.get(), QStringLiteral("Home, End"));
    QCOMPARE(box_->cursorPosition(), end);
}

void TestMemoBoxKeys::upAndDownKeepTheColumnsX()
{
    setText(wrappedText());
    const int line = lineHeight();
    const MemoPosition start{0, 20};
    box_->setCursorPosition(start);
    const QRect first = box_->characterRect(start);

    press(box_.get(), QStringLiteral("Down"));
    QRect now = box_->characterRect(box_->cursorPosition());
    // One line lower: a line height need not be a whole pixel, so a row's top may round either way.
    QVERIFY(std::abs(now.top() - (first.top() + line)) <= 1);
    // The caret can stand only between characters, so x may differ by about the width of one.
    QVERIFY2(std::abs(now.left() - first.left()) <= first.width() + 8, "x was not kept");

    // Down to the last line of the long row, over the short row and into the next long one.
    while (box_->cursorPosition().row == 0)
        press(box_.get(), QStringLiteral("Down"));
    // The short row has just two characters, so the caret is held at its end, left of the x it
    // came with.
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));
    press(box_.get(), QStringLiteral("Down"));
    // The x of column 20 is remembered through the short row. Had it been taken anew there, the
    // caret would now be near column 2.
    QCOMPARE(box_->cursorPosition(), MemoPosition({2, 20}));
    QVERIFY(caretOnScreen());

    // Back up over the short row and through every wrapped line to the first.
    press(box_.get(), QStringLiteral("Up, Up"));
    QCOMPARE(box_->cursorPosition().row, 0);
    // Up is repeated until the caret is back on the first screen line. The steps are counted by
    // height, as the number of wrapped lines depends on the font.
    while (box_->characterRect(box_->cursorPosition()).top() > first.top()) {
        press(box_.get(), QStringLiteral("Up"));
        QVERIFY(caretOnScreen());
    }
    QCOMPARE(box_->cursorPosition(), start);
}

void TestMemoBoxKeys::upAndDownAfterAnEditStartFromTheNewColumn_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("backspace") << "Backspace, Backspace, Backspace";
    // From about column 8, three backspaces move the caret three columns left and three letters
    // move it three right; undo takes it back to where "Q" was typed.
    QTest::newRow("typing") << "X, Y, Z";
    QTest::newRow("undo") << "Ctrl+Z";
}

void TestMemoBoxKeys::upAndDownAfterAnEditStartFromTheNewColumn()
{
    QFETCH(QString, edit);
    const QString longer = QStringLiteral("\nabcdefghijklmnopqrstuvwxyz");
    setText(QStringLiteral("abcdefghij") + longer + longer + longer);
    box_->setCursorPosition({1, 2});
    QTest::keyClicks(box_.get(), QStringLiteral("Q")); // something to undo, away from the caret
    box_->setCursorPosition({0, 8});
    // This first Down makes the box remember the x of column 8, which the edit that follows has to
    // make it forget.
    press(box_.get(), QStringLiteral("Down"));
    press(box_.get(), edit);
    const MemoPosition edited = box_->cursorPosition();
    QCOMPARE(edited.row, 1);
    const int x = box_->characterRect(edited).left();

    // Down goes on from where the edit left the caret, not from the column before it.
    press(box_.get(), QStringLiteral("Down"));
    QCOMPARE(box_->cursorPosition().row, 2);
    const int now = box_->characterRect(box_->cursorPosition()).left();
    // Five pixels allow for the nearest character edge. Going by the remembered x would miss by
    // about three characters or more.
    QVERIFY2(std::abs(now - x) <= 5, qPrintable(QStringLiteral("%1 for %2").arg(now).arg(x)));
}

void TestMemoBoxKeys::pagesMoveByAScreen()
{
    // Enough rows for two full pages: if the second reached the end of the text, it would be cut
    // short and `2 * page` would not hold.
    setText(numberedRows(200));
    const int screenLines = box_->viewport()->height() / lineHeight();
    press(box_.get(), QStringLiteral("PgDown"));
    const qsizetype page = box_->cursorPosition().row;
    // A page may keep up to two lines of the last screen in view, but must not move by less than
    // that.
    QVERIFY2(page >= screenLines - 2, qPrintable(QString::number(page)));
    QVERIFY(caretOnScreen());
    // `characterRect` is empty for a character that is not on screen, so this shows that the view
    // moved along with the caret.
    QVERIFY2(box_->characterRect({0, 0}).isEmpty(), "the text did not scroll");

    press(box_.get(), QStringLiteral("PgDown"));
    QCOMPARE(box_->cursorPosition().row, 2 * page);
    QVERIFY(caretOnScreen());

    press(box_.get(), QStringLiteral("Shift+PgUp"));
    // Up and down must use the same step, so that a page up returns to the row the page down came
    // from. The anchor stays behind with Shift.
    QCOMPARE(box_->cursorPosition().row, page);
    QCOMPARE(box_->anchorPosition().row, 2 * page);
    QVERIFY(caretOnScreen());

    press(box_.get(), QStringLiteral("PgUp"));
    // The move starts from the caret at `page` and not from the anchor, and without Shift it drops
    // the selection.
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 0}));
    QVERIFY(!box_->hasSelection());
    QVERIFY(caretOnScreen());
}

void TestMemoBoxKeys::documentKeysReachBothEndsOfALongText()
{
    setText(numberedRows(5000));
    press(box_.get(), QStringLiteral("Ctrl+End"));
    // Rows count from 0, so the last of 5000 is 4999, and the caret stands after its eight
    // characters.
    QCOMPARE(box_->cursorPosition(), MemoPosition({4999, 8}));
    QVERIFY(caretOnScreen());
    // The last line is at the bottom of the box, not alone at its top.
    QVERIFY(!box_->characterRect({4990, 0}).isEmpty());

    press(box_.get(), QStringLiteral("Ctrl+Home"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 0}));
    QVERIFY(caretOnScreen());
}

void TestMemoBoxKeys::wordKeysCrossAWordOfAnyLength()
{
    // Long enough that a search for the word's end which gives up after some fixed distance would
    // stop inside it.
    const QString word(8193, u'w');
    setText(QStringLiteral("ab ") + word + QStringLiteral(" cd"));
    box_->setCursorPosition({0, 3});
    press(box_.get(), QStringLiteral("Ctrl+Right"));
    // The word starts at 3 and ends at 8196; the blank after it is crossed too, which makes 8197.
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 3 + word.size() + 1}));
    press(box_.get(), QStringLiteral("Ctrl+Left"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 3}));
    press(box_.get(), QStringLiteral("Ctrl+Shift+Right"));
    QCOMPARE(box_->selectedText(), word + u' ');
    // Placing the caret right after the word also drops the selection, so that Ctrl+Backspace
    // works by word and not on the selected text.
    box_->setCursorPosition({0, 3 + word.size()});
    press(box_.get(), QStringLiteral("Ctrl+Backspace"));
    // The word goes in one press and the blanks on both sides stay, hence the two between "ab" and
    // "cd".
    QCOMPARE(box_->document().text(), QStringLiteral("ab  cd"));
}

QTEST_MAIN(TestMemoBoxKeys)
#include "tst_memobox_keys.moc"
