// The template check judged from outside: the random templates the other tests generate, with
// near misses of the marker and Ctrl-Z bytes seeded at a known rate, read and expanded by this
// test's own reading of the rules, not by the checker or the scanner it shares with expansion.
// Every line the check lets pass must reach the script without marker remnants and without loss;
// every seeded mistake must be found where it is.

#include "RandomWorkspace.h"
#include "TempWorkspace.h"

#include "script/TemplateCheck.h"
#include "script/TemplateFileCheck.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// --- The test's own reading of a template ---------------------------------------------------

const char CtrlZ = 26;
const char* const KnownKeys[] = {"classname",     "classnumber", "plotitem", "plotflags", "maxstr",
                                 "maxint",        "maxdex",      "other1",   "other2",    "other3",
                                 "triggernumber", "iniskill",    "maxskill", "skillname"};

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// A reader takes accented e and z with a caron for the marker's own letters.
char plainLetter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0xC8 && byte <= 0xCB) || (byte >= 0xE8 && byte <= 0xEB))
        return 'e';
    if (byte == 0x8E || byte == 0x9E)
        return 'z';
    return lowerAscii(c);
}

Bytes lowered(const Bytes& text, char (*fold)(char))
{
    Bytes result = text;
    std::transform(result.begin(), result.end(), result.begin(), fold);
    return result;
}

bool isKnownKey(const Bytes& key)
{
    const Bytes folded = lowered(key, lowerAscii);
    return std::any_of(std::begin(KnownKeys), std::end(KnownKeys),
                       [&](const char* known) { return folded == known; });
}

// The lines the script reads: up to CR (an LF right after it belongs to the line end), up to the
// first Ctrl-Z, which ends everything.
struct ReadTemplate
{
    std::vector<Bytes> lines;
    bool hasCtrlZ = false;
    int ctrlZLine = 0, ctrlZColumn = 0;
    std::size_t bytesAfterCtrlZ = 0;
};

ReadTemplate readTemplate(const Bytes& file)
{
    ReadTemplate read;
    const std::size_t z = file.find(CtrlZ);
    const Bytes text = file.substr(0, z);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t cr = text.find('\r', at);
        read.lines.push_back(text.substr(at, cr == Bytes::npos ? Bytes::npos : cr - at));
        if (cr == Bytes::npos) {
            at = text.size();
            break;
        }
        at = cr + 1 + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 1 : 0);
    }
    if (z != Bytes::npos) {
        read.hasCtrlZ = true;
        const bool lineOpen = !text.empty() && text.back() != '\r' && text.back() != '\n';
        const bool afterCrLf = text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
        // A lone LF at the end belongs to the line, unless it follows a CR.
        const bool onOpenLine = lineOpen || (!text.empty() && text.back() == '\n' && !afterCrLf);
        read.ctrlZLine = static_cast<int>(read.lines.size()) + (onOpenLine ? 0 : 1);
        read.ctrlZColumn = onOpenLine ? static_cast<int>(read.lines.back().size()) + 1 : 1;
        read.bytesAfterCtrlZ = file.size() - z - 1;
    }
    return read;
}

// What expansion makes of one line: the pieces of template text it copies as they stand, and
// whether anything written was lost (an unknown or empty key, a marker left open).
struct Expansion
{
    std::vector<Bytes> copied;
    bool lost = false;
};

Expansion expandByTheRules(const Bytes& line)
{
    Expansion result;
    Bytes rest = line;
    for (;;) {
        const std::size_t marker = lowered(rest, lowerAscii).find("$$zek&&");
        if (marker == Bytes::npos) {
            result.copied.push_back(rest);
            return result;
        }
        result.copied.push_back(rest.substr(0, marker));
        const Bytes tail = rest.substr(marker + 7);
        const std::size_t close = tail.find("$$");
        if (close == Bytes::npos) {
            result.lost = true;
            return result;
        }
        result.lost = result.lost || !isKnownKey(tail.substr(0, close));
        rest = tail.substr(close + 2);
    }
}

// Edits with a swap of neighbours counting as one, the plain table.
int distance(const Bytes& a, const Bytes& b)
{
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// Copied text that a reader would take for a placeholder: a stretch one edit from the marker,
// or the marker's letters with a known key and a close but no leading "$$".
bool holdsMarkerRemnant(const Bytes& copied)
{
    const Bytes text = lowered(copied, plainLetter);
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (std::size_t length = 6; length <= 8 && at + length <= text.size(); ++length) {
            const Bytes window = text.substr(at, length);
            if (window.find('&') != Bytes::npos && distance(window, "$$zek&&") <= 1)
                return true;
        }
        if (text.compare(at, 5, "zek&&") == 0) {
            const std::size_t close = text.find("$$", at + 5);
            if (close != Bytes::npos && isKnownKey(text.substr(at + 5, close - at - 5)))
                return true;
        }
    }
    return false;
}

// --- Seeding -------------------------------------------------------------------------------

// The marker with one edit or a look-alike, each a way people get it wrong.
const char* const NearMisses[] = {
    "$zek&&",
    "$$zek&",
    "$$zek$&",
    "$$zke&&",
    "$$ezk&&",
    "$$zek &&",
    "$$ zek&&",
    "$$z\xE9k&&",
    "$$Z\xC9K&&",
    "$$\x9E"
    "ek&&",
    "$$zeek&&",
    "$$zak&&",
    "$$zek&%&",
};

Bytes seededNearMiss(QRandomGenerator& random)
{
    const Bytes marker = NearMisses[random.bounded(static_cast<int>(std::size(NearMisses)))];
    const Bytes key = KnownKeys[random.bounded(static_cast<int>(std::size(KnownKeys)))];
    switch (random.bounded(3)) {
    case 0:
        return marker + key + "$$";
    case 1:
        return "zek&&" + key + "$$"; // no leading "$$"
    default:
        return marker;
    }
}

struct Seeded
{
    Bytes file;
    std::vector<int> nearMissLines; // the lines (from 1) that begin with a seeded near miss
};

// A random template, one line in `nearMissRate` beginning with a near miss and a blank, and one
// file in `ctrlZRate` holding a Ctrl-Z and text after it at a random place.
Seeded seededTemplate(QRandomGenerator& random, int nearMissRate, int ctrlZRate)
{
    const Bytes base = randomws::templateFile(random);
    Seeded seeded;
    int line = 1;
    for (std::size_t at = 0; at <= base.size();) {
        if (random.bounded(nearMissRate) == 0) {
            seeded.file += seededNearMiss(random) + " ";
            seeded.nearMissLines.push_back(line);
        }
        const std::size_t cr = base.find('\r', at);
        const std::size_t end = cr == Bytes::npos ? base.size() : cr + 1;
        seeded.file += base.substr(at, end - at);
        if (cr == Bytes::npos)
            break;
        at = end;
        ++line;
    }
    // At the end of a line, so no seeded near miss is cut short.
    if (random.bounded(ctrlZRate) == 0) {
        std::size_t cut = seeded.file.size();
        for (int skip = random.bounded(4); skip > 0 && cut > 0; --skip)
            cut = seeded.file.rfind('\r', cut - 1) == Bytes::npos
                      ? 0
                      : seeded.file.rfind('\r', cut - 1);
        seeded.file.insert(cut, "\x1a"
                                "after the end\r\n");
    }
    return seeded;
}

// --- Tallies -------------------------------------------------------------------------------

struct Tally
{
    long lines = 0;
    long seeded = 0;
    long seededFound = 0;
    long remnantLines = 0;        // lines whose copied text holds a remnant, seeded or by chance
    long remnantLinesFlagged = 0; // ... with a warning that says what stays
    long falseAlarms = 0;         // near-miss warnings on lines whose copied text holds none
    long ctrlZFiles = 0;
};

std::vector<TemplateFinding> findingsOn(const std::vector<TemplateFinding>& all, int line,
                                        const char* code)
{
    std::vector<TemplateFinding> found;
    for (const TemplateFinding& f : all)
        if (f.line == line && BytesView(f.code) == BytesView(code))
            found.push_back(f);
    return found;
}

bool anyWarningOn(const std::vector<TemplateFinding>& all, int line)
{
    return std::any_of(all.begin(), all.end(), [&](const TemplateFinding& f) {
        return f.line == line && f.level == FindingLevel::Warning &&
               BytesView(f.code) != BytesView("text-after-end-of-file");
    });
}

// "$$zek&&$$zek&&classname$$": the empty key's own warning says what stays behind it.
bool emptyKeySaysWhatStays(const std::vector<TemplateFinding>& all, int line)
{
    const auto found = findingsOn(all, line, "empty-key");
    return std::any_of(found.begin(), found.end(), [](const TemplateFinding& f) {
        return f.message.find("stays in the script as text") != std::string::npos;
    });
}

// Judges one template file's findings against the test's own reading of it.
void judge(const Bytes& file, const std::vector<int>& seededLines,
           const std::vector<TemplateFinding>& findings, Tally& tally)
{
    const ReadTemplate read = readTemplate(file);
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const Expansion expansion = expandByTheRules(read.lines[i]);
        const bool remnant =
            std::any_of(expansion.copied.begin(), expansion.copied.end(), holdsMarkerRemnant);
        const bool nearMissFlagged = !findingsOn(findings, number, "near-miss-marker").empty();
        const QByteArray shown = QByteArray::fromStdString(read.lines[i]).toPercentEncoding();
        QVERIFY2(anyWarningOn(findings, number) || (!remnant && !expansion.lost),
                 shown.constData());
        ++tally.lines;
        tally.remnantLines += remnant ? 1 : 0;
        tally.remnantLinesFlagged +=
            remnant && (nearMissFlagged || emptyKeySaysWhatStays(findings, number)) ? 1 : 0;
        tally.falseAlarms += !remnant && nearMissFlagged ? 1 : 0;
        if (std::count(seededLines.begin(), seededLines.end(), number) > 0) {
            ++tally.seeded;
            const auto found = findingsOn(findings, number, "near-miss-marker");
            QVERIFY2(!found.empty() && found.front().column == 1, shown.constData());
            ++tally.seededFound;
        }
    }
    const auto ended = findingsOn(findings, read.ctrlZLine, "text-after-end-of-file");
    if (read.hasCtrlZ && read.bytesAfterCtrlZ > 0) {
        ++tally.ctrlZFiles;
        QCOMPARE(ended.size(), std::size_t(1));
        QCOMPARE(ended.front().column, read.ctrlZColumn);
        QVERIFY(ended.front().message.find(" " + std::to_string(read.bytesAfterCtrlZ) + " byte") !=
                std::string::npos);
    }
}

void print(const char* what, const Tally& tally)
{
    std::printf("%s: %ld lines read, %ld seeded near misses found of %ld, %ld lines with marker "
                "remnants (%ld flagged), %ld files with text after a Ctrl-Z; false alarms %ld "
                "(%.2g per 10,000 lines)\n",
                what, tally.lines, tally.seededFound, tally.seeded, tally.remnantLines,
                tally.remnantLinesFlagged, tally.ctrlZFiles, tally.falseAlarms,
                tally.lines ? 10000.0 * static_cast<double>(tally.falseAlarms) /
                                  static_cast<double>(tally.lines)
                            : 0.0);
}

} // namespace

class TestTemplateCheckFixtures : public QObject
{
    Q_OBJECT

private slots:
    void sampleIsSilent();
    void randomTemplatesWithSeededMistakes();
};

void TestTemplateCheckFixtures::sampleIsSilent()
{
    const QDir sample(QStringLiteral(SKILLWRIGHT_SAMPLE_DIR));
    Tally tally;
    const std::vector<std::string> names = randomws::templateFileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = sample.filePath(QString::fromStdString(names[i])).toStdString();
        const std::vector<TemplateFinding> findings =
            checkTemplateFile(path, templatePartAt(static_cast<int>(i % 3)));
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        judge(file.readAll().toStdString(), {}, findings, tally);
        QCOMPARE(findings.size(), std::size_t(0));
    }
    print("sample", tally);
    QVERIFY(tally.lines > 0);
    QCOMPARE(tally.falseAlarms, 0L);
}

void TestTemplateCheckFixtures::randomTemplatesWithSeededMistakes()
{
    QRandomGenerator random(3301);
    TempWorkspace ws;
    Tally tally;
    for (int round = 0; round < 20000; ++round) {
        const Seeded seeded = seededTemplate(random, 10, 8);
        ws.write("EditTrig2.zek", seeded.file);
        const TemplatePart part = templatePartAt(round % 3);
        judge(seeded.file, seeded.nearMissLines, checkTemplateFile("EditTrig2.zek", part), tally);
        if (QTest::currentTestFailed())
            return;
    }
    print("random templates", tally);
    QVERIFY(tally.seeded > 1000);
    QVERIFY(tally.ctrlZFiles > 1000);
    QCOMPARE(tally.seededFound, tally.seeded);
    QCOMPARE(tally.remnantLinesFlagged, tally.remnantLines);
    QVERIFY(tally.falseAlarms * 10000 < tally.lines);
}

QTEST_GUILESS_MAIN(TestTemplateCheckFixtures)
#include "tst_templatecheck_fixtures.moc"
