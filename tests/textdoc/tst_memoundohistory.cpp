// The undo history on its own, over a real row table: which edits go on with the last step, and
// that a merged step takes back exactly what its edits did.

#include "textdoc/MemoUndoHistory.h"

#include <QTest>

namespace {

// Joins without a break after the last row, so the result can be compared directly with the text
// given to fill().
QString textOf(const MemoRows& rows)
{
    QStringList texts;
    for (qsizetype i = 0; i < rows.count(); ++i)
        texts << rows.text(i);
    return texts.join(u'\n');
}

// Goes through the same edit as the tests do, which splits the text into rows at its line breaks.
// The returned step is dropped, so the history starts empty and no undo can reach behind this
// text.
void fill(MemoRows& rows, const QString& text)
{
    rows.clear();
    MemoUndoStep::replace(rows, {0, 0}, {0, 0}, text);
}

} // namespace

// The order matters in each test: continuesRun() is asked with the range about to be replaced,
// MemoUndoStep::replace() then changes the rows and returns the step, and record() stores that
// step or merges it into the last one. The history keeps no rows of its own; undo() and redo() are
// handed the table they change.
class TestMemoUndoHistory : public QObject
{
    Q_OBJECT

private slots:
    void runsGoOnOnlyWhereTheLastEditStopped_data();
    void runsGoOnOnlyWhereTheLastEditStopped();
    void aMergedStepUndoesAndRedoesExactly_data();
    void aMergedStepUndoesAndRedoesExactly();
    void closingTheRunAndANewEditEndTheSteps();
};

Q_DECLARE_METATYPE(MemoEditKind)

void TestMemoUndoHistory::runsGoOnOnlyWhereTheLastEditStopped_data()
{
    QTest::addColumn<MemoEditKind>("first");
    QTest::addColumn<MemoEditKind>("next");
    // The next edit would replace from..to; equal columns mean that it removes nothing.
    QTest::addColumn<int>("from"); // columns in row 0 of "abcdef"; the first edit is at 3
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("inserts");
    QTest::addColumn<bool>("continues");

    using K = MemoEditKind;
    // After typing "x" at 3 the caret is at 4.
    QTest::newRow("typing on at the caret") << K::Typing << K::Typing << 4 << 4 << true << true;
    QTest::newRow("typing elsewhere") << K::Typing << K::Typing << 2 << 2 << true << false;
    // It starts at the caret, 4, but also takes out 4..5, and only a pure insertion goes on with
    // typing.
    QTest::newRow("typing over a selection") << K::Typing << K::Typing << 4 << 5 << true << false;
    // The range is exactly the "x" just typed, so the place fits; the change of kind alone ends
    // the run.
    QTest::newRow("a Backspace after typing")
        << K::Typing << K::Backspace << 3 << 4 << false << false;
    // After a Backspace that took 2..3, the next goes on when it ends at 2.
    QTest::newRow("Backspace again") << K::Backspace << K::Backspace << 1 << 2 << false << true;
    // This one ends at 5, not at 2 where the last Backspace left the caret.
    QTest::newRow("Backspace somewhere else")
        << K::Backspace << K::Backspace << 4 << 5 << false << false;
    // After a Delete that took 3..4, the next goes on when it starts at 3.
    QTest::newRow("Delete again") << K::Delete << K::Delete << 3 << 4 << false << true;
    // A Delete leaves the caret where it was, at 3, so a start at 4 means that the caret moved in
    // between.
    QTest::newRow("Delete after moving") << K::Delete << K::Delete << 4 << 5 << false << false;
    QTest::newRow("other edits never") << K::Other << K::Other << 3 << 3 << true << false;
}

void TestMemoUndoHistory::runsGoOnOnlyWhereTheLastEditStopped()
{
    QFETCH(MemoEditKind, first);
    QFETCH(MemoEditKind, next);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, inserts);
    QFETCH(bool, continues);
    MemoRows rows;
    fill(rows, QStringLiteral("abcdef"));
    MemoUndoHistory history;
    const bool backspace = first == MemoEditKind::Backspace;
    const bool removes = backspace || first == MemoEditKind::Delete;
    // All first edits act from a caret at 3: a Backspace takes 2..3, a Delete takes 3..4, and the
    // others insert at 3 without removing anything.
    const MemoPosition start{0, backspace ? 2 : 3};
    const MemoPosition end{0, removes ? start.column + 1 : start.column};
    history.record(MemoUndoStep::replace(rows, start, end, removes ? QString() : "x"), first,
                   false);
    // Only the question is asked. The second edit is never made, so the rows still show the first
    // one alone.
    QCOMPARE(history.continuesRun(next, {0, from}, {0, to}, inserts), continues);
}

void TestMemoUndoHistory::aMergedStepUndoesAndRedoesExactly_data()
{
    QTest::addColumn<QString>("text");
    // A Backspace at the very start of the text has no row before it to go to, so the keys must
    // not go that far.
    QTest::addColumn<QString>("keys"); // typed at the end: a character, or '<' for a Backspace
    QTest::addColumn<QString>("after");

    QTest::newRow("a word typed") << "ab"
                                  << "cde"
                                  << "abcde";
    QTest::newRow("a line break typed within the run") << "ab"
                                                       << "c\nd"
                                                       << "abc\nd";
    QTest::newRow("Backspaces through a line break") << "ab\ncd"
                                                     << "<<<"
                                                     << "ab";
}

void TestMemoUndoHistory::aMergedStepUndoesAndRedoesExactly()
{
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    MemoRows rows;
    fill(rows, text);
    MemoUndoHistory history;
    MemoPosition caret{rows.count() - 1, rows.length(rows.count() - 1)};
    for (const QChar key : keys) {
        const bool back = key == u'<';
        MemoPosition from = caret;
        // At column 0 the range runs from the end of the row above to the caret, so it covers just
        // the line break. In "ab" over "cd" the third Backspace replaces {0, 2}..{1, 0} and joins
        // the rows.
        if (back)
            from = caret.column > 0 ? MemoPosition{caret.row, caret.column - 1}
                                    : MemoPosition{caret.row - 1, rows.length(caret.row - 1)};
        const MemoEditKind kind = back ? MemoEditKind::Backspace : MemoEditKind::Typing;
        const QString typed = back ? QString() : QString(key);
        // Asked before the edit, while the caret is still where the last one left it. The first
        // key finds no step to go on with and starts one.
        const bool continues = history.continuesRun(kind, from, caret, !typed.isEmpty());
        MemoUndoStep step = MemoUndoStep::replace(rows, from, caret, typed);
        // Read before the step is moved into the history, since it must not be used after that.
        caret = step.shownEnd();
        history.record(std::move(step), kind, continues);
    }
    QCOMPARE(textOf(rows), after);
    // All keys went into one step, even the typed line break and the Backspace that joined two
    // rows.
    QCOMPARE(history.undoCount(), std::size_t(1));
    const MemoChange undone = history.undo(rows);
    QCOMPARE(textOf(rows), text);
    // The row told must exist in the table as it is after the undo, not as it was before.
    QVERIFY(undone.row >= 0 && undone.row < rows.count());
    history.redo(rows);
    QCOMPARE(textOf(rows), after);
}

void TestMemoUndoHistory::closingTheRunAndANewEditEndTheSteps()
{
    MemoRows rows;
    fill(rows, QStringLiteral("ab"));
    MemoUndoHistory history;
    history.record(MemoUndoStep::replace(rows, {0, 2}, {0, 2}, "c"), MemoEditKind::Typing, false);
    // The caret is at 3 after "c", so typing there would go on with the run if it were still open.
    history.closeRun();
    QVERIFY(!history.continuesRun(MemoEditKind::Typing, {0, 3}, {0, 3}, true));
    history.record(MemoUndoStep::replace(rows, {0, 3}, {0, 3}, "d"), MemoEditKind::Typing, false);
    QCOMPARE(history.undoCount(), std::size_t(2));
    // Takes back "d" alone and leaves "abc", which the next edit turns into "Xbc".
    history.undo(rows);
    QVERIFY(history.canRedo());
    history.record(MemoUndoStep::replace(rows, {0, 0}, {0, 1}, "X"), MemoEditKind::Other, false);
    QVERIFY(!history.canRedo());
    QCOMPARE(textOf(rows), QStringLiteral("Xbc"));
    // Two steps are left, "X" and "c": the undone "d" was dropped when "X" was recorded.
    history.undo(rows);
    history.undo(rows);
    QCOMPARE(textOf(rows), QStringLiteral("ab"));
    QVERIFY(!history.canUndo());
    QCOMPARE(history.undo(rows).insertedRows, 0); // nothing left: no change
}

QTEST_GUILESS_MAIN(TestMemoUndoHistory)
#include "tst_memoundohistory.moc"
