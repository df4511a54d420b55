// skillwright-script as a user runs it: exit status, the bytes it writes, its one line on
// standard error, and what survives a failure, including real write and rename failures.
#include "FaultRun.h"
#include "RawArgumentsRun.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "core/Version.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Starts skillwright-script in a temporary workspace and checks exit status, both output streams
// and the files on disk afterwards. Most of the cases are rows built by works(), mistake() and
// addRow(), which commandLine() runs with arguments passed as raw bytes. The other tests go
// through script(), which can also hand the child a system call to fail. Each test lists the files
// just before the run and again after it, so an extra or lost file shows up.
const QString Program = QStringLiteral(SKILLWRIGHT_SCRIPT_EXE);
// Put where the script goes before a run: afterwards it must be replaced on success and unchanged
// on failure.
const Bytes OldOutput = "output of an earlier run\r\n";
const QByteArray TryHelp = "Try 'skillwright-script --help' for more information.\n";

ChildResult script(const TempWorkspace& ws, const QStringList& arguments, const Fault& fault = {})
{
    return runChild(Program, arguments, ws.path(), fault);
}

// Every file below the current folder, by its path as bytes.
std::set<std::string> filesHere()
{
    std::set<std::string> files;
    // The walk starts at the current folder, so a workspace must exist and be current when this is
    // called. Paths come out relative, such as "data/Classi.zek".
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
        if (entry.is_regular_file())
            files.insert(entry.path().lexically_relative(".").native());
    }
    return files;
}

// Takes the path as bytes, so names that are not UTF-8 can be opened. A file that cannot be opened
// reads as empty; commandLine() still notices a missing one, because its name is then absent from
// filesHere().
QByteArray bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// A folder below the current one, holding a copy of the workspace or nothing.
void makeFolder(const std::string& folder, bool withWorkspace)
{
    // The list is complete before the first copy is made, so the copies are not picked up and
    // copied again.
    const std::set<std::string> workspace = filesHere();
    fs::create_directory(folder);
    if (withWorkspace) {
        // copy_file makes no folders on the way, so this works for a workspace whose files all lie
        // directly in the current folder.
        for (const std::string& name : workspace)
            fs::copy_file(name, fs::path(folder) / name);
    }
}

} // namespace

class TestScriptCommand : public QObject
{
    Q_OBJECT

private slots:
    void writesTheScript();
    void commandLine_data();
    void commandLine();
    void missingGeneralFileStopsWithOneLine();
    void outputInMissingFolder();
    void realFailureKeepsPreviousOutput_data();
    void realFailureKeepsPreviousOutput();
};

void TestScriptCommand::writesTheScript()
{
    TempWorkspace ws;
    const Bytes expected = writeMageRangerExample(ws);
    // An output file is already there, so the run has to replace it, and the list of entries must
    // be the same before and after.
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

namespace {

// Adds the program's name and the line end. The text must be given as it is printed, with control
// bytes already escaped.
QByteArray message(const QByteArray& text)
{
    return "skillwright-script: " + text + "\n";
}

// The fields stand in the order of the columns in commandLine_data() and of the values streamed in
// addRow(). Change the three together: QTest matches values to columns by position.
struct Row
{
    // Bytes and not QString, because arguments such as "out\xe9.txt" are not valid UTF-8 and would
    // not survive the conversion.
    QByteArrayList arguments;
    int exitCode = 0;
    QByteArray err;     // standard error, exactly
    QByteArray written; // where the script goes: a path, "-" for standard output, "" nowhere
    QByteArray folder;  // a folder made below the start folder before the run
    bool folderIsWorkspace = true; // else it is empty, and the script is too
    QByteArray outStart;           // what standard output begins with when the script is not on it
};

void addRow(const char* name, const Row& row)
{
    QTest::newRow(name) << row.arguments << row.exitCode << row.err << row.written << row.folder
                        << row.folderIsWorkspace << row.outStart;
}

// A command line that works: the script goes to `written`, nothing is said.
void works(const char* name, const QByteArrayList& arguments, const QByteArray& written,
           const QByteArray& folder = {})
{
    // The empty outStart makes commandLine() demand an empty standard output, unless `written` is
    // "-" and the script itself belongs there.
    addRow(name, Row{arguments, 0, {}, written, folder, true, {}});
}

// A mistake on the command line: one line, the hint at --help, status 2, nothing written.
void mistake(const char* name, const QByteArrayList& arguments, const QByteArray& text)
{
    // With `written` empty, commandLine() expects the set of files to be the same as before the
    // run.
    addRow(name, Row{arguments, 2, message(text) + TryHelp, {}, {}, true, {}});
}

} // namespace

void TestScriptCommand::commandLine_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("folderIsWorkspace");
    QTest::addColumn<QByteArray>("outStart");

    works("no option", {}, "roravad_tmp.txt");
    works("-o FILE", {"-o", "out.txt"}, "out.txt");
    works("-oFILE", {"-oout.txt"}, "out.txt");
    works("--output=FILE", {"--output=out.txt"}, "out.txt");
    works("--output FILE", {"--output", "out.txt"}, "out.txt");
    works("--outp=FILE, shortened", {"--outp=out.txt"}, "out.txt");
    // The word after -o is its value whatever it looks like, so a file named "--help" is written
    // and no help is printed.
    works("-o FILE that looks like an option", {"-o", "--help"}, "--help");
    // An a.txt written on the way would also fail the row, since only b.txt may be added to the
    // files.
    works("the last -o counts", {"-o", "a.txt", "-o", "b.txt"}, "b.txt");
    works("-o - is standard output", {"-o", "-"}, "-");
    works("-o FILE not UTF-8", {"-o", "out\xe9.txt"}, "out\xe9.txt");
    works("--output=FILE not UTF-8", {"--output=\xff\xfe.txt"}, "\xff\xfe.txt");
    works("-o FILE with a line break", {"-o", "out\nput"}, "out\nput");
    works("-- ends the options", {"--"}, "roravad_tmp.txt");
    works("-C DIR", {"-C", "data"}, "data/roravad_tmp.txt", "data");
    works("-CDIR", {"-Cdata"}, "data/roravad_tmp.txt", "data");
    works("--directory=DIR", {"--directory=data"}, "data/roravad_tmp.txt", "data");
    works("--directory DIR", {"--directory", "data"}, "data/roravad_tmp.txt", "data");
    works("--dir DIR, shortened", {"--dir", "data"}, "data/roravad_tmp.txt", "data");
    works("-C DIR not UTF-8", {"-C", "d\xe4t\xe0"}, "d\xe4t\xe0/roravad_tmp.txt", "d\xe4t\xe0");
    // -C moves where the workspace is read and where the default name goes, but not where -o
    // points: the script of data lands in out.txt beside data, not in data/out.txt.
    works("-C DIR -o FILE: FILE is taken from the start folder", {"-C", "data", "-o", "out.txt"},
          "out.txt", "data");
    works("-o FILE -C DIR, not UTF-8", {"-o", "\xe9", "-C", "data"}, "\xe9", "data");
    works("-C DIR -o -", {"-C", "data", "-o", "-"}, "-", "data");
    works("-C DIR -o FILE inside DIR", {"-C", "data", "-o", "data/x"}, "data/x", "data");

    // A folder without Classi.zek is no failure: the status is 0 and an output file of no bytes is
    // still written, which folderIsWorkspace = false stands for.
    addRow("-C on a folder without Classi.zek: a warning and the empty script",
           Row{{"-C", "new"},
               0,
               message("no Classi.zek in new"),
               "new/roravad_tmp.txt",
               "new",
               false,
               {}});
    // Only the message is escaped: the line break becomes \n, byte 0x1B becomes \x1b and 0xE9
    // passes through. The folder and the output path keep the raw bytes.
    addRow("the warning escapes control bytes and keeps the rest",
           Row{{"-C", "n\xe9w\n\x1b"},
               0,
               message("no Classi.zek in n\xe9w\\n\\x1b"),
               "n\xe9w\n\x1b/roravad_tmp.txt",
               "n\xe9w\n\x1b",
               false,
               {}});

    // A long option may be cut short as long as one option matches; "--h" is already enough for
    // help, as "--v" is for the version.
    for (const char* help : {"--help", "--he", "--h"})
        addRow(help, Row{{help}, 0, {}, {}, {}, true, "Usage: skillwright-script [OPTION]...\n"});
    // The operand before --help does not stop it, and the unknown option behind it is not reached.
    // Options are thus handled from left to right, and stray operands are refused only after them.
    addRow("--help whatever follows", Row{{"extra", "--help", "--colour"},
                                          0,
                                          {},
                                          {},
                                          {},
                                          true,
                                          "Usage: skillwright-script [OPTION]...\n"});
    for (const char* version : {"--version", "--v"})
        addRow(version, Row{{version},
                            0,
                            {},
                            {},
                            {},
                            true,
                            "skillwright-script (Skillwright) " SKILLWRIGHT_VERSION "\n"});

    mistake("unknown long option", {"--colour"}, "unrecognized option '--colour'");
    mistake("unknown long option with a value", {"--colour=red"},
            "unrecognized option '--colour=red'");
    mistake("--help-all is not offered", {"--help-all"}, "unrecognized option '--help-all'");
    mistake("unknown short option", {"-x"}, "invalid option -- 'x'");
    mistake("-h is not offered", {"-h"}, "invalid option -- 'h'");
    mistake("a control byte as option", {"-\x1b"}, "invalid option -- '\\x1b'");
    // The byte goes into the message as it came, while the control byte in the row above is
    // escaped.
    mistake("a byte that is not UTF-8 as option", {"-\xe9"}, "invalid option -- '\xe9'");
    mistake("-C without a folder", {"-C"}, "option requires an argument -- 'C'");
    mistake("-o without a file", {"-o"}, "option requires an argument -- 'o'");
    mistake("--directory without a folder", {"--directory"},
            "option '--directory' requires an argument");
    mistake("--output without a file", {"--output"}, "option '--output' requires an argument");
    mistake("--help with a value", {"--help=all"}, "option '--help' doesn't allow an argument");
    // The message names the option in full, although it was typed as "--vers".
    mistake("--version with a value", {"--vers=2"}, "option '--version' doesn't allow an argument");
    mistake("an empty output name", {"-o", ""}, "empty file name for -o/--output");
    mistake("an empty --output=", {"--output="}, "empty file name for -o/--output");
    // The counterpart of "--help whatever follows": here the unknown option comes first and
    // decides the outcome.
    mistake("an error before --help wins", {"--colour", "--help"},
            "unrecognized option '--colour'");
    // The message says '--output' even though -o was typed.
    mistake("--check writes no output file", {"--check", "-o", "x"},
            "option '--output' does not go with '--check', which writes no file");
    mistake("--format without --check", {"--format=json"},
            "option '--format' goes only with '--check'");
    mistake("an unknown --format", {"--check", "--format=xml"},
            "invalid argument 'xml' for '--format' (valid: 'text', 'json')");
    mistake("--check with an operand", {"--check", "x"}, "extra operand 'x'");
    mistake("a stray argument", {"extra"}, "extra operand 'extra'");
    // No folder "data" is made for this row, yet the complaint is about the operand: operands are
    // checked before the change of directory. Of the two, the first is named.
    mistake("a stray argument after options", {"-C", "data", "x", "y"}, "extra operand 'x'");
    mistake("a lone dash", {"-"}, "extra operand '-'");
    // After "--" even "-o" is an operand, and being the first it is the one reported.
    mistake("an option after --", {"--", "-o", "x"}, "extra operand '-o'");
    // Line break and tab have short escapes, \n and \t; 0x7F has none and is written as \x7f.
    mistake("an argument with control bytes", {"a\nb\tc\x7f"}, "extra operand 'a\\nb\\tc\\x7f'");
    mistake("an argument not UTF-8", {"\xe9t\xe9"}, "extra operand '\xe9t\xe9'");

    // A folder that cannot be entered gives status 2 like a mistake in the options, but without
    // the hint at --help. A failing output file further down gives status 1.
    addRow("-C on a missing folder",
           Row{{"-C", "nowhere"},
               2,
               message("cannot change to directory 'nowhere': No such file or directory"),
               {},
               {},
               true,
               {}});
    addRow("-C on a missing folder, not UTF-8, with a line break",
           Row{{"-C", "n\xf6\nwhere"},
               2,
               message("cannot change to directory 'n\xf6\\nwhere': No such file or directory"),
               {},
               {},
               true,
               {}});
    addRow("-C on an empty name",
           Row{{"-C", ""},
               2,
               message("cannot change to directory '': No such file or directory"),
               {},
               {},
               true,
               {}});
    // Classi.zek is part of the example workspace, so the name exists but is a file, which gives
    // the other system text.
    addRow("-C on a file", Row{{"-C", "Classi.zek"},
                               2,
                               message("cannot change to directory 'Classi.zek': Not a directory"),
                               {},
                               {},
                               true,
                               {}});
    // The folder data is made so that -C succeeds and the failure comes from the output alone. The
    // path is reported as typed, with nothing of data in front.
    addRow("-o into a missing folder, named as given", Row{{"-C", "data", "-o", "gone/x"},
                                                           1,
                                                           message("gone/x: Invalid filename."),
                                                           {},
                                                           "data",
                                                           true,
                                                           {}});
    addRow("-o into a missing folder, with control bytes and not UTF-8",
           Row{{"-o", "g\xf6\rne\n/x"},
               1,
               message("g\xf6\\rne\\n/x: Invalid filename."),
               {},
               {},
               true,
               {}});
}

void TestScriptCommand::commandLine()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, folder);
    QFETCH(bool, folderIsWorkspace);
    QFETCH(QByteArray, outStart);
    TempWorkspace ws;
    // In this function `script` is the expected text and hides the helper of the same name. The
    // example must be written before makeFolder(), which copies what is there.
    const QByteArray script = QByteArray::fromStdString(writeMageRangerExample(ws));
    if (!folder.isEmpty())
        makeFolder(folder.toStdString(), folderIsWorkspace);
    // Taken after makeFolder(), so that the copies count as files that were there before the run.
    const std::set<std::string> before = filesHere();

    // The QStringList that script() takes could not carry the rows whose arguments are not UTF-8.
    const RawRun run = runWithRawArguments(SKILLWRIGHT_SCRIPT_EXE, arguments);
    QVERIFY(run.started);
    // Compared before the status because QCOMPARE leaves the test at the first mismatch, and a
    // wrong message tells more than a wrong number.
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);

    // In an empty folder there are no classes to write, so the script has no bytes.
    const QByteArray expected = folderIsWorkspace ? script : QByteArray();
    std::set<std::string> after = before;
    if (written == "-") {
        QCOMPARE(run.out, expected);
    } else {
        QVERIFY2(run.out.startsWith(outStart), run.out.constData());
        // Every text starts with an empty outStart, so the check above would accept anything then;
        // this one makes empty mean that nothing was printed.
        QCOMPARE(run.out.isEmpty(), outStart.isEmpty());
    }
    // An empty `written` leaves `after` equal to `before`. Otherwise the file must hold the whole
    // script, and its name is the only one allowed to be new.
    if (!written.isEmpty() && written != "-") {
        QCOMPARE(bytesOf(written.toStdString()), expected);
        after.insert(written.toStdString());
    }
    QVERIFY(filesHere() == after); // nothing else written, nothing left behind
}

void TestScriptCommand::missingGeneralFileStopsWithOneLine()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    // The class list is still there but a file the script needs is gone. That is an error with
    // status 1, unlike a missing Classi.zek, and the earlier output must survive it.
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
    // Only the end of the line is compared here; the count of line breaks below makes sure that it
    // is a single line.
    QVERIFY2(run.err.endsWith("missing/dir/x: Invalid filename.\n"), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(ws.entries(), before);
}

void TestScriptCommand::realFailureKeepsPreviousOutput_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("message");
    // The second write fails, so the first has already put part of the new script on disk when the
    // error comes.
    QTest::newRow("disk full in the middle of the output")
        << "write" << 2 << ENOSPC
        << QByteArray("skillwright-script: roravad_tmp.txt: Disk full.\n");
    // Here the new script is written in full and only the move onto the old name fails; the
    // written file must then be removed again.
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
    // The numbers give 14,890 digits in all, and each line has 35 other bytes, so the template has
    // 154,890 bytes.
    for (int i = 0; i < 4000; ++i)
        longTemplate += "line " + std::to_string(i) + " of class $$zek&&classname$$\r\n";
    ws.write("EditSkillClass1.zek", longTemplate);
    ws.write("roravad_tmp.txt", OldOutput);
    const QStringList before = ws.entries();

    const ChildResult run =
        script(ws, {}, Fault{call, nth, error, QStringLiteral("roravad_tmp.txt")});
    // Makes sure that the chosen call was really reached and failed once; without it, a failure
    // from some other cause could pass for the wanted one.
    QCOMPARE(run.injected.size(), 1);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, message);
    QCOMPARE(ws.read("roravad_tmp.txt"), OldOutput);
    // The same entries as before means that no half-written or unmoved file is left beside the old
    // output.
    QCOMPARE(ws.entries(), before);
}

QTEST_GUILESS_MAIN(TestScriptCommand)
#include "tst_scriptcommand.moc"
