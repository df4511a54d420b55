// Loading a text file into a text box and saving it back, byte for byte.

#include "TempWorkspace.h"

#include "core/IoError.h"
#include "textbox/MemoBox.h"
#include "textbox/MemoFile.h"

#include <QApplication>
#include <QDir>
#include <QTest>

// Moves text between files and a MemoBox in both directions and compares the exact bytes on disk
// with the text in the box. A file is split at CR LF and read as Windows-1252, each line is added
// to the box with a break behind it, and saving turns every line back into bytes with CR LF.
// TempWorkspace makes its folder the current one, so it has to exist before a bare name such as
// in.txt is used.
class TestMemoFile : public QObject
{
    Q_OBJECT

private slots:
    void loadAppendsTheLines_data();
    void loadAppendsTheLines();
    void loadOfAMissingFileLeavesTheBox();
    void loadFailingAfterTheOpenRaises();
    void saveWritesEveryLineWithCrLf_data();
    void saveWritesEveryLineWithCrLf();
    void loadThenSaveGivesTheLinesBack_data();
    void loadThenSaveGivesTheLinesBack();
    void saveReplacesAnOlderLongerFile();
    void saveIntoAFolderNameFailsAndLeavesNoFile();
};

void TestMemoFile::loadAppendsTheLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("three lines, the last without line end")
        << QByteArray("one\r\ntwo\r\nthree") << QString() << QStringLiteral("one\ntwo\nthree\n");
    // No bytes means no line, so not even a break is added.
    QTest::newRow("empty file") << QByteArray() << QString() << QString();
    QTest::newRow("empty lines kept, first and last")
        << QByteArray("\r\nx\r\n\r\n") << QString() << QStringLiteral("\nx\n\n");
    // Byte 26 ends the text, yet the "b" before it still counts as a line. The literal is cut in
    // two because the c after \x1a would otherwise be read as a further hex digit.
    QTest::newRow("ctrl-z ends the text") << QByteArray("a\r\nb\x1a"
                                                        "c\r\nd\r\n")
                                          << QString() << QStringLiteral("a\nb\n");
    // An LF without a CR is no line end. It shows as U+240A, which keeps it apart from a real
    // break in the box and lets saving write the LF byte again.
    QTest::newRow("lone LF stays inside the line, shown as its mark")
        << QByteArray("a\nb\r\n") << QString() << QString::fromUtf8("a\u240Ab\n");
    QTest::newRow("LF-only file is one line")
        << QByteArray("a\n\nb\n") << QString() << QString::fromUtf8("a\u240A\u240Ab\u240A\n");
    QTest::newRow("Windows-1252 letters") << QByteArray("\x80 \xA0\xE9\x9C\r\n") << QString()
                                          << QString::fromUtf8("\u20AC \u00A0\u00E9\u0153\n");
    // "old" has no break after it, so loading has to start a new row first; in the next case the
    // empty last row is used instead. Both give the same text.
    QTest::newRow("appended after a last line without break")
        << QByteArray("new\r\n") << QStringLiteral("old") << QStringLiteral("old\nnew\n");
    QTest::newRow("appended after a line break")
        << QByteArray("new\r\n") << QStringLiteral("old\n") << QStringLiteral("old\nnew\n");
}

void TestMemoFile::loadAppendsTheLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, before);
    QFETCH(QString, after);
    TempWorkspace folder;
    folder.write("in.txt", file.toStdString());
    MemoBox memo(QStringLiteral("Memo1"), nullptr);
    memo.setPlainText(before);

    loadMemoFile(memo, "in.txt");

    QCOMPARE(memo.toPlainText(), after);
}

void TestMemoFile::loadOfAMissingFileLeavesTheBox()
{
    TempWorkspace folder;
    MemoBox memo(QStringLiteral("Memo1"), nullptr);
    memo.setPlainText(QStringLiteral("kept"));
    loadMemoFile(memo, "missing.txt");
    QCOMPARE(memo.toPlainText(), QStringLiteral("kept"));
}

void TestMemoFile::loadFailingAfterTheOpenRaises()
{
    // This process's memory opens like a file, and reading its unmapped first page fails.
    MemoBox memo(QStringLiteral("Memo1"), nullptr);
    memo.setPlainText(QStringLiteral("kept"));
    // The failure comes while reading, after the open succeeded. Unlike a missing file, which is
    // passed over silently, it raises, and the text in the box stays as it was.
    QVERIFY_THROWS_EXCEPTION(EInOutError, loadMemoFile(memo, "/proc/self/mem"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("kept"));
}

void TestMemoFile::saveWritesEveryLineWithCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("three lines, the last without break")
        << QStringLiteral("one\ntwo\nthree") << QByteArray("one\r\ntwo\r\nthree\r\n");
    // The empty row after a final break is not a line of its own: "one\ntwo\n" gives two lines,
    // just as "one\ntwo" would.
    QTest::newRow("a final break adds no empty line")
        << QStringLiteral("one\ntwo\n") << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("empty box gives 0 bytes") << QString() << QByteArray();
    QTest::newRow("a lone break is one empty line") << QStringLiteral("\n") << QByteArray("\r\n");
    QTest::newRow("empty lines inside")
        << QStringLiteral("a\n\n\nb") << QByteArray("a\r\n\r\n\r\nb\r\n");
    QTest::newRow("wrapped long line stays one line")
        << QString(400, u'w') << QByteArray(400, 'w') + "\r\n";
    QTest::newRow("no-break space, euro and accents survive")
        << QString::fromUtf8("\u20AC\u00A0\u00E9") << QByteArray("\x80\xA0\xE9\r\n");
    // U+2028 is a break like '\n' and is written as CR LF, not as a character the code page lacks.
    QTest::newRow("Shift+Enter line separator breaks the line")
        << QString::fromUtf8("a\u2028b") << QByteArray("a\r\nb\r\n");
    QTest::newRow("character outside the code page")
        << QString::fromUtf8("\u4E00x") << QByteArray("?x\r\n");
    QTest::newRow("one character outside the basic plane is one question mark")
        << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b\r\n");
    QTest::newRow("the lone LF mark is the LF byte")
        << QString::fromUtf8("a\u240Ab\u240A\nc") << QByteArray("a\nb\n\r\nc\r\n");
}

void TestMemoFile::saveWritesEveryLineWithCrLf()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    TempWorkspace folder;
    MemoBox memo(QStringLiteral("Memo1"), nullptr);
    memo.resize(120, 80); // narrower than the long line
    memo.setPlainText(text);

    saveMemoFile(memo, "out.txt");

    QCOMPARE(QByteArray::fromStdString(folder.read("out.txt")), file);
}

void TestMemoFile::loadThenSaveGivesTheLinesBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("plain lines") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("trailing empty lines kept")
        << QByteArray("a\r\n\r\n\r\n") << QByteArray("a\r\n\r\n\r\n");
    QTest::newRow("only empty lines") << QByteArray("\r\n\r\n") << QByteArray("\r\n\r\n");
    QTest::newRow("last line gains CR LF") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone LFs inside lines kept")
        << QByteArray("a\nb\r\n\n\r\nc\n\n\r\n") << QByteArray("a\nb\r\n\n\r\nc\n\n\r\n");
    // The whole file is one line with two LFs inside it. It comes back unchanged except for the CR
    // LF that every saved line ends with.
    QTest::newRow("LF-only file: one line, gains only the CR LF of a last line")
        << QByteArray("x=1\ny=2\n") << QByteArray("x=1\ny=2\n\r\n");
    // The range starts at 27 because byte 26 would end the text and a CR could end the line. It
    // includes bytes to which Windows-1252 assigns no character; they have to survive the way
    // through the box too.
    QTest::newRow("every byte from 27 to 255") <<
        [] {
            QByteArray all;
            for (int c = 27; c < 256; ++c)
                all += static_cast<char>(c);
            return all + "\r\n";
        }()
                                               << [] {
                                                      QByteArray all;
                                                      for (int c = 27; c < 256; ++c)
                                                          all += static_cast<char>(c);
                                                      return all + "\r\n";
                                                  }();
}

void TestMemoFile::loadThenSaveGivesTheLinesBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    TempWorkspace folder;
    folder.write("in.txt", file.toStdString());
    MemoBox memo(QStringLiteral("Memo1"), nullptr);

    loadMemoFile(memo, "in.txt");
    saveMemoFile(memo, "out.txt");

    QCOMPARE(QByteArray::fromStdString(folder.read("out.txt")), saved);
}

void TestMemoFile::saveReplacesAnOlderLongerFile()
{
    TempWorkspace folder;
    // The new content is only three bytes long, so any remainder of the old file would show up
    // behind it.
    folder.write("out.txt", "a much longer old content\r\nsecond\r\n");
    MemoBox memo(QStringLiteral("Memo1"), nullptr);
    memo.setPlainText(QStringLiteral("x"));
    saveMemoFile(memo, "out.txt");
    QCOMPARE(folder.read("out.txt"), Bytes("x\r\n"));
    // The folder is listed as well, so a helper file left behind by the save would be noticed.
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("out.txt")});
}

void TestMemoFile::saveIntoAFolderNameFailsAndLeavesNoFile()
{
    TempWorkspace folder;
    QVERIFY(QDir().mkdir(QStringLiteral("taken")));
    MemoBox memo(QStringLiteral("Memo1"), nullptr);
    memo.setPlainText(QStringLiteral("x"));
    try {
        saveMemoFile(memo, "taken");
        // Reached only when nothing was thrown; QFAIL then records the failure and leaves the
        // test.
        QFAIL("saving over a folder succeeded");
    } catch (const EInOutError& error) {
        QCOMPARE(error.ErrorCode, iocode::AccessDenied);
    }
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("taken")});
}

QTEST_MAIN(TestMemoFile)
#include "tst_memofile.moc"
