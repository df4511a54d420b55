// The window program's command line, run as a child process on a machine without a display:
// help, version and every refusal must be answered before any window is attempted.
#include "core/Version.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built window program once for each table row and compares its exit status and both
// output streams with what the row expects. The rows pair arguments with results, and
// answersWithoutDisplay() starts the child in a fresh folder that holds only plain.txt. The child
// gets this environment, a copy of the test's own without the variables that lead Qt to a display,
// so a try at opening a window cannot succeed unnoticed.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: an inherited "offscreen" would let a window open without a
    // display and hide the mistake.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    return environment;
}

} // namespace

class TestGuiCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void TestGuiCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray hint = "Try 'skillwright --help' for more information.\n";
    const QByteArray version = "skillwright (Skillwright) " SKILLWRIGHT_VERSION "\n";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray();
    // Qt's option and its value must be taken out first; read as the program's own, "-platform"
    // would be refused like "-q" below.
    QTest::newRow("--version after Qt's own option")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << QByteArray();
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QByteArray("Usage: skillwright [OPTION]... [DIR]\n") << QByteArray();
    QTest::newRow("unknown long option")
        << QStringList{"--frobnicate"} << 2 << QByteArray()
        << "skillwright: unrecognized option '--frobnicate'\n" + hint;
    QTest::newRow("unknown short option")
        << QStringList{"-q"} << 2 << QByteArray() << "skillwright: invalid option -- 'q'\n" + hint;
    QTest::newRow("two folders") << QStringList{"one", "two"} << 2 << QByteArray()
                                 << "skillwright: extra operand 'two'\n" + hint;
    // From here on the words are well formed and only the folder is wrong, so the status is still
    // 2 but no hint at --help follows.
    QTest::newRow("folder that is not there")
        << QStringList{"nowhere"} << 2 << QByteArray()
        << QByteArray("skillwright: cannot open folder 'nowhere': No such file or directory\n");
    QTest::newRow("an empty folder name")
        << QStringList{""} << 2 << QByteArray()
        << QByteArray("skillwright: cannot open folder '': No such file or directory\n");
    QTest::newRow("a file is no folder")
        << QStringList{"plain.txt"} << 2 << QByteArray()
        << QByteArray("skillwright: cannot open folder 'plain.txt': Not a directory\n");
    // The line break comes out as the four characters \x0a.
    QTest::newRow("a line break in the name stays one line")
        << QStringList{"no\nwhere"} << 2 << QByteArray()
        << QByteArray("skillwright: cannot open folder 'no\\x0awhere': No such file or "
                      "directory\n");
}

void TestGuiCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Gives the row "a file is no folder" its file, and is the one entry expected when the child
    // has ended.
    QFile plain(folder.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral(SKILLWRIGHT_EXE), arguments);
    // A child that got as far as an event loop would not end by itself; the limit of 20 seconds
    // turns that into a failure.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QByteArray gotOut = program.readAllStandardOutput();
    // Help is checked by its first line and a mention of --version, the version by its first line.
    // The other rows compare exactly, so a refusal must leave standard output empty.
    if (arguments == QStringList{"--help"})
        QVERIFY2(gotOut.startsWith(out) && gotOut.contains("--version"), gotOut.constData());
    else if (out.endsWith("\n") && out.startsWith("skillwright ("))
        QVERIFY2(gotOut.startsWith(out), gotOut.constData());
    else
        QCOMPARE(gotOut, out);
    QCOMPARE(program.readAllStandardError(), err);
    // Nothing was written where it ran.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("plain.txt")});
}

QTEST_GUILESS_MAIN(TestGuiCommandLine)
#include "tst_guicommandline.moc"
