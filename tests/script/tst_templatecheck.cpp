// What the template check says about a line, a template and a template file, and that it agrees
// with what expansion really does to the same line.

#include "Fixtures.h"
#include "TempWorkspace.h"

#include "core/IoError.h"
#include "script/KeySuggestions.h"
#include "script/Placeholder.h"
#include "script/PlaceholderSpans.h"
#include "script/TemplateCheck.h"
#include "script/TemplateFileCheck.h"

#include <QRandomGenerator>
#include <QTest>

// Lets the test tables hold a TemplatePart as a column. The macro has to stand at global scope and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(TemplatePart)

namespace {

// "column+length level code" for each finding, joined by "; ": a row of the table reads like
// what an editor would underline.
QString describe(const std::vector<TemplateFinding>& findings)
{
    QStringList parts;
    for (const TemplateFinding& f : findings) {
        parts << QStringLiteral("%1:%2+%3 %4 %5")
                     .arg(f.line)
                     .arg(f.column)
                     .arg(f.length)
                     .arg(QLatin1String(findingLevelName(f.level)), QLatin1String(f.code));
    }
    return parts.join(QStringLiteral("; "));
}

std::vector<TemplateFinding> lineFindings(const QByteArray& line, TemplatePart part)
{
    std::vector<TemplateFinding> findings;
    checkTemplateLine(BytesView(line.constData(), static_cast<std::size_t>(line.size())), 1, part,
                      findings);
    return findings;
}

} // namespace

// The tables fix the place, code and wording of the findings for single lines; the tests after
// them cover whole templates and files. The last test needs no expected texts: it compares the
// check with expandLine on random lines, so the two cannot drift apart unseen.
class TestTemplateCheck : public QObject
{
    Q_OBJECT

private slots:
    void findingsOfALine_data();
    void findingsOfALine();
    void messages_data();
    void messages();
    void suggestions_data();
    void suggestions();
    void wholeTemplate();
    void templateFileReadAsTheScriptReadsIt();
    void textAfterEndOfFileSaysWhatIsNeverRead_data();
    void textAfterEndOfFileSaysWhatIsNeverRead();
    void missingOrUnreadableFileIsTheScriptsError();
    void agreesWithExpansionOnRandomLines();
};

void TestTemplateCheck::findingsOfALine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<TemplatePart>("part");
    QTest::addColumn<QString>("expected");
    const auto first = TemplatePart::First;
    const auto repeated = TemplatePart::Repeated;
    const auto last = TemplatePart::Last;
    auto row = [](const char* name, const QByteArray& line, TemplatePart part,
                  const char* expected) {
        QTest::newRow(name) << line << part << QString::fromLatin1(expected);
    };

    // The worked examples of the expansion rules: each gives the finding its rule implies.
    row("known keys in any case", "CLASS $$zek&&classname$$ NUM=$$ZEK&&ClassNumber$$", first, "");
    row("the skill keys where they repeat",
        "$$zek&&skillname$$,$$zek&&iniskill$$,$$zek&&maxskill$$", repeated, "");
    // Columns count from 1. The placeholder starts at the second byte and is 7 + 6 + 2 = 15 long,
    // marker and close included.
    row("unknown key", "A$$zek&&colour$$B", first, "1:2+15 warning unknown-key");
    // The marker's 7 bytes and the close's 2 make the length 9.
    row("empty key", "A$$zek&&$$B", first, "1:2+9 warning empty-key");
    // Without the blank the key would be known, so the finding points at that one byte, column 9,
    // and not at the whole placeholder.
    row("blank at the start of the key", "A$$zek&& classname$$B", first,
        "1:9+1 warning key-character");
    // "X=" takes 2 bytes, the first placeholder 18 and "; Y=" 4, so the open marker is at column
    // 25. Its finding runs to the end of the line: 7 + 8 = 15 bytes.
    row("unclosed marker after a placeholder", "X=$$zek&&classname$$; Y=$$zek&&other1 Z", first,
        "1:25+15 warning unclosed-marker");
    // Only the empty placeholder is reported. The "zek&&classname$$" behind it is not reported
    // again as a near miss, although the same text after other characters would be.
    row("the close right after a marker ends an empty key", "$$zek&&$$zek&&classname$$", first,
        "1:1+9 warning empty-key");
    row("a value holding a marker is not the template's business", "[$$zek&&other1$$]", first, "");

    // The edge cases of expansion.
    row("no marker", "plain text", first, "");
    row("empty line", "", last, "");
    row("marker at the start, close at the end", "$$zek&&maxdex$$", first, "");
    row("two placeholders side by side", "$$zek&&maxstr$$$$zek&&maxint$$", first, "");
    row("line ends with the bare marker", "text$$zek&&", first, "1:5+7 warning unclosed-marker");
    // The marker takes the two dollars nearest to "zek", so the first one is the text that the
    // note points at.
    row("third dollar before the marker", "$$$zek&&classname$$", first,
        "1:1+1 note dollar-beside-placeholder");
    row("third dollar after the close", "$$zek&&classname$$$", first,
        "1:19+1 note dollar-beside-placeholder");
    row("single dollar inside the key", "$$zek&&class$name$$", first,
        "1:13+1 warning key-character");
    row("capital skill key in the repeated template", "$$zek&&SKILLNAME$$", repeated, "");
    row("accented capital is not folded", "$$zek&&SK\xCDLLNAME$$", repeated,
        "1:1+18 warning unknown-key");
    row("lone dollars, a lone pair and ampersands", "$ $$ && $ zek & && zek&& $$", first, "");

    // Keys that look right but are not.
    row("blank at the end of the key", "$$zek&&classname $$", first,
        "1:17+1 warning key-character");
    row("tab inside the key", "$$zek&&max\tskill$$", repeated, "1:11+1 warning key-character");
    row("misspelt key", "$$zek&&classnme$$", first, "1:1+17 warning unknown-key");
    // Taking out the blank leaves "nosuch", which is no key either. The whole placeholder is then
    // the problem, 7 + 7 + 2 = 16 bytes, and not the single character.
    row("blank in a key that is unknown anyway", "$$zek&&no such$$", first,
        "1:1+16 warning unknown-key");
    // An open marker is reported as such even when the text after it is a known key, because
    // without the close no value is inserted.
    row("unclosed marker whose rest is a known key", "a $$zek&&classname", first,
        "1:3+16 warning unclosed-marker");
    row("one warning per placeholder, left to right", "$$zek&&a$$ $$zek&&b$$ $$zek&&c", first,
        "1:1+10 warning unknown-key; 1:12+10 warning unknown-key; "
        "1:23+8 warning unclosed-marker");

    // Text that looks like a placeholder but is none: the script gets it as typed.
    row("one dollar", "$zek&&classname$$", first, "1:1+17 warning near-miss-marker");
    row("one ampersand", "NAME=$$zek&classname$$", first, "1:6+17 warning near-miss-marker");
    row("swapped letters", "$$zke&&classname$$", first, "1:1+18 warning near-miss-marker");
    row("blank inside the marker", "$$ zek&&classname$$", first, "1:1+19 warning near-miss-marker");
    row("accented letter in the marker", "$$z\xE9k&&classname$$", first,
        "1:1+18 warning near-miss-marker");
    row("capital look-alikes", "$$Z\xC9K&&maxstr$$", first, "1:1+15 warning near-miss-marker");
    row("no leading dollars before a known key", "[TRIG zek&&triggernumber$$]", first,
        "1:7+20 warning near-miss-marker");
    // The first two dollars of the three close the placeholder. The third belongs to
    // "$zek&&other1$$", so it is reported as part of the near miss and gets no dollar note.
    row("a third dollar that starts a near miss", "$$zek&&classname$$$zek&&other1$$", first,
        "1:19+14 warning near-miss-marker");
    row("a near miss before placeholders", "$zek&&a$$ $$zek&&b$$ $$zek&&c", first,
        "1:1+9 warning near-miss-marker; 1:11+10 warning unknown-key; "
        "1:22+8 warning unclosed-marker");
    // With no key and close behind it, only the marker-like text itself is marked, here 6 bytes.
    row("a near miss with no key or close", "x $zek&& y", first, "1:3+6 warning near-miss-marker");
    // The near miss stops after 6 bytes, where a real marker begins. That placeholder is known and
    // gives no finding.
    row("a near miss right before a marker", "$$zek&$$zek&&maxint$$", first,
        "1:1+6 warning near-miss-marker");
    // The marker takes two ampersands, so the third is the first character of the key, at column
    // 8.
    row("an extra ampersand", "$$zek&&&classname$$", first, "1:8+1 warning key-character");
    // "zek&&" without dollars is reported only before a known key, as in the "[TRIG
    // zek&&triggernumber$$]" row. Here "colour" is unknown and "$$zek" has no ampersand, so there
    // is no finding.
    row("marker letters alone are text", "zek&& zek&&colour$$ $$zek", first, "");
    row("dollars on both sides of a placeholder", "$$$zek&&maxint$$$", first,
        "1:1+1 note dollar-beside-placeholder; 1:17+1 note dollar-beside-placeholder");
    // The dollar at column 16 touches a placeholder on both sides, yet it gets one note and not
    // two.
    row("one dollar between two placeholders", "$$zek&&maxint$$$$$zek&&maxdex$$", first,
        "1:16+1 note dollar-beside-placeholder");

    // A per-skill key outside the repeated template reads what an earlier repetition left.
    for (const char* key : {"skillname", "iniskill", "maxskill"}) {
        const QByteArray line = QByteArray("x=$$zek&&") + key + "$$";
        // The two bytes of "x=" stand before the placeholder, so its length is the line's length
        // less 2: 17 for iniskill, starting at column 3.
        const QByteArray span = QByteArray::number(line.size() - 2);
        for (TemplatePart part : {first, last}) {
            const QByteArray name = QByteArray(key) + (part == first ? " in part 1" : " in part 3");
            QTest::newRow(name.constData())
                << line << part
                << QString::fromLatin1("1:3+" + span + " warning skill-key-outside-repeat");
        }
    }
    row("class keys are fine in every part", "$$zek&&classname$$ $$zek&&triggernumber$$", repeated,
        "");
    // A misspelt skill key in part 1 breaks two rules but is reported once. Being unknown comes
    // first, as it expands to nothing in whatever part it stands.
    row("an unknown key is not also out of place", "$$zek&&skilname$$", first,
        "1:1+17 warning unknown-key");

    // Bytes that stay as they are but may surprise.
    row("lone LF", "ab\ncd", first, "1:3+1 note lone-lf");
    row("byte 0x81", "a\x81", first, "1:2+1 note undefined-byte");
    row("byte 0x8D", "\x8D", first, "1:1+1 note undefined-byte");
    row("byte 0x8F", "\x8F", first, "1:1+1 note undefined-byte");
    row("byte 0x90", "\x90", first, "1:1+1 note undefined-byte");
    row("byte 0x9D", "\x9D", first, "1:1+1 note undefined-byte");
    // Neighbours of the five undefined bytes, and the ends of the high range, which must give no
    // note.
    row("defined high bytes", "\x80\x8E\x9F\xA0\xE9\xFF", first, "");
    // Three kinds of finding in one line must come out by column and not grouped by kind.
    row("notes and warnings in column order", "\x81$$zek&&x$$\n", first,
        "1:1+1 note undefined-byte; 1:2+10 warning unknown-key; 1:12+1 note lone-lf");
    // One byte with two findings at the same column: it spoils the key, and it is an LF that does
    // not end the line. The warning comes before the note.
    row("LF inside a key: the blank-like character and the note", "$$zek&&class\nname$$", first,
        "1:13+1 warning key-character; 1:13+1 note lone-lf");
}

void TestTemplateCheck::findingsOfALine()
{
    QFETCH(QByteArray, line);
    QFETCH(TemplatePart, part);
    QFETCH(QString, expected);
    QCOMPARE(describe(lineFindings(line, part)), expected);
}

void TestTemplateCheck::messages_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<TemplatePart>("part");
    QTest::addColumn<QString>("message");
    auto row = [](const char* name, const QByteArray& line, TemplatePart part, const char* text) {
        // The message is UTF-8 while the template line is Windows-1252, so the expected text is
        // decoded differently from the line's own bytes.
        QTest::newRow(name) << line << part << QString::fromUtf8(text);
    };
    row("unknown key without a close one", "A$$zek&&colour$$B", TemplatePart::First,
        "unknown key \"colour\" (expands to nothing)");
    // The key is quoted as typed, with its capitals, while the suggestion has the lower-case
    // spelling.
    row("unknown key with a close one", "A$$zek&&ClassNme$$B", TemplatePart::First,
        "unknown key \"ClassNme\" (expands to nothing); did you mean \"classname\"?");
    // All three keys are one edit away, so all are offered.
    row("several equally close", "$$zek&&other$$", TemplatePart::First,
        "unknown key \"other\" (expands to nothing); did you mean \"other1\", \"other2\" or "
        "\"other3\"?");
    row("empty key", "$$zek&&$$", TemplatePart::First, "empty key (expands to nothing)");
    row("empty key and the text it leaves", "$$zek&&$$zek&&classname$$", TemplatePart::First,
        "empty key (expands to nothing): the \"$$\" right after the marker closes it, and "
        "\"zek&&classname$$\" after it stays in the script as text");
    row("near miss with its key", "$zek&&classname$$", TemplatePart::First,
        "\"$zek&&classname$$\" is no placeholder and stays in the script as typed; probably "
        "meant \"$$zek&&classname$$\"");
    row("near miss alone", "$$zek& x", TemplatePart::First,
        "\"$$zek&\" is no placeholder and stays in the script as typed; probably meant the "
        "marker \"$$zek&&\"");
    row("accented near miss in UTF-8", "$$z\xE9k&&maxdex$$", TemplatePart::First,
        "\"$$z\xC3\xA9k&&maxdex$$\" is no placeholder and stays in the script as typed; "
        "probably meant \"$$zek&&maxdex$$\"");
    row("dollar before", "$$$zek&&classname$$", TemplatePart::First,
        "\"$\" right before a placeholder stays as text: the script gets \"$\" and then the "
        "value");
    row("dollar after", "$$zek&&classname$$$", TemplatePart::First,
        "\"$\" right after a placeholder's closing \"$$\" stays as text: the script gets the "
        "value and then \"$\"");
    row("blank", "$$zek&& classname$$", TemplatePart::First,
        "blank in key \" classname\" makes it unknown (expands to nothing); did you mean "
        "\"classname\"?");
    // The expected text holds a backslash and a "t", two characters, because the message shows the
    // tab escaped and not as a real tab.
    row("tab, shown escaped", "$$zek&&max\tskill$$", TemplatePart::Repeated,
        "tab in key \"max\\tskill\" makes it unknown (expands to nothing); did you mean "
        "\"maxskill\"?");
    row("dollar", "$$zek&&class$name$$", TemplatePart::First,
        "character '$' in key \"class$name\" makes it unknown (expands to nothing); did you "
        "mean \"classname\"?");
    row("accented letter in UTF-8", "$$zek&&SK\xCDLLNAME$$", TemplatePart::Repeated,
        "unknown key \"SK\xC3\x8DLLNAME\" (expands to nothing); did you mean \"skillname\"?");
    // The byte has no character to show, so the message gives its hexadecimal escape. The \xCD of
    // the row before has one and appears as a letter.
    row("undefined byte in a key, escaped", "$$zek&&a\x81$$", TemplatePart::Repeated,
        "unknown key \"a\\x81\" (expands to nothing)");
    // A key of 50 characters is shortened and ends in three dots; the next row shows that one of
    // 40 is still quoted whole.
    row("a long key is cut", "$$zek&&" + QByteArray(50, 'k') + "$$", TemplatePart::First,
        "unknown key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\" (expands to nothing)");
    row("a key of 40 characters is not", "$$zek&&" + QByteArray(40, 'k') + "$$",
        TemplatePart::First,
        "unknown key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\" (expands to nothing)");
    row("unclosed marker names the column", "X=$$zek&&classname$$; Y=$$zek&&other1 Z",
        TemplatePart::First,
        "marker without a closing \"$$\": the rest of the line from column 25 is dropped");
    row("per-skill key as written", "$$Zek&&SkillName$$", TemplatePart::Last,
        "per-skill key \"SkillName\" in a template not repeated per skill: it reads the skill "
        "left over from the last repetition before it (an earlier class or section; empty or 0 "
        "if none)");
    row("undefined byte", "\x9D", TemplatePart::First,
        "byte 0x9D is no character in Windows-1252; the script gets it as it is");
    row("lone LF", "\n", TemplatePart::First,
        "lone LF: it stays part of this line (only CR ends a line), and the script gets it as "
        "it is");
}

void TestTemplateCheck::messages()
{
    QFETCH(QByteArray, line);
    QFETCH(TemplatePart, part);
    QFETCH(QString, message);
    const std::vector<TemplateFinding> findings = lineFindings(line, part);
    // Guards the front() below, which needs at least one finding. Only the first finding's message
    // is compared, so each row puts the one it is about first.
    QVERIFY(!findings.empty());
    QCOMPARE(QString::fromStdString(findings.front().message), message);
}

void TestTemplateCheck::suggestions_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char* key, const QStringList& expected) {
        QTest::newRow(key) << QByteArray(key) << expected;
    };
    row("classnme", {QStringLiteral("classname")});
    row("CLASSNAMEE", {QStringLiteral("classname")});
    // "maxint" is two replaced letters away and is not offered: only the nearest keys are
    // returned, not all that lie within reach.
    row("maxsrt", {QStringLiteral("maxstr")}); // two neighbours swapped: one edit
    row("iniskil", {QStringLiteral("iniskill")});
    row("skillnmae", {QStringLiteral("skillname")});
    row("plotiten", {QStringLiteral("plotitem")});
    // A known key is its own nearest match, at no edits, so it comes back alone.
    row("maxint", {QStringLiteral("maxint")});
    row("skill", {}); // three edits from iniskill and maxskill, four from skillname
    row("colour", {});
    row("", {});
    row("a much longer key than any known one", {});
}

void TestTemplateCheck::suggestions()
{
    QFETCH(QByteArray, key);
    QFETCH(QStringList, expected);
    QStringList got;
    for (BytesView name : closestPlaceholderKeys(key.toStdString()))
        got << QString::fromLatin1(name.data(), static_cast<int>(name.size()));
    QCOMPARE(got, expected);
}

void TestTemplateCheck::wholeTemplate()
{
    // A template without lines gets the note, but the next check passes one empty line, which
    // counts as content and gives none.
    QCOMPARE(describe(checkTemplate({}, TemplatePart::Repeated)),
             QStringLiteral("1:1+0 note empty-template"));
    QCOMPARE(describe(checkTemplate({""}, TemplatePart::Repeated)), QString());
    const std::vector<Bytes> lines = {"ok $$zek&&classname$$", "", "$$zek&&skillname$$",
                                      "bad $$zek&&x$$ $$zek&&y"};
    QCOMPARE(describe(checkTemplate(lines, TemplatePart::First)),
             QStringLiteral("3:1+18 warning skill-key-outside-repeat; 4:5+10 warning unknown-key; "
                            "4:16+8 warning unclosed-marker"));
    // The same lines as the repeated part: the skill key is in its place now, and the other
    // findings do not change.
    QCOMPARE(describe(checkTemplate(lines, TemplatePart::Repeated)),
             QStringLiteral("4:5+10 warning unknown-key; 4:16+8 warning unclosed-marker"));
    QCOMPARE(templatePartAt(0), TemplatePart::First);
    QCOMPARE(templatePartAt(1), TemplatePart::Repeated);
    QCOMPARE(templatePartAt(2), TemplatePart::Last);
}

void TestTemplateCheck::templateFileReadAsTheScriptReadsIt()
{
    struct Case
    {
        const char* bytes;
        // Must match the bytes counted by hand, with each escape as one byte: "\x1a$$zek&&x$$" is
        // 1 + 10 = 11. A smaller number would cut the file short.
        std::size_t size;
        const char* expected;
    };
    // Only CR ends a line, an LF after it belongs to the line end, byte 26 ends the file.
    const Case cases[] = {
        {"", 0, "1:1+0 note empty-template"},
        {"\x1a$$zek&&x$$", 11, "1:1+0 note empty-template; 1:1+1 warning text-after-end-of-file"},
        {"a\x1a", 2, ""}, // nothing after the Ctrl-Z: nothing lost
        {"a\nb$$zek&&x$$\r\n", 15, "1:2+1 note lone-lf; 1:4+10 warning unknown-key"},
        {"a\r\r\n$$zek&&x$$", 14, "3:1+10 warning unknown-key"},
        {"a\r$$zek&&x$$\x1a$$zek&&y$$", 23,
         "2:1+10 warning unknown-key; 2:11+1 warning text-after-end-of-file"},
        {"a\r\n\x1a$$zek&&y$$", 14, "2:1+1 warning text-after-end-of-file"},
        {"\r\n\r\n$$zek&&skillname$$", 22, "3:1+18 warning skill-key-outside-repeat"},
    };
    TempWorkspace ws;
    for (const Case& c : cases) {
        // Overwrites the same file for each case, so one workspace serves them all.
        ws.write("EditTrig1.zek", BytesView(c.bytes, c.size));
        QCOMPARE(describe(checkTemplateFile("EditTrig1.zek", TemplatePart::First)),
                 QString::fromLatin1(c.expected));
    }
}

void TestTemplateCheck::textAfterEndOfFileSaysWhatIsNeverRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // After the Ctrl-Z come 5 bytes, the 2 of the line end and 5 more, 12 in all. The literal is
    // cut after \x1a because the A that follows would be read as another hexadecimal digit.
    QTest::newRow("rest of the line and one more")
        << QByteArray("BEFORE\x1a"
                      "AFTER\r\nLINE2")
        << QStringLiteral("1:7 the 12 bytes after it, on 2 lines");
    QTest::newRow("one byte") << QByteArray("\x1a"
                                            "x")
                              << QStringLiteral("1:1 the 1 byte after it, on 1 line");
    // A line end with nothing after it counts as the end of one line and does not begin a second.
    QTest::newRow("a line end alone")
        << QByteArray("a\r\nb\x1a\r\n") << QStringLiteral("2:2 the 2 bytes after it, on 1 line");
    // The CR alone and the CR LF each end an empty line, "a\nb" is the third because its LF ends
    // nothing, and "c" is the fourth.
    QTest::newRow("lines ended by CR, CR LF, and a lone LF inside")
        << QByteArray("\x1a\r\r\na\nb\rc")
        << QStringLiteral("1:1 the 8 bytes after it, on 4 lines");
    // Reading ends at the first Ctrl-Z, so the two after it are merely counted as bytes that are
    // not read.
    QTest::newRow("more Ctrl-Z bytes")
        << QByteArray("x\r\x1a\x1a\x1a") << QStringLiteral("2:1 the 2 bytes after it, on 1 line");
}

// Where reading stops and how much is never read, counted over the whole rest of the file.
void TestTemplateCheck::textAfterEndOfFileSaysWhatIsNeverRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    TempWorkspace ws;
    ws.write("EditTrig3.zek", bytes.toStdString());
    const std::vector<TemplateFinding> findings =
        checkTemplateFile("EditTrig3.zek", TemplatePart::Last);
    QVERIFY(!findings.empty());
    // The finding comes last because it lies behind everything that was read and checked.
    const TemplateFinding& last = findings.back();
    QCOMPARE(QLatin1String(last.code), QLatin1String("text-after-end-of-file"));
    QCOMPARE(last.level, FindingLevel::Warning);
    const QString message = QString::fromStdString(last.message);
    QVERIFY2(message.startsWith(QStringLiteral("Ctrl-Z (byte 26) ends the template here: ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral(", are never read")), qPrintable(message));
    const QString where = QStringLiteral("%1:%2 ").arg(last.line).arg(last.column);
    // Cuts the message down to what changes from row to row: what follows the first ": " up to ",
    // are". For the first row that leaves "the 12 bytes after it, on 2 lines".
    QCOMPARE(where +
                 message.section(QStringLiteral(": "), 1).section(QStringLiteral(", are"), 0, 0),
             expected);
}

void TestTemplateCheck::missingOrUnreadableFileIsTheScriptsError()
{
    TempWorkspace ws;
    try {
        checkTemplateFile("EditTrig1.zek", TemplatePart::First);
        QFAIL("a missing template was checked");
    } catch (const EInOutError& error) {
        QCOMPARE(error.ErrorCode, iocode::FileNotFound);
        // The error has to name the template, not just the reason.
        QCOMPARE(error.FileName, std::string("EditTrig1.zek"));
    }
    // A folder with the template's name exists but cannot be read as a file, and this must raise
    // the script's kind of error too.
    QVERIFY(QDir().mkdir(QStringLiteral("EditTrig2.zek")));
    QVERIFY_THROWS_EXCEPTION(EInOutError,
                             checkTemplateFile("EditTrig2.zek", TemplatePart::Repeated));
}

namespace {

// Lines made of the pieces that matter to the scanner, so markers, closes and keys of every kind
// meet in every order.
Bytes randomLine(QRandomGenerator& random)
{
    // No piece may hold \x01, \x02 or the digit 7. The random test counts these in the expanded
    // text to find the inserted values, so a piece with one of them would be counted as a value.
    static const char* const Pieces[] = {
        "$$zek&&", "$$ZeK&&", "$$",       "$",        "classname", "skillname", "CLASSNAME",
        "colour",  " ",       "other1",   "x",        "&&",        "zek",       "\n",
        "\x81",    "\xe9",    "maxskill", "iniskill", "\t",        "maxsrt",    "$$zek&",
    };
    Bytes line;
    // Gives 0 to 11 pieces, so empty lines occur as well.
    const int count = random.bounded(12);
    for (int i = 0; i < count; ++i)
        line += Pieces[random.bounded(static_cast<int>(std::size(Pieces)))];
    return line;
}

int countOf(const std::vector<TemplateFinding>& findings, BytesView code)
{
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(),
                      [&](const TemplateFinding& f) { return f.code == code; }));
}

} // namespace

// Whatever the line, each placeholder the check lets pass is one that expansion fills with a
// value, each warning about a key stands for one that expansion drops, and a per-skill key is
// flagged exactly where expansion reads the skill.
void TestTemplateCheck::agreesWithExpansionOnRandomLines()
{
    // Every class value is \x01, the skill name \x02 and both numbers 7, none of which the
    // random lines hold, so the expansion tells which placeholders took a value.
    RecClassGeneralType general{"\x01", {}};
    general.fields.fill("\x01");
    RecSkillType skill;
    skill.SkillName = "\x02";
    skill.IniSkill = 7;
    skill.MaxSkill = 7;
    const PlaceholderSource source{general, skill};

    // The fixed seed makes the same 20000 lines in every run, so a failing line comes up again the
    // next time.
    QRandomGenerator random(2201);
    for (int round = 0; round < 20000; ++round) {
        const Bytes bytes = randomLine(random);
        const QByteArray line = QByteArray::fromStdString(bytes);
        const Bytes expanded = expandLine(bytes, source);
        // Each value is a single byte, so the number of these bytes is the number of placeholders
        // filled. A value of two digits, say 77, would be counted twice.
        const auto classValues = std::count(expanded.begin(), expanded.end(), '\x01');
        const auto skillValues = std::count(expanded.begin(), expanded.end(), '\x02') +
                                 std::count(expanded.begin(), expanded.end(), '7');
        int closed = 0;
        int unclosed = 0;
        // Known and unknown placeholders both count as closed here; only the kind Unclosed is
        // counted apart.
        for (const PlaceholderSpan& span : placeholderSpans(bytes))
            ++(span.kind == PlaceholderSpanKind::Unclosed ? unclosed : closed);

        const std::vector<TemplateFinding> first = lineFindings(line, TemplatePart::First);
        // A closed placeholder that gives nothing must get exactly one of these three codes. In
        // "$$zek&&colour$$$$zek&&other1$$" two are closed, one is filled and one is dropped, so 1
        // + 1 equals 2; a second warning for "colour" would break the sum.
        const int dropped = countOf(first, "unknown-key") + countOf(first, "empty-key") +
                            countOf(first, "key-character");
        // The line is printed percent-encoded on failure, since it may hold line feeds, tabs and
        // high bytes.
        QVERIFY2(classValues + skillValues + dropped == closed,
                 line.toPercentEncoding().constData());
        QCOMPARE(countOf(first, "unclosed-marker"), unclosed);
        QCOMPARE(countOf(first, "skill-key-outside-repeat"), static_cast<int>(skillValues));
        // In the repeated part the skill keys are in place, so the same line may not give this
        // warning at all.
        QCOMPARE(countOf(lineFindings(line, TemplatePart::Repeated), "skill-key-outside-repeat"),
                 0);
        for (const TemplateFinding& finding : first) {
            QVERIFY(finding.column >= 1);
            // Columns count from 1, so column - 1 is the offset of the finding's first byte, and
            // offset plus length may reach the end of the line but not pass it.
            QVERIFY(finding.column - 1 + finding.length <= line.size());
        }
    }
}

QTEST_GUILESS_MAIN(TestTemplateCheck)
#include "tst_templatecheck.moc"
