// The text of an edited row, short as one string and long in pieces over the bytes read: every
// edit, slice and join against the same edits on one plain string, and the pieces a person's
// typing leaves.
#include "core/OutputSink.h"
#include "textdoc/MemoRowText.h"
#include "textdoc/MemoText.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

class BytesSink : public OutputSink
{
public:
    void write(BytesView bytes) override { bytes_.append(bytes); }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Letters, blanks, a Windows-1252 letter and lone LFs, as a long line of a script has them.
Bytes lineOf(std::size_t length)
{
    Bytes line;
    for (std::size_t i = 0; i < length; ++i)
        line += i % 89 == 0 ? '\n' : i % 11 == 0 ? ' ' : i % 37 == 0 ? '\xe9' : char('a' + i % 26);
    return line;
}

Bytes written(const MemoRowText& row, const Bytes& store)
{
    BytesSink sink;
    row.write(store.data(), sink);
    return sink.bytes();
}

QString randomText(QRandomGenerator& random)
{
    static const QStringList units{"x", QString::fromUtf8("\u00E9"), QString::fromUtf8("\u03A9"),
                                   QString::fromUtf8("\U0001F600"), QString::fromUtf8("\u240A")};
    QString text;
    for (int count = random.bounded(4); count > 0; --count)
        text += units[random.bounded(units.size())];
    return text;
}

} // namespace

class TestMemoRowText : public QObject
{
    Q_OBJECT

private slots:
    void randomEditsFollowAPlainString_data();
    void randomEditsFollowAPlainString();
    void typingAtOnePlaceGrowsOnePiece();
    void aShortRowIsOneString();
};

void TestMemoRowText::randomEditsFollowAPlainString_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("reach"); // how far the next edit may be from the last
    QTest::newRow("edits close together") << 12000 << 40;
    QTest::newRow("edits anywhere") << 12000 << 12000;
    QTest::newRow("from a short row") << 300 << 400;
}

// Edits near each other, as a person makes them, land inside the pieces earlier edits made;
// slicing the row in two and joining it again must give the same text whatever its pieces.
void TestMemoRowText::randomEditsFollowAPlainString()
{
    QFETCH(int, length);
    QFETCH(int, reach);
    const Bytes store = lineOf(static_cast<std::size_t>(length));
    QString plain = memoRowOfLine(store);
    MemoRowText row = length > MemoRowText::LongRow ? MemoRowText::ofBytes(0, length)
                                                    : MemoRowText(memoRowOfLine(store));
    QRandomGenerator random(4711);
    qsizetype caret = plain.size() / 2;
    for (int edit = 0; edit < 3000; ++edit) {
        caret = std::clamp<qsizetype>(caret + random.bounded(-reach, reach + 1), 0, plain.size());
        if (random.bounded(10) == 0) {
            MemoRowText joined = row.slice(store.data(), 0, caret);
            joined.append(row.slice(store.data(), caret, plain.size() - caret));
            row = std::move(joined);
        } else {
            const qsizetype count = std::min<qsizetype>(random.bounded(5), plain.size() - caret);
            const QString text = randomText(random);
            row.replace(store.data(), caret, count, text);
            plain.replace(caret, count, text);
        }
        QCOMPARE(row.size(), plain.size());
        const qsizetype from = random.bounded(plain.size() + 1);
        const qsizetype count = random.bounded(200);
        QCOMPARE(row.mid(store.data(), from, count), plain.mid(from, count));
    }
    QCOMPARE(row.toString(store.data()), plain);
    QCOMPARE(written(row, store), memoLineOfRow(plain));
}

// A key typed costs a piece only where typing starts; Backspace takes back from the same piece.
// Otherwise a long run of typing would leave a piece per key.
void TestMemoRowText::typingAtOnePlaceGrowsOnePiece()
{
    const Bytes store = lineOf(100000);
    MemoRowText row = MemoRowText::ofBytes(0, 100000);
    qsizetype caret = 50000;
    for (int key = 0; key < 500; ++key)
        row.replace(store.data(), caret++, 0, QStringLiteral("k"));
    for (int key = 0; key < 100; ++key)
        row.replace(store.data(), --caret, 1, QString());
    for (int key = 0; key < 100; ++key)
        row.replace(store.data(), caret++, 0, QStringLiteral("m"));
    QVERIFY(row.isInPieces());
    QCOMPARE(row.pieceCount(), std::size_t(3)); // the bytes before, the typed text, the bytes after
    const QString plain = memoRowOfLine(store);
    QCOMPARE(row.toString(store.data()),
             plain.left(50000) + QString(400, u'k') + QString(100, u'm') + plain.mid(50000));
    // The unedited bytes go out as they were read, a lone LF included.
    const Bytes expected =
        store.substr(0, 50000) + Bytes(400, 'k') + Bytes(100, 'm') + store.substr(50000);
    QCOMPARE(written(row, store), expected);
}

void TestMemoRowText::aShortRowIsOneString()
{
    const Bytes store = lineOf(MemoRowText::LongRow + 10);
    MemoRowText row(memoRowOfLine(store));
    QVERIFY(!row.isInPieces());
    row.replace(store.data(), 0, 0, QStringLiteral("grow"));
    QVERIFY(row.isInPieces()); // longer than a string row may be
    row.replace(store.data(), 0, MemoRowText::LongRow / 2, QString());
    QVERIFY(row.isInPieces()); // still too long to go back
    row.replace(store.data(), 0, 100, QString());
    QVERIFY(!row.isInPieces());
    QCOMPARE(row.toString(store.data()),
             (QStringLiteral("grow") + memoRowOfLine(store)).mid(MemoRowText::LongRow / 2 + 100));
}

QTEST_GUILESS_MAIN(TestMemoRowText)
#include "tst_memorowtext.moc"
