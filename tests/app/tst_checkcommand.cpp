// skillwright-script --check as a user and a CI job run it: the lines it prints, its JSON, its exit
// status, its errors in the script run's words, and that it leaves the folder as it was.
#include "FaultRun.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString Program = QStringLiteral(SKILLWRIGHT_SCRIPT_EXE);
const QString Check = QStringLiteral("--check");

// Each run has the workspace as its current folder, so templates are found there unless -C names
// another folder.
ChildResult script(const TempWorkspace& ws, const QStringList& arguments)
{
    return runChild(Program, arguments, ws.path());
}

// The sample workspace that ships with the program, copied into the test's own folder.
void copySample(const TempWorkspace& ws)
{
    const QDir sample(QStringLiteral(SKILLWRIGHT_SAMPLE_DIR));
    const QStringList names = sample.entryList(QDir::Files);
    // A known template must be among the names: with a wrong or empty sample folder the loop would
    // copy nothing. A failed check returns from this helper only, and the calling test goes on,
    // marked as failed.
    QVERIFY(names.contains(QStringLiteral("EditTrig2.zek")));
    for (const QString& name : names)
        QVERIFY(QFile::copy(sample.filePath(name), ws.path() + QLatin1Char('/') + name));
}

// The sample with one mistake of each kind a person makes most, each on its own line of its own
// template.
void writeThreeMistakes(const TempWorkspace& ws)
{
    // The rest of the sample gives no findings, as sampleIsClean() checks, so whatever the run
    // reports comes from the three templates replaced below.
    copySample(ws);
    ws.write("EditSkillClass1.zek", "[SKILLCLASS]\r\nNAME=$$zek&&classnme$$\r\n");
    ws.write("EditTrig2.zek", "ok\r\nok\r\n  SET $$zek&&iniskill\r\n");
    ws.write("EditPlotItem3.zek", "[END]\r\nLAST=$$zek&&maxskill$$\r\n");
}

// The whole output, in the order in which the templates are read: SkillClass, Trig, PlotItem,
// which is not alphabetical. jsonForTools() finds its entries by this order too.
const QByteArray ThreeMistakes =
    "EditSkillClass1.zek:2:6: warning: unknown key \"classnme\" (expands to nothing); did you "
    "mean \"classname\"?\n"
    "EditTrig2.zek:3:7: warning: marker without a closing \"$$\": the rest of the line from "
    "column 7 is dropped\n"
    "EditPlotItem3.zek:2:6: warning: per-skill key \"maxskill\" in a template not repeated per "
    "skill: it reads the skill left over from the last repetition before it (an earlier class "
    "or section; empty or 0 if none)\n";

} // namespace

// Every test fills a workspace of its own and relies on nothing another test left. Several use
// bare file names with QFile and QDir, which works only while the workspace is the test's current
// folder.
class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    void sampleIsClean();
    void oneLinePerMistake();
    void fromAnotherFolder();
    void jsonForTools();
    void notesAloneExitZero();
    void unreadableTemplateIsTheScriptRunsError_data();
    void unreadableTemplateIsTheScriptRunsError();
    void linesThatWriteSomethingElse_data();
    void linesThatWriteSomethingElse();
    void jsonOfManyFindingsIsWhole();
    void jsonUnderAMemoryLimit();
    void helpDocumentsEveryFinding();
};

void TestCheckCommand::sampleIsClean()
{
    TempWorkspace ws;
    copySample(ws);
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {Check});
    // Tells a program that never ran from one that had nothing to say, since both leave the output
    // empty.
    QVERIFY(run.started);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(ws.entries(), before); // no script, no temporary file, no lock
}

void TestCheckCommand::oneLinePerMistake()
{
    TempWorkspace ws;
    writeThreeMistakes(ws);
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {Check});
    QCOMPARE(run.out, ThreeMistakes);
    QCOMPARE(run.err, QByteArray());
    // The status for at least one warning, as the help text has it; notes alone give 0 and a
    // template that cannot be read gives 1.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(ws.entries(), before);
}

void TestCheckCommand::fromAnotherFolder()
{
    TempWorkspace ws;
    writeThreeMistakes(ws);
    // Listed before "data" is made, so the loop does not try to move that folder into itself.
    const QStringList templates = ws.entries();
    QVERIFY(QDir().mkdir(QStringLiteral("data")));
    for (const QString& name : templates)
        QVERIFY(QFile::rename(name, QStringLiteral("data/") + name));
    const QStringList before = QDir(QStringLiteral("data")).entryList(QDir::AllEntries);
    const ChildResult run = script(ws, {QStringLiteral("-C"), QStringLiteral("data"), Check});
    // The same text as without -C: findings name a template by its file name, with no "data/"
    // before it.
    QCOMPARE(run.out, ThreeMistakes);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(QDir(QStringLiteral("data")).entryList(QDir::AllEntries), before);
    // Nothing may appear in the folder the program was started from either, only in the list above
    // would that go unseen.
    QCOMPARE(ws.entries(), QStringList{QStringLiteral("data")});
}

void TestCheckCommand::jsonForTools()
{
    TempWorkspace ws;
    writeThreeMistakes(ws);
    const ChildResult run = script(ws, {Check, QStringLiteral("--format=json")});
    QCOMPARE(run.exitCode, 3);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isArray());
    const QJsonArray findings = document.array();
    QCOMPARE(findings.size(), 3);

    // Index 1 is the EditTrig2.zek finding, second in the order of ThreeMistakes.
    const QJsonObject unclosed = findings.at(1).toObject();
    QCOMPARE(unclosed.value(QStringLiteral("file")).toString(), QStringLiteral("EditTrig2.zek"));
    QCOMPARE(unclosed.value(QStringLiteral("line")).toInt(), 3);
    QCOMPARE(unclosed.value(QStringLiteral("column")).toInt(), 7);
    // The marker runs to the end of its line without the CR LF: "$$" 2, "zek" 3, "&&" 2 and
    // "iniskill" 8 make 15.
    QCOMPARE(unclosed.value(QStringLiteral("length")).toInt(), 15);
    QCOMPARE(unclosed.value(QStringLiteral("level")).toString(), QStringLiteral("warning"));
    QCOMPARE(unclosed.value(QStringLiteral("code")).toString(), QStringLiteral("unclosed-marker"));
    // The JSON and the text lines say the same.
    const QList<QByteArray> lines = ThreeMistakes.split('\n');
    // Counts by the findings, not by the lines: the text ends in a line feed, so splitting it
    // leaves an empty fourth item.
    for (int i = 0; i < findings.size(); ++i) {
        const QJsonObject f = findings.at(i).toObject();
        const QString line = QStringLiteral("%1:%2:%3: %4: %5")
                                 .arg(f.value(QStringLiteral("file")).toString())
                                 .arg(f.value(QStringLiteral("line")).toInt())
                                 .arg(f.value(QStringLiteral("column")).toInt())
                                 .arg(f.value(QStringLiteral("level")).toString(),
                                      f.value(QStringLiteral("message")).toString());
        QCOMPARE(line, QString::fromUtf8(lines.at(i)));
    }

    // A second workspace, since the first one holds the mistakes.
    TempWorkspace clean;
    copySample(clean);
    const ChildResult none = script(clean, {Check, QStringLiteral("--format=json")});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(none.out).array().size(), 0);
}

void TestCheckCommand::notesAloneExitZero()
{
    TempWorkspace ws;
    writeTemplates(
        ws, {{"EditTrig1.zek", "a\nb\x81\r\n"}, {"EditTrig2.zek", "$$zek&&skillname$$ \xe9\r\n"}});
    const ChildResult run = script(ws, {Check});
    const QByteArray expected = "EditSkillClass1.zek:1:1: note: empty template: it adds no line "
                                "to the script\n";
    QVERIFY2(run.out.startsWith(expected), run.out.constData());
    QVERIFY(run.out.contains("EditTrig1.zek:1:2: note: lone LF"));
    QVERIFY(run.out.contains("EditTrig1.zek:1:4: note: byte 0x81 is no character"));
    QVERIFY(!run.out.contains("EditTrig2.zek"));
    QCOMPARE(run.out.count('\n'), 9); // seven empty templates, the LF, the byte
    QCOMPARE(run.exitCode, 0);
}

void TestCheckCommand::unreadableTemplateIsTheScriptRunsError_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("a folder in its place") << QStringLiteral("folder");
}

// The check names a template it cannot read in the very words the script run stops with, and
// still reports the others.
void TestCheckCommand::unreadableTemplateIsTheScriptRunsError()
{
    QFETCH(QString, how);
    TempWorkspace ws;
    writeMageRangerExample(ws);
    // A mistake in a template read after EditTrig3.zek: its warning shows that the check went on
    // past the one it could not read.
    ws.write("EditPlotItem1.zek", "$$zek&&colour$$\r\n");
    // Removed in both cases; "folder" then puts a directory under the same name, which exists but
    // cannot be read as a file.
    QVERIFY(QFile::remove(QStringLiteral("EditTrig3.zek")));
    if (how == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(QStringLiteral("EditTrig3.zek")));
    // Run first to obtain the error text. Comparing the two runs, instead of writing the words out
    // here, keeps the test free of how the system describes the failure.
    const ChildResult scriptRun = script(ws, {QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(scriptRun.exitCode, 1);
    QVERIFY(scriptRun.err.startsWith("skillwright-script: EditTrig3.zek: "));

    // Taken after the script run, so that only what the check itself does to the folder is
    // compared.
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {Check});
    QCOMPARE(run.err, scriptRun.err);
    QVERIFY2(run.out.contains("EditPlotItem1.zek:1:1: warning: unknown key \"colour\""),
             run.out.constData());
    QCOMPARE(run.exitCode, 1); // a file not read outweighs the warnings
    QCOMPARE(ws.entries(), before);
}

void TestCheckCommand::linesThatWriteSomethingElse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("findings");
    // `expected` is the start of the first finding, from its line number on; `findings` is how
    // many lines the whole run prints, 1 unless given.
    auto row = [](const char* name, const QByteArray& line, const char* expected, int exitCode,
                  int findings = 1) {
        QTest::newRow(name) << line << QByteArray(expected) << exitCode << findings;
    };
    row("one dollar", "$zek&&classname$$", "1:1: warning: \"$zek&&classname$$\" is no", 3);
    row("one ampersand", "NAME=$$zek&classname$$", "1:6: warning: \"$$zek&classname$$\"", 3);
    row("swapped", "$$zke&&classname$$", "1:1: warning: \"$$zke&&classname$$\"", 3);
    row("blank", "$$ zek&&classname$$", "1:1: warning: \"$$ zek&&classname$$\"", 3);
    // The template holds é as the Windows-1252 byte 0xE9, while the message is UTF-8 and shows it
    // as 0xC3 0xA9.
    row("accented", "$$z\xE9k&&classname$$", "1:1: warning: \"$$z\xC3\xA9k&&classname$$\"", 3);
    row("no leading dollars", "[TRIG zek&&triggernumber$$]",
        "1:7: warning: \"zek&&triggernumber$$\" is no placeholder", 3);
    // The first placeholder takes 18 columns, its closing "$$" included. The third dollar, at
    // column 19, then belongs to the near miss after it; with nothing after it, as in "dollar
    // after", it is only a note.
    row("third dollar starting a near miss", "$$zek&&classname$$$zek&&other1$$",
        "1:19: warning: \"$zek&&other1$$\" is no placeholder", 3);
    // Only the first finding is compared by its text; the other two are just counted.
    row("the first of three", "$zek&&a$$ $$zek&&b$$ $$zek&&c",
        "1:1: warning: \"$zek&&a$$\" is no placeholder", 3, 3);
    // The literal is split because "A" and "F" are hex digits and would be read as part of \x1a.
    // After the Ctrl-Z come "AFTER" 5, CR LF 2, "LINE2" 5 and the CR LF the test appends 2: 14
    // bytes.
    row("text after a Ctrl-Z",
        "BEFORE\x1a"
        "AFTER\r\nLINE2",
        "1:7: warning: Ctrl-Z (byte 26) ends the template here: the 14 bytes after it, on 2 "
        "lines, are never read",
        3);
    // 10 bytes of marker and the appended CR LF make 12. The marker gets no finding of its own, as
    // it lies behind the end of the template.
    row("a Ctrl-Z at the start of line 2", "a\r\n\x1a$$zek&&x$$",
        "2:1: warning: Ctrl-Z (byte 26) ends the template here: the 12 bytes after it", 3);
    // One finding only: the text left over looks like the near miss of "no leading dollars" but is
    // already told of in this message.
    row("empty key and what stays", "$$zek&&$$zek&&classname$$",
        "1:1: warning: empty key (expands to nothing): the \"$$\" right after the marker closes "
        "it, and \"zek&&classname$$\" after it stays in the script as text",
        3);
    row("dollar before", "$$$zek&&classname$$", "1:1: note: \"$\" right before a placeholder", 0);
    row("dollar after", "$$zek&&classname$$$", "1:19: note: \"$\" right after a placeholder", 0);
}

// The lines that once wrote something else with no word: each gets its finding where the
// difference starts, and only warnings make the check fail.
void TestCheckCommand::linesThatWriteSomethingElse()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, expected);
    QFETCH(int, exitCode);
    QFETCH(int, findings);
    TempWorkspace ws;
    copySample(ws);
    // The line end added here counts in the byte totals of the Ctrl-Z rows. Since the rest of the
    // sample is clean, the first line of output and the number of lines depend on this template
    // alone.
    ws.write("EditTrig1.zek", (line + "\r\n").toStdString());
    const ChildResult run = script(ws, {Check});
    QVERIFY2(run.out.startsWith("EditTrig1.zek:" + expected), run.out.constData());
    QCOMPARE(run.out.count('\n'), findings);
    QCOMPARE(run.exitCode, exitCode);
}

// Findings are written as they are found; the array is whole JSON whatever their number.
void TestCheckCommand::jsonOfManyFindingsIsWhole()
{
    TempWorkspace ws;
    copySample(ws);
    QByteArray many;
    for (int i = 0; i < 2000; ++i)
        many += "$$zek&&nokey$$\x81";
    ws.write("EditPlotItem2.zek", many.toStdString());
    const ChildResult run = script(ws, {Check, QStringLiteral("--format=json")});
    QJsonParseError error;
    const QJsonArray findings = QJsonDocument::fromJson(run.out, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(findings.size(), 4000);
    const QJsonObject last = findings.last().toObject();
    QCOMPARE(last.value(QStringLiteral("code")).toString(), QStringLiteral("undefined-byte"));
    QCOMPARE(last.value(QStringLiteral("column")).toInt(), 2000 * 15);
    QCOMPARE(run.exitCode, 3);
}

// 300,000 findings held at once take more than 150 MB of address space leave; written as they
// are found, they need a line's worth. A template too large to hold a line of is the script
// run's "Out of memory." and the array still closes.
void TestCheckCommand::jsonUnderAMemoryLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
    TempWorkspace ws;
    copySample(ws);
    QByteArray line;
    for (int i = 0; i < 100; ++i)
        line += "$$zek&&x$$";
    // 100 markers a line on 3000 lines give the 300,000 findings from about 3 MB of template, so
    // the template itself stays far below the limit.
    ws.write("EditTrig2.zek", (line + "\r\n").repeated(3000).toStdString());
    QFile huge(QStringLiteral("EditPlotItem3.zek"));
    // 1 GiB with no line break in it, well above the 150,000,000 bytes allowed. It is read after
    // EditTrig2.zek, so the findings are already written when memory runs out.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30)); // one sparse line
    huge.close();
    // The shell sets the limit for the program alone, not for this test. Program is passed as
    // "$0", so a path with blanks needs no quoting of its own. The JSON goes to a file, which
    // leaves only the error text to be collected.
    const ChildResult run = runChild(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("prlimit --as=150000000 -- \"$0\" --check --format=json >out"), Program},
        ws.path());
    QCOMPARE(run.err, QByteArray("skillwright-script: EditPlotItem3.zek: Out of memory.\n"));
    // The template that failed outweighs the 300,000 warnings, which alone would give 3.
    QCOMPARE(run.exitCode, 1);
    QFile out(QStringLiteral("out"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    int objects = 0;
    QByteArray last;
    // Read line by line, so the test does not hold the whole output either. The count needs each
    // object on a line of its own with "code" as its first field. An empty read means the end,
    // since a blank line would still carry its line feed.
    for (QByteArray read = out.readLine(); !read.isEmpty(); read = out.readLine()) {
        objects += read.startsWith("{\"code\":\"unknown-key\"") ? 1 : 0;
        last = read;
    }
    QCOMPARE(objects, 300000);
    // The closing bracket stands alone on the last line, even after the error.
    QCOMPARE(last, QByteArray("]\n"));
}

void TestCheckCommand::helpDocumentsEveryFinding()
{
    TempWorkspace ws;
    const ChildResult run = script(ws, {QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // Kept by hand: a new finding code is looked for in the help only once it is added here. The
    // last three entries are the options and the exit status, not codes.
    for (const char* code :
         {"unknown-key", "empty-key", "key-character", "unclosed-marker",
          "skill-key-outside-repeat", "undefined-byte", "lone-lf", "empty-template",
          "near-miss-marker", "text-after-end-of-file", "dollar-beside-placeholder", "--check",
          "--format=FORMAT", "3 at least one warning"})
        QVERIFY2(run.out.contains(code), code);
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
