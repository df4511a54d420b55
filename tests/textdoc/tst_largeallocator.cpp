// The memory large files are loaded into: blocks of every size hold what is written to them,
// large ones start on a huge page's edge, and a table grown in it keeps its rows.

#include "textdoc/ByteStore.h"
#include "textdoc/LargeAllocator.h"

#include <QTest>

#include <cstdint>
#include <cstring>
#include <vector>

// Fills memory from allocateLarge with a pattern and reads it back, for sizes on both sides of a 2
// MiB huge page, and then does the same through the two users of such memory, a vector with
// LargeAllocator and a ByteStore. Growth is the point of the latter: contents have to survive each
// move to a larger block.
class TestLargeAllocator : public QObject
{
    Q_OBJECT

private slots:
    void blocksHoldWhatIsWritten_data();
    void blocksHoldWhatIsWritten();
    void aGrowingTableKeepsItsRows();
    void aStoreGrownPastTheHugePageKeepsItsBytes();
};

void TestLargeAllocator::blocksHoldWhatIsWritten_data()
{
    QTest::addColumn<qulonglong>("bytes");
    QTest::newRow("nothing") << qulonglong(0);
    QTest::newRow("a few bytes") << qulonglong(7);
    // 2 << 20 is 2097152 bytes; the sizes one below and one above it catch a limit that is off by
    // one. 9 << 20 is four and a half huge pages, so it also covers a size that is no multiple.
    QTest::newRow("just under a huge page") << qulonglong((2 << 20) - 1);
    QTest::newRow("exactly a huge page") << qulonglong(2 << 20);
    QTest::newRow("a huge page and a byte") << qulonglong((2 << 20) + 1);
    QTest::newRow("many huge pages") << qulonglong(9 << 20);
}

void TestLargeAllocator::blocksHoldWhatIsWritten()
{
    QFETCH(qulonglong, bytes);
    const auto size = static_cast<std::size_t>(bytes);
    auto* block = static_cast<unsigned char*>(allocateLarge(size));
    // Holds for a size of 0 too: the block may be empty but the pointer is not null.
    QVERIFY(block != nullptr);
    for (std::size_t i = 0; i < size; ++i)
        block[i] = static_cast<unsigned char>(i * 31);
    bool same = true;
    for (std::size_t i = 0; i < size; ++i)
        same = same && block[i] == static_cast<unsigned char>(i * 31);
    QVERIFY(same);
#ifdef __linux__
    if (size >= (std::size_t(2) << 20)) // mapped on its own, where a huge page can stand
        QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % (std::uintptr_t(2) << 20),
                 std::uintptr_t(0));
#endif
    freeLarge(block, size);
}

void TestLargeAllocator::aGrowingTableKeepsItsRows()
{
    std::vector<std::int64_t, LargeAllocator<std::int64_t>> table;
    for (std::int64_t i = 0; i < 1'000'000; ++i) // grows through many mapped blocks
        table.push_back(i * 3);
    bool same = true;
    for (std::int64_t i = 0; i < 1'000'000; ++i)
        same = same && table[static_cast<std::size_t>(i)] == i * 3;
    QVERIFY(same);
    // May move the rows once more, into a smaller block; the last one is 999999 * 3.
    table.shrink_to_fit();
    QCOMPARE(table.back(), std::int64_t(2'999'997));
}

void TestLargeAllocator::aStoreGrownPastTheHugePageKeepsItsBytes()
{
    ByteStore store;
    // Three chunks are 2100 KiB, so the third crosses the 2048 KiB of a huge page. The bytes
    // written into room count only once keep has been called.
    const std::size_t chunk = 700 * 1024;
    for (int i = 0; i < 10; ++i) {
        std::memset(store.room(chunk), 'a' + i, chunk);
        store.keep(chunk);
    }
    QCOMPARE(store.size(), 10 * chunk);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(store.data()[i * chunk], char('a' + i));
        QCOMPARE(store.data()[(i + 1) * chunk - 1], char('a' + i));
    }
    store.clear();
    QCOMPARE(store.size(), std::size_t(0));
}

QTEST_GUILESS_MAIN(TestLargeAllocator)
#include "tst_largeallocator.moc"
