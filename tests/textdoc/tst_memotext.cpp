// A box's text and a file's lines, without any widget.

#include "MemoReference.h"
#include "core/Bytes.h"

#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(std::vector<Bytes>)

class TestMemoText : public QObject
{
    Q_OBJECT

private slots:
    void linesSurviveTheTextUnchanged_data();
    void linesSurviveTheTextUnchanged();
};

void TestMemoText::linesSurviveTheTextUnchanged_data()
{
    QTest::addColumn<std::vector<Bytes>>("lines");
    QTest::addColumn<QString>("text");

    // Each line brings its own break, which keeps no lines (an empty text) apart from one empty
    // line (a single break).
    QTest::newRow("no lines") << std::vector<Bytes>{} << QString();
    QTest::newRow("one empty line") << std::vector<Bytes>{""} << QStringLiteral("\n");
    QTest::newRow("lone LFs, first, inside and last")
        << std::vector<Bytes>{"\na\nb\n", "\n"}
        << QString::fromUtf8("\u240Aa\u240Ab\u240A\n\u240A\n");
    // A CR would end the line and byte 26 the file, so neither can be inside one. The other 254
    // values stay, zero and LF among them.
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
    // An empty text beside some lines means "not compared"; with no lines it is the real
    // expectation.
    if (!text.isEmpty() || lines.empty())
        QCOMPARE(shown, text);
    // LFs inside a line must not count: the third row has four of them in two lines, yet its text
    // has two breaks.
    QCOMPARE(shown.count(u'\n'), static_cast<qsizetype>(lines.size())); // one break per line
    QCOMPARE(memoreference::linesOfText(shown), lines);
}

QTEST_MAIN(TestMemoText)
#include "tst_memotext.moc"
