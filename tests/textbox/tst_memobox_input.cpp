// The text box with an input method, with rows of many segments, and saving what was typed.

#include "MemoBoxFixture.h"

#include "TempWorkspace.h"

#include "textdoc/MemoText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

// Feeds the text box composed text, rows far longer than one layout segment and the lone line feed
// mark, then compares its text, caret and pixels with what should result. A test fills the
// fixture's `box_`, sends events or keys, and checks positions, `characterRect` or a picture of
// the viewport; the saving tests compare file bytes instead. `longRow` supplies the long rows. A
// picture can be compared only when the caret's state is known, so the tests place the caret or
// take the focus away just before each grab.
class TestMemoBoxInput : public MemoBoxFixture
{
    Q_OBJECT

private slots:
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
    void loneLineFeedMarkIsDrawnWhateverTheFont();
};

// Three pictures are compared: before composing, while composing and after cancelling. The last
// must match the first pixel for pixel, so nothing of the composition may stay behind.
void TestMemoBoxInput::preeditShowsWithoutEnteringText()
{
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    const QImage before = box_->viewport()->grab().toImage();

    QInputMethodEvent composing(QStringLiteral("kana"), {});
    QApplication::sendEvent(box_.get(), &composing);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 1}));
    // Composing adds no undo step either; otherwise an undo would take back something that was
    // never in the text.
    QVERIFY(!box_->document().canUndo());
    // Setting the caret where it already stands shows it again, so a difference from `before`
    // comes from the composed letters and not from a blink.
    box_->setCursorPosition({0, 1});
    QVERIFY2(box_->viewport()->grab().toImage() != before, "the preedit is not shown");

    // An empty preedit with no commit string ends the composition and inserts nothing.
    QInputMethodEvent cancelled(QString(), {});
    QApplication::sendEvent(box_.get(), &cancelled);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab"));
    box_->setCursorPosition({0, 1}); // the caret shown, whatever its blinking did
    QCOMPARE(box_->viewport()->grab().toImage(), before);
}

void TestMemoBoxInput::preeditLooksUnlikeCommittedText()
{
    // The same letters composing and typed: a person sees which are not in the text yet.
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    QInputMethodEvent composing(QStringLiteral("kana"), {});
    QApplication::sendEvent(box_.get(), &composing);
    box_->setCursorPosition({0, 1});
    const QImage preedit = box_->viewport()->grab().toImage();
    // The composition ends before the new text is set, or its letters would be drawn among the
    // typed ones in the second picture.
    QInputMethodEvent cancelled(QString(), {});
    QApplication::sendEvent(box_.get(), &cancelled);

    // "kana" put in at column 1 of "ab" gives "akanab", so both pictures hold the same letters in
    // the same order and the styling has to tell them apart.
    setText(QStringLiteral("akanab"));
    box_->setCursorPosition({0, 1});
    QVERIFY(box_->viewport()->grab().toImage() != preedit);
}

void TestMemoBoxInput::commitStringIsInserted()
{
    setText(QStringLiteral("ab\ncd"));
    box_->setCursorPosition({1, 1});
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(box_.get(), &composing);
    QInputMethodEvent committed;
    // The commit takes the place of the composed "ka", which never enters the text. U+304B is one
    // UTF-16 unit, so the caret goes from column 1 to 2.
    committed.setCommitString(QStringLiteral("\u304B"));
    QApplication::sendEvent(box_.get(), &committed);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab\nc\u304Bd"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));

    // A commit that replaces the character before the caret, as a compose key does.
    QInputMethodEvent replacing;
    // The -1 counts from the caret: with the caret at column 2, the one character from column 1 is
    // removed and the new one put in there, which leaves the caret at 2 again.
    replacing.setCommitString(QStringLiteral("\u00E9"), -1, 1);
    QApplication::sendEvent(box_.get(), &replacing);
    QCOMPARE(box_->toPlainText(), QStringLiteral("ab\nc\u00E9d"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));
}

void TestMemoBoxInput::inputMethodQueriesAgreeWithTheCaret()
{
    setText(wrappedText());
    const MemoPosition caret{2, 50};
    box_->setCursorPosition(caret);
    const QRect rect = query(Qt::ImCursorRectangle).toRect();
    // The input method is given widget coordinates while `characterRect` counts from the viewport,
    // hence the shift by the viewport's place in the box.
    const QRect character = box_->characterRect(caret).translated(box_->viewport()->pos());
    QCOMPARE(rect.topLeft(), character.topLeft());
    QCOMPARE(rect.height(), character.height());

    const QString surrounding = query(Qt::ImSurroundingText).toString();
    const int position = query(Qt::ImCursorPosition).toInt();
    // The surrounding text is the caret's row and no more, so the position in it equals the
    // caret's column. The two halves together must give back the whole row.
    QCOMPARE(surrounding.left(position), box_->document().text({caret.row, 0}, caret));
    QCOMPARE(surrounding.mid(position),
             box_->document().text(caret, {caret.row, box_->document().rowLength(caret.row)}));

    // A selection within the row: the anchor and the selected text agree too.
    box_->setCursorPosition({2, 54}, true);
    // The anchor is counted in the same row text as the position: it stays at 50 while the caret
    // moves on to 54, which selects four characters.
    QCOMPARE(query(Qt::ImAnchorPosition).toInt(), 50);
    QCOMPARE(query(Qt::ImCurrentSelection).toString(), box_->selectedText());
}

namespace {

// Builds a row of exactly `length` characters, one a turn. The letters follow the index, so text
// that was shifted or lost shows up when rows are compared.
QString longRow(bool blanks, qsizetype length)
{
    QString row;
    row.reserve(length);
    // With `blanks`, every ninth character is a blank: "abcdefgh jklmnopq " and so on, the blank
    // standing in for the letter due there.
    for (qsizetype i = 0; row.size() < length; ++i)
        row += blanks && i % 9 == 8 ? QLatin1Char(' ') : QLatin1Char('a' + i % 26);
    return row;
}

} // namespace

void TestMemoBoxInput::longRowsAreEditedInPlace_data()
{
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<int>("length");
    // A row without blanks offers no word break to wrap at, so its screen lines have to be broken
    // inside the word.
    QTest::newRow("1 MB without blanks") << false << (1 << 20);
    QTest::newRow("100 KB with blanks") << true << 100 * 1000;
}

void TestMemoBoxInput::longRowsAreEditedInPlace()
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
    // Up from the last row must land on the long row's last screen line, which is taken to hold
    // fewer than 200 characters, and not at the row's start.
    QVERIFY(box_->cursorPosition().column > length - 200);
    QVERIFY(caretOnScreen());
    // Home goes to column 0 of the last row, and Left crosses the row break to the very end of the
    // long row.
    press(box_.get(), QStringLiteral("Down, Home, Left"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, length}));
    QVERIFY(caretOnScreen());

    QTest::keyClicks(box_.get(), QStringLiteral("END"));
    // The end is edited before the middle, so "END" does not shift the column where "MID" goes in
    // or the half compared below.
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

void TestMemoBoxInput::upAndDownCrossASegmentBoundaryByOneLine_data()
{
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<qreal>("pointSize"); // 0: the form's font
    QTest::newRow("without blanks") << false << 0.0;
    QTest::newRow("with blanks") << true << 0.0;
    // Sizes whose lines are a fraction of a pixel high in most fonts.
    QTest::newRow("with blanks, 10.3 pt") << true << 10.3;
    QTest::newRow("without blanks, 13.7 pt") << false << 13.7;
}

void TestMemoBoxInput::upAndDownCrossASegmentBoundaryByOneLine()
{
    QFETCH(bool, blanks);
    QFETCH(qreal, pointSize);
    // The font is changed before the text is set and the line height read, so both belong to the
    // size under test.
    if (pointSize > 0) {
        QFont font = box_->font();
        font.setPointSizeF(pointSize);
        box_->setFont(font);
    }
    setText(longRow(blanks, 3 * MemoLayout::SegmentLength));
    const int line = lineHeight();
    // The first character of the second segment: the first on its screen line.
    MemoPosition boundary{0, MemoLayout::SegmentLength};
    box_->setCursorPosition(boundary);
    press(box_.get(), QStringLiteral("Home"));
    boundary = box_->cursorPosition();
    // Home finds the real start of the line. It can lie a little before the nominal segment
    // length, so it is read from the box and just checked to be near.
    QVERIFY(boundary.column > MemoLayout::SegmentLength - 256);
    // Lines apart on screen, measured after the move (the box may have scrolled).
    const auto linesFromBoundary = [&] {
        const int y = box_->characterRect(box_->cursorPosition()).top();
        // Rows stand a line height apart, which need not be a whole pixel.
        return qRound(qreal(y - box_->characterRect(boundary).top()) / line);
    };

    press(box_.get(), QStringLiteral("Up"));
    // Exactly one line up: a line skipped at the boundary would give -2, and a caret that is stuck
    // would give 0.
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

void TestMemoBoxInput::endStaysOnTheLastLineOfASegment()
{
    setText(longRow(true, 3 * MemoLayout::SegmentLength));
    box_->setCursorPosition({0, MemoLayout::SegmentLength});
    // Home and Up bring the caret to the last screen line of the first segment, where End could
    // slip over to the next segment's first line.
    press(box_.get(), QStringLiteral("Home, Up"));
    const int y = box_->characterRect(box_->cursorPosition()).top();

    press(box_.get(), QStringLiteral("End"));
    QCOMPARE(box_->characterRect(box_->cursorPosition()).top(), y);
    // The caret must also stay on that line once a letter has been typed at its end.
    QTest::keyClicks(box_.get(), QStringLiteral("Z"));
    QCOMPARE(box_->characterRect(box_->cursorPosition()).top(), y);
}

void TestMemoBoxInput::longRowSavesItsBytesBack()
{
    TempWorkspace workspace;
    QByteArray bytes = QByteArrayLiteral("head\r\n");
    // The byte E9 before a CR is not valid UTF-8, so this row comes back unchanged only if such a
    // byte survives loading and saving.
    bytes += longRow(false, 1 << 20).toLatin1() + "\xE9\r\n";
    bytes += longRow(true, 100 * 1000).toLatin1() + "\r\n";
    bytes += "tail\r\n";
    workspace.write("long.txt", Bytes(bytes.constData(), bytes.size()));

    QVERIFY(box_->appendFile(workspace.filePath("long.txt")));
    // Going to the end takes the box past both long rows before saving, so showing them must not
    // alter the document.
    press(box_.get(), QStringLiteral("Ctrl+End"));
    QVERIFY(caretOnScreen());
    box_->document().save(workspace.filePath("saved.txt"));
    QCOMPARE(workspace.read("saved.txt"), workspace.read("long.txt"));
}

void TestMemoBoxInput::loneLineFeedMarkIsSavedAsLf_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
}

void TestMemoBoxInput::loneLineFeedMarkIsSavedAsLf()
{
    QFETCH(bool, pasted);
    TempWorkspace workspace;
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    if (pasted) {
        QGuiApplication::clipboard()->setText(QString(QChar(LoneLineFeedMark)) + u'x');
        press(box_.get(), QStringLiteral("Ctrl+V"));
    } else {
        typeCharacter(box_.get(), QChar(LoneLineFeedMark));
        QTest::keyClicks(box_.get(), QStringLiteral("x"));
    }
    // The mark is a character within the row and must not split it, whether typed or pasted.
    QCOMPARE(box_->document().rowCount(), 1);

    box_->document().save(workspace.filePath("out.txt"));
    // The mark is written as a bare LF, while the end of the row becomes CR LF.
    QCOMPARE(workspace.read("out.txt"), Bytes("a\nxb\r\n"));
}

void TestMemoBoxInput::loneLineFeedMarkIsDrawnWhateverTheFont()
{
    // Few fonts have a glyph for the mark: the box makes room for it and draws it itself.
    setText(QString::fromUtf8("ab\u240Acd"));
    box_->setCursorPosition({0, 0});
    const QRect room = box_->characterRect({0, 2});
    QVERIFY(room.width() >= lineHeight() / 2);
    const QRect mark = room.adjusted(2, 0, -2, 0); // clear of the letters' soft edges
    box_->clearFocus();                            // no caret in the picture
    const QImage shown = box_->viewport()->grab().toImage();
    // A pixel near the bottom of the viewport, well below the single row, gives the background
    // colour to compare with.
    const QRgb paper = shown.pixel(mark.right() + 1, shown.height() - 2);
    int ink = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = mark.left(); x <= mark.right(); ++x)
            ink += shown.pixel(x, y) != paper ? 1 : 0;
    QVERIFY2(ink >= 5, qPrintable(QString::number(ink)));
}

// The class with `Q_OBJECT` is declared in this source file, so its moc output has to be included
// here.
QTEST_MAIN(TestMemoBoxInput)
#include "tst_memobox_input.moc"
