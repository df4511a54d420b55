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

ChildResult script(const TempWorkspace& ws, const QStringList& arguments)
{
    // The child starts in the workspace folder, so file names in `arguments` are relative to it.
    return runChild(Program, arguments, ws.path());
}

// The sample workspace that ships with the program, copied into the test's own folder.
void copySample(const TempWorkspace& ws)
{
    const QDir sample(QStringLiteral(SKILLWRIGHT_SAMPLE_DIR));
    const QStringList names = sample.entryList(QDir::Files);
    QVERIFY(names.contains(QStringLiteral("EditTrig2.zek")));
    // QFile::copy() refuses to overwrite, so the workspace must not hold these names yet. A failed
    // QVERIFY leaves this helper but not the test that called it; the test is marked as failed all
    // the same.
    for (const QString& name : names)
        QVERIFY(QFile::copy(sample.filePath(name), ws.path() + QLatin1Char('/') + name));
}

// The sample with one mistake of each kind a person makes most, each on its own line of its own
// template.
void writeThreeMistakes(const TempWorkspace& ws)
{
    copySample(ws);
    ws.write("EditSkillClass1.zek", "[SKILLCLASS]\r\nNAME=$$zek&&classnme$$\r\n");
    ws.write("EditTrig2.zek", "ok\r\nok\r\n  SET $$zek&&iniskill\r\n");
    // The key itself is known, but this template is not repeated per skill, so the finding is
    // about where the key stands.
    ws.write("EditPlotItem3.zek", "[END]\r\nLAST=$$zek&&maxskill$$\r\n");
}

// The exact text output for writeThreeMistakes(). The order is skill class, trig, plot item, which
// is not alphabetical, and jsonForTools() relies on it when it picks a finding by index.
const QByteArray ThreeMistakes =
    "EditSkillClass1.zek:2:6: warning: unknown key \"classnme\" (expands to nothing); did you "
    "mean \"classname\"?\n"
    "EditTrig2.zek:3:7: warning: marker without a closing \"$$\": the rest of the line from "
    "column 7 is dropped\n"
    "EditPlotItem3.zek:2:6: warning: per-skill key \"maxskill\" in a template not repeated per "
    "skill: it reads the skill left over from the last repetition before it (an earlier class "
    "or section; empty or 0 if none)\n";

} // namespace

// Qt Test runs the private slots in this order and calls a slot ending in _data first to supply
// the rows for its namesake. Each test builds a TempWorkspace of its own, so none depends on files
// left by another.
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
    void helpDocumentsEveryFinding();
};

// With nothing to report the check is silent on both streams and ends with status 0.
void TestCheckCommand::sampleIsClean()
{
    TempWorkspace ws;
    copySample(ws);
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {Check});
    QVERIFY(run.started);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(ws.entries(), before); // no script, no temporary file, no lock
}

// Findings go to standard output and leave standard error empty, since the check itself succeeded.
// Status 3 tells a calling script that there are warnings, apart from 1 for a file that could not
// be read.
void TestCheckCommand::oneLinePerMistake()
{
    TempWorkspace ws;
    writeThreeMistakes(ws);
    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {Check});
    QCOMPARE(run.out, ThreeMistakes);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(ws.entries(), before);
}

// With -C the findings name the templates without the folder: the expected text is the same as for
// a run inside the folder, with no "data/" in front.
void TestCheckCommand::fromAnotherFolder()
{
    TempWorkspace ws;
    writeThreeMistakes(ws);
    // Listed before "data" is made, so the folder is not asked to move into itself.
    const QStringList templates = ws.entries();
    QVERIFY(QDir().mkdir(QStringLiteral("data")));
    // The relative names work because the test's current folder is the workspace itself.
    for (const QString& name : templates)
        QVERIFY(QFile::rename(name, QStringLiteral("data/") + name));
    const QStringList before = QDir(QStringLiteral("data")).entryList(QDir::AllEntries);
    const ChildResult run = script(ws, {QStringLiteral("-C"), QStringLiteral("data"), Check});
    QCOMPARE(run.out, ThreeMistakes);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(QDir(QStringLiteral("data")).entryList(QDir::AllEntries), before);
    // Nothing may appear in the start folder either, which by now holds nothing but "data".
    QCOMPARE(ws.entries(), QStringList{QStringLiteral("data")});
}

// Checks one finding field by field, then rebuilds the text line from every JSON finding, so that
// the two formats cannot drift apart unnoticed.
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

    // Index 1 is the unclosed marker in EditTrig2.zek, the second of the three expected lines.
    const QJsonObject unclosed = findings.at(1).toObject();
    QCOMPARE(unclosed.value(QStringLiteral("file")).toString(), QStringLiteral("EditTrig2.zek"));
    QCOMPARE(unclosed.value(QStringLiteral("line")).toInt(), 3);
    QCOMPARE(unclosed.value(QStringLiteral("column")).toInt(), 7);
    // The length covers the marker to the end of its line: "$$zek&&iniskill" is 2 + 3 + 2 + 8 = 15
    // bytes.
    QCOMPARE(unclosed.value(QStringLiteral("length")).toInt(), 15);
    QCOMPARE(unclosed.value(QStringLiteral("level")).toString(), QStringLiteral("warning"));
    QCOMPARE(unclosed.value(QStringLiteral("code")).toString(), QStringLiteral("unclosed-marker"));
    // The JSON and the text lines say the same.
    const QList<QByteArray> lines = ThreeMistakes.split('\n');
    // Splitting at the line breaks leaves an empty fourth piece after the last one, so the loop
    // runs over the findings and not over `lines`.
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

    // With no findings the output is still parsed as JSON, and the array has to be empty.
    TempWorkspace clean;
    copySample(clean);
    const ChildResult none = script(clean, {Check, QStringLiteral("--format=json")});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(none.out).array().size(), 0);
}

// Notes are printed like warnings but do not change the exit status.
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

// Two ways to make the same template unreadable: no such name, or a name that exists but cannot be
// read as a file.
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
    ws.write("EditPlotItem1.zek", "$$zek&&colour$$\r\n");
    // Both rows start by removing the file; the folder row then puts a folder under the same name.
    QVERIFY(QFile::remove(QStringLiteral("EditTrig3.zek")));
    if (how == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(QStringLiteral("EditTrig3.zek")));
    // Writing the script to standard output keeps this first run from needing an output file in
    // the workspace.
    const ChildResult scriptRun = script(ws, {QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(scriptRun.exitCode, 1);
    QVERIFY(scriptRun.err.startsWith("skillwright-script: EditTrig3.zek: "));

    const QStringList before = ws.entries();
    const ChildResult run = script(ws, {Check});
    // Comparing with the script run's own message, and not with a fixed text, keeps the two
    // commands tied together even if the wording changes.
    QCOMPARE(run.err, scriptRun.err);
    QVERIFY2(run.out.contains("EditPlotItem1.zek:1:1: warning: unknown key \"colour\""),
             run.out.constData());
    QCOMPARE(run.exitCode, 1); // a file not read outweighs the warnings
    QCOMPARE(ws.entries(), before);
}

// The first eight strings are the codes of the findings, the rest options and the exit status. The
// list is kept by hand: a new finding has to be added here to be covered. Each string is also the
// failure message, so a failure names what the help lacks.
void TestCheckCommand::helpDocumentsEveryFinding()
{
    TempWorkspace ws;
    const ChildResult run = script(ws, {QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char* code :
         {"unknown-key", "empty-key", "key-character", "unclosed-marker",
          "skill-key-outside-repeat", "undefined-byte", "lone-lf", "empty-template", "--check",
          "--format=FORMAT", "3 at least one warning"})
        QVERIFY2(run.out.contains(code), code);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include
// after it is required because a Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
