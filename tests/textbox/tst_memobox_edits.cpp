// The text box's edits as a whole: the clipboard, undo and redo, and the context menu.

#include "MemoBoxFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTest>

// The tests edit box_ from the keyboard or through its context menu and check the text together
// with the caret, since undo, redo and paste must each leave the caret at the change. Qt Test runs
// each private slot as a test, except one ending in _data, which supplies the rows for its
// namesake.
class TestMemoBoxEdits : public MemoBoxFixture
{
    Q_OBJECT

private slots:
    void copyCutAndPasteRows();
    void pastedLineEndsSplitRows_data();
    void pastedLineEndsSplitRows();
    void typingAWordIsOneUndoStep();
    void caretMoveSplitsUndoSteps();
    void redoPutsBackAndANewEditClearsIt();
    void contextMenuOffersTheEditsThatApply();
    void contextMenuActionsAct();
    void rightClickOpensTheMenu();
};

// One clipboard text is carried through copy, cut and two pastes, so each step depends on the text
// and caret left by the one before.
void TestMemoBoxEdits::copyCutAndPasteRows()
{
    setText(QStringLiteral("alpha\nbeta\ngamma"));
    box_->setCursorPosition({0, 3});
    box_->setCursorPosition({2, 3}, true);
    press(box_.get(), QStringLiteral("Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ha\nbeta\ngam"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpha\nbeta\ngamma"));

    press(box_.get(), QStringLiteral("Ctrl+X"));
    // The cut runs from row 0, column 3 to row 2, column 3, so "alp" and "ma" meet in one row and
    // the caret stays at the seam.
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpma"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 3}));

    press(box_.get(), QStringLiteral("End, Ctrl+V"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpmaha\nbeta\ngam"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({2, 3}));

    // Shift+Insert pastes too, over the selection.
    press(box_.get(), QStringLiteral("Shift+Home, Shift+Ins"));
    // Shift+Home had selected "gam", which the three pasted rows replace.
    QCOMPARE(box_->toPlainText(), QStringLiteral("alpmaha\nbeta\nha\nbeta\ngam"));
}

// Each row is a line end that other programs may put on the clipboard. CR LF must count as one
// break, or an empty row would appear between x and y.
void TestMemoBoxEdits::pastedLineEndsSplitRows_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("LF") << QStringLiteral("x\ny");
    QTest::newRow("CR LF") << QStringLiteral("x\r\ny");
    QTest::newRow("CR") << QStringLiteral("x\ry");
    QTest::newRow("paragraph separator") << QStringLiteral("x\u2029y");
    QTest::newRow("line separator") << QStringLiteral("x\u2028y");
}

void TestMemoBoxEdits::pastedLineEndsSplitRows()
{
    QFETCH(QString, clipboard);
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    QGuiApplication::clipboard()->setText(clipboard);
    press(box_.get(), QStringLiteral("Ctrl+V"));
    QCOMPARE(box_->document().rowCount(), 2);
    QCOMPARE(box_->document().rowText(0), QStringLiteral("ax"));
    QCOMPARE(box_->document().rowText(1), QStringLiteral("yb"));
    // The caret ends after the pasted y and before the b that was pushed down to row 1.
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 1}));
}

// The space and the five letters are separate key presses but make one undo step.
void TestMemoBoxEdits::typingAWordIsOneUndoStep()
{
    setText(QStringLiteral("one\ntwo"));
    box_->setCursorPosition({1, 3});
    QTest::keyClicks(box_.get(), QStringLiteral(" three"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("one\ntwo three"));

    press(box_.get(), QStringLiteral("Ctrl+Z"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("one\ntwo"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 3}));
    QVERIFY(caretOnScreen());
    // Nothing is left to undo, so setText itself was not recorded as an edit.
    QVERIFY(!box_->document().canUndo());
}

void TestMemoBoxEdits::caretMoveSplitsUndoSteps()
{
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 2});
    QTest::keyClicks(box_.get(), QStringLiteral("cd"));
    // The caret comes back to where it was, yet having moved is enough to close the step; "ef"
    // then starts a new one.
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

// Enter and the word typed after it are two undo steps, which the test takes back and restores one
// at a time. Row 60, "row 60", is split at column 5 into "row 6" and "0", and the word makes the
// second part "new0".
void TestMemoBoxEdits::redoPutsBackAndANewEditClearsIt()
{
    setText(numberedRows(100));
    box_->setCursorPosition({60, 5});
    press(box_.get(), QStringLiteral("Return"));
    QTest::keyClicks(box_.get(), QStringLiteral("new"));
    // Going to the top first puts the change off screen, so undo has to scroll back to it.
    press(box_.get(), QStringLiteral("Ctrl+Home, Ctrl+Z"));
    // Only the word is undone; the split made by Enter is still there.
    QCOMPARE(box_->document().rowText(61), QStringLiteral("0"));
    QVERIFY(caretOnScreen()); // the caret went back to the change, far down

    press(box_.get(), QStringLiteral("Ctrl+Home, Ctrl+Y"));
    QCOMPARE(box_->document().rowText(61), QStringLiteral("new0"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({61, 3}));
    QVERIFY(caretOnScreen());

    press(box_.get(), QStringLiteral("Ctrl+Z, Ctrl+Z"));
    QCOMPARE(box_->toPlainText(), numberedRows(100));
    // Redoes the Enter alone, which leaves the typing of "new" still to be redone and the caret at
    // the start of row 61.
    press(box_.get(), QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(box_->document().rowText(60), QStringLiteral("row 6"));
    QVERIFY(box_->document().canRedo());

    QTest::keyClicks(box_.get(), QStringLiteral("x"));
    QVERIFY(!box_->document().canRedo());
    // With the redo steps dropped, Ctrl+Y must change nothing: the row stays "x0" and "new" does
    // not come back.
    press(box_.get(), QStringLiteral("Ctrl+Y"));
    QCOMPARE(box_->document().rowText(61), QStringLiteral("x0"));
}

namespace {

// Lists the entries in menu order with "(off)" after disabled ones, so one comparison covers both
// order and state. Separators and the ampersands that mark access keys are left out.
QStringList menuEntries(QMenu& menu)
{
    QStringList entries;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        entries << action->text().remove(u'&') + (action->isEnabled() ? QString() : "(off)");
    }
    return entries;
}

// Finds an entry by its text without the ampersand, and returns nullptr when there is none.
QAction* menuAction(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text().remove(u'&') == text)
            return action;
    }
    return nullptr;
}

} // namespace

// The caller owns the menu, and its entries are compared as they stand when it is made, so a new
// one is asked for after each change.
void TestMemoBoxEdits::contextMenuOffersTheEditsThatApply()
{
    setText(QStringLiteral("one two"));
    std::unique_ptr<QMenu> menu(box_->createStandardContextMenu());
    // Paste is off only because the clipboard is empty at this point.
    QCOMPARE(menuEntries(*menu), QStringList({"Undo(off)", "Redo(off)", "Cut(off)", "Copy(off)",
                                              "Paste(off)", "Delete(off)", "Select All"}));

    box_->setCursorPosition({0, 3});
    QTest::keyClicks(box_.get(), QStringLiteral("!"));
    // Selecting the typed "!" is what turns on Cut, Copy and Delete.
    press(box_.get(), QStringLiteral("Shift+Left"));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    menu.reset(box_->createStandardContextMenu());
    QCOMPARE(menuEntries(*menu),
             QStringList({"Undo", "Redo(off)", "Cut", "Copy", "Paste", "Delete", "Select All"}));

    press(box_.get(), QStringLiteral("Ctrl+Z"));
    menu.reset(box_->createStandardContextMenu());
    // Undo removed the "!" and the selection with it, while the clipboard still has text to paste.
    QCOMPARE(menuEntries(*menu), QStringList({"Undo(off)", "Redo", "Cut(off)", "Copy(off)", "Paste",
                                              "Delete(off)", "Select All"}));
}

void TestMemoBoxEdits::contextMenuActionsAct()
{
    setText(QStringLiteral("one two"));
    // Each call makes a fresh menu, since entries of an earlier one could be disabled for the
    // state it was made in.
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
    // Select All left the anchor at the start, so moving the caret to column 3 shrinks the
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
    // The deletion is undone by itself; the paste before it stays, as " twoone" shows.
    trigger(QStringLiteral("Undo"));
    QCOMPARE(box_->toPlainText(), QStringLiteral(" twoone"));
    trigger(QStringLiteral("Redo"));
    QCOMPARE(box_->toPlainText(), QStringLiteral("one"));
}

void TestMemoBoxEdits::rightClickOpensTheMenu()
{
    setText(QStringLiteral("one two"));
    const QPoint point = centreOf(*box_, {0, 5});
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, box_->viewport()->mapToGlobal(point));
    // The call has to return while the menu is open, or the checks below would not be reached
    // until it was closed.
    QApplication::sendEvent(box_->viewport(), &event);
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(menuAction(*menu, QStringLiteral("Select All")));
    // A QPointer turns null when its object is deleted, which a plain pointer could not show.
    QPointer<QMenu> watched(menu);
    menu->close();
    QTRY_VERIFY(!watched); // deleted once closed
}

QTEST_MAIN(TestMemoBoxEdits)
#include "tst_memobox_edits.moc"
