// The document's row table on its own: lines appended from the bytes of its store, rows
// exchanged and edited in place, and where each row starts in the whole text.

#include "textdoc/MemoRows.h"

#include <QTest>

#include <cstring>

namespace {

// Puts bytes into the rows' store as a file read would, and gives where they start.
std::size_t store(MemoRows& rows, const Bytes& bytes)
{
    ByteStore& store = rows.store();
    const std::size_t start = store.size();
    if (!bytes.empty()) {
        std::memcpy(store.room(bytes.size()), bytes.data(), bytes.size());
        store.keep(bytes.size());
    }
    return start;
}

QStringList rowsOf(const MemoRows& rows)
{
    QStringList texts;
    for (qsizetype i = 0; i < rows.count(); ++i)
        texts << rows.text(i);
    return texts;
}

} // namespace

class TestMemoRows : public QObject
{
    Q_OBJECT

private slots:
    void appendsLinesUpToWhatIsSure_data();
    void appendsLinesUpToWhatIsSure();
    void slicesGiveTheRowsOfTheWhole();
    void exchangeAndInRowEditsKeepTheStarts();
};

using UpTo = MemoRows::LinesUpTo;
Q_DECLARE_METATYPE(UpTo)

void TestMemoRows::appendsLinesUpToWhatIsSure_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<UpTo>("upTo");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("leftOut"); // bytes not yet in rows; -1: all are in

    const QString mark = QString::fromUtf8("\u240A");
    QTest::newRow("whole content with a last piece")
        << QByteArray("a\r\nb\rc") << UpTo::End << QStringList{"a", "b", "c", ""} << -1;
    QTest::newRow("a lone LF stays in its line")
        << QByteArray("a\nb\r\n") << UpTo::End << QStringList{"a" + mark + "b", ""} << -1;
    QTest::newRow("a failed read leaves the piece out")
        << QByteArray("a\r\nbc") << UpTo::LastLineEnd << QStringList{"a", ""} << 2;
    QTest::newRow("more to come: a CR at the end waits for its LF")
        << QByteArray("a\r\nb\r") << UpTo::LastSureLineEnd << QStringList{"a", ""} << 2;
    QTest::newRow("more to come: no line end yet")
        << QByteArray("abc") << UpTo::LastSureLineEnd << QStringList{""} << 3;
    QTest::newRow("empty lines") << QByteArray("\r\r\n\r") << UpTo::End
                                 << QStringList{"", "", "", ""} << -1;
}

void TestMemoRows::appendsLinesUpToWhatIsSure()
{
    QFETCH(QByteArray, bytes);
    QFETCH(UpTo, upTo);
    QFETCH(QStringList, rows);
    QFETCH(int, leftOut);
    MemoRows table;
    const std::size_t start = store(table, Bytes(bytes.constData(), bytes.size()));
    const std::size_t next = table.appendLines(start, upTo);
    QCOMPARE(rowsOf(table), rows);
    if (leftOut >= 0)
        QCOMPARE(static_cast<int>(table.store().size() - next), leftOut);
    QCOMPARE(table.starts().back(), rows.join(u'\n').size() + 1);
}

void TestMemoRows::slicesGiveTheRowsOfTheWhole()
{
    const Bytes content = "one\r\ntwo\r\r\nthree\nfour\rfive";
    MemoRows whole;
    whole.appendLines(store(whole, content), UpTo::End);
    // Every place the content can be cut in two, a CR LF split across the cut included.
    for (std::size_t cut = 0; cut <= content.size(); ++cut) {
        MemoRows sliced;
        std::size_t next =
            sliced.appendLines(store(sliced, content.substr(0, cut)), UpTo::LastSureLineEnd);
        store(sliced, content.substr(cut));
        sliced.appendLines(next, UpTo::End);
        QCOMPARE(rowsOf(sliced), rowsOf(whole));
    }
}

void TestMemoRows::exchangeAndInRowEditsKeepTheStarts()
{
    MemoRows table;
    table.appendLines(store(table, "ab\rcd\ref\r"), UpTo::End); // ab cd ef ""
    QCOMPARE(table.starts(), (std::vector<qsizetype>{0, 3, 6, 9, 10}));

    table.replaceInRow(1, 1, 1, QStringLiteral("XYZ"));
    QVERIFY(table.row(1).edited());
    QCOMPARE(rowsOf(table), (QStringList{"ab", "cXYZ", "ef", ""}));
    QCOMPARE(table.starts(), (std::vector<qsizetype>{0, 3, 8, 11, 12}));

    MemoRows::Run run;
    run.addEdited(QStringLiteral("new"));
    table.exchange(0, 2, run); // "ab" and "cXYZ" become "new"
    QCOMPARE(rowsOf(table), (QStringList{"new", "ef", ""}));
    QCOMPARE(table.starts(), (std::vector<qsizetype>{0, 4, 7, 8}));
    // The rows taken out come back as they were: the unedited one still over its bytes.
    QCOMPARE(run.rows.size(), std::size_t(2));
    QVERIFY(!run.rows[0].edited());
    QVERIFY(run.rows[1].edited());
    table.exchange(0, 1, run);
    QCOMPARE(rowsOf(table), (QStringList{"ab", "cXYZ", "ef", ""}));

    table.replaceInRow(2, 0, 2, QString::fromUtf8("\U0001F600"));
    QVERIFY(table.splitsPair({2, 1}));
    QVERIFY(!table.splitsPair({2, 2}));
    QCOMPARE(table.inBounds({9, 9}), (MemoPosition{3, 0}));
}

QTEST_GUILESS_MAIN(TestMemoRows)
#include "tst_memorows.moc"
