// Undoing what the keys of a text box did: runs of Backspace and of Delete go at once.

#include "textbox/MemoBox.h"

#include <QApplication>
#include <QTest>

// Sends a short string of keys to a MemoBox, then a single Ctrl+Z, and compares the text and the
// caret with what one undo step should give back. Each data row holds the starting caret, the
// keys, the text after them, and the text and caret after the undo; press turns each letter into a
// key event.
Q_DECLARE_METATYPE(MemoPosition)

class TestMemoBoxUndo : public QObject
{
    Q_OBJECT

private slots:
    void oneUndoTakesBack_data();
    void oneUndoTakesBack();
};

namespace {

MemoPosition at(qsizetype row, qsizetype column)
{
    return MemoPosition{row, column};
}

// B Backspace, D Delete, W Ctrl+Backspace, L the Left arrow; any other letter is typed.
void press(MemoBox& box, QChar key)
{
    if (key == u'B')
        QTest::keyClick(&box, Qt::Key_Backspace);
    else if (key == u'D')
        QTest::keyClick(&box, Qt::Key_Delete);
    else if (key == u'W')
        QTest::keyClick(&box, Qt::Key_Backspace, Qt::ControlModifier);
    else if (key == u'L')
        QTest::keyClick(&box, Qt::Key_Left);
    else
        QTest::keyClicks(&box, QString(key));
}

} // namespace

void TestMemoBoxUndo::oneUndoTakesBack_data()
{
    QTest::addColumn<MemoPosition>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterOneUndo");
    QTest::addColumn<MemoPosition>("caretAfterUndo");

    // The box holds "one two\nthree".
    const QString filled = QStringLiteral("one two\nthree");
    QTest::newRow("Backspaces") << at(0, 7) << QStringLiteral("BBB")
                                << QStringLiteral("one \nthree") << filled << at(0, 7);
    // From "th|ree" the keys remove h, t, the break and the o before it, leaving "one tw" + "ree".
    // The break counts as one character and does not end the run.
    QTest::newRow("Backspaces over a row break")
        << at(1, 2) << QStringLiteral("BBBB") << QStringLiteral("one twree") << filled << at(1, 2);
    // The keys remove w, o, the break and t. The undo leaves the caret behind the restored text,
    // at {1, 1}, and not at {0, 5} where the Deletes were pressed.
    QTest::newRow("Deletes over a row break")
        << at(0, 5) << QStringLiteral("DDDD") << QStringLiteral("one three") << filled << at(1, 1);
    QTest::newRow("word Backspaces")
        << at(0, 7) << QStringLiteral("WW") << QStringLiteral("\nthree") << filled << at(0, 7);
    // Two Backspaces leave "one t"; Left ends their step, so the third, which takes the space, is
    // undone alone.
    QTest::newRow("Backspaces after the caret moved")
        << at(0, 7) << QStringLiteral("BBLB") << QStringLiteral("onet\nthree")
        << QStringLiteral("one t\nthree") << at(0, 4);
    QTest::newRow("typing then Backspaces")
        << at(0, 3) << QStringLiteral("xyzBB") << QStringLiteral("onex two\nthree")
        << QStringLiteral("onexyz two\nthree") << at(0, 6);
    // The two kinds of deletion do not join although they meet at the same place: the undo brings
    // back only "tw".
    QTest::newRow("Backspaces then Deletes")
        << at(0, 4) << QStringLiteral("BBDD") << QStringLiteral("ono\nthree")
        << QStringLiteral("ontwo\nthree") << at(0, 4);
}

void TestMemoBoxUndo::oneUndoTakesBack()
{
    QFETCH(MemoPosition, caret);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QString, afterOneUndo);
    QFETCH(MemoPosition, caretAfterUndo);
    MemoBox box(QStringLiteral("Memo1"), nullptr);
    box.setPlainText(QStringLiteral("one two\nthree"));
    box.show();
    box.setFocus();
    box.setCursorPosition(caret);
    for (const QChar key : keys)
        press(box, key);
    QCOMPARE(box.toPlainText(), after);

    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.toPlainText(), afterOneUndo);
    QCOMPARE(box.cursorPosition(), caretAfterUndo);
}

QTEST_MAIN(TestMemoBoxUndo)
#include "tst_memoboxundo.moc"
