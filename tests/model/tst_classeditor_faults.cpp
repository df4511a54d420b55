// "Save this class" when a write really fails: the error box names the failure, the files the
// command had not reached yet stay as they were, the file that failed keeps its old bytes, and no
// temporary file is left. The failing child is this executable, started for one command.
#include "FakeUserInterface.h"
#include "FaultRun.h"
#include "Fixtures.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "model/ClassEditor.h"
#include "model/DialogParams.h"

#include <QCoreApplication>
#include <QTest>
#include <cerrno>
#include <cstdio>

namespace {

const std::vector<Bytes> OldGeneral{"2", "20", "1", "40", "120", "60", "staff", "", "", "22"};

// In the child: start, pick Mage, edit, save; print what the person was shown.
int childMain()
{
    DialogParams params;
    FakeUserInterface person;
    ClassEditor editor(params, person);
    editor.run(&ClassEditor::startUp);
    editor.run(&ClassEditor::selectFirstClass);
    editor.classList().select(1);
    editor.run(&ClassEditor::loadSelectedClass);
    editor.fields()[FieldOther1] = "new staff";
    editor.sheet()[0].maxChecked = true;
    editor.run(&ClassEditor::saveClass);
    for (const QString& line : person.log())
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

} // namespace

class TestClassEditorFaults : public QObject
{
    Q_OBJECT

private slots:
    void saveStopsAtFailedWrite_data();
    void saveStopsAtFailedWrite();
};

void TestClassEditorFaults::saveStopsAtFailedWrite_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("filesWritten"); // of class list, general file, skills file, in order
    QTest::newRow("no fault") << "" << 0 << ""
                              << "" << 3;
    QTest::newRow("class list: disk full") << "write" << ENOSPC << "Classi.zek"
                                           << "error: Disk full." << 0;
    QTest::newRow("general file: access denied on the move")
        << "rename" << EACCES << "MageGeneral.zek"
        << "error: File access denied." << 1;
    QTest::newRow("skills file: disk full") << "write" << ENOSPC << "MageSkills.zek"
                                            << "error: Disk full." << 2;
}

void TestClassEditorFaults::saveStopsAtFailedWrite()
{
    QFETCH(QString, call);
    QFETCH(int, error);
    QFETCH(QString, file);
    QFETCH(QString, shown);
    QFETCH(int, filesWritten);
    TempWorkspace ws;
    const Bytes oldList = "Rogue\r\nMage\r\nBard\r\n";
    ws.write("Classi.zek", oldList);
    writeClassFiles(ws, "Bard", {"1"}, resetSkills());
    writeClassFiles(ws, "Mage", OldGeneral, resetSkills());
    writeClassFiles(ws, "Rogue", {"3"}, resetSkills());
    const Bytes oldSkills = ws.read("MageSkills.zek");
    const QStringList before = ws.entries();

    const ChildResult child =
        runSelf(QStringLiteral("save"), ws.path(), Fault{call, 1, error, file});
    QVERIFY(child.started);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.out).trimmed(), shown);
    QCOMPARE(child.injected.size(), call.isEmpty() ? 0 : 1);
    QCOMPARE(ws.entries(), before);

    std::vector<Bytes> newGeneral = OldGeneral;
    newGeneral[FieldOther1] = "new staff";
    SkillTableType newSkills = resetSkills();
    newSkills[1].MaxSelected = true;
    QCOMPARE(ws.read("Classi.zek"),
             filesWritten > 0 ? Bytes("Bard\r\nMage\r\nRogue\r\n") : oldList);
    QCOMPARE(ws.read("MageGeneral.zek"), fixture::crlf(filesWritten > 1 ? newGeneral : OldGeneral));
    QCOMPARE(ws.read("MageSkills.zek"), filesWritten > 2 ? skillsFileBytes(newSkills) : oldSkills);
}

int main(int argc, char** argv)
{
    if (childOperation())
        return childMain();
    QCoreApplication app(argc, argv);
    TestClassEditorFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_classeditor_faults.moc"
