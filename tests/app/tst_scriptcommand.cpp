// skillwright-script as a user runs it: exit status, the bytes it writes, its one line on
// standard error, and what survives a failure, including real write and rename failures.
#include "FaultRun.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>

namespace {

const QString Program = QStringLiteral(SKILLWRIGHT_SCRIPT_EXE);
const Bytes OldOutput = "output of an earlier run\r\n";

ChildResult script(const TempWorkspace& ws, const QStringList& arguments, const Fault& fault = {})
{
    return runChild(Program, arguments, ws.path(), fault);
}

} // namespace

class TestScriptCommand : public QObject
{
    Q_OBJECT

private slots:
    void writesTheScript();
    void writesToStandardOutput();
    void relativeOutputIsRelativeToStartFolder();
    void missingGeneralFileStopsWithOneLine();
    void outputInMissingFolder();
    void usageErrors_data();
    void usageErrors();
    void realFailureKeepsPreviousOutput_data();
    void realFailureKeepsPreviousOutput();
};

void TestScriptCommand::writesTheScript()
{
    TempWorkspace ws;
    const Bytes expected = writeMageRangerExample(ws);
    ws.write("roravad_tmp.txt", OldOutput);
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {});
    QVERIFY(run.started);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(ws.read("roravad_tmp.txt"), expected);
    QCOMPARE(ws.entries(), before);
}

void TestScriptCommand::writesToStandardOutput()
{
    TempWorkspace ws;
    const Bytes expected = writeMageRangerExample(ws);
    const ChildResult run = script(ws, {QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.toStdString(), expected);
    QVERIFY(!ws.exists("roravad_tmp.txt"));
}

void TestScriptCommand::relativeOutputIsRelativeToStartFolder()
{
    TempWorkspace start;
    const Bytes expected = writeMageRangerExample(start);
    // The class files go one folder down; the command starts above them.
    QVERIFY(QDir().mkdir(QStringLiteral("data")));
    for (const QString& name : start.entries()) {
        if (name != QLatin1String("data"))
            QVERIFY(QFile::rename(name, QStringLiteral("data/") + name));
    }

    ChildResult run = script(start, {QStringLiteral("-C"), QStringLiteral("data"),
                                     QStringLiteral("-o"), QStringLiteral("out.txt")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(start.read("out.txt"), expected);
    QVERIFY(!start.exists("data/out.txt"));
    QVERIFY(!start.exists("data/roravad_tmp.txt"));

    run = script(start, {QStringLiteral("-C"), QStringLiteral("data")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(start.read("data/roravad_tmp.txt"), expected);
    QVERIFY(!start.exists("roravad_tmp.txt"));
}

void TestScriptCommand::missingGeneralFileStopsWithOneLine()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    QVERIFY(QFile::remove(QStringLiteral("MageGeneral.zek")));
    ws.write("roravad_tmp.txt", OldOutput);
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("skillwright-script: MageGeneral.zek: File not found.\n"));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(ws.read("roravad_tmp.txt"), OldOutput);
    QCOMPARE(ws.entries(), before);
}

void TestScriptCommand::outputInMissingFolder()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {QStringLiteral("-o"), QStringLiteral("missing/dir/x")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith("missing/dir/x: Invalid filename.\n"), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(ws.entries(), before);
}

void TestScriptCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--colour")};
    QTest::newRow("-C without folder") << QStringList{QStringLiteral("-C")};
    QTest::newRow("-C on a missing folder")
        << QStringList{QStringLiteral("-C"), QStringLiteral("nowhere")};
    QTest::newRow("-o without file") << QStringList{QStringLiteral("-o")};
    QTest::newRow("stray argument") << QStringList{QStringLiteral("extra")};
}

void TestScriptCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    TempWorkspace ws;
    writeMageRangerExample(ws);
    const ChildResult run = script(ws, arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith("skillwright-script: "));
    QVERIFY(!ws.exists("roravad_tmp.txt"));
}

void TestScriptCommand::realFailureKeepsPreviousOutput_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("disk full in the middle of the output")
        << "write" << 2 << ENOSPC
        << QByteArray("skillwright-script: roravad_tmp.txt: Disk full.\n");
    QTest::newRow("access denied on the final move")
        << "rename" << 1 << EACCES
        << QByteArray("skillwright-script: roravad_tmp.txt: File access denied.\n");
}

void TestScriptCommand::realFailureKeepsPreviousOutput()
{
    QFETCH(QString, call);
    QFETCH(int, nth);
    QFETCH(int, error);
    QFETCH(QByteArray, message);
    TempWorkspace ws;
    writeMageRangerExample(ws);
    // A part 1 template long enough for the output to take several writes.
    Bytes longTemplate;
    for (int i = 0; i < 4000; ++i)
        longTemplate += "line " + std::to_string(i) + " of class $$zek&&classname$$\r\n";
    ws.write("EditSkillClass1.zek", longTemplate);
    ws.write("roravad_tmp.txt", OldOutput);
    const QStringList before = ws.entries();

    const ChildResult run =
        script(ws, {}, Fault{call, nth, error, QStringLiteral("roravad_tmp.txt")});
    QCOMPARE(run.injected.size(), 1);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, message);
    QCOMPARE(ws.read("roravad_tmp.txt"), OldOutput);
    QCOMPARE(ws.entries(), before);
}

QTEST_GUILESS_MAIN(TestScriptCommand)
#include "tst_scriptcommand.moc"
