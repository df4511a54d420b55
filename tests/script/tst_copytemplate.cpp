// Template files streamed through expansion: what each template line becomes in the output, the
// per-skill repetition, and the failures of a missing template.
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "core/IoError.h"
#include "script/CopyTemplate.h"
#include "script/Placeholder.h"

#include <QTest>

namespace {

// Joins the written bytes in order, so a test compares the whole output at once and does not
// depend on how many writes it came in.
class StringSink : public OutputSink
{
public:
    void write(BytesView bytes) override { text.append(bytes); }
    Bytes text;
};

// Entries count from 1, so the indices given must lie in 1..SkillCount. Each entry gets its own
// name, S1, S2 and so on, so the output shows which entries were repeated and in what order. An
// index in both lists gets both boxes.
SkillTableType tableWithSelections(std::initializer_list<int> ini, std::initializer_list<int> max)
{
    SkillTableType table;
    // Sets the starting values the tests lean on: currentSkillIsACopy expects a MaxSkill of 1000
    // that it does not set itself.
    resetSkillTable(table);
    for (int k = 1; k <= SkillCount; ++k)
        table[k].SkillName = "S" + std::to_string(k);
    for (int k : ini)
        table[k].IniSelected = true;
    for (int k : max)
        table[k].MaxSelected = true;
    return table;
}

} // namespace

// Each test makes its workspace first, because the templates are named by relative path, then
// streams a template into a StringSink and compares the bytes. The expansion rules themselves are
// tested row by row in tst_expandline.cpp.
class TestCopyTemplate : public QObject
{
    Q_OBJECT

private slots:
    void copiesEveryLine_data();
    void copiesEveryLine();
    void perSkillFollowsSelector_data();
    void perSkillFollowsSelector();
    void allFiftySelectedRepeatInOrder();
    void currentSkillIsACopy();
    void longTemplatesAsShortOnes_data();
    void longTemplatesAsShortOnes();
    void missingTemplateFails_data();
    void missingTemplateFails();
};

void TestCopyTemplate::copiesEveryLine_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<Bytes>("output");
    // A template without bytes has no line and so gets no line end, while the next row's lone CR
    // LF is one empty line and comes out again.
    QTest::newRow("empty template gives nothing") << Bytes() << Bytes();
    QTest::newRow("one empty line") << Bytes("\r\n") << Bytes("\r\n");
    QTest::newRow("lines expanded and ended")
        << Bytes("[$$zek&&classname$$]\r\nEND\r\n") << Bytes("[Mage]\r\nEND\r\n");
    QTest::newRow("last line without line end still ended")
        << Bytes("A\r\nB") << Bytes("A\r\nB\r\n");
    // An LF without a CR does not end a line, so both LFs stay inside the one line and the CR LF
    // comes once, after the last of them.
    QTest::newRow("lf-only template is one line")
        << Bytes("A $$zek&&classname$$\nB\n") << Bytes("A Mage\nB\n\r\n");
    // The unclosed marker drops everything up to the end of the line. With no CR in the template
    // that includes "B C" after the LF.
    QTest::newRow("unclosed marker in lf-only template drops the rest")
        << Bytes("A\n$$zek&&classname\nB C\n") << Bytes("A\n\r\n");
    // The literal is cut after \x1A because the B that follows is a hexadecimal digit and would be
    // read as part of the escape. The Ctrl-Z stands at the start of a line, and no empty line is
    // written for it.
    QTest::newRow("ctrl-z ends the template") << Bytes("A\r\n\x1A"
                                                       "B\r\n")
                                              << Bytes("A\r\n");
}

void TestCopyTemplate::copiesEveryLine()
{
    QFETCH(Bytes, content);
    QFETCH(Bytes, output);
    TempWorkspace ws;
    ws.write("EditTrig1.zek", content);
    RecClassGeneralType general;
    general.ClassName = "Mage";
    const RecSkillType skill;
    StringSink out;
    copyTemplate("EditTrig1.zek", out, general, skill);
    QCOMPARE(out.text, output);
}

void TestCopyTemplate::perSkillFollowsSelector_data()
{
    QTest::addColumn<bool>("byIni");
    QTest::addColumn<Bytes>("output");
    // Entry 2: both boxes; entry 4: only the initial box; entry 5: only the max box.
    QTest::newRow("initial box drives TRIG") << true << Bytes("2:S2\r\n4:S4\r\n");
    QTest::newRow("max box drives the other two") << false << Bytes("2:S2\r\n5:S5\r\n");
}

void TestCopyTemplate::perSkillFollowsSelector()
{
    QFETCH(bool, byIni);
    QFETCH(Bytes, output);
    TempWorkspace ws;
    ws.write("part2.zek", "$$zek&&iniskill$$:$$zek&&skillname$$\r\n");
    SkillTableType table = tableWithSelections({2, 4}, {2, 5});
    // The number equals the entry's index, so "2:S2" proves that number and name came from the
    // same entry.
    for (int k = 1; k <= SkillCount; ++k)
        table[k].IniSkill = std::uint8_t(k);
    const RecClassGeneralType general;
    RecSkillType current;
    StringSink out;
    copyTemplatePerSkill("part2.zek", out, table,
                         byIni ? SkillSelector::IniSelected : SkillSelector::MaxSelected, general,
                         current);
    QCOMPARE(out.text, output);
    QCOMPARE(current.SkillName, byIni ? Bytes("S4") : Bytes("S5")); // the entry repeated last
}

void TestCopyTemplate::allFiftySelectedRepeatInOrder()
{
    TempWorkspace ws;
    // With two lines, the expected text shows that the whole template is repeated per entry (S1,
    // -, S2, -) and not each line for all the entries.
    ws.write("part2.zek", "$$zek&&skillname$$\r\n-\r\n");
    SkillTableType table = tableWithSelections({}, {});
    Bytes expected;
    for (int k = 1; k <= SkillCount; ++k) {
        table[k].MaxSelected = true;
        expected += "S" + std::to_string(k) + "\r\n-\r\n";
    }
    table[30].SkillName.clear(); // repeated all the same, with an empty name
    // Takes out just the three characters of the name, so the line end and the "-" line of entry
    // 30 stay in the expected output.
    expected.replace(expected.find("S30\r\n"), 3, "");
    RecSkillType current;
    StringSink out;
    copyTemplatePerSkill("part2.zek", out, table, SkillSelector::MaxSelected, {}, current);
    QCOMPARE(out.text, expected);
}

void TestCopyTemplate::currentSkillIsACopy()
{
    TempWorkspace ws;
    // The template has no placeholder, yet the current skill must still be set to the repeated
    // entry.
    ws.write("part2.zek", "x\r\n");
    SkillTableType table = tableWithSelections({}, {3});
    RecSkillType current;
    StringSink out;
    copyTemplatePerSkill("part2.zek", out, table, SkillSelector::MaxSelected, {}, current);
    // Changes the table after the copy. If the current skill merely referred to the entry, the
    // checks below would see "changed" and 1.
    table[3].SkillName = "changed";
    table[3].MaxSkill = 1;
    QCOMPARE(current.SkillName, Bytes("S3"));
    QCOMPARE(current.MaxSkill, 1000);
}

// Lines longer than one read of the file, placeholders cut by a read's end, and a per-skill
// template too large to keep split: each line gives what its expansion alone gives.
void TestCopyTemplate::longTemplatesAsShortOnes_data()
{
    QTest::addColumn<bool>("perSkill");
    QTest::addColumn<int>("lineLength");
    // 150000 bytes span more than two reads of 65536, so a line has to be carried over from read
    // to read.
    QTest::newRow("plain template, lines across reads") << false << 150000;
    QTest::newRow("plain template, one line of 3 MB") << false << 3000000;
    QTest::newRow("per-skill template kept split") << true << 150000;
    QTest::newRow("per-skill template kept whole") << true << 3000000;
}

void TestCopyTemplate::longTemplatesAsShortOnes()
{
    QFETCH(bool, perSkill);
    QFETCH(int, lineLength);
    // Whole placeholders mixed with fragments that join up by chance: "$$" followed by "zek&&"
    // makes a marker, and "$$zek&&other2" stays open until some later "$$".
    const std::vector<Bytes> pieces = {"$$zek&&classname$$",
                                       "$$ZEK&&skillname$$",
                                       "$$zek&&",
                                       "$$zek&&maxskill$$",
                                       "$",
                                       "$$",
                                       "zek&&",
                                       "$$zek&&other2",
                                       "$$",
                                       "plain text "};
    // Only the first line starts at file offset 0, so only there is a position in the line also a
    // position in the file. The 18-byte placeholder put at 65536 - 9 therefore has 9 bytes on each
    // side of a read's end.
    std::vector<Bytes> lines(3);
    // A fixed seed gives the same lines in every run. The unsigned arithmetic may wrap, and the
    // pieces are picked from the higher bits because the low bits of such a generator repeat after
    // few steps.
    unsigned seed = 19;
    for (Bytes& line : lines) {
        while (line.size() < std::size_t(lineLength)) {
            seed = seed * 1103515245 + 12345;
            line += pieces[(seed >> 16) % pieces.size()];
        }
    }
    // A placeholder across each end of a read of the file.
    for (std::size_t at = 65536 - 9; at < lines[0].size(); at += 65536)
        lines[0].replace(at, 18, "$$zek&&classname$$");
    // The middle may fall inside another placeholder. That does no harm, because the expected text
    // is worked out from the same changed line.
    lines[1].insert(lines[1].size() / 2, "$$zek&&other1$$"); // a value longer than a read
    Bytes content;
    for (const Bytes& line : lines)
        content += line + "\r\n";
    TempWorkspace ws;
    ws.write("template.zek", content);

    RecClassGeneralType general;
    general.ClassName = "Mage";
    general.fields[FieldOther1] = Bytes(100000, 'o');
    general.fields[FieldOther2] = "2";
    SkillTableType table = tableWithSelections({}, {3, 7});
    RecSkillType current;
    StringSink out;
    if (perSkill)
        copyTemplatePerSkill("template.zek", out, table, SkillSelector::MaxSelected, general,
                             current);
    else
        copyTemplate("template.zek", out, general, current);

    Bytes expected;
    // The plain template goes through the loop once, with an empty skill; the 0 is not used as an
    // index. The per-skill one gives all three lines for entry 3 and then all three for entry 7.
    for (int k : perSkill ? std::vector<int>{3, 7} : std::vector<int>{0}) {
        const RecSkillType skill = perSkill ? table[k] : RecSkillType{};
        for (const Bytes& line : lines)
            expected += expandLine(line, {general, skill}) + "\r\n";
    }
    QVERIFY(out.text == expected);
}

void TestCopyTemplate::missingTemplateFails_data()
{
    QTest::addColumn<bool>("perSkill");
    QTest::addColumn<bool>("anySelected");
    QTest::newRow("plain template") << false << false;
    QTest::newRow("per-skill template with entries selected") << true << true;
    // The template must be opened even when nothing would be repeated, so a missing file fails
    // here too.
    QTest::newRow("per-skill template with no entry selected") << true << false;
}

void TestCopyTemplate::missingTemplateFails()
{
    QFETCH(bool, perSkill);
    QFETCH(bool, anySelected);
    TempWorkspace ws;
    const SkillTableType table =
        anySelected ? tableWithSelections({1}, {1}) : tableWithSelections({}, {});
    RecSkillType current;
    StringSink out;
    try {
        if (perSkill)
            copyTemplatePerSkill("EditTrig2.zek", out, table, SkillSelector::IniSelected, {},
                                 current);
        else
            copyTemplate("EditTrig2.zek", out, {}, current);
        QFAIL("a missing template was copied");
    } catch (const EInOutError& error) {
        QCOMPARE(error.ErrorCode, 2);
        QCOMPARE(Bytes(error.what()), Bytes("File not found."));
    }
    // The failure comes before the first write, so the sink is still empty.
    QCOMPARE(out.text, Bytes());
}

QTEST_GUILESS_MAIN(TestCopyTemplate)
#include "tst_copytemplate.moc"
