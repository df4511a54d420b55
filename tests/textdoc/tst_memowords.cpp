// The one word rule of the text box, on documents of real rows: units, double-click words and
// the stops of Ctrl+Left and Ctrl+Right, however long a word is.

#include "textdoc/MemoWords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A unit is what lies at the position, while the word prefers a word that ends just there. The two
// differ only at such an edge. Columns count UTF-16 units, so a character outside the first plane
// takes two.
class TestMemoWords : public QObject
{
    Q_OBJECT

private slots:
    void unitsAndWords_data();
    void unitsAndWords();
    void wordStops_data();
    void wordStops();
    void aLongWordIsOneWhole_data();
    void aLongWordIsOneWhole();
};

namespace {

// `|` marks the position in the row and is not part of the text.
MemoPosition fill(MemoDocument& document, const QString& marked)
{
    // The mark's index in the whole text is also the position's offset once the mark is gone,
    // since nothing before it moves. Each text needs a mark: without one the index would be -1.
    const qsizetype at = marked.indexOf(u'|');
    QString text = marked;
    text.remove(at, 1);
    document.setText(text);
    return document.positionAt(at);
}

} // namespace

void TestMemoWords::unitsAndWords_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("word");

    QTest::newRow("inside a word") << "alpha be|ta, gamma"
                                   << "beta"
                                   << "beta";
    // The position touches both: the unit is the comma after it, the word is "beta" before it.
    QTest::newRow("just after a word") << "alpha beta|, gamma"
                                       << ","
                                       << "beta";
    // One blank lies before the position and three after it, and all four come back, so a run is
    // also followed to the left.
    QTest::newRow("a run of blanks") << "alpha |   beta"
                                     << "    "
                                     << "    ";
    // The comma before is not a word, so the word falls back to the unit at the position.
    QTest::newRow("each punctuation alone") << "a,|;b"
                                            << ";"
                                            << ";";
    QTest::newRow("digits and underscores") << "x |max_skill_2 y"
                                            << "max_skill_2"
                                            << "max_skill_2";
    // The combining accent is a character of its own after the "e" and must not end the word.
    QTest::newRow("accented letters and marks")
        << QString::fromUtf8("|cafe\u0301 bar") << QString::fromUtf8("cafe\u0301")
        << QString::fromUtf8("cafe\u0301");
    QTest::newRow("a letter outside the first plane")
        << QString::fromUtf8("x |a\U0001D44Eb y") << QString::fromUtf8("a\U0001D44Eb")
        << QString::fromUtf8("a\U0001D44Eb");
    QTest::newRow("an emoji is one unit")
        << QString::fromUtf8("a |\U0001F600b") << QString::fromUtf8("\U0001F600")
        << QString::fromUtf8("\U0001F600");
    // Nothing follows in this row, so the unit is empty; it does not reach into the next row.
    QTest::newRow("the row's end") << "word|\nnext"
                                   << ""
                                   << "word";
    QTest::newRow("a lone LF mark is not a word")
        << QString::fromUtf8("ab|\u240Acd") << QString::fromUtf8("\u240A") << "ab";
}

void TestMemoWords::unitsAndWords()
{
    QFETCH(QString, marked);
    QFETCH(QString, unit);
    QFETCH(QString, word);
    MemoDocument document;
    const MemoPosition at = fill(document, marked);
    // The end is exclusive, so end minus start is the length, and an empty unit has both equal.
    const MemoColumns gotUnit = memoUnitAt(document, at);
    QCOMPARE(document.rowText(at.row, gotUnit.start, gotUnit.end - gotUnit.start), unit);
    const MemoColumns gotWord = memoWordAt(document, at);
    QCOMPARE(document.rowText(at.row, gotWord.start, gotWord.end - gotWord.start), word);
}

void TestMemoWords::wordStops_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<qsizetype>("next");
    QTest::addColumn<qsizetype>("previous");

    // In "one two, three" the position is 6. The next stop is the start of "three" at 9, past the
    // comma and the blank, and the previous one is the start of "two" at 4.
    QTest::newRow("inside a word") << "one tw|o, three" << qsizetype(9) << qsizetype(4);
    QTest::newRow("at a word's start") << "one |two three" << qsizetype(8) << qsizetype(0);
    // Neither blanks nor punctuation are stops: from 5 the way leads on to "two" at 7 and back to
    // "one" at 0.
    QTest::newRow("in blanks and punctuation") << "one ,|; two" << qsizetype(7) << qsizetype(0);
    // With no further word the stop is the row's length, 7.
    QTest::newRow("the last word runs to the end") << "one tw|o" << qsizetype(7) << qsizetype(4);
    // The emoji fills columns 3 and 4 and is passed over like punctuation, so the next stop is
    // "cd" at 6.
    QTest::newRow("before a pair")
        << QString::fromUtf8("ab |\U0001F600 cd") << qsizetype(6) << qsizetype(0);
}

void TestMemoWords::wordStops()
{
    QFETCH(QString, marked);
    QFETCH(qsizetype, next);
    QFETCH(qsizetype, previous);
    MemoDocument document;
    const MemoPosition at = fill(document, marked);
    QCOMPARE(memoNextWordColumn(document, at), next);
    QCOMPARE(memoPreviousWordColumn(document, at), previous);
}

void TestMemoWords::aLongWordIsOneWhole_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("pairAt"); // -1: none
    QTest::addColumn<bool>("loaded");      // from a file's bytes, not typed

    QTest::newRow("8,193 characters") << qsizetype(8193) << qsizetype(-1) << false;
    QTest::newRow("10,000 characters loaded") << qsizetype(10000) << qsizetype(-1) << true;
    QTest::newRow("a pair across a block's edge") << qsizetype(10000) << qsizetype(4095) << false;
    QTest::newRow("a million characters") << qsizetype(1000000) << qsizetype(-1) << true;
}

void TestMemoWords::aLongWordIsOneWhole()
{
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, pairAt);
    QFETCH(bool, loaded);
    QString word(length, u'w');
    // The letter takes two UTF-16 units and replaces two, so the word keeps its length.
    if (pairAt >= 0)
        word.replace(pairAt, 2, QString::fromUtf8("\U0001D44E")); // a mathematical letter
    const QString text = QStringLiteral("ab ") + word + QStringLiteral(" cd");
    MemoDocument document;
    if (loaded) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("word.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Latin-1 cannot hold the letter outside the first plane, so a row with a pair must be
        // typed, not loaded.
        QVERIFY(file.write(text.toLatin1() + "\r\n") > 0);
        // Closing writes out what is still buffered, so that appendFile() finds the whole line.
        file.close();
        QVERIFY(document.appendFile(path.toStdString()));
    } else {
        document.setText(text);
    }
    QCOMPARE(document.rowText(0), text);
    // "ab " puts the word at column 3, and the blank before "cd" is at the word's end.
    const qsizetype start = 3;
    const qsizetype end = 3 + length;
    // With the pair at 4095 in the word, start + 4096 falls between its two halves, and the whole
    // word must still come back. The last column, end, is already on the blank and finds the word
    // before it.
    for (const qsizetype column : {start, start + 1, start + 4096, end - 1, end}) {
        const MemoColumns got = memoWordAt(document, {0, column});
        QCOMPARE(got.start, start);
        QCOMPARE(got.end, end);
    }
    QCOMPARE(memoUnitAt(document, {0, end - 1}).start, start);
    // The next stop is "cd", one blank past the word.
    QCOMPARE(memoNextWordColumn(document, {0, start}), end + 1);
    QCOMPARE(memoPreviousWordColumn(document, {0, end}), start);
    // From the start of "cd" the way back crosses the blank and then the whole long word.
    QCOMPARE(memoPreviousWordColumn(document, {0, end + 1}), start);
}

QTEST_GUILESS_MAIN(TestMemoWords)
#include "tst_memowords.moc"
