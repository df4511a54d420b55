// The one rule by which skill-sheet texts become numbers, and what the sheet shows after a round
// trip through the skill table.
#include "FakeUserInterface.h"
#include "TestTypes.h"
#include "core/TextToInteger.h"
#include "model/ClassEditor.h"
#include "model/DialogParams.h"

#include <QTest>

// Feeds tables of typed texts through the number conversion, its reverse, and a copy from sheet to
// skill table and back. Qt runs each function ending in _data first and then the test of the same
// name once per row, so the column names and types given there must match the QFETCH lines. The
// first two tables pin the conversions alone. The third shows what they do to a sheet row, where
// the ini value keeps eight bits and the max value a whole int.
class TestTextToInteger : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void numbersToText_data();
    void numbersToText();
    void sheetRoundTrip_data();
    void sheetRoundTrip();
};

void TestTextToInteger::parses_data()
{
    QTest::addColumn<Bytes>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << Bytes() << 0;
    QTest::newRow("blanks only") << Bytes("   ") << 0;
    QTest::newRow("letters") << Bytes("abc") << 0;
    QTest::newRow("plus alone") << Bytes("+") << 0;
    QTest::newRow("minus blank digit") << Bytes("- 5") << 0;
    QTest::newRow("minus alone") << Bytes("-") << 0;
    QTest::newRow("dollar alone") << Bytes("$") << 0;
    QTest::newRow("0x alone") << Bytes("0x") << 0;
    QTest::newRow("tab is not skipped") << Bytes("\t12") << 0;
    // From here on at least one digit counts. What follows the digits is dropped, but a sign
    // survives only when nothing else follows: "-5" gives -5, while "-7x" gives 7.
    QTest::newRow("12") << Bytes("12") << 12;
    QTest::newRow("blank then 12") << Bytes(" 12") << 12;
    QTest::newRow("12 then blank") << Bytes("12 ") << 12;
    QTest::newRow("12abc") << Bytes("12abc") << 12;
    QTest::newRow("-5") << Bytes("-5") << -5;
    QTest::newRow("+5") << Bytes("+5") << 5;
    QTest::newRow("-7x keeps no sign") << Bytes("-7x") << 7;
    QTest::newRow("007") << Bytes("007") << 7;
    QTest::newRow("0 alone") << Bytes("0") << 0;
    // A leading "$", "x" or "0X" switches to base 16, so 1F is 1 * 16 + 15 = 31.
    QTest::newRow("$1F") << Bytes("$1F") << 31;
    QTest::newRow("x1F") << Bytes("x1F") << 31;
    QTest::newRow("0X1f") << Bytes("0X1f") << 31;
    // Eight hexadecimal digits fill all 32 bits, and all bits set read as a signed int are -1. A
    // ninth digit is left out: $123456789 gives 0x12345678, which is 305419896.
    QTest::newRow("$FFFFFFFF") << Bytes("$FFFFFFFF") << -1;
    QTest::newRow("$123456789 takes eight digits") << Bytes("$123456789") << 305419896;
    QTest::newRow("-$5 is not hexadecimal") << Bytes("-$5") << 0;
    QTest::newRow("2147483647") << Bytes("2147483647") << 2147483647;
    // The lowest int is spelled as a sum because 2147483648 does not fit an int: its negation
    // would have a wider type than the column's int.
    QTest::newRow("2147483648 wraps") << Bytes("2147483648") << (-2147483647 - 1);
    QTest::newRow("-2147483648") << Bytes("-2147483648") << (-2147483647 - 1);
    // Wrapping is modulo 2 to the 32nd: -2147483649 + 4294967296 = 2147483647.
    QTest::newRow("-2147483649 wraps") << Bytes("-2147483649") << 2147483647;
    // Not every ten-digit text is cut: 2147483648 above keeps all ten digits and wraps, whereas
    // here the last zero is lost.
    QTest::newRow("3000000000 takes nine digits") << Bytes("3000000000") << 300000000;
}

void TestTextToInteger::parses()
{
    QFETCH(Bytes, text);
    QFETCH(int, value);
    QCOMPARE(textToInteger(text), value);
}

void TestTextToInteger::numbersToText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<Bytes>("text");
    // The values are wrapped in qint64 because QTest wants the streamed type to be exactly that of
    // the column.
    QTest::newRow("zero") << qint64(0) << Bytes("0");
    QTest::newRow("negative") << qint64(-5) << Bytes("-5");
    QTest::newRow("no grouping") << qint64(2147483647) << Bytes("2147483647");
    QTest::newRow("lowest") << qint64(-2147483647 - 1) << Bytes("-2147483648");
}

void TestTextToInteger::numbersToText()
{
    QFETCH(qint64, value);
    QFETCH(Bytes, text);
    QCOMPARE(integerToText(value), text);
}

void TestTextToInteger::sheetRoundTrip_data()
{
    QTest::addColumn<Bytes>("iniText");
    QTest::addColumn<Bytes>("maxText");
    QTest::addColumn<int>("iniSkill");
    QTest::addColumn<int>("maxSkill");
    QTest::addColumn<Bytes>("iniShown");
    QTest::addColumn<Bytes>("maxShown");
    // Low eight bits: 300 - 256 = 44, and 1000 - 3 * 256 = 232 further down. The max text of the
    // same row is not narrowed.
    QTest::newRow("ini 300 keeps low 8 bits")
        << Bytes("300") << Bytes("0") << 44 << 0 << Bytes("44") << Bytes("0");
    QTest::newRow("ini -1 is 255")
        << Bytes("-1") << Bytes("-1") << 255 << -1 << Bytes("255") << Bytes("-1");
    QTest::newRow("ini 1000 is 232")
        << Bytes("1000") << Bytes("1000") << 232 << 1000 << Bytes("232") << Bytes("1000");
    QTest::newRow("ini 256 is 0") << Bytes("256") << Bytes("256") << 0 << 256 << Bytes("0")
                                  << Bytes("256");
    QTest::newRow("ini 255 stays") << Bytes("255") << Bytes("2147483648") << 255
                                   << (-2147483647 - 1) << Bytes("255") << Bytes("-2147483648");
    QTest::newRow("007 comes back as 7")
        << Bytes("007") << Bytes("007") << 7 << 7 << Bytes("7") << Bytes("7");
    QTest::newRow("$1F comes back as 31")
        << Bytes("$1F") << Bytes("$1F") << 31 << 31 << Bytes("31") << Bytes("31");
    QTest::newRow("no digits come back as 0")
        << Bytes("abc") << Bytes("xyz") << 0 << 0 << Bytes("0") << Bytes("0");
    QTest::newRow("12abc stores 12")
        << Bytes("12abc") << Bytes("12abc") << 12 << 12 << Bytes("12") << Bytes("12");
}

// Row 17 goes into the table and back; the boxes keep what was typed until the sheet is refreshed.
void TestTextToInteger::sheetRoundTrip()
{
    QFETCH(Bytes, iniText);
    QFETCH(Bytes, maxText);
    QFETCH(int, iniSkill);
    QFETCH(int, maxSkill);
    QFETCH(Bytes, iniShown);
    QFETCH(Bytes, maxShown);
    DialogParams params;
    FakeUserInterface person;
    ClassEditor editor(params, person);
    // The sheet counts from 0 and the table from 1, so index 16 here is entry 17 below. The
    // reference is kept through both copies, which lets the checks see the row change in place.
    SheetRow& row = editor.sheet()[16];
    // The two flags differ on purpose: if a copy swapped the ini and max selections, the checks
    // below would fail.
    row = SheetRow{true, iniText, false, maxText, " Juggling "};

    editor.copySheetToSkillTable();
    const RecSkillType& entry = editor.skillTable()[17];
    QCOMPARE(int(entry.IniSkill), iniSkill);
    QCOMPARE(entry.MaxSkill, maxSkill);
    QVERIFY(entry.IniSelected);
    QVERIFY(!entry.MaxSelected);
    // The blanks around the name must survive; only the number texts are interpreted.
    QCOMPARE(entry.SkillName, Bytes(" Juggling "));
    QCOMPARE(row.iniText, iniText);

    editor.copySkillTableToSheet();
    QCOMPARE(row.iniText, iniShown);
    QCOMPARE(row.maxText, maxShown);
    // Neither copy may prompt or report, even for a text without digits, which simply becomes 0.
    QVERIFY(person.calls().empty());
}

QTEST_GUILESS_MAIN(TestTextToInteger)
#include "tst_texttointeger.moc"
