// Safe replace under real failures: a preloaded shim makes one write, fsync, close or rename of a
// child process fail, and the old file must survive byte for byte with no temporary file beside
// it. The child is this executable, started for one operation instead of its tests.
#include "FaultRun.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "core/ClassFiles.h"
#include "core/IoError.h"
#include "core/TextReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Lines enough for several writes of the file layer's buffer.
std::vector<Bytes> bigLines()
{
    std::vector<Bytes> lines;
    // With its CR LF this makes 548,890 bytes in all. The rows that fail write 3 and write 7
    // depend on that size: with fewer lines there may be no seventh write, the fault would not
    // happen, and the check for one injected fault would fail.
    for (int i = 0; i < 20000; ++i)
        lines.push_back("line " + std::to_string(i) + " of the new file");
    return lines;
}

SkillTableType skillsToSave()
{
    SkillTableType table;
    // The reset comes first because it gives the whole table a defined state; one flag is then set
    // on top of it.
    resetSkillTable(table);
    table[1].IniSelected = true;
    return table;
}

// Runs in the child: one write, its outcome on standard output.
int childMain(const std::string& operation)
{
    // Success and an I/O error both end in exit code 0, so the outcome travels only in the printed
    // text. Exit code 3 marks an operation name with no branch here, and any other exception ends
    // the child abnormally; the parent's check for exit code 0 catches both.
    try {
        if (operation == "class-list")
            classfiles::saveClassList({"Bard", "Mage"});
        else if (operation == "big")
            writeAllLines("big.txt", bigLines());
        else if (operation == "skills")
            classfiles::saveSkillsFile("Mage", skillsToSave());
        else
            return 3;
        std::printf("ok\n");
    } catch (const EInOutError& error) {
        // Code and message are joined as the rows spell them, for example "error 101 Disk full.";
        // the parent trims the line end.
        std::printf("error %d %s\n", error.ErrorCode, error.what());
    }
    return 0;
}

} // namespace

// Runs one save per row in a child process and judges it from outside, by the printed outcome and
// by the bytes and names left in the folder. The file mode test needs no fault, so it saves in
// this process.
class TestSafeReplace : public QObject
{
    Q_OBJECT

private slots:
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void replaceKeepsFileMode();
};

void TestSafeReplace::failureKeepsOldFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("outcome");

    // The control row: an empty call name means nothing is made to fail, and the test then expects
    // new content instead of the old.
    QTest::newRow("no fault replaces the file") << "class-list"
                                                << "Classi.zek"
                                                << "" << 0 << 0 << "ok";
    QTest::newRow("disk full on the only write")
        << "class-list"
        << "Classi.zek"
        << "write" << 1 << ENOSPC << "error 101 Disk full.";
    // By the third write two have already succeeded, so a partly written new file exists and has
    // to be cleaned up.
    QTest::newRow("disk full in the middle of a big file")
        << "big"
        << "big.txt"
        << "write" << 3 << ENOSPC << "error 101 Disk full.";
    QTest::newRow("disk full on the last write of a big file")
        << "big"
        << "big.txt"
        << "write" << 7 << ENOSPC << "error 101 Disk full.";
    QTest::newRow("disk full when flushing to disk")
        << "big"
        << "big.txt"
        << "fsync" << 1 << ENOSPC << "error 101 Disk full.";
    // A close can be the first call to report a full quota, so its result counts like that of a
    // write. EDQUOT ends in the same code 101 as ENOSPC.
    QTest::newRow("quota exceeded on close") << "class-list"
                                             << "Classi.zek"
                                             << "close" << 1 << EDQUOT << "error 101 Disk full.";
    QTest::newRow("access denied on the final move")
        << "class-list"
        << "Classi.zek"
        << "rename" << 1 << EACCES << "error 5 File access denied.";
    QTest::newRow("disk full writing a skills file")
        << "skills"
        << "MageSkills.zek"
        << "write" << 1 << ENOSPC << "error 101 Disk full.";
    QTest::newRow("access denied moving a skills file")
        << "skills"
        << "MageSkills.zek"
        << "rename" << 1 << EACCES << "error 5 File access denied.";
}

void TestSafeReplace::failureKeepsOldFile()
{
    QFETCH(QString, operation);
    QFETCH(QString, file);
    QFETCH(QString, call);
    QFETCH(int, nth);
    QFETCH(int, error);
    QFETCH(QString, outcome);

    TempWorkspace ws;
    const std::string name = file.toStdString();
    const Bytes old = "the old content\r\nof " + name + "\r\n";
    // The old bytes name the file and match nothing the operations write, so a partial or complete
    // overwrite shows in the comparison.
    ws.write(name, old);
    ws.write("other.zek", "untouched\r\n");
    // Taken after both files are written; a leftover temporary would appear as an extra name when
    // the list is compared again.
    const QStringList before = ws.entries();

    const ChildResult child = runSelf(operation, ws.path(), Fault{call, nth, error, file});
    QVERIFY(child.started);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.out).trimmed(), outcome);
    QCOMPARE(ws.entries(), before);
    QCOMPARE(ws.read("other.zek"), Bytes("untouched\r\n"));
    if (call.isEmpty()) {
        QVERIFY(child.injected.isEmpty());
        QVERIFY(ws.read(name) != old);
        QCOMPARE(ws.read(name), Bytes("Bard\r\nMage\r\n"));
        return;
    }
    QCOMPARE(child.injected.size(), 1); // the fault really happened, once
    // The blank after the call name keeps a longer name with the same beginning from matching.
    QVERIFY(child.injected.first().startsWith(call + QLatin1Char(' ')));
    QCOMPARE(ws.read(name), old);
}

void TestSafeReplace::replaceKeepsFileMode()
{
    TempWorkspace ws;
    ws.write("Classi.zek", "Mage\r\n");
    // Mode 0640 is unlike the 0644 that a newly created file gets under the usual umask, so a
    // replacement that forgot to copy the mode would be noticed.
    QVERIFY(::chmod("Classi.zek", 0640) == 0);
    classfiles::saveClassList({"Bard"});
    struct stat info
    {
    };
    QVERIFY(::stat("Classi.zek", &info) == 0);
    // The mask 07777 drops the file type bits, which st_mode holds as well.
    QCOMPARE(int(info.st_mode & 07777), 0640);
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\n"));
}

int main(int argc, char** argv)
{
    // This has to come before the tests start: a child that went on to qExec would run the whole
    // suite and start children of its own.
    if (const char* operation = childOperation())
        return childMain(operation);
    QCoreApplication app(argc, argv);
    TestSafeReplace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_safereplace.moc"
