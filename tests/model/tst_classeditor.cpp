// The class list commands of the editor model, checked against the files on disk and against
// what the window would show afterwards (selection, class fields, sheet rows), with a scripted
// person answering the prompt and the Delete All question.
#include "EditorSession.h"
#include "Fixtures.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using Lines = std::vector<Bytes>;

// A class's ten fields in the order of the lines in its General file. The three classes share no
// number or non-empty text at the same position, so a comparison with one of these lists also
// tells which class was loaded last.
const Lines BardFields{"1", "10", "0", "60", "70", "80", "lute", "", "", "21"};
const Lines MageFields{"2", "20", "1", "40", "120", "60", "staff", "robe", "", "22"};
const Lines RogueFields{"3", "30", "2", "70", "60", "120", "", "", "dagger", "23"};
// The texts the fields hold before any class has been loaded. They are not blank: a class added at
// that point gets them written to its General file as they stand.
const Lines InitialFields{"0", "0", "0", "100", "100", "100", "", "", "", "0"};

// A reset table in which only one entry differs. Entries count from 1, so entry 3 belongs to sheet
// row 3 and to the third line of the names file. The cast keeps only the low eight bits of the
// starting skill, just as the skills file does: 300 would become 44.
SkillTableType skillsWith(int entry, bool ini, int iniSkill, bool max, int maxSkill)
{
    SkillTableType table = resetSkills();
    table[entry] = RecSkillType{ini, std::uint8_t(iniSkill), max, maxSkill, {}};
    return table;
}

// Three classes listed out of order, three skill names.
void writeThreeClasses(const TempWorkspace& ws)
{
    // The order in the file is wrong on purpose, and so is the mixed case: sorting by plain byte
    // values would put "bard" last, while the tests expect bard, Mage, Rogue.
    ws.write("Classi.zek", "Rogue\r\nbard\r\nMage\r\n");
    // The names file has one line for each skill, so the entries left empty here still become
    // blank lines.
    Lines names(SkillCount);
    names[0] = "Archery";
    names[1] = "Alchemy";
    names[2] = "Fireball";
    ws.write("SkillsName.zek", fixture::crlf(names));
    // Each class sets a different row: bard row 1, Mage row 3, Rogue row 2. One look at these rows
    // shows whose skills are in the sheet, or that nobody's are.
    writeClassFiles(ws, "bard", BardFields, skillsWith(1, true, 15, false, 500));
    writeClassFiles(ws, "Mage", MageFields, skillsWith(3, false, 0, true, 900));
    writeClassFiles(ws, "Rogue", RogueFields, skillsWith(2, true, 25, true, 700));
}

// Adds short views of what the window would show, so that a test can compare a whole list or row
// in one step and a failure prints all of it.
struct Session : EditorSession
{
    // Copied into a vector so that it compares directly with the field lists above.
    Lines fields() const { return Lines(editor.fields().begin(), editor.fields().end()); }
    Lines names() const { return editor.classList().names(); }
    int selected() const { return editor.classList().selectedIndex(); }
    // Row n as "ini check,ini text,max check,max text,name".
    Bytes row(int n) const
    {
        // Rows are counted from 1 as in the skill table, but the sheet is indexed from 0: row(1)
        // reads sheet()[0] and gives "1,15,0,500,Archery" once bard is loaded.
        const SheetRow& r = editor.sheet()[size_t(n - 1)];
        return Bytes(r.iniChecked ? "1," : "0,") + r.iniText + (r.maxChecked ? ",1," : ",0,") +
               r.maxText + "," + r.name;
    }
};

// Every file of the workspace with its bytes, to show that a command changed nothing on disk.
QStringList snapshot(const TempWorkspace& ws)
{
    // The contents go in as hex because the skills files are binary, with zero bytes that would
    // not survive well in a readable string. As the name is part of each entry, a file added,
    // removed or renamed changes the list as well as one rewritten.
    QStringList files;
    for (const QString& name : ws.entries())
        files << name + QLatin1Char('=') +
                     QString::fromLatin1(
                         QByteArray::fromStdString(ws.read(name.toStdString())).toHex());
    return files;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Every test makes a workspace and a session of its own, so none depends on another.
// The files are also reached by bare relative names, which works because the workspace is the
// current directory while it exists.
class TestClassEditor : public QObject
{
    Q_OBJECT

private slots:
    void creationStep_data();
    void creationStep();
    void firstActivationLoadsFirstClass();
    void pickingAnEntryLoadsItAndDropsEdits();
    void reloadReplacesEdits();
    void reloadWithoutSkillsFileKeepsPreviousValues();
    void reloadWithoutGeneralFileFails();
    void reloadOfShortSkillsFileFails();
    void reloadOfReadOnlySkillsFile();
    void saveWritesAllThreeFiles();
    void outOfOrderListSavesSorted();
    void guards_data();
    void guards();
    void addClass();
    void addClassBeforeAnyLoadGetsInitialTexts();
    void addClassCancelledChangesNothing();
    void addClassRefusesName_data();
    void addClassRefusesName();
    void addClassAcceptsBlanksAndDuplicates();
    void deleteClassLoadsTheFirst();
    void deleteOnlyClassEmptiesList();
    void deleteClassWithoutFilesIsSilent();
    void deleteAll();
    void deleteAllStopsAtClassWithoutGeneralFile();
    void classNameThatIsNotAFileName();
    void skillNamesSaveAndLoad();
};

// Both rows must pass without a word to the person: a first start in an empty folder is a normal
// case, not an error.
void TestClassEditor::creationStep_data()
{
    QTest::addColumn<bool>("withFiles");
    QTest::newRow("with class list and skill names") << true;
    QTest::newRow("without class list and skill names") << false;
}

void TestClassEditor::creationStep()
{
    QFETCH(bool, withFiles);
    TempWorkspace ws;
    if (withFiles)
        writeThreeClasses(ws);
    Session s;
    QCOMPARE(s.row(26), Bytes("0,0,0,99,")); // the designed texts, before the creation step
    // Only the creation step, without the activation that start() adds. It reads the list and the
    // names and resets the sheet, but selects and loads no class, hence the -1 and the initial
    // texts below.
    s.editor.run(&ClassEditor::startUp);

    QVERIFY(s.person.log().isEmpty());
    QCOMPARE(s.names(), (withFiles ? Lines{"bard", "Mage", "Rogue"} : Lines{}));
    QCOMPARE(s.selected(), -1);
    QCOMPARE(s.fields(), InitialFields);
    QCOMPARE(s.row(1), withFiles ? Bytes("0,0,0,1000,Archery") : Bytes("0,0,0,1000,"));
    QCOMPARE(s.row(3), withFiles ? Bytes("0,0,0,1000,Fireball") : Bytes("0,0,0,1000,"));
    // These rows have no name in either case, as the names file fills only the first three lines.
    for (int n = 4; n <= SkillCount; ++n)
        QCOMPARE(s.row(n), Bytes("0,0,0,1000,"));
    // Entry 2 holds the second line of the names file, which shows that the table counts from 1.
    QCOMPARE(s.editor.skillTable()[2].SkillName, withFiles ? Bytes("Alchemy") : Bytes());
}

// The class loaded is the first of the sorted list, bard, and not Rogue, which comes first in the
// file.
void TestClassEditor::firstActivationLoadsFirstClass()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    QVERIFY(s.person.log().isEmpty());
    QCOMPARE(s.selected(), 0);
    QCOMPARE(s.fields(), BardFields);
    QCOMPARE(s.row(1), Bytes("1,15,0,500,Archery"));
    // Bard's file leaves row 2 at the reset values; the name comes from the names file, since the
    // skills files carry none.
    QCOMPARE(s.row(2), Bytes("0,0,0,1000,Alchemy"));
}

void TestClassEditor::pickingAnEntryLoadsItAndDropsEdits()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    s.editor.fields()[0] = "edited";
    s.editor.sheet()[0] = SheetRow{false, "9", true, "9", "Typed"};
    // Index 2 of the sorted list is Rogue. Nothing asks about the unsaved edits: loading simply
    // replaces them.
    QVERIFY(s.pick(2));
    QCOMPARE(s.selected(), 2);
    QCOMPARE(s.fields(), RogueFields);
    QCOMPARE(s.row(1), Bytes("0,0,0,1000,Archery")); // the table's name, not the typed one
    QCOMPARE(s.row(2), Bytes("1,25,1,700,Alchemy"));
    QVERIFY(s.person.log().isEmpty());
}

void TestClassEditor::reloadReplacesEdits()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    s.pick(1);
    s.editor.fields()[6] = "wand";
    s.editor.sheet()[2].maxText = "1";
    // Reads the selected class from disk again. The two edits above are in places where Mage's
    // file has a value of its own, "staff" and 900, so either one left over would show.
    QVERIFY(s.editor.run(&ClassEditor::reloadClass));
    QCOMPARE(s.selected(), 1);
    QCOMPARE(s.fields(), MageFields);
    QCOMPARE(s.row(3), Bytes("0,0,1,900,Fireball"));
}

// A missing skills file is not an error, unlike a missing General file. The fields are replaced,
// the table keeps what the class before left in it, and the sheet is filled from that table. A
// save now would therefore give Mage the skills of bard.
void TestClassEditor::reloadWithoutSkillsFileKeepsPreviousValues()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    QVERIFY(QFile::remove(QStringLiteral("MageSkills.zek")));
    Session s;
    s.start();
    QVERIFY(s.pick(1));
    QVERIFY(s.person.log().isEmpty());
    QCOMPARE(s.fields(), MageFields);
    QCOMPARE(s.row(1), Bytes("1,15,0,500,Archery")); // bard's values under Mage's name
    QCOMPARE(s.row(3), Bytes("0,0,0,1000,Fireball"));
}

// The General file is read first, so its absence ends the load before the skills are touched. The
// selection has moved by then: the list points at Mage while fields and sheet still show bard.
void TestClassEditor::reloadWithoutGeneralFileFails()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    QVERIFY(QFile::remove(QStringLiteral("MageGeneral.zek")));
    Session s;
    s.start();
    // run() returns false when a command ends in an error, after the person has been told about
    // it.
    QVERIFY(!s.pick(1));
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("error: File not found.")});
    QCOMPARE(s.person.errorCodes, std::vector<int>{2});
    QCOMPARE(s.selected(), 1);
    QCOMPARE(s.fields(), BardFields);
    QCOMPARE(s.row(3), Bytes("0,0,0,1000,Fireball")); // skills not read either
    QCOMPARE(s.row(1), Bytes("1,15,0,500,Archery"));
}

void TestClassEditor::reloadOfShortSkillsFileFails()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    // One whole record and a single byte of the next: the first entry reads well and the second
    // runs past the end of the file.
    ws.write("MageSkills.zek", fixture::skillRecord(0, 44, 1, 4) + Bytes(1, '\0'));
    Session s;
    s.start();
    QVERIFY(!s.pick(1));
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("error: Read beyond end of file.")});
    QCOMPARE(s.person.errorCodes, std::vector<int>{100});
    // A load that fails halfway is not undone. The fields are Mage's already, table entry 1 holds
    // the 44 from the short file, and the sheet still shows bard, because it is filled only after
    // the whole table has been read.
    QCOMPARE(s.fields(), MageFields);
    QCOMPARE(int(s.editor.skillTable()[1].IniSkill), 44); // entry 1 was read
    QCOMPARE(s.row(1), Bytes("1,15,0,500,Archery"));      // the sheet was not refreshed
}

void TestClassEditor::reloadOfReadOnlySkillsFile()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    // Loading has to open the file for reading only; an open that also asked for write access
    // would be refused here.
    QVERIFY(QFile::setPermissions(QStringLiteral("MageSkills.zek"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Session s;
    s.start();
    QVERIFY(s.pick(1));
    QCOMPARE(s.row(1), Bytes("0,0,0,1000,Archery"));
    QCOMPARE(s.row(3), Bytes("0,0,1,900,Fireball"));
}

void TestClassEditor::saveWritesAllThreeFiles()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    const Bytes names = ws.read("SkillsName.zek");
    Session s;
    s.start();
    s.pick(1);
    s.editor.fields()[FieldOther3] = "new cloak";
    // Typed numbers are cut to the size of their field, without a message. The starting skill is
    // one byte, so 300 is stored as 300 - 256 = 44; the maximum is a signed 32-bit number, so -1
    // stays -1.
    s.editor.sheet()[0] = SheetRow{true, "300", false, "-1", "Renamed"};
    // The last row, index 49, goes to table entry 50. As a byte, -1 becomes 255, and 2147483648,
    // one above the largest 32-bit int, wraps round to the smallest.
    s.editor.sheet()[49] = SheetRow{false, "-1", true, "2147483648", ""};
    QVERIFY(s.editor.run(&ClassEditor::saveClass));

    QVERIFY(s.person.log().isEmpty());
    // Saving one class also rewrites the class list, now in sorted order.
    QCOMPARE(ws.read("Classi.zek"), Bytes("bard\r\nMage\r\nRogue\r\n"));
    Lines fields = MageFields;
    fields[FieldOther3] = "new cloak";
    QCOMPARE(ws.read("MageGeneral.zek"), fixture::crlf(fields));
    // The expected table starts from Mage's own file, so row 3, which nobody edited, must come
    // through the save unchanged.
    SkillTableType expected = skillsWith(3, false, 0, true, 900);
    expected[1] = RecSkillType{true, 44, false, -1, {}};
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int
    // before the minus sign is applied.
    expected[50] = RecSkillType{false, 255, true, -2147483647 - 1, {}};
    QCOMPARE(ws.read("MageSkills.zek"), skillsFileBytes(expected));
    QCOMPARE(ws.read("SkillsName.zek"), names); // names typed are not written by this command
    // The sheet keeps what was typed; the table got the names.
    QCOMPARE(s.row(1), Bytes("1,300,0,-1,Renamed"));
    QCOMPARE(s.editor.skillTable()[1].SkillName, Bytes("Renamed"));
    QCOMPARE(s.selected(), 1);
}

void TestClassEditor::outOfOrderListSavesSorted()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    // A blank line counts as a class with an empty name and sorts first, so the first activation
    // tries to load it and fails.
    ws.write("Classi.zek", "Rogue\r\nMage\r\n\r\nbard"); // an empty name too, last line unended
    Session s;
    s.start();
    QCOMPARE(s.names(), (Lines{"", "bard", "Mage", "Rogue"}));
    QCOMPARE(s.person.log(),
             QStringList{QStringLiteral("error: File not found.")}); // "General.zek"
    // Index 1 is bard, a class that has its files. The failed load at the start does not stop the
    // later commands.
    QVERIFY(s.pick(1));
    QVERIFY(s.editor.run(&ClassEditor::saveClass));
    // The empty name is kept as a blank line, and the last line gets the line end it lacked.
    QCOMPARE(ws.read("Classi.zek"), Bytes("\r\nbard\r\nMage\r\nRogue\r\n"));
}

void TestClassEditor::guards_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("save without selection") << "save" << QStringList{"message: No class Selected"};
    QTest::newRow("reload without selection")
        << "reload" << QStringList{"message: Class not Selected"};
    QTest::newRow("delete without selection")
        << "delete" << QStringList{"message: You must select a Class first"};
    // Delete All needs no selection, so it gets as far as its question; the other commands stop
    // before asking anything.
    QTest::newRow("delete all answered no")
        << "deleteAll" << QStringList{"confirm: no", "message: No"};
    QTest::newRow("selection change without selection") << "change" << QStringList{};
}

void TestClassEditor::guards()
{
    QFETCH(QString, command);
    QFETCH(QStringList, log);
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    // start() would load and select the first class, and then none of the guards would be reached.
    s.editor.run(&ClassEditor::startUp); // nothing selected
    s.editor.sheet()[4].iniText = "typed";
    s.editor.fields()[0] = "typed";
    const QStringList disk = snapshot(ws);
    // Queued for every row, though only Delete All asks for it.
    s.person.answerConfirm(false);
    const ClassEditor::Command commands[] = {
        &ClassEditor::saveClass, &ClassEditor::reloadClass, &ClassEditor::deleteClass,
        &ClassEditor::deleteAllClasses, &ClassEditor::loadSelectedClass};
    // The keys stand in the same order as the commands above, and the position of one picks the
    // other: "deleteAll" is at 3, which is deleteAllClasses. A new row needs its entry at the same
    // place in both lists, as indexOf gives -1 for a key it does not find.
    const QStringList keys{"save", "reload", "delete", "deleteAll", "change"};
    // Being turned away by a guard is not a failure: run() returns true and only the log tells
    // what happened.
    QVERIFY(s.editor.run(commands[keys.indexOf(command)]));

    QCOMPARE(s.person.log(), log);
    QCOMPARE(snapshot(ws), disk);
    QCOMPARE(s.names(), (Lines{"bard", "Mage", "Rogue"}));
    QCOMPARE(s.selected(), -1);
    QCOMPARE(s.editor.sheet()[4].iniText, Bytes("typed"));
    QCOMPARE(s.editor.fields()[0], Bytes("typed"));
}

void TestClassEditor::addClass()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    s.pick(1);
    // This typed row must not reach the new class: adding a class resets the skills but keeps the
    // fields on screen.
    s.editor.sheet()[0] = SheetRow{true, "5", true, "5", "Typed"};
    s.person.answerPrompt("Cleric");
    QVERIFY(s.editor.run(&ClassEditor::addClass));

    QCOMPARE(s.person.log(), QStringList{QStringLiteral("prompt: Cleric")});
    QCOMPARE(s.params.NewClassName, Bytes("Cleric"));
    QCOMPARE(s.names(), (Lines{"bard", "Cleric", "Mage", "Rogue"}));
    // Cleric sorts in between bard and Mage, so the selection moves to where the new name landed
    // and not to the end of the list.
    QCOMPARE(s.selected(), 1);
    QCOMPARE(s.fields(), MageFields); // not reset: the new class takes what was shown
    QCOMPARE(s.row(1), Bytes("0,0,0,1000,Archery"));
    QCOMPARE(s.row(3), Bytes("0,0,0,1000,Fireball"));
    QCOMPARE(ws.read("ClericGeneral.zek"), fixture::crlf(MageFields));
    QCOMPARE(ws.read("ClericSkills.zek"), skillsFileBytes(resetSkills()));
    // Listed at once, so the class is still there at the next start.
    QCOMPARE(ws.read("Classi.zek"), Bytes("bard\r\nCleric\r\nMage\r\nRogue\r\n"));
    // A second session on the same workspace knows only what is on disk.
    Session next;
    next.start();
    QCOMPARE(next.names(), (Lines{"bard", "Cleric", "Mage", "Rogue"}));
}

void TestClassEditor::addClassBeforeAnyLoadGetsInitialTexts()
{
    TempWorkspace ws;
    Session s;
    // With no class list there is nothing to load, so the fields still hold their initial texts
    // when the class is added.
    s.start();
    s.person.answerPrompt("Druid");
    QVERIFY(s.editor.run(&ClassEditor::addClass));
    // The three empty fields become blank lines, so the file has its ten lines whatever the fields
    // hold.
    QCOMPARE(ws.read("DruidGeneral.zek"),
             Bytes("0\r\n0\r\n0\r\n100\r\n100\r\n100\r\n\r\n\r\n\r\n0\r\n"));
    QCOMPARE(ws.read("DruidSkills.zek").size(), size_t(800));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Druid\r\n"));
    QCOMPARE(s.selected(), 0);
}

void TestClassEditor::addClassCancelledChangesNothing()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    s.editor.sheet()[0] = SheetRow{true, "5", true, "5", "Typed"};
    s.params.NewClassName = "earlier";
    const QStringList disk = snapshot(ws);
    // Cancelling leaves even the typed row and the earlier NewClassName alone. A refused name, by
    // contrast, costs the typed row, since the sheet is reset once the prompt has been answered.
    s.person.cancelPrompt();
    QVERIFY(s.editor.run(&ClassEditor::addClass));
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("prompt cancelled")});
    QCOMPARE(s.row(1), Bytes("1,5,1,5,Typed"));
    QCOMPARE(s.names(), (Lines{"bard", "Mage", "Rogue"}));
    QCOMPARE(s.selected(), 0);
    QCOMPARE(s.params.NewClassName, Bytes("earlier"));
    QCOMPARE(snapshot(ws), disk);
}

// A name becomes part of two file names and a line of the class list. Separators would lead to
// another folder, a line feed would split the entry in the list, and the other characters are not
// allowed in Windows file names.
void TestClassEditor::addClassRefusesName_data()
{
    QTest::addColumn<Bytes>("name");
    QTest::newRow("empty") << Bytes();
    QTest::newRow("slash") << Bytes("sub/Mage");
    QTest::newRow("backslash") << Bytes("sub\\Mage");
    QTest::newRow("tab") << Bytes("Ma\tge");
    QTest::newRow("line feed") << Bytes("Mage\n");
    QTest::newRow("colon") << Bytes("Ma:ge");
    QTest::newRow("star") << Bytes("Ma*ge");
    QTest::newRow("question mark") << Bytes("Mage?");
    QTest::newRow("quote") << Bytes("\"Mage\"");
    QTest::newRow("less than") << Bytes("<Mage");
    QTest::newRow("greater than") << Bytes("Mage>");
    QTest::newRow("bar") << Bytes("Ma|ge");
}

// The sheet is reset and the names reloaded before the name is looked at; nothing else happens.
void TestClassEditor::addClassRefusesName()
{
    QFETCH(Bytes, name);
    TempWorkspace ws;
    writeThreeClasses(ws);
    // With the folder there, "sub/Mage" is a path that could be written, so only the check of the
    // name keeps the files from being made.
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    Session s;
    s.start();
    s.editor.sheet()[0] = SheetRow{true, "5", true, "5", "Typed"};
    const QStringList disk = snapshot(ws);
    s.person.answerPrompt(name);
    QVERIFY(s.editor.run(&ClassEditor::addClass));
    QCOMPARE(s.person.log().last(), QStringLiteral("message: Invalid Class name"));
    // The prompt and the message, and nothing else.
    QCOMPARE(s.person.log().size(), 2);
    QCOMPARE(s.row(1), Bytes("0,0,0,1000,Archery"));
    QCOMPARE(s.names(), (Lines{"bard", "Mage", "Rogue"}));
    QCOMPARE(s.selected(), 0);
    QCOMPARE(snapshot(ws), disk);
    QVERIFY(QDir(QStringLiteral("sub")).isEmpty());
}

void TestClassEditor::addClassAcceptsBlanksAndDuplicates()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    // The answers are used in the order they are queued, one for each addClass below.
    s.person.answerPrompt("  ");
    s.person.answerPrompt("Mage");
    QVERIFY(s.editor.run(&ClassEditor::addClass));
    QVERIFY(s.editor.run(&ClassEditor::addClass));
    QVERIFY(s.person.allAnswersUsed());
    QCOMPARE(s.names(), (Lines{"  ", "bard", "Mage", "Mage", "Rogue"}));
    QCOMPARE(s.selected(), 3); // after the equal name already listed
    QVERIFY(ws.exists("  General.zek"));
    // Adding a name that is already listed overwrites the files of that class without asking:
    // Mage's 900 in row 3 is gone. Both entries in the list now stand for the same two files.
    QCOMPARE(ws.read("MageSkills.zek"), skillsFileBytes(resetSkills()));
    QCOMPARE(ws.read("Classi.zek"), Bytes("  \r\nbard\r\nMage\r\nMage\r\nRogue\r\n"));
}

void TestClassEditor::deleteClassLoadsTheFirst()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    s.pick(2);
    // Deletes both files of Rogue, writes the list without it, then selects and loads the first
    // class left.
    QVERIFY(s.editor.run(&ClassEditor::deleteClass));
    QVERIFY(s.person.log().isEmpty());
    QVERIFY(!ws.exists("RogueGeneral.zek"));
    QVERIFY(!ws.exists("RogueSkills.zek"));
    QCOMPARE(ws.read("Classi.zek"), Bytes("bard\r\nMage\r\n"));
    QCOMPARE(s.names(), (Lines{"bard", "Mage"}));
    QCOMPARE(s.selected(), 0);
    QCOMPARE(s.fields(), BardFields);
    QCOMPARE(s.row(1), Bytes("1,15,0,500,Archery"));
}

void TestClassEditor::deleteOnlyClassEmptiesList()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    // Only Mage is listed, while the files of the other two stay in the folder. This shows that
    // deleting goes by the selected name and not by what lies on disk.
    ws.write("Classi.zek", "Mage\r\n");
    Session s;
    s.start();
    QVERIFY(s.editor.run(&ClassEditor::deleteClass));
    QVERIFY(s.person.log().isEmpty());
    QCOMPARE(s.names(), Lines{});
    QCOMPARE(s.selected(), -1);
    QVERIFY(ws.exists("Classi.zek"));
    // The list file is emptied, not removed.
    QCOMPARE(ws.read("Classi.zek"), Bytes());
    QCOMPARE(s.fields(), MageFields); // still on screen
    QCOMPARE(s.row(3), Bytes("0,0,1,900,Fireball"));
    QVERIFY(ws.exists("bardGeneral.zek")); // only Mage's files went
}

void TestClassEditor::deleteClassWithoutFilesIsSilent()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    QVERIFY(QFile::remove(QStringLiteral("bardGeneral.zek")));
    QVERIFY(QFile::remove(QStringLiteral("bardSkills.zek")));
    Session s;
    s.editor.run(&ClassEditor::startUp);
    s.editor.classList().select(0); // picked without loading: it would fail
    // Deleting does not load the class first and does not mind that its files are missing. Mage,
    // now the first, is loaded afterwards.
    QVERIFY(s.editor.run(&ClassEditor::deleteClass));
    QVERIFY(s.person.log().isEmpty());
    QCOMPARE(s.names(), (Lines{"Mage", "Rogue"}));
    QCOMPARE(s.fields(), MageFields);
}

void TestClassEditor::deleteAll()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    s.person.answerConfirm(true);
    // Works through the list from the top, loading each class before its files are deleted. That
    // is why the fields end up as Rogue's, the last in the list.
    QVERIFY(s.editor.run(&ClassEditor::deleteAllClasses));
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("confirm: yes")});
    // The skill names belong to no single class and stay.
    QCOMPARE(ws.entries(), (QStringList{"Classi.zek", "SkillsName.zek"}));
    QCOMPARE(ws.read("Classi.zek"), Bytes());
    QCOMPARE(s.names(), Lines{});
    QCOMPARE(s.selected(), -1);
    QCOMPARE(s.fields(), RogueFields); // the last class loaded
    QCOMPARE(s.row(2), Bytes("1,25,1,700,Alchemy"));
}

void TestClassEditor::deleteAllStopsAtClassWithoutGeneralFile()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    QVERIFY(QFile::remove(QStringLiteral("RogueGeneral.zek")));
    Session s;
    s.start();
    s.person.answerConfirm(true);
    // bard and Mage are gone by the time Rogue fails to load, and they do not come back. The list
    // on disk already matches what is left, so a new start would show Rogue alone.
    QVERIFY(!s.editor.run(&ClassEditor::deleteAllClasses));
    QCOMPARE(s.person.log(), (QStringList{QStringLiteral("confirm: yes"),
                                          QStringLiteral("error: File not found.")}));
    QCOMPARE(s.names(), Lines{"Rogue"});
    QCOMPARE(s.selected(), 0);
    QCOMPARE(ws.read("Classi.zek"), Bytes("Rogue\r\n"));
    QCOMPARE(ws.entries(), (QStringList{"Classi.zek", "RogueSkills.zek", "SkillsName.zek"}));
    QCOMPARE(s.fields(), MageFields); // the last class that loaded

    // Again: stops at the same class; Delete Class removes it.
    s.person.clear();
    s.person.answerConfirm(true);
    QVERIFY(!s.editor.run(&ClassEditor::deleteAllClasses));
    QCOMPARE(s.person.log().last(), QStringLiteral("error: File not found."));
    // This works where Delete All cannot, because deleting one class does not load it first.
    QVERIFY(s.editor.run(&ClassEditor::deleteClass));
    QCOMPARE(s.names(), Lines{});
    QCOMPARE(ws.entries(), (QStringList{"Classi.zek", "SkillsName.zek"}));
}

// A name read from the class list that would reach another folder: loading it fails with
// "Invalid filename.", deleting it touches no file, and the rest of the list works.
void TestClassEditor::classNameThatIsNotAFileName()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    ws.write("Classi.zek", "Mage\r\nsub/Mage\r\n");
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    // The files really exist in the other folder, with fields unlike Mage's. The load therefore
    // fails because of the name, with code 3 and not the 2 of a missing file, and a load that went
    // through would show Rogue's fields.
    writeClassFiles(ws, "sub/Mage", RogueFields, resetSkills());
    Session s;
    s.start();
    QCOMPARE(s.names(), (Lines{"Mage", "sub/Mage"}));
    QVERIFY(!s.pick(1));
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("error: Invalid filename.")});
    QCOMPARE(s.person.errorCodes, std::vector<int>{3});
    QCOMPARE(s.fields(), MageFields);

    s.person.clear();
    QVERIFY(s.editor.run(&ClassEditor::deleteClass));
    QVERIFY(s.person.log().isEmpty());
    QCOMPARE(s.names(), Lines{"Mage"});
    QCOMPARE(ws.read("Classi.zek"), Bytes("Mage\r\n"));
    // The entry has left the list, but the files it would have reached are still there.
    QCOMPARE(QDir(QStringLiteral("sub")).entryList(QDir::Files),
             (QStringList{"MageGeneral.zek", "MageSkills.zek"}));
}

void TestClassEditor::skillNamesSaveAndLoad()
{
    TempWorkspace ws;
    writeThreeClasses(ws);
    Session s;
    s.start();
    s.editor.sheet()[1].name = "Brewing";
    s.editor.sheet()[49].name = "Juggling";
    // Not a name, so it is not written by the command below, but the whole sheet is taken into the
    // table on the way.
    s.editor.sheet()[0].iniText = "300";
    QVERIFY(s.editor.run(&ClassEditor::saveSkillNames));
    Lines names(SkillCount);
    names[0] = "Archery";
    names[1] = "Brewing";
    names[2] = "Fireball";
    names[49] = "Juggling";
    QCOMPARE(ws.read("SkillsName.zek"), fixture::crlf(names));
    QCOMPARE(s.row(1), Bytes("1,300,0,500,Archery")); // the sheet is not refreshed by saving

    // Loading shows the whole table: the unsaved value goes, the table's (300 stored as 44) shows.
    s.editor.sheet()[2] = SheetRow{true, "7", true, "7", "typed"};
    // Reads the names file and then fills every column of the sheet from the table. Row 1 was in
    // the sheet when the names were saved, so its value is in the table; row 3 was typed after
    // that and is lost.
    QVERIFY(s.editor.run(&ClassEditor::loadSkillNames));
    QCOMPARE(s.row(1), Bytes("1,44,0,500,Archery"));
    QCOMPARE(s.row(3), Bytes("0,0,0,1000,Fireball"));
    QVERIFY(s.person.log().isEmpty());
}

// No window is opened, as the scripted person answers in place of the dialogs, so the tests run
// without a display.
QTEST_GUILESS_MAIN(TestClassEditor)
#include "tst_classeditor.moc"
