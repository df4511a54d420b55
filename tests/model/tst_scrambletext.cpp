// The routine that hides the about box's credit lines, and the stored lines themselves.

#include "model/AboutCredits.h"
#include "model/ScrambleText.h"

#include <QTest>

// Checks that the scramble shifts bytes by a key in alternating directions, modulo 256, and that
// the opposite direction restores them. Fixed examples pin down the exact output, a round trip
// covers all 256 byte values, and the last test decodes the stored credits with each one's own key
// and direction. Qt Test pairs each _data slot with the test of the same name and runs that test
// once per row.
class TestScrambleText : public QObject
{
    Q_OBJECT

private slots:
    void scramble_data();
    void scramble();
    void directionsUndoEachOther_data();
    void directionsUndoEachOther();
    void storedCreditsReadBackAsOurs();
};

void TestScrambleText::scramble_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("direction");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QByteArray() << 7 << true << QByteArray();
    // Positions count from 1: with key 1 the first A (0x41) rises to B (0x42) and the second falls
    // to @ (0x40).
    QTest::newRow("set: odd up, even down")
        << QByteArray("AAAA") << 1 << true << QByteArray("B@B@");
    QTest::newRow("clear: odd down, even up")
        << QByteArray("AAAA") << 1 << false << QByteArray("@B@B");
    // 0xFE + 3 = 0x101, kept as 0x01; 0x01 - 3 = -2, kept as 0xFE.
    QTest::newRow("adding wraps past 255")
        << QByteArray("\xFE\x01", 2) << 3 << true << QByteArray("\x01\xFE", 2);
    QTest::newRow("subtracting wraps below 0")
        << QByteArray("\x01\xFE", 2) << 3 << false << QByteArray("\xFE\x01", 2);
    // The explicit length is needed, since a plain C string would end at the first zero. Adding or
    // subtracting 0x80 gives the same byte modulo 256.
    QTest::newRow("zero bytes are characters too")
        << QByteArray("\0\0\0", 3) << 0x80 << true << QByteArray("\x80\x80\x80", 3);
    QTest::newRow("key 0 changes nothing") << QByteArray("abc") << 0 << false << QByteArray("abc");
    QTest::newRow("odd length") << QByteArray("abc") << 2 << true << QByteArray("c`e");
}

void TestScrambleText::scramble()
{
    QFETCH(QByteArray, text);
    QFETCH(int, key);
    QFETCH(bool, direction);
    QFETCH(QByteArray, expected);
    const Bytes in = text.toStdString();
    const Bytes out = scrambleText(in, static_cast<std::uint8_t>(key), direction);
    QCOMPARE(QByteArray::fromStdString(out), expected);
    QCOMPARE(QByteArray::fromStdString(in), text); // the text passed in stays as it was
}

void TestScrambleText::directionsUndoEachOther_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("direction");
    // Key 0 must stay out: it changes nothing, so the check that the text differs would fail.
    for (int key : {1, 0x7F, 0x80, 0xFF}) {
        for (bool direction : {true, false}) {
            const QByteArray name = QByteArray::number(key) + (direction ? " set" : " clear");
            QTest::newRow(name.constData()) << key << direction;
        }
    }
}

void TestScrambleText::directionsUndoEachOther()
{
    QFETCH(int, key);
    QFETCH(bool, direction);
    Bytes all;
    // Value c sits at position c + 1, so one direction raises the even values and the other lowers
    // them. Clearing with key 1 wraps at both ends: 0 becomes 255 and 255 becomes 0.
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    const auto k = static_cast<std::uint8_t>(key);
    const Bytes there = scrambleText(all, k, direction);
    QCOMPARE(there.size(), all.size());
    QVERIFY(there != all);
    QVERIFY(scrambleText(there, k, !direction) == all);
}

void TestScrambleText::storedCreditsReadBackAsOurs()
{
    // Must keep the order of aboutCredits(), as entries are matched by index.
    const char* plain[] = {"The Skillwright Team", "skillwright", "https://skillwright.invalid"};
    for (std::size_t i = 0; i < 3; ++i) {
        const AboutCredit& credit = aboutCredits()[i];
        QVERIFY2(credit.scrambled != plain[i], plain[i]); // never held as plain text
        QCOMPARE(
            QByteArray::fromStdString(scrambleText(credit.scrambled, credit.key, credit.direction)),
            QByteArray(plain[i]));
    }
}

QTEST_APPLESS_MAIN(TestScrambleText)
#include "tst_scrambletext.moc"
