// A box's text and a file's lines, without any widget.

#include "MemoReference.h"
#include "core/Bytes.h"
#include "textdoc/MemoText.h"

#include <QTest>

#include <vector>

// Lets a whole list of lines sit in one data column, since QTest stores each cell as a QVariant
// and QFETCH takes it back by type.
Q_DECLARE_METATYPE(std::vector<Bytes>)

class TestMemoText : public QObject
{
    Q_OBJECT

private slots:
    void linesSurviveTheTextUnchanged_data();
    void linesSurviveTheTextUnchanged();
    void rowsAreSavedAsTheirBytes_data();
    void rowsAreSavedAsTheirBytes();
};

void TestMemoText::linesSurviveTheTextUnchanged_data()
{
    QTest::addColumn<std::vector<Bytes>>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("no lines") << std::vector<Bytes>{} << QString();
    // Each line is closed by its own break, so one empty line gives "\n" and stays distinct from
    // no lines, which give an empty text.
    QTest::newRow("one empty line") << std::vector<Bytes>{""} << QStringLiteral("\n");
    QTest::newRow("lone LFs, first, inside and last")
        << std::vector<Bytes>{"\na\nb\n", "\n"}
        << QString::fromUtf8("\u240Aa\u240Ab\u240A\n\u240A\n");
    // Holds 254 of the 256 byte values, all but CR and 26. LF is among them and must come back as
    // a byte inside the line.
    Bytes every;
    for (int c = 0; c < 256; ++c)
        if (c != '\r' && c != 26)
            every += static_cast<char>(c);
    // Not compared as text: only the way back counts here.
    QTest::newRow("every byte a line can hold") << std::vector<Bytes>{every, ""} << QString();
}

void TestMemoText::linesSurviveTheTextUnchanged()
{
    QFETCH(std::vector<Bytes>, lines);
    QFETCH(QString, text);
    const QString shown = memoreference::textOfLines(lines);
    // An empty expected text beside a non-empty list means that the row states none, so only the
    // checks below apply.
    if (!text.isEmpty() || lines.empty())
        QCOMPARE(shown, text);
    // A lone LF inside a line must not count as a break: "\na\nb\n" and "\n" hold four LFs but
    // give two breaks.
    QCOMPARE(shown.count(u'\n'), static_cast<qsizetype>(lines.size())); // one break per line
    QCOMPARE(memoreference::linesOfText(shown), lines);
}

void TestMemoText::rowsAreSavedAsTheirBytes_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<bool>("holdable");

    QTest::newRow("Windows-1252 and a mark")
        << QString::fromUtf8("\u00E9\u20AC\u240Ax") << Bytes("\xe9\x80\nx") << true;
    // U+1F600 takes two UTF-16 units, yet the pair must cost one '?' and not two.
    QTest::newRow("a character outside the first plane is one '?'")
        << QString::fromUtf8("a\U0001F600b") << Bytes("a?b") << false;
    // Half a pair, as an edit in the middle of one leaves it, costs the character after it nothing.
    QTest::newRow("a lone first half")
        << QStringLiteral("a") + QChar(0xD83D) + u'b' << Bytes("a?b") << false;
    QTest::newRow("a lone second half")
        << QStringLiteral("a") + QChar(0xDE00) + u'b' << Bytes("a?b") << false;
    QTest::newRow("a first half last")
        << QStringLiteral("ab") + QChar(0xD83D) << Bytes("ab?") << false;
}

void TestMemoText::rowsAreSavedAsTheirBytes()
{
    QFETCH(QString, row);
    QFETCH(Bytes, bytes);
    QFETCH(bool, holdable);
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched fails
    // the comparison.
    bool held = !holdable;
    QCOMPARE(memoLineOfRow(row, &held), bytes);
    QCOMPARE(held, holdable);
}

QTEST_MAIN(TestMemoText)
#include "tst_memotext.moc"
