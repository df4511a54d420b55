// Which stretches of a template line the editor marks, read the way the script generator reads
// them.

#include "script/PlaceholderSpans.h"

#include <QTest>

// Lets a vector of spans be a column of test data, which Qt stores by metatype. It has to stand at
// global scope, before the first use of the type in addColumn.
Q_DECLARE_METATYPE(std::vector<PlaceholderSpan>)

namespace {

using K = PlaceholderSpanKind;

// Turns spans into text such as "1+18 known", start plus length and kind, joined by commas.
// Comparing these texts makes a failing row print both lists; no spans give an empty string.
QString describe(const std::vector<PlaceholderSpan>& spans)
{
    QStringList parts;
    for (const PlaceholderSpan& span : spans) {
        const char* kind = span.kind == K::Known     ? "known"
                           : span.kind == K::Unknown ? "unknown"
                                                     : "unclosed";
        parts
            << QStringLiteral("%1+%2 %3").arg(span.start).arg(span.length).arg(QLatin1String(kind));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

class TestPlaceholderSpans : public QObject
{
    Q_OBJECT

private slots:
    void spans_data();
    void spans();
};

void TestPlaceholderSpans::spans_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<std::vector<PlaceholderSpan>>("expected");

    QTest::newRow("no marker") << QByteArray("plain $ text && $$")
                               << std::vector<PlaceholderSpan>{};
    QTest::newRow("empty line") << QByteArray() << std::vector<PlaceholderSpan>{};
    // Lengths count marker, key and close: 7 + 9 + 2 = 18.
    QTest::newRow("known key at the start")
        << QByteArray("$$zek&&classname$$ rest") << std::vector<PlaceholderSpan>{{0, 18, K::Known}};
    QTest::newRow("marker and key in capitals")
        << QByteArray("x$$ZEK&&SKILLNAME$$") << std::vector<PlaceholderSpan>{{1, 18, K::Known}};
    QTest::newRow("unknown key") << QByteArray("a$$zek&&colour$$b")
                                 << std::vector<PlaceholderSpan>{{1, 15, K::Unknown}};
    QTest::newRow("empty key") << QByteArray("$$zek&&$$")
                               << std::vector<PlaceholderSpan>{{0, 9, K::Unknown}};
    QTest::newRow("key holding a single dollar is unknown")
        << QByteArray("$$zek&&class$name$$") << std::vector<PlaceholderSpan>{{0, 19, K::Unknown}};
    QTest::newRow("key with a blank is unknown")
        << QByteArray("$$zek&&classname $$") << std::vector<PlaceholderSpan>{{0, 19, K::Unknown}};
    // The accented letter is a single byte here, so the length is 7 + 1 + 2 = 10.
    QTest::newRow("accented capital is not folded")
        << QByteArray("$$zek&&\xC9$$") << std::vector<PlaceholderSpan>{{0, 10, K::Unknown}};
    // The single dollar at the end does not close the key and belongs to the span: 7 + 9 + 1 = 17
    // bytes from offset 2.
    QTest::newRow("unclosed marker takes the rest of the line")
        << QByteArray("ab$$zek&&classname$") << std::vector<PlaceholderSpan>{{2, 17, K::Unclosed}};
    QTest::newRow("line ending with the bare marker")
        << QByteArray("text$$zek&&") << std::vector<PlaceholderSpan>{{4, 7, K::Unclosed}};
    QTest::newRow("leftmost complete marker starts at the second dollar")
        << QByteArray("$$$zek&&maxskill$$") << std::vector<PlaceholderSpan>{{1, 17, K::Known}};
    // The third dollar lies outside the span, which ends after 7 + 6 + 2 = 15 bytes.
    QTest::newRow("first closing pair closes")
        << QByteArray("$$zek&&maxdex$$$") << std::vector<PlaceholderSpan>{{0, 15, K::Known}};
    // The second span starts at 15, right where the first ends, with no text between them.
    QTest::newRow("two placeholders side by side")
        << QByteArray("$$zek&&maxstr$$$$zek&&nokey$$")
        << std::vector<PlaceholderSpan>{{0, 15, K::Known}, {15, 14, K::Unknown}};
    // The "$$" after "a" closes the first key, so the remaining "zek&&classname$$" has no marker
    // and gives no second span.
    QTest::newRow("marker inside a key belongs to the key")
        << QByteArray("$$zek&&a$$zek&&classname$$")
        << std::vector<PlaceholderSpan>{{0, 10, K::Unknown}};
    // The first span ends at 17 and " and " takes 5 bytes, so the next marker starts at 22.
    QTest::newRow("complete, then unclosed")
        << QByteArray("$$zek&&iniskill$$ and $$Zek&&other1")
        << std::vector<PlaceholderSpan>{{0, 17, K::Known}, {22, 13, K::Unclosed}};
    QTest::newRow("broken marker letters are plain text")
        << QByteArray("$$zek&classname$$ $zek&&x$$") << std::vector<PlaceholderSpan>{};
}

void TestPlaceholderSpans::spans()
{
    QFETCH(QByteArray, line);
    QFETCH(std::vector<PlaceholderSpan>, expected);
    // The length is passed explicitly, so the view does not depend on a terminating zero.
    const auto spans = placeholderSpans(BytesView(line.constData(), line.size()));
    QCOMPARE(describe(spans), describe(expected));
}

// Runs without any application object, as the spans are computed from memory alone.
QTEST_APPLESS_MAIN(TestPlaceholderSpans)
#include "tst_placeholderspans.moc"
