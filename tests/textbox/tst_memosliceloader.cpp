// A file read into a box's document in slices: the first part at once, the rest on later turns of
// the event loop, a shown box's first frame before more is read, failures raised or told, and a
// file that changed while it was read told once the command that read it is over. Read failures
// are real ones, made by strace in a child process.
#include "FaultRun.h"
#include "TempWorkspace.h"

#include "core/IoError.h"
#include "textbox/MemoSliceLoader.h"
#include "textdoc/MemoDocument.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <fstream>

namespace {

// Larger than the part read at once, in whole lines.
Bytes numberedLines(int count)
{
    Bytes content;
    for (int i = 0; i < count; ++i)
        content += "line " + std::to_string(i) + " of a file read in slices\r\n";
    return content;
}

constexpr int Lines = 20000; // about 700 KiB

QString wholeText(const std::string& path)
{
    MemoDocument whole;
    whole.appendFile(path);
    return whole.text();
}

// Lets the event loop run a while, as a box waiting for its first frame would.
void turnTheEventLoop()
{
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
}

// The child: loads "in.txt" in slices into a hidden box and tells how it went.
int childMain()
{
    QWidget box;
    MemoDocument document;
    MemoSliceLoader loader(document, box);
    QString outcome = QStringLiteral("loaded");
    try {
        loader.appendFileInSlices("in.txt", [&outcome](const EInOutError& error) {
            outcome = QStringLiteral("told error %1").arg(error.ErrorCode);
        });
    } catch (const EInOutError& error) {
        outcome = QStringLiteral("raised error %1").arg(error.ErrorCode);
    }
    while (document.isAppending())
        QCoreApplication::processEvents();
    std::printf("%s, %lld rows\n", qPrintable(outcome),
                static_cast<long long>(document.rowCount()));
    return 0;
}

} // namespace

class TestMemoSliceLoader : public QObject
{
    Q_OBJECT

private slots:
    void firstPartAtOnceTheRestOnLaterTurns();
    void aShownBoxDrawsItsFirstFrameBeforeMoreIsRead_data();
    void aShownBoxDrawsItsFirstFrameBeforeMoreIsRead();
    void anotherFileFinishesTheOneStillLoading();
    void aFileChangedWhileReadIsToldAfterTheCommand_data();
    void aFileChangedWhileReadIsToldAfterTheCommand();
    void aFailureOfTheFirstPartIsRaisedALaterOneTold_data();
    void aFailureOfTheFirstPartIsRaisedALaterOneTold();
};

void TestMemoSliceLoader::firstPartAtOnceTheRestOnLaterTurns()
{
    TempWorkspace ws;
    ws.write("in.txt", numberedLines(Lines));
    QWidget box; // never shown: nothing waits for a frame
    MemoDocument document;
    MemoSliceLoader loader(document, box);
    QSignalSpy rows(&loader, &MemoSliceLoader::rowsRead);

    QVERIFY(loader.appendFileInSlices(ws.filePath("in.txt"), nullptr));
    QVERIFY(document.isAppending());
    QVERIFY(document.rowCount() > 100);
    QVERIFY(document.rowCount() < Lines);
    QCOMPARE(document.rowText(1), QStringLiteral("line 1 of a file read in slices"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.at(0).at(0).value<qsizetype>(), qsizetype(0)); // the box's one empty row on

    QTRY_VERIFY(!document.isAppending());
    QCOMPARE(document.rowCount(), Lines + 1);
    QCOMPARE(document.text(), wholeText(ws.filePath("in.txt")));
    QVERIFY(rows.count() >= 2);
    QVERIFY(!loader.appendFileInSlices(ws.filePath("missing.txt"), nullptr));
}

void TestMemoSliceLoader::aShownBoxDrawsItsFirstFrameBeforeMoreIsRead_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<bool>("waits");
    QTest::newRow("rows: the first part is shown first") << numberedLines(Lines) << true;
    // A first part that ended inside the first line would show nothing: the line is read on.
    QTest::newRow("one line longer than the first part") << Bytes(300000, 'x') << false;
}

void TestMemoSliceLoader::aShownBoxDrawsItsFirstFrameBeforeMoreIsRead()
{
    QFETCH(Bytes, content);
    QFETCH(bool, waits);
    TempWorkspace ws;
    ws.write("in.txt", content);
    QWidget box;
    box.show();
    MemoDocument document;
    MemoSliceLoader loader(document, box);
    QVERIFY(loader.appendFileInSlices(ws.filePath("in.txt"), nullptr));
    QVERIFY(document.isAppending());

    if (waits) {
        const qsizetype firstRows = document.rowCount();
        turnTheEventLoop();
        QVERIFY(document.isAppending());
        QCOMPARE(document.rowCount(), firstRows);
        loader.framePainted();
    }
    QTRY_VERIFY(!document.isAppending());
    QCOMPARE(document.text(), wholeText(ws.filePath("in.txt")));
}

void TestMemoSliceLoader::anotherFileFinishesTheOneStillLoading()
{
    TempWorkspace ws;
    ws.write("first.txt", numberedLines(Lines));
    ws.write("second.txt", "second\r\n");
    QWidget box;
    MemoDocument document;
    MemoSliceLoader loader(document, box);
    QVERIFY(loader.appendFileInSlices(ws.filePath("first.txt"), nullptr));
    QVERIFY(loader.appendFile(ws.filePath("second.txt")));
    QVERIFY(!document.isAppending());
    QCOMPARE(document.rowCount(), Lines + 2);
    QCOMPARE(document.rowText(Lines - 1),
             QStringLiteral("line %1 of a file read in slices").arg(Lines - 1));
    QCOMPARE(document.rowText(Lines), QStringLiteral("second"));
}

void TestMemoSliceLoader::aFileChangedWhileReadIsToldAfterTheCommand_data()
{
    QTest::addColumn<Bytes>("added");
    QTest::newRow("unchanged") << Bytes();
    QTest::newRow("grown") << Bytes("one more line\r\n");
}

void TestMemoSliceLoader::aFileChangedWhileReadIsToldAfterTheCommand()
{
    QFETCH(Bytes, added);
    TempWorkspace ws;
    const Bytes content = numberedLines(Lines);
    ws.write("in.txt", content);
    QWidget box;
    MemoDocument document;
    MemoSliceLoader loader(document, box);
    QSignalSpy changed(&loader, &MemoSliceLoader::loadedFileChanged);
    QVERIFY(loader.appendFileInSlices(ws.filePath("in.txt"), nullptr));
    {
        std::ofstream out(ws.filePath("in.txt"), std::ios::binary | std::ios::app);
        out << added;
    }

    loader.finishLoading(); // as a command that needs the whole file does
    QVERIFY(!document.isAppending());
    QCOMPARE(changed.count(), 0); // not in the middle of that command
    turnTheEventLoop();
    QCOMPARE(changed.count(), added.empty() ? 0 : 1);
}

void TestMemoSliceLoader::aFailureOfTheFirstPartIsRaisedALaterOneTold_data()
{
    QTest::addColumn<int>("failingRead");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("no failure") << 0 << QStringLiteral("loaded, %1 rows").arg(Lines + 1);
    QTest::newRow("the first part") << 1 << QStringLiteral("raised error 1117, 1 rows");
    // The first part is 64 KiB: its whole lines stay, after the box's row they were appended to.
    const Bytes firstPart = numberedLines(Lines).substr(0, 64 << 10);
    qsizetype wholeLines = 0;
    for (std::size_t at = firstPart.find("\r\n"); at != Bytes::npos;
         at = firstPart.find("\r\n", at + 2))
        ++wholeLines;
    QTest::newRow("a later slice")
        << 2 << QStringLiteral("told error 1117, %1 rows").arg(wholeLines + 1);
}

void TestMemoSliceLoader::aFailureOfTheFirstPartIsRaisedALaterOneTold()
{
    QFETCH(int, failingRead);
    QFETCH(QString, outcome);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("in.txt"));
    {
        const Bytes content = numberedLines(Lines);
        std::ofstream out(file.toStdString(), std::ios::binary);
        out << content;
        QVERIFY(out.good());
    }
    QStringList wrapper{QStringLiteral("env")};
    if (failingRead > 0) {
        // LeakSanitizer's exit check attaches with ptrace, which strace already holds.
        wrapper << "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0"
                << "strace"
                << "-qq"
                << "-o" << folder.filePath(QStringLiteral("trace")) << "-P" << file << "-e"
                << "trace=read"
                << "-e" << QStringLiteral("inject=read:error=EIO:when=%1").arg(failingRead) << "--";
    }
    const ChildResult child = runSelfThrough(wrapper, QStringLiteral("load"), folder.path());
    QVERIFY(child.started);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.out).trimmed(), outcome);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (childOperation())
        return childMain();
    TestMemoSliceLoader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memosliceloader.moc"
