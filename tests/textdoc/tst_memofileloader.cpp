// A file read into rows in slices: what it gives, and whether it tells that the file changed
// while it was read.

#include "textdoc/MemoFileLoader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The last row is the one after the last line end, so content that ends in a line end gives an
// empty last text here.
QStringList rowsOf(const MemoRows& rows)
{
    QStringList texts;
    for (qsizetype i = 0; i < rows.count(); ++i)
        texts << rows.text(i);
    return texts;
}

// True only if the file opened and took the whole content. The QFile closes on return, which
// flushes it before a loader opens the path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestMemoFileLoader : public QObject
{
    Q_OBJECT

private slots:
    void aMissingFileGivesNoLoader();
    void tellsAChangeWhileReading_data();
    void tellsAChangeWhileReading();
};

void TestMemoFileLoader::aMissingFileGivesNoLoader()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MemoRows rows;
    QVERIFY(!MemoFileLoader::open(dir.filePath("none.txt").toStdString(), rows));
    // A failed open leaves the table with the one row it started with, not with zero.
    QCOMPARE(rows.count(), 1);
}

void TestMemoFileLoader::tellsAChangeWhileReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("afterFirstSlice"); // the file's bytes from then on; empty: same
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("changed");

    const QByteArray lines = "line one\r\nline two\r\nline three\r\n";
    QTest::newRow("unchanged") << lines << QByteArray()
                               << QStringList{"line one", "line two", "line three", ""} << false;
    // Rows stop before byte 26 and "rest" is dropped, so reading less than the file holds is not
    // by itself a change.
    QTest::newRow("unchanged, ended by byte 26")
        << QByteArray("line one\r\nline two\x1Arest") << QByteArray()
        << QStringList{"line one", "line two", ""} << false;
    // The new content is 12 bytes, as much as the first slice took, so the loader meets the end
    // where 20 more bytes had been.
    QTest::newRow("shrunk") << lines << QByteArray("line one\r\nli")
                            << QStringList{"line one", "li", ""} << true;
    QTest::newRow("grown") << lines << lines + "line four\r\n"
                           << QStringList{"line one", "line two", "line three", "line four", ""}
                           << true;
}

void TestMemoFileLoader::tellsAChangeWhileReading()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, afterFirstSlice);
    QFETCH(QStringList, rows);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("read.txt");
    QVERIFY(writeFile(path, content));

    MemoRows table;
    std::unique_ptr<MemoFileLoader> loader = MemoFileLoader::open(path.toStdString(), table);
    QVERIFY(loader);
    // 12 bytes are "line one", its CR LF and "li". False means more is to come, and "li" stays out
    // of the rows until then.
    QVERIFY(!loader->readMore(table, 12));
    QCOMPARE(rowsOf(table), (QStringList{"line one", ""}));
    if (!afterFirstSlice.isEmpty()) {
        // Rewritten in place, as an editor saving over it or a program still writing it does.
        QFile file(path);
        // Both rewritten contents begin with the 12 bytes already read, so the first row stays
        // right. The file closes with this block, before reading goes on.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(afterFirstSlice), afterFirstSlice.size());
    }
    while (!loader->readMore(table, 7)) {
    }
    QCOMPARE(rowsOf(table), rows);
    QCOMPARE(loader->changedWhileRead(), changed);
}

QTEST_GUILESS_MAIN(TestMemoFileLoader)
#include "tst_memofileloader.moc"
