// The class order: letters folded to their base letter, plain before accented, then bytes; a
// total order, so any line order of a list gives one class order, under any locale.
#include "TestTypes.h"
#include "core/ClassList.h"
#include "core/ClassNameOrder.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Pieces that make the orders of collators and of byte folding disagree: Danish "aa", Czech
// "ch", Turkish "I", letters that fold to one or two base letters, bytes that are no letter.
const char* const Pieces[] = {
    "a",    "A",    "aa", "e",  "E",    "\xC9", "\xE9", "\xC8", "ae",   "\xC6", "\xE6",
    "ss",   "\xDF", "s",  "th", "\xDE", "t",    "d",    "\xD0", "i",    "I",    "\xCD",
    "ch",   "Ch",   "h",  "oe", "\x8C", "o",    "\xD8", "z",    "Z",    "\x8E", "y",
    "\xFF", "-",    " ",  "_",  "0",    "9",    "\x80", "\x96", "\xD7", "\x81", "\xB5",
};

// Joins zero to four pieces, as bounded(5) excludes 5. Empty names and repeated names therefore
// turn up, and the order has to cope with both.
Bytes randomName(QRandomGenerator& random)
{
    Bytes name;
    const int pieces = random.bounded(5);
    for (int i = 0; i < pieces; ++i)
        name += Pieces[random.bounded(int(std::size(Pieces)))];
    return name;
}

std::vector<Bytes> randomNames(QRandomGenerator& random, int count)
{
    std::vector<Bytes> names;
    for (int i = 0; i < count; ++i)
        names.push_back(randomName(random));
    return names;
}

// Takes the names by value, so the caller's list keeps its order and can be shuffled again.
std::vector<Bytes> shuffled(std::vector<Bytes> names, QRandomGenerator& random)
{
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

std::vector<Bytes> insertedOneByOne(const std::vector<Bytes>& names)
{
    ClassList list;
    for (const Bytes& name : names)
        list.insertSorted(name);
    return list.names();
}

// Names are single-byte text that need not be valid UTF-8, so failure messages show their bytes as
// hex.
QString hex(const Bytes& name)
{
    return QString::fromLatin1(QByteArray::fromStdString(name).toHex());
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Puts a line feed between names but not after the last, because the child splits at each line
// feed and would read a trailing one as an extra empty name. An empty name inside the list stays
// an empty line.
QByteArray listFile(const std::vector<Bytes>& names)
{
    QByteArray text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? "\n" : "") + QByteArray::fromStdString(names[i]);
    return text;
}

// Undoes the child's hex output. A blank line gives an empty name, so the count of names is kept.
std::vector<Bytes> fromHexLines(const QList<QByteArray>& lines)
{
    std::vector<Bytes> names;
    for (const QByteArray& line : lines)
        names.push_back(QByteArray::fromHex(line).toStdString());
    return names;
}

// A fixed seed makes each run draw the same names, so a failure can be repeated. The tests add 0,
// 1 or 2 to get different sequences.
constexpr quint32 Seed = 20261216;

} // namespace

// Checks the order in widening steps: chosen pairs, then the laws of a total order on random
// names, then whole lists in shuffled line order, and last the same lists sorted by a child
// process under several locales. The comparison, ClassNameLess and both ways of inserting must
// agree throughout.
class TestClassNameOrder : public QObject
{
    Q_OBJECT

private slots:
    void orders_data();
    void orders();
    void isATotalOrder();
    void anyLineOrderGivesOneOrder();
    void everyLocaleGivesOneOrder();
};

void TestClassNameOrder::orders_data()
{
    QTest::addColumn<Bytes>("before");
    QTest::addColumn<Bytes>("after");
    const auto row = [](const char* name, const Bytes& before, const Bytes& after) {
        QTest::newRow(name) << before << after;
    };
    // Windows-1252 letters whose escapes would swallow a following letter.
    const Bytes EAcute = "\xC9";
    const Bytes Eth = "\xD0";
    row("letter case ignored", "apple", "Banana");
    row("digits before letters", "9", "a");
    row("a name before its longer forms", "Zz", "Zz-");
    row("ASCII signs by their byte", "Zz-", "Zza");
    // The underscore is 0x5F, between "A" at 0x41 and "a" at 0x61. It comes first only if letters
    // are folded to small ones; folding to capitals would put it after "Aa".
    row("underscore before capitals too", "A_", "Aa");
    row("case alone: bytes decide", "Mage", "mage");
    row("empty name first", "", "\x01");
    // The accented name folds to "ea", which is less than "eb". Accents count only once the folded
    // names are equal, as in the next row.
    row("accent folded at the first level", EAcute + "a", "Eb");
    row("plain letter before the accented", "Eb", EAcute + "b");
    row("accented before the next letter", EAcute + "b", "Ec");
    // Both names fold to "ee". They first differ at the first letter, where the plain one wins,
    // whatever follows.
    row("first accent difference decides", "e" + EAcute, EAcute + "e");
    row("capital accented before small", EAcute, "\xE9");
    // One byte folds to two letters: "ad" is less than "ae". The same goes for OE, sharp s and
    // thorn below.
    row("AE is a then e", "Ad", "\xC6");
    row("AE after plain ae", "ae", "\xC6");
    row("AE before af", "\xC6", "af");
    row("OE after plain oe", "oe", "\x8C");
    row("OE before of", "\x8C", "of");
    row("sharp s after ss", "ss", "\xDF");
    row("sharp s before st", "\xDF", "st");
    row("eth is d", Eth + "a", "db");
    row("thorn after th", "th", "\xDE");
    row("thorn before ti", "\xDE", "ti");
    row("y with diaeresis is y", "\xFF", "z");
    row("euro after all ASCII", "~", "\x80");
    // By raw bytes 0x96 would come before 0xFF. The letter folds to y, though, so the dash, which
    // keeps its own value, comes after it.
    row("en dash after every letter", "\xFF", "\x96");
    row("times sign after every letter", "Zz", "\xD7");
    row("unused codes by their byte", "\x81", "\x8D");
    row("micro sign is no letter", "z", "\xB5");
    // Danish rules sort "aa" after z, Czech rules sort "ch" after h, and Turkish rules put the
    // dotless i, whose capital is "I", before i. Each of these three rows would turn round under
    // such rules.
    row("no Danish aa", "Aa", "Zz");
    row("no Czech ch", "Ch", "Cz");
    row("no Turkish dotless i", "ia", "Ib");
}

void TestClassNameOrder::orders()
{
    QFETCH(Bytes, before);
    QFETCH(Bytes, after);
    // Exactly -1 and 1 are expected here, not just the sign. The last check inserts the pair in
    // the wrong order, so the list has to use the same comparison.
    QCOMPARE(compareClassNames(before, after), -1);
    QCOMPARE(compareClassNames(after, before), 1);
    QCOMPARE(compareClassNames(before, before), 0);
    QCOMPARE(insertedOneByOne({after, before}), (std::vector<Bytes>{before, after}));
}

void TestClassNameOrder::isATotalOrder()
{
    QRandomGenerator random(Seed);
    const std::vector<Bytes> names = randomNames(random, 400);
    for (int trial = 0; trial < 20000; ++trial) {
        // The three are drawn independently and may be the same name, which exercises the equal
        // case as well.
        const Bytes& a = names[random.bounded(int(names.size()))];
        const Bytes& b = names[random.bounded(int(names.size()))];
        const Bytes& c = names[random.bounded(int(names.size()))];
        const int ab = compareClassNames(a, b);
        QCOMPARE(compareClassNames(b, a), -ab);
        // Only names with identical bytes compare equal. Without this, two different names could
        // tie and their place would depend on the order of insertion.
        QCOMPARE(ab == 0, a == b);
        // If a is before b and b before c, a must be before c; sorting and searching by position
        // both rely on it.
        if (ab < 0 && compareClassNames(b, c) < 0 && compareClassNames(a, c) >= 0)
            QFAIL(qPrintable(
                QStringLiteral("not transitive: %1 < %2 < %3").arg(hex(a), hex(b), hex(c))));
    }
}

void TestClassNameOrder::anyLineOrderGivesOneOrder()
{
    QRandomGenerator random(Seed + 1);
    for (int list = 0; list < 20; ++list) {
        const std::vector<Bytes> names = randomNames(random, 60);
        std::vector<Bytes> expected = names;
        std::sort(expected.begin(), expected.end(), ClassNameLess());
        // Neighbours in the sorted list must be strictly ascending unless they are identical,
        // which ties ClassNameLess to compareClassNames.
        for (std::size_t i = 1; i < expected.size(); ++i)
            QVERIFY(sign(compareClassNames(expected[i - 1], expected[i])) ==
                    (expected[i - 1] == expected[i] ? 0 : -1));
        for (int order = 0; order < 10; ++order) {
            const std::vector<Bytes> lines = shuffled(names, random);
            // Repeated names have identical bytes, so swapping them cannot be seen and one
            // expected list serves all ten shuffles, for single and bulk insertion alike.
            QCOMPARE(insertedOneByOne(lines), expected);
            ClassList bulk;
            bulk.insertAllSorted(lines);
            QCOMPARE(bulk.names(), expected);
        }
    }
}

// Each locale is built from its source into the test's own folder and named by LOCPATH, so the
// machine needs no generated locales; a child process starts under it as the program does.
void TestClassNameOrder::everyLocaleGivesOneOrder()
{
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        QSKIP("localedef is missing: the order under other locales is not checked");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    QRandomGenerator random(Seed + 2);
    std::vector<Bytes> names = randomNames(random, 80);
    // Adds names that collators place differently, so the test does not depend on the random draw
    // to include them.
    for (const char* name : {"Aa", "Zz-", "Zz", "Ch", "Cz", "Hz", "I", "i", "Ia", "\xC9", "Eb",
                             "\xC6", "Ad", "Af", "\xDF"})
        names.push_back(name);
    std::vector<Bytes> expected = names;
    std::sort(expected.begin(), expected.end(), ClassNameLess());

    // Five line orders of the same names: as drawn, reversed and three shuffles. All must end in
    // the one expected order.
    std::vector<std::vector<Bytes>> orders{names, std::vector<Bytes>(names.rbegin(), names.rend())};
    for (int i = 0; i < 3; ++i)
        orders.push_back(shuffled(names, random));
    QStringList listFiles;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        // The file object closes at the end of each pass, so its content is on disk before a child
        // reads it.
        QFile file(dir.filePath(QStringLiteral("list%1").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(listFile(orders[i])), qint64(listFile(orders[i]).size()));
        listFiles << file.fileName();
    }

    // Qt makes the character type UTF-8 whatever the locale, so only UTF-8 locales stay whole.
    const QStringList locales{QStringLiteral("C.UTF-8"), QStringLiteral("tr_TR.UTF-8"),
                              QStringLiteral("da_DK.UTF-8"), QStringLiteral("cs_CZ.UTF-8")};
    for (const QString& locale : locales) {
        if (locale != QLatin1String("C.UTF-8")) {
            const QStringList parts = locale.split(QLatin1Char('.'));
            QProcess build;
            build.setProcessChannelMode(QProcess::MergedChannels);
            // For da_DK.UTF-8 this takes the source da_DK and the character map UTF-8. The output
            // is given as a path, so localedef writes a folder there and leaves the system's
            // locale archive alone.
            build.start(localedef, {QStringLiteral("-i"), parts[0], QStringLiteral("-f"), parts[1],
                                    dir.filePath(locale)});
            QVERIFY(build.waitForFinished(120000));
            // Success is judged by the folder, not the exit code, because localedef can return
            // nonzero for mere warnings after writing a usable locale.
            if (!QFileInfo(dir.filePath(locale)).isDir())
                QSKIP(qPrintable(QStringLiteral("localedef could not build %1 (Debian package "
                                                "locales has the sources): %2")
                                     .arg(locale, QString::fromLocal8Bit(build.readAll()))));
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LOCPATH"), dir.path());
        // LC_ALL overrides LANG and the single LC_ variables, so settings inherited from the
        // machine cannot mix in another locale.
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        env.remove(QStringLiteral("LANGUAGE"));
        child.setProcessEnvironment(env);
        // CLASS_ORDER_CHILD must be defined by the build as a string literal with the child's
        // path, as QStringLiteral accepts nothing else.
        child.start(QStringLiteral(CLASS_ORDER_CHILD), listFiles);
        QVERIFY(child.waitForFinished(60000));
        // The child returns 2 when it cannot open a list file.
        QCOMPARE(child.exitCode(), 0);
        QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        QCOMPARE(QString::fromLatin1(lines.takeFirst()), locale); // the locale really loaded
        for (std::size_t i = 0; i < orders.size(); ++i) {
            // The separator cannot be mistaken for a name, since names are printed as hex digits
            // only. Each pass takes the lines before it and then drops them with the separator, so
            // the blocks are read in the order of listFiles.
            const qsizetype end = lines.indexOf("--");
            QVERIFY(end >= 0);
            QCOMPARE(fromHexLines(lines.mid(0, end)), expected);
            lines = lines.mid(end + 1);
        }
    }
}

QTEST_GUILESS_MAIN(TestClassNameOrder)
#include "tst_classnameorder.moc"
