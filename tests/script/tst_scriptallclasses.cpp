// "Script for all classes" through the editor model, with a scripted person: the bytes of
// roravad_tmp.txt, the viewer asked for at the end, and where a failing run stops.
#include "EditorSession.h"
#include "Fixtures.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The program as started in the workspace: creation step and first activation.
struct Session : EditorSession
{
    // Starting happens in the constructor, so the tests write their files before they make a
    // Session. They declare the workspace earlier too, which makes it outlive the session.
    Session() { start(); }
    bool script() { return editor.run(&ClassEditor::scriptAllClasses); }
};

// The whole log of a successful run: one request for the viewer and no error.
const QStringList ViewerOnly{QStringLiteral("viewer: roravad_tmp.txt")};
// Put in place before a run to tell whether the output was replaced or, after a failure, left
// alone.
const Bytes OldOutput = "output of an earlier run\r\n";

} // namespace

class TestScriptAllClasses : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void sectionsSplitByCheckBoxes();
    void unsavedEditsAreNotUsed();
    void failureStopsTheRun_data();
    void failureStopsTheRun();
    void missingSkillsFileRepeatsPreviousValues();
    void emptyClassListGivesEmptyOutput();
    void currentSkillCarriesIntoTheNextRun();
};

void TestScriptAllClasses::workedExample()
{
    TempWorkspace ws;
    const Bytes expected = writeMageRangerExample(ws);
    ws.write("roravad_tmp.txt", OldOutput);
    Session s;
    // Nothing may be logged by starting, so that what the log holds below comes from the run.
    QVERIFY(s.person.log().isEmpty());

    QVERIFY(s.script());
    QCOMPARE(ws.read("roravad_tmp.txt"), expected);
    QCOMPARE(s.person.log(), ViewerOnly);
    // The content the viewer was given equals the finished file, so the output was complete before
    // the viewer was asked for.
    QCOMPARE(s.person.viewerContent, std::vector<Bytes>{expected});
    QCOMPARE(s.params.ViewerFile, Bytes("roravad_tmp.txt"));
    // Three passes over two classes, one report per class: both classes in pass 0, then both in
    // pass 1, then both in pass 2.
    QCOMPARE(s.person.progressPasses, (std::vector<int>{0, 0, 1, 1, 2, 2}));

    // The last class stays selected and shown; the records hold the last class and entry.
    QCOMPARE(s.editor.classList().selectedIndex(), 1);
    QCOMPARE(s.editor.fields()[FieldClassNumber], Bytes("2"));
    QCOMPARE(s.editor.classRecord().ClassName, Bytes("Ranger"));
    QCOMPARE(s.editor.classRecord().fields[FieldMaxDex], Bytes("110"));
    QCOMPARE(s.editor.currentSkill().SkillName, Bytes("Levitation"));

    // A second run over unchanged files writes the same bytes again.
    QVERIFY(s.script());
    QCOMPARE(ws.read("roravad_tmp.txt"), expected);
    // The filter would also show a temporary file whose name contains "roravad", if one were left
    // behind.
    QCOMPARE(ws.entries().filter(QStringLiteral("roravad")),
             QStringList{QStringLiteral("roravad_tmp.txt")});
}

void TestScriptAllClasses::sectionsSplitByCheckBoxes()
{
    TempWorkspace ws;
    std::vector<Bytes> names;
    for (int k = 1; k <= SkillCount; ++k)
        names.push_back("Sk" + std::to_string(k));
    ws.write("SkillsName.zek", fixture::crlf(names));
    // The list names Ranger first, but the expected output has Mage first in each section, so the
    // file's order is not the order of the run.
    ws.write("Classi.zek", "Ranger\r\nMage\r\n");
    SkillTableType mage = resetSkills();
    mage[2].IniSelected = true; // TRIG only
    mage[5].MaxSelected = true; // SKILLCLASS and PLOTITEM only
    // Together the three entries cover the initial box alone, the max box alone and both, so an
    // entry in the wrong section shows up by its name.
    mage[8].IniSelected = mage[8].MaxSelected = true;
    mage[8].IniSkill = 40;
    writeClassFiles(ws, "Mage", {"1", "pi", "pf", "s", "i", "d", "o1", "o2", "o3", "t"}, mage);
    // Only the class number is given. The other nine fields are empty, so just the nine bars
    // follow "Ranger:2", and with no box set the part 2 templates give Ranger no line.
    writeClassFiles(ws, "Ranger", {"2"}, resetSkills());
    const Bytes fieldsLine = "$$zek&&classname$$:$$zek&&classnumber$$|$$zek&&plotitem$$|"
                             "$$zek&&plotflags$$|$$zek&&maxstr$$|$$zek&&maxint$$|$$zek&&maxdex$$|"
                             "$$zek&&other1$$|$$zek&&other2$$|$$zek&&other3$$|"
                             "$$zek&&triggernumber$$\r\n";
    writeTemplates(ws, {{"EditSkillClass1.zek", "S1 " + fieldsLine},
                        {"EditSkillClass2.zek", "S2 $$zek&&skillname$$\r\n"},
                        {"EditSkillClass3.zek", "S3\r\n"},
                        {"EditTrig1.zek", "T1 $$zek&&classname$$\r\n"},
                        {"EditTrig2.zek", "T2 $$zek&&skillname$$ $$zek&&iniskill$$\r\n"},
                        {"EditTrig3.zek", "T3\r\n"},
                        {"EditPlotItem1.zek", "P1 $$zek&&classname$$\r\n"},
                        {"EditPlotItem2.zek", "P2 $$zek&&skillname$$\r\n"},
                        {"EditPlotItem3.zek", "P3"}});
    Session s;
    QVERIFY(s.script());
    // All classes go through one section before the next begins. "T2 Sk2 0" has the initial skill
    // left by the reset, and the "P3" template without a line end still ends its line, so "P1
    // Ranger" starts a new one.
    QCOMPARE(
        ws.read("roravad_tmp.txt"),
        fixture::crlf({"S1 Mage:1|pi|pf|s|i|d|o1|o2|o3|t", "S2 Sk5", "S2 Sk8", "S3",
                       "S1 Ranger:2|||||||||", "S3", "T1 Mage", "T2 Sk2 0", "T2 Sk8 40", "T3",
                       "T1 Ranger", "T3", "P1 Mage", "P2 Sk5", "P2 Sk8", "P3", "P1 Ranger", "P3"}));
    QCOMPARE(s.person.log(), ViewerOnly);
}

void TestScriptAllClasses::unsavedEditsAreNotUsed()
{
    TempWorkspace ws;
    const Bytes expected = writeMageRangerExample(ws);
    Session s;
    // Changes what is shown without saving it. The run loads each class from its files, so neither
    // the output nor the reloaded sheet may keep these values.
    s.editor.fields()[FieldClassNumber] = "999";
    s.editor.sheet()[2] = SheetRow{true, "1", false, "1", "Typed"};
    s.editor.sheet()[3] = SheetRow{false, "1", true, "1", "Typed too"};
    QVERIFY(s.script());
    QCOMPARE(ws.read("roravad_tmp.txt"), expected);
    QCOMPARE(s.editor.sheet()[2].name, Bytes("Fireball"));
    QVERIFY(s.editor.sheet()[2].maxChecked == false); // Ranger's values, from its file
}

void TestScriptAllClasses::failureStopsTheRun_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("error");
    // The index of the class at which the run stopped. A missing template stops it at the first
    // class even in the third pass, since each pass starts again from the top; "Rogue" stops it at
    // 2, after Mage and Ranger.
    QTest::addColumn<int>("selected");
    QTest::newRow("output path is a folder") << "folder"
                                             << "File access denied." << 0;
    QTest::newRow("skillclass part 1 missing") << "EditSkillClass1.zek"
                                               << "File not found." << 0;
    QTest::newRow("skillclass part 2 missing") << "EditSkillClass2.zek"
                                               << "File not found." << 0;
    QTest::newRow("skillclass part 3 missing") << "EditSkillClass3.zek"
                                               << "File not found." << 0;
    QTest::newRow("trig part 2 missing, no entry selected") << "EditTrig2.zek"
                                                            << "File not found." << 0;
    QTest::newRow("plotitem part 1 missing") << "EditPlotItem1.zek"
                                             << "File not found." << 0;
    QTest::newRow("third class without general file") << "Rogue"
                                                      << "File not found." << 2;
}

void TestScriptAllClasses::failureStopsTheRun()
{
    QFETCH(QString, breakage);
    QFETCH(QString, error);
    QFETCH(int, selected);
    TempWorkspace ws;
    writeMageRangerExample(ws);
    if (breakage == QLatin1String("folder")) {
        // A folder at the output path keeps the file from being written, and for the same reason
        // this row has no old output to compare.
        QVERIFY(QDir().mkdir(QStringLiteral("roravad_tmp.txt")));
    } else if (breakage == QLatin1String("Rogue")) {
        ws.write("Classi.zek", "Mage\r\nRanger\r\nRogue\r\n");
        ws.write("roravad_tmp.txt", OldOutput);
    } else {
        if (breakage == QLatin1String("EditTrig2.zek")) // no initial box set anywhere
            writeClassFiles(ws, "Mage", {"1"}, resetSkills());
        QVERIFY(QFile::remove(breakage));
        ws.write("roravad_tmp.txt", OldOutput);
    }
    Session s;
    // Taken after the start and right before the run, so that only files made by the run itself
    // can make a difference.
    const QStringList before = ws.entries();

    QVERIFY(!s.script());
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("error: ") + error});
    QVERIFY(s.person.viewerContent.empty());
    QCOMPARE(ws.entries(), before); // no temporary file left behind
    if (breakage != QLatin1String("folder"))
        QCOMPARE(ws.read("roravad_tmp.txt"), OldOutput);
    QCOMPARE(s.editor.classList().selectedIndex(), selected);
    if (breakage == QLatin1String("Rogue")) // the failed reload left Ranger's fields
        QCOMPARE(s.editor.fields()[FieldClassNumber], Bytes("2"));
}

void TestScriptAllClasses::missingSkillsFileRepeatsPreviousValues()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    // Unlike a missing general file, a missing skills file is no error. The table loaded for Mage
    // stays in place, so Ranger is written with Mage's entries, 850 and 920.
    QVERIFY(QFile::remove(QStringLiteral("RangerSkills.zek")));
    Session s;
    QVERIFY(s.script());
    QCOMPARE(ws.read("roravad_tmp.txt"),
             Bytes("[Mage]\r\nFireball 850\r\nLevitation 920\r\nEND\r\n"
                   "[Ranger]\r\nFireball 850\r\nLevitation 920\r\nEND\r\n"));
    QCOMPARE(s.person.log(), ViewerOnly);
}

void TestScriptAllClasses::emptyClassListGivesEmptyOutput()
{
    // With no class in the list no template is opened, so their absence is no error. The old
    // output is still replaced by an empty file, and the viewer is asked for once.
    TempWorkspace ws; // no templates at all
    ws.write("Classi.zek", "");
    ws.write("roravad_tmp.txt", OldOutput);
    Session s;
    QVERIFY(s.script());
    QVERIFY(ws.exists("roravad_tmp.txt"));
    QCOMPARE(ws.read("roravad_tmp.txt"), Bytes());
    QCOMPARE(s.person.log(), ViewerOnly);
    QCOMPARE(s.person.viewerContent, std::vector<Bytes>{Bytes()});
    QCOMPARE(s.editor.classList().selectedIndex(), -1);
}

// The skill keys in a part 1 template yield the entry repeated last, by whichever class, pass or
// run repeated it: the first run starts from an empty entry, the second from the first run's last.
void TestScriptAllClasses::currentSkillCarriesIntoTheNextRun()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    SkillTableType mage = resetSkills();
    mage[3].MaxSelected = true;
    mage[3].MaxSkill = 850;
    mage[3].IniSkill = 12;
    mage[9].IniSelected = true; // repeated by the TRIG pass, before PLOTITEM repeats entry 3
    mage[9].MaxSkill = 77;
    writeClassFiles(ws, "Mage", {"1"}, mage);
    // This list counts from 0 and the skill table from 1: names[2] belongs to mage[3] and names[8]
    // to mage[9].
    std::vector<Bytes> names(SkillCount);
    names[2] = "Fireball";
    names[8] = "Herbalism";
    ws.write("SkillsName.zek", fixture::crlf(names));
    // Replaces two templates of the example. The others stay, and the expected texts show that
    // they add nothing with these class files.
    writeTemplates(ws, {{"EditSkillClass1.zek",
                         "[$$zek&&skillname$$ $$zek&&iniskill$$ $$zek&&maxskill$$]\r\n"},
                        {"EditSkillClass2.zek", "x\r\n"}});
    Session s;
    QVERIFY(s.script());
    // Mage's part 1 comes before any repetition and shows the empty entry. Part 2 then repeats
    // entry 3, so Ranger's part 1 shows "Fireball 12 850".
    QCOMPARE(ws.read("roravad_tmp.txt"), Bytes("[ 0 0]\r\nx\r\n[Fireball 12 850]\r\n"));
    QVERIFY(s.script());
    // The second run starts with entry 3 and not entry 9, because the last repetition of the first
    // run was in the PLOTITEM pass.
    QCOMPARE(ws.read("roravad_tmp.txt"), Bytes("[Fireball 12 850]\r\nx\r\n[Fireball 12 850]\r\n"));
    QCOMPARE(s.person.log(), (QStringList{ViewerOnly + ViewerOnly}));
}

QTEST_GUILESS_MAIN(TestScriptAllClasses)
#include "tst_scriptallclasses.moc"
