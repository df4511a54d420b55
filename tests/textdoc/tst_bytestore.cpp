// The store a file's bytes are read into: grown chunk by chunk, it keeps every byte where it was.

#include "textdoc/ByteStore.h"

#include <QTest>

#include <cstring>

class TestByteStore : public QObject
{
    Q_OBJECT

private slots:
    void aStoreGrownInChunksKeepsItsBytes();
};

void TestByteStore::aStoreGrownInChunksKeepsItsBytes()
{
    ByteStore store;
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

QTEST_GUILESS_MAIN(TestByteStore)
#include "tst_bytestore.moc"
