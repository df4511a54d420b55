// Placeholder expansion of one template line: every rule of the marker, the key and the closing
// "$$", one row per case, through each way a line is written (whole, or split once for the
// per-skill template) and through the editor's highlighting, which must show what is written.
#include "TestTypes.h"
#include "script/Placeholder.h"
#include "script/PlaceholderSpans.h"
#include "script/StreamedLine.h"

#include <QTest>

namespace {

// Folds the letters A to Z alone, whatever the locale, so the byte \xC1 stays as it is and
// "CL\xC1SSNAME" matches no key. The fold is needed because placeholderValue does not fold:
// everyKey expects nothing for "ClassName".
Bytes foldedKey(BytesView key)
{
    Bytes folded(key);
    for (char& c : folded)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return folded;
}

// The expansion the highlighting promises: text outside its spans kept, a known placeholder
// replaced by its value, anything else dropped.
Bytes expandedAsHighlighted(BytesView line, const PlaceholderSource& source)
{
    Bytes result;
    std::size_t text = 0;
    // Relies on the spans coming left to right without overlap. A span starting before the end of
    // the previous one would make the unsigned length in the next line wrap round.
    for (const PlaceholderSpan& span : placeholderSpans(line)) {
        result.append(line.substr(text, span.start - text));
        if (span.kind == PlaceholderSpanKind::Known) {
            // The marker takes 7 bytes and the close 2. Of the 18 bytes of "$$zek&&classname$$",
            // the 18 - 9 = 9 bytes from offset 7 are the key.
            const BytesView marked = line.substr(span.start, span.length);
            result += placeholderValue(foldedKey(marked.substr(7, marked.size() - 9)), source);
        }
        text = span.start + span.length;
    }
    result.append(line.substr(text));
    return result;
}

class StringSink : public OutputSink
{
public:
    void write(BytesView bytes) override { text.append(bytes); }
    Bytes text;
};

// The line fed to a streamed expansion cut at the given places, then a second line whole, so
// that nothing of the first may leak into the next.
Bytes expandedInPieces(BytesView line, const std::vector<std::size_t>& cuts,
                       const PlaceholderSource& source)
{
    StringSink sink;
    ScriptText text(sink);
    StreamedLine streamed(text, source);
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        // The flag says whether the line ends with this piece. Cuts must not decrease; a cut at 0
        // feeds an empty first piece, and a cut at the line's length leaves an empty last one.
        streamed.add(line.substr(from, cut - from), false);
        from = cut;
    }
    // Needed even when empty: that "keep$$zek&" ends in plain text and not in a marker is known
    // only once the line is over. The line end itself is written by the caller.
    streamed.add(line.substr(from), true);
    text.endLine();
    // If the state of an unclosed marker survived the first line, it would swallow this text.
    streamed.add("next", true);
    text.endLine();
    return sink.text;
}

// Every way of cutting the line in two, and cut into pieces of 1 to 9 bytes.
std::vector<std::vector<std::size_t>> cutsOf(std::size_t length)
{
    std::vector<std::vector<std::size_t>> all;
    for (std::size_t at = 0; at <= length; ++at)
        all.push_back({at});
    // For 18 bytes and step 7 the cuts are 7 and 14, giving pieces of 7, 7 and 4. A step not
    // smaller than the length gives no cut, so the line is also fed whole.
    for (std::size_t step = 1; step <= 9; ++step) {
        std::vector<std::size_t> cuts;
        for (std::size_t at = step; at < length; at += step)
            cuts.push_back(at);
        all.push_back(cuts);
    }
    return all;
}

} // namespace

// expands() sends each row through expandLine, appendExpandedLine, ExpandableLine, the
// highlighting spans and StreamedLine, and all five must agree. A new rule therefore needs just
// one new row here.
class TestExpandLine : public QObject
{
    Q_OBJECT

private slots:
    void expands_data();
    void expands();
    void everyKey_data();
    void everyKey();
    void splitLineTakesTheValuesOfTheMoment();
};

void TestExpandLine::expands_data()
{
    QTest::addColumn<Bytes>("line");
    QTest::addColumn<int>("iniSkill");
    QTest::addColumn<int>("maxSkill");
    QTest::addColumn<Bytes>("expected");

    const auto row = [](const char* name, const Bytes& line, const Bytes& expected, int ini = 50,
                        int max = 1000) { QTest::newRow(name) << line << ini << max << expected; };
    row("capital marker and key", "CLASS $$zek&&classname$$ NUM=$$ZEK&&ClassNumber$$",
        "CLASS Ranger NUM=7");
    row("three skill keys", "$$zek&&skillname$$,$$zek&&iniskill$$,$$zek&&maxskill$$",
        "Juggling,50,1000");
    row("unknown key", "A$$zek&&colour$$B", "AB");
    row("empty key", "A$$zek&&$$B", "AB");
    row("blank belongs to the key", "A$$zek&& classname$$B", "AB");
    row("unclosed marker drops the rest", "X=$$zek&&classname$$; Y=$$zek&&other1 Z",
        "X=Ranger; Y=");
    // The "$$" right after the marker closes an empty key. Scanning goes on behind it, where
    // "zek&&classname$$" has no leading dollars left and is plain text.
    row("marker closed at once", "$$zek&&$$zek&&classname$$", "zek&&classname$$");
    row("inserted value not expanded again", "[$$zek&&other1$$]", "[$$zek&&classname$$]");
    row("no marker", "plain text, 100% kept", "plain text, 100% kept");
    row("empty line", "", "");
    row("marker at line start and close at line end", "$$zek&&classname$$", "Ranger");
    row("two placeholders joined", "$$zek&&classname$$$$zek&&classnumber$$", "Ranger7");
    row("line ends with the marker", "keep this$$zek&&", "keep this");
    row("line ends with part of a marker", "keep$$zek&", "keep$$zek&");
    // The marker takes the two dollars next to "zek&&", so the first of three is text. After a key
    // it is the other way round: the first two close and the third is text.
    row("dollar before the marker", "$$$zek&&classname$$", "$Ranger");
    row("dollar after the close", "$$zek&&classname$$$", "Ranger$");
    // One dollar does not close the key, so the key is "class$name", which is unknown and gives
    // nothing.
    row("single dollar in the key", "$$zek&&class$name$$", "");
    row("key letters folded", "$$zek&&SKILLNAME$$", "Juggling");
    row("mixed-case marker", "$$Zek&&classname$$", "Ranger");
    row("accented capitals not folded", "<$$zek&&CL\xC1SSNAME$$>", "<>");
    row("lone dollars and ampersands", "$ $$ && & $zek&& $$zek& zek&&",
        "$ $$ && & $zek&& $$zek& zek&&");
    row("ampersands must be exact", "$$zek&amp;&classname$$", "$$zek&amp;&classname$$");
    row("negative max skill", "$$zek&&maxskill$$", "-5", 50, -5);
    row("ini skill 255", "$$zek&&iniskill$$", "255", 255, 0);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied only after the literal.
    row("lowest max skill", "$$zek&&maxskill$$", "-2147483648", 0, -2147483647 - 1);
    row("longest key in capitals", "<$$zek&&TRIGGERNUMBER$$>", "<88>");
    row("one byte longer than the longest key", "<$$zek&&triggernumbers$$>", "<>");
    row("very long key", "<$$zek&&" + Bytes(5000, 'x') + "$$>", "<>");
    // The key must be compared as a whole; matching its last bytes would wrongly give "Ranger".
    row("known key after 64 other bytes", "<$$zek&&" + Bytes(64, 'x') + "classname$$>", "<>");
    // Of the 70 dollars the first two close the empty key and the other 68 are text.
    row("run of dollars after the marker", "<$$zek&&" + Bytes(70, '$') + "classname",
        "<" + Bytes(68, '$') + "classname");
    row("long key left open", "<$$zek&&" + Bytes(100, 'x') + "$", "<");
    row("marker after a single dollar", "a$b$$zek&&classname$$c", "a$bRangerc");
    // Four dollars in a row: two close the key "x" and the next two open the following marker.
    row("close right after a dollar in the key", "$$zek&&x$$$$zek&&classname$$", "Ranger");
    row("high bytes kept around a placeholder", "\xE9$$zek&&classname$$\xFF", "\xE9Ranger\xFF");
}

void TestExpandLine::expands()
{
    QFETCH(Bytes, line);
    QFETCH(int, iniSkill);
    QFETCH(int, maxSkill);
    QFETCH(Bytes, expected);
    RecClassGeneralType general;
    general.ClassName = "Ranger";
    general.fields[FieldClassNumber] = "7";
    // A value that looks like a placeholder itself; the row for it shows that inserted text is not
    // scanned again.
    general.fields[FieldOther1] = "$$zek&&classname$$";
    general.fields[FieldTriggerNumber] = "88";
    RecSkillType skill{true, std::uint8_t(iniSkill), true, maxSkill, "Juggling"};
    const PlaceholderSource source{general, skill};
    const Bytes original = line;
    QCOMPARE(expandLine(line, source), expected);
    QCOMPARE(line, original);

    Bytes reused = "earlier line\r\n";
    appendExpandedLine(reused, line, source);
    QCOMPARE(reused, "earlier line\r\n" + expected);

    // Split once and written twice, which shows that writing leaves the split line unchanged and
    // appends after what the string already holds.
    const ExpandableLine split(line);
    Bytes perSkill = "earlier line\r\n";
    split.appendTo(perSkill, source);
    split.appendTo(perSkill, source);
    QCOMPARE(perSkill, "earlier line\r\n" + expected + expected);

    QCOMPARE(expandedAsHighlighted(line, source), expected);

    // A line of n bytes gives n + 1 cuts in two and 9 more lists. The comparison is written out so
    // that a failure can name the first cut and the number of pieces.
    for (const std::vector<std::size_t>& cuts : cutsOf(line.size())) {
        const Bytes streamed = expandedInPieces(line, cuts, source);
        if (streamed != expected + "\r\nnext\r\n")
            QFAIL(qPrintable(
                QStringLiteral("cut at %1 first, %2 pieces: \"%3\"")
                    .arg(cuts.empty() ? 0 : cuts.front())
                    .arg(cuts.size() + 1)
                    .arg(QString::fromLatin1(streamed.data(), static_cast<int>(streamed.size())))));
    }
}

void TestExpandLine::everyKey_data()
{
    QTest::addColumn<Bytes>("key");
    QTest::addColumn<Bytes>("value");
    QTest::newRow("classname") << Bytes("classname") << Bytes("Mage");
    // The blanks around the number must come back, as values are inserted untrimmed.
    QTest::newRow("classnumber") << Bytes("classnumber") << Bytes(" 3 ");
    QTest::newRow("plotitem") << Bytes("plotitem") << Bytes("pi");
    QTest::newRow("plotflags") << Bytes("plotflags") << Bytes("pf");
    QTest::newRow("maxstr") << Bytes("maxstr") << Bytes("ms");
    QTest::newRow("maxint") << Bytes("maxint") << Bytes("mi");
    QTest::newRow("maxdex") << Bytes("maxdex") << Bytes("md");
    QTest::newRow("other1") << Bytes("other1") << Bytes("o1");
    QTest::newRow("other2") << Bytes("other2") << Bytes("o2");
    QTest::newRow("other3") << Bytes("other3") << Bytes("o3");
    QTest::newRow("triggernumber") << Bytes("triggernumber") << Bytes("tn");
    QTest::newRow("iniskill") << Bytes("iniskill") << Bytes("9");
    QTest::newRow("maxskill") << Bytes("maxskill") << Bytes("-12");
    QTest::newRow("skillname") << Bytes("skillname") << Bytes("Herbalism");
    QTest::newRow("not folded by the lookup") << Bytes("ClassName") << Bytes();
    QTest::newRow("trailing blank") << Bytes("classname ") << Bytes();
    QTest::newRow("empty") << Bytes() << Bytes();
}

void TestExpandLine::everyKey()
{
    QFETCH(Bytes, key);
    QFETCH(Bytes, value);
    // The fields are filled by position, in the order of the rows from classnumber to
    // triggernumber. Every value is different, so two fields swapped in the lookup would show.
    const RecClassGeneralType general{
        "Mage", {" 3 ", "pi", "pf", "ms", "mi", "md", "o1", "o2", "o3", "tn"}};
    const RecSkillType skill{false, 9, false, -12, "Herbalism"};
    QCOMPARE(placeholderValue(key, PlaceholderSource{general, skill}), value);
}

// The per-skill template is split once and written for entry after entry.
void TestExpandLine::splitLineTakesTheValuesOfTheMoment()
{
    const ExpandableLine split("$$zek&&classname$$:$$zek&&skillname$$=$$zek&&iniskill$$/"
                               "$$ZEK&&MaxSkill$$;");
    RecClassGeneralType general;
    general.ClassName = "Mage";
    RecSkillType skill{true, 255, true, -2147483647 - 1, Bytes(300, 'n')};
    // Made once and used for both writes, although the class and the skill change in between. The
    // second result holds only if the source refers to the records and does not copy them.
    const PlaceholderSource source{general, skill};
    Bytes out;
    split.appendTo(out, source);
    QCOMPARE(out, "Mage:" + Bytes(300, 'n') + "=255/-2147483648;");
    general.ClassName = "Bard";
    skill = RecSkillType{false, 0, false, 7, ""};
    out.clear();
    split.appendTo(out, source);
    QCOMPARE(out, Bytes("Bard:=0/7;"));
}

QTEST_GUILESS_MAIN(TestExpandLine)
#include "tst_expandline.moc"
