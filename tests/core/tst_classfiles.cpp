// The class data files on real bytes: the 16-byte skills records both ways, the general file, the
// skill names file, the class list file, and names that must never reach the file system.
#include "Fixtures.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "core/ClassFiles.h"
#include "core/IoError.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Entries a test leaves alone keep the values resetSkillTable gives them. The byte checks below
// expect those to be saved as 0, 0, 0 and 1000, and their names as blank lines.
SkillTableType resetTable()
{
    SkillTableType table;
    resetSkillTable(table);
    return table;
}

// Every entry distinct, so a record landing in the wrong entry shows.
SkillTableType numberedTable()
{
    SkillTableType table;
    // The table is indexed from 1 to SkillCount. Entry 1 becomes true, 1, false, 1001, "Skill1"
    // and entry 6 becomes false, 6, true, 1006, "Skill6", so both flags take both values across
    // the table.
    for (int k = 1; k <= SkillCount; ++k)
        table[k] = RecSkillType{k % 2 == 1, std::uint8_t(k), k % 3 == 0, 1000 + k,
                                "Skill" + std::to_string(k)};
    return table;
}

// Joins the five fields into one string, so a single QCOMPARE checks a whole entry and a failure
// prints all of it. Flags come out as 0 or 1: entry 1 of numberedTable() reads
// "1,1,0,1001,Skill1".
Bytes entryText(const RecSkillType& e)
{
    return std::to_string(e.IniSelected) + "," + std::to_string(e.IniSkill) + "," +
           std::to_string(e.MaxSelected) + "," + std::to_string(e.MaxSkill) + "," + e.SkillName;
}

} // namespace

// Qt Test runs the private slots in declared order and calls a slot once per row of the slot with
// the same name plus _data. Each test builds its own TempWorkspace before it calls classfiles,
// because those calls take a class name and no folder: the file lands in the workspace. Nothing is
// shared between tests, so they can be reordered.
class TestClassFiles : public QObject
{
    Q_OBJECT

private slots:
    void skillsFileIsByteExact();
    void skillsFileRoundTripKeepsNames();
    void skillsRecordsAreRead_data();
    void skillsRecordsAreRead();
    void shortSkillsFileLoadsWholeRecordsThenFails();
    void missingSkillsFileChangesNothing();
    void readOnlySkillsFileLoads();
    void generalFileLines_data();
    void generalFileLines();
    void generalFileIsWrittenAsTenLines();
    void missingGeneralFileFailsAndKeepsFields();
    void skillNamesLines_data();
    void skillNamesLines();
    void skillNamesAreWrittenAsFiftyLines();
    void missingSkillNamesFileChangesNothing();
    void emptyClassListIsAnEmptyFile();
    void emptyClassNameUsesBareSuffix();
    void namesThatAreNotPlainFileNames_data();
    void namesThatAreNotPlainFileNames();
};

void TestClassFiles::skillsFileIsByteExact()
{
    TempWorkspace ws;
    SkillTableType table = resetTable();
    table[1] = RecSkillType{true, 255, false, -5, "Fencing"};
    // The names passed here must leave no trace in the file; a record holds only the two flags,
    // the byte and the int.
    table[2] = RecSkillType{false, 0, true, 2147483647, ""};
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would not give an int.
    table[50] = RecSkillType{true, 7, true, -2147483647 - 1, ""};
    classfiles::saveSkillsFile("Mage", table);

    Bytes expected =
        fixture::skillRecord(1, 255, 0, -5) + fixture::skillRecord(0, 0, 1, 2147483647);
    // Entries 3 to 49 still hold their reset values. With the two records before and the one
    // after, that makes 50 records of 16 bytes, the 800 checked below.
    for (int k = 3; k < 50; ++k)
        expected += fixture::skillRecord(0, 0, 0, 1000);
    expected += fixture::skillRecord(1, 7, 1, -2147483647 - 1);
    const Bytes written = ws.read("MageSkills.zek");
    QCOMPARE(written.size(), size_t(800));
    QCOMPARE(written, expected);
    // The first record is spelled out by hand, so a mistake in fixture::skillRecord cannot hide
    // the same mistake in the writer. The fields start at bytes 0, 4, 8 and 12, and -5 is
    // 0xFFFFFFFB stored low byte first.
    QCOMPARE(written.substr(0, 16),
             fixture::bytes({1, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}));
    // The save must leave exactly one file, with no temporary or backup copy beside it.
    QCOMPARE(ws.entries(), QStringList{QStringLiteral("MageSkills.zek")});
}

void TestClassFiles::skillsFileRoundTripKeepsNames()
{
    TempWorkspace ws;
    const SkillTableType saved = numberedTable();
    classfiles::saveSkillsFile("Mage", saved);
    SkillTableType loaded;
    // Names differ from the saved "Skill" names, so a load that cleared or replaced them would
    // show. The other fields need no start value, since every entry is overwritten.
    for (int k = 1; k <= SkillCount; ++k)
        loaded[k].SkillName = "kept" + std::to_string(k);
    classfiles::loadSkillsFile("Mage", loaded);
    for (int k = 1; k <= SkillCount; ++k) {
        RecSkillType expected = saved[k];
        expected.SkillName = "kept" + std::to_string(k);
        QCOMPARE(entryText(loaded[k]), entryText(expected));
    }
}

// Each row starts from numberedTable(). changedEntries is the number of leading entries the load
// may touch, and entry1 is the full text of entry 1 afterwards.
void TestClassFiles::skillsRecordsAreRead_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<int>("changedEntries");
    QTest::addColumn<Bytes>("entry1");

    QTest::newRow("empty file changes nothing") << Bytes() << 0 << Bytes("1,1,0,1001,Skill1");
    // Any nonzero flag byte counts as true, and it reads back as 1, not as 2.
    QTest::newRow("flag byte 2 reads true")
        << fixture::skillRecord(2, 9, 2, 10) << 1 << Bytes("1,9,1,10,Skill1");
    // 300 is 256 + 44. The value is one byte wide, so only byte 4, holding 44, is used and the 1
    // in byte 5 is dropped.
    QTest::newRow("bytes 4 to 7 holding 300 read 44")
        << fixture::skillRecord(0, 300, 0, 10) << 1 << Bytes("0,44,0,10,Skill1");
    // The last argument fills the unused bytes with 0xEE. A reader that took a flag or the skill
    // value as a wider integer would go wrong here.
    QTest::newRow("padding ignored")
        << fixture::skillRecord(0, 5, 1, -1, 0xEE) << 1 << Bytes("0,5,1,-1,Skill1");
    QTest::newRow("three records change entries 1 to 3 only")
        << fixture::skillRecord(1, 11, 1, 111) + fixture::skillRecord(1, 12, 1, 112) +
               fixture::skillRecord(1, 13, 1, 113)
        << 3 << Bytes("1,11,1,111,Skill1");
    Bytes many;
    // One record more than the table holds. The load must stop after entry 50 without failing and
    // without writing past the table.
    for (int k = 1; k <= 51; ++k)
        many += fixture::skillRecord(0, 99, 0, 99);
    QTest::newRow("records after the 50th ignored") << many << 50 << Bytes("0,99,0,99,Skill1");
}

void TestClassFiles::skillsRecordsAreRead()
{
    QFETCH(Bytes, content);
    QFETCH(int, changedEntries);
    QFETCH(Bytes, entry1);
    TempWorkspace ws;
    ws.write("MageSkills.zek", content);
    const SkillTableType before = numberedTable();
    SkillTableType table = before;
    classfiles::loadSkillsFile("Mage", table);
    QCOMPARE(entryText(table[1]), entry1);
    for (int k = 1; k <= SkillCount; ++k) {
        // Names are checked for every entry, including the changed ones, since the skills file
        // carries none.
        QCOMPARE(table[k].SkillName, before[k].SkillName);
        if (k > changedEntries)
            QCOMPARE(entryText(table[k]), entryText(before[k]));
    }
    // Entry 3 proves that later records land in their own entries. Three records give it the third
    // one, 13 and 113; the 51-record row gives it 99 like the rest. Rows with fewer records leave
    // it to the loop above.
    if (changedEntries >= 3)
        QCOMPARE(entryText(table[3]),
                 Bytes(changedEntries == 3 ? "1,13,1,113,Skill3" : "0,99,0,99,Skill3"));
}

void TestClassFiles::shortSkillsFileLoadsWholeRecordsThenFails()
{
    TempWorkspace ws;
    // One whole record and a single stray byte, 17 bytes in all. The first record must be stored
    // before the second one fails, so a failed load leaves the table partly updated.
    ws.write("MageSkills.zek", fixture::skillRecord(1, 40, 1, 400) + Bytes(1, '\x01'));
    SkillTableType table = numberedTable();
    try {
        classfiles::loadSkillsFile("Mage", table);
        QFAIL("a 17-byte file loaded without failure");
    } catch (const EInOutError& error) {
        // Both code and text are checked, since a caller can depend on either.
        QCOMPARE(error.ErrorCode, 100);
        QCOMPARE(Bytes(error.what()), Bytes("Read beyond end of file."));
    }
    QCOMPARE(entryText(table[1]), Bytes("1,40,1,400,Skill1"));
    // Entry 2 starts with its first flag false, so the stray byte 1 would turn it true if the
    // broken record were stored in part.
    QCOMPARE(entryText(table[2]), entryText(numberedTable()[2]));
}

// A missing skills file is no error: the load returns quietly and the table keeps its values. The
// general file behaves differently and throws, as missingGeneralFileFailsAndKeepsFields shows.
void TestClassFiles::missingSkillsFileChangesNothing()
{
    TempWorkspace ws;
    SkillTableType table = numberedTable();
    classfiles::loadSkillsFile("Mage", table);
    for (int k = 1; k <= SkillCount; ++k)
        QCOMPARE(entryText(table[k]), entryText(numberedTable()[k]));
}

void TestClassFiles::readOnlySkillsFileLoads()
{
    TempWorkspace ws;
    ws.write("MageSkills.zek", fixture::skillRecord(1, 77, 0, 7));
    // Write permission is taken away after the content is in place. A load that opened the file
    // for both reading and writing would be refused under an ordinary account.
    QVERIFY(QFile::setPermissions(QStringLiteral("MageSkills.zek"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    SkillTableType table = numberedTable();
    classfiles::loadSkillsFile("Mage", table);
    QCOMPARE(entryText(table[1]), Bytes("1,77,0,7,Skill1"));
}

void TestClassFiles::generalFileLines_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<std::vector<Bytes>>("fields");
    // Lines the file lacks become empty fields; they do not keep what the caller had in them.
    QTest::newRow("four lines empty the other six")
        << fixture::crlf({"1", "2", "3", "4"})
        << std::vector<Bytes>{"1", "2", "3", "4", "", "", "", "", "", ""};
    QTest::newRow("twelve lines set ten")
        << fixture::crlf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"})
        << std::vector<Bytes>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // Spaces around a number, blank lines and the signs inside a text all come back unchanged: the
    // load neither trims nor converts.
    QTest::newRow("texts kept as they stand")
        << fixture::crlf({" 7 ", "x", "", "", "", "", "a$$zek&&b", "", "", "tr"})
        << std::vector<Bytes>{" 7 ", "x", "", "", "", "", "a$$zek&&b", "", "", "tr"};
}

void TestClassFiles::generalFileLines()
{
    QFETCH(Bytes, content);
    QFETCH(std::vector<Bytes>, fields);
    TempWorkspace ws;
    ws.write("MageGeneral.zek", content);
    GeneralFields read;
    // Filling with "old" first is what tells a field set to empty from a field never touched.
    read.fill("old");
    classfiles::loadGeneralFile("Mage", read);
    QCOMPARE(std::vector<Bytes>(read.begin(), read.end()), fields);
}

void TestClassFiles::generalFileIsWrittenAsTenLines()
{
    TempWorkspace ws;
    const GeneralFields fields{"12", "3", "0", "100", "90", "80", "one", "", "three", "5"};
    classfiles::saveGeneralFile("Mage", fields);
    // Each field takes one line in array order, an empty one becomes a blank line, and the tenth
    // line ends with CR LF too.
    QCOMPARE(ws.read("MageGeneral.zek"),
             Bytes("12\r\n3\r\n0\r\n100\r\n90\r\n80\r\none\r\n\r\nthree\r\n5\r\n"));
}

void TestClassFiles::missingGeneralFileFailsAndKeepsFields()
{
    TempWorkspace ws;
    GeneralFields fields;
    fields.fill("kept");
    try {
        classfiles::loadGeneralFile("Mage", fields);
        QFAIL("a missing general file loaded");
    } catch (const EInOutError& error) {
        // A missing general file throws with code 2. The fields are checked after the catch, as
        // they must not be cleared before the open succeeds.
        QCOMPARE(error.ErrorCode, 2);
        QCOMPARE(Bytes(error.what()), Bytes("File not found."));
    }
    for (const Bytes& field : fields)
        QCOMPARE(field, Bytes("kept"));
}

void TestClassFiles::skillNamesLines_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("namedEntries");
    QTest::newRow("ten lines name 1 to 10") << 10 << 10;
    QTest::newRow("sixty lines name all fifty") << 60 << 50;
}

void TestClassFiles::skillNamesLines()
{
    QFETCH(int, lineCount);
    QFETCH(int, namedEntries);
    TempWorkspace ws;
    std::vector<Bytes> lines;
    for (int k = 1; k <= lineCount; ++k)
        lines.push_back("Name" + std::to_string(k));
    ws.write("SkillsName.zek", fixture::crlf(lines));
    SkillTableType table = numberedTable();
    QVERIFY(classfiles::loadSkillNames(table));
    for (int k = 1; k <= SkillCount; ++k) {
        // The load sets all fifty names. With ten lines, entry 11 goes from "Skill11" to empty;
        // with sixty, the lines from 51 on are ignored.
        QCOMPARE(table[k].SkillName, k <= namedEntries ? "Name" + std::to_string(k) : Bytes());
        QCOMPARE(table[k].MaxSkill, 1000 + k); // values are not the names file's business
    }
}

void TestClassFiles::skillNamesAreWrittenAsFiftyLines()
{
    TempWorkspace ws;
    SkillTableType table = resetTable();
    table[1].SkillName = "Fencing";
    table[50].SkillName = "Juggling";
    classfiles::saveSkillNames(table);
    // Fifty empty lines, of which only the first and last get text. Line index 0 belongs to entry
    // 1 and index 49 to entry 50.
    std::vector<Bytes> lines(50);
    lines[0] = "Fencing";
    lines[49] = "Juggling";
    QCOMPARE(ws.read("SkillsName.zek"), fixture::crlf(lines));
}

void TestClassFiles::missingSkillNamesFileChangesNothing()
{
    TempWorkspace ws;
    SkillTableType table = numberedTable();
    // Absence is reported by returning false, not by an exception, and the names already in the
    // table stay.
    QVERIFY(!classfiles::loadSkillNames(table));
    QCOMPARE(table[7].SkillName, Bytes("Skill7"));
}

void TestClassFiles::emptyClassListIsAnEmptyFile()
{
    TempWorkspace ws;
    // An older list is put there first, so the save has to empty an existing file and not merely
    // skip writing when there are no names.
    ws.write("Classi.zek", "Mage\r\n");
    classfiles::saveClassList({});
    QVERIFY(ws.exists("Classi.zek"));
    // No names means zero bytes, not a lone line end, which could be read back as one empty name.
    QCOMPARE(ws.read("Classi.zek"), Bytes());
    std::vector<Bytes> names;
    // True with no names means the file was there but empty.
    QVERIFY(classfiles::loadClassList(names));
    QVERIFY(names.empty());
}

void TestClassFiles::emptyClassNameUsesBareSuffix()
{
    TempWorkspace ws;
    // An empty class name is accepted, not refused as invalid. The file name is then the suffix
    // alone, and deleting must build the same name as saving did.
    classfiles::saveGeneralFile("", GeneralFields{});
    classfiles::saveSkillsFile("", resetTable());
    QCOMPARE(ws.entries(),
             (QStringList{QStringLiteral("General.zek"), QStringLiteral("Skills.zek")}));
    classfiles::deleteGeneralFile("");
    classfiles::deleteSkillsFile("");
    QVERIFY(ws.entries().isEmpty());
}

void TestClassFiles::namesThatAreNotPlainFileNames_data()
{
    QTest::addColumn<Bytes>("name");
    QTest::newRow("slash into a folder") << Bytes("sub/Mage");
    QTest::newRow("up and out") << Bytes("../Mage");
    // The backslash and the colon are refused on every platform, also where the file system itself
    // would allow them in a name.
    QTest::newRow("backslash") << Bytes("sub\\Mage");
    QTest::newRow("lf from an lf-only list") << Bytes("Mage\nRanger\n");
    QTest::newRow("colon") << Bytes("Ma:ge");
}

// Such a name never reaches the file system: reading and writing fail with "Invalid filename.",
// the tested-in-place skills load stays silent, and deleting touches nothing, not even a file
// the name would point at.
void TestClassFiles::namesThatAreNotPlainFileNames()
{
    QFETCH(Bytes, name);
    TempWorkspace ws;
    // The folder and both files really exist, so "sub/Mage" would reach them if the name were used
    // as a path. A refusal then comes from the name check and not from a missing file.
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    ws.write("sub/MageGeneral.zek", "1\r\n");
    ws.write("sub/MageSkills.zek", fixture::skillRecord(1, 1, 1, 1));
    const QStringList before = ws.entries();

    GeneralFields fields;
    fields.fill("kept");
    // Runs an operation and turns its outcome into text, code first, so one comparison covers
    // both. "no failure" stands for an operation that returned normally; an exception of another
    // type passes through and fails the test.
    const auto expectInvalid = [](auto&& operation) {
        try {
            operation();
            return Bytes("no failure");
        } catch (const EInOutError& error) {
            return std::to_string(error.ErrorCode) + " " + error.what();
        }
    };
    QCOMPARE(expectInvalid([&] { classfiles::loadGeneralFile(name, fields); }),
             Bytes("3 Invalid filename."));
    QCOMPARE(expectInvalid([&] { classfiles::saveGeneralFile(name, fields); }),
             Bytes("3 Invalid filename."));
    QCOMPARE(expectInvalid([&] { classfiles::saveSkillsFile(name, resetTable()); }),
             Bytes("3 Invalid filename."));
    SkillTableType table = numberedTable();
    // Called without the helper, because this load must not throw.
    classfiles::loadSkillsFile(name, table);
    QCOMPARE(entryText(table[1]), entryText(numberedTable()[1]));
    classfiles::deleteGeneralFile(name);
    classfiles::deleteSkillsFile(name);

    QCOMPARE(fields[0], Bytes("kept"));
    QCOMPARE(ws.entries(), before);
    // The two files inside the folder are counted on their own, so the check does not depend on
    // whether entries() looks into folders.
    QCOMPARE(QDir(QStringLiteral("sub")).entryList(QDir::Files).size(), 2);
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestClassFiles)
#include "tst_classfiles.moc"
