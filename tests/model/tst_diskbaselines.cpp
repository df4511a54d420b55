// What the window's change check makes of a file another program or another user put in place:
// a rewrite that keeps size and modification time, a touch, a file larger than any the program
// writes, a FIFO, another user's link in a shared folder. The check must tell a change and must
// never wait on the file or read more than a class file's worth of it.
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "WaitingWriter.h"
#include "model/DiskBaselines.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes this process has read through read() and its kind so far.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

// Sets the file's modification time back to what `from` had, as `touch -r` does.
void copyTime(const char* file, const struct stat& from)
{
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, file, times, AT_SYMLINK_NOFOLLOW), 0);
}

struct stat statusOf(const char* file)
{
    struct stat status
    {
    };
    ::lstat(file, &status);
    return status;
}

// A file of `size` bytes that takes no room: a hostile user's cheapest huge file.
void makeSparse(const char* file, off_t size)
{
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Puts `kind` in place of Classi.zek the way another program would: by a rename.
void replaceWith(const QString& kind)
{
    if (kind == "sparse file")
        makeSparse("new", off_t(8) << 30);
    else if (kind == "FIFO")
        QCOMPARE(::mkfifo("new", 0666), 0);
    else if (kind == "another user's link to a huge file") {
        makeSparse("huge", off_t(8) << 30);
        QCOMPARE(::chown("huge", 65534, 65534), 0);
        QCOMPARE(::symlink("huge", "new"), 0);
        QCOMPARE(::lchown("new", 65534, 65534), 0);
    }
    QCOMPARE(::rename("new", "Classi.zek"), 0);
}

} // namespace

class TestDiskBaselines : public QObject
{
    Q_OBJECT

private slots:
    void rewriteKeepingSizeAndTimeIsAChange_data();
    void rewriteKeepingSizeAndTimeIsAChange();
    void touchOfTheSameBytesIsNoChange();
    void hostileFilesAreJudgedWithoutReading_data();
    void hostileFilesAreJudgedWithoutReading();
    void aFifoIsNeverOpened();
};

void TestDiskBaselines::rewriteKeepingSizeAndTimeIsAChange_data()
{
    QTest::addColumn<bool>("read"); // whether the program read the file (it has its hash)
    QTest::addColumn<int>("size");
    QTest::newRow("a file the program read") << true << 12;
    QTest::newRow("a file known by its times only") << false << 12;
    QTest::newRow("a file too large to hash") << true << (2 << 20);
}

// Another program writes new bytes of the same length and sets the old modification time back
// (`touch -r`, an archive extracted, a careful sync): the inode's change time gives it away.
void TestDiskBaselines::rewriteKeepingSizeAndTimeIsAChange()
{
    QFETCH(bool, read);
    QFETCH(int, size);
    TempWorkspace ws;
    ws.write("Classi.zek", Bytes(std::size_t(size), 'a'));
    DiskBaselines disk;
    if (read)
        disk.record("Classi.zek");
    else
        disk.recordIfUnknown("Classi.zek");
    const struct stat before = statusOf("Classi.zek");
    QTest::qWait(10); // a change time that differs even on a coarse clock

    for (const bool inPlace : {true, false}) {
        if (inPlace) {
            ws.write("Classi.zek", Bytes(std::size_t(size), 'b'));
        } else {
            ws.write("new", Bytes(std::size_t(size), 'c'));
            QCOMPARE(::rename("new", "Classi.zek"), 0);
        }
        copyTime("Classi.zek", before);
        QCOMPARE(statusOf("Classi.zek").st_size, before.st_size);
        QCOMPARE(statusOf("Classi.zek").st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QVERIFY2(disk.changedSinceRecorded("Classi.zek"), inPlace ? "in place" : "by rename");
        disk.record("Classi.zek");
        QVERIFY(!disk.changedSinceRecorded("Classi.zek"));
    }
}

// A new time on the same bytes is no change for a file the program read, however often.
void TestDiskBaselines::touchOfTheSameBytesIsNoChange()
{
    TempWorkspace ws;
    ws.write("Classi.zek", "Bard\r\n");
    DiskBaselines disk;
    disk.record("Classi.zek");
    for (int round = 0; round < 2; ++round) {
        QTest::qWait(10);
        QCOMPARE(::utimensat(AT_FDCWD, "Classi.zek", nullptr, 0), 0);
        ws.write("new", "Bard\r\n");
        QCOMPARE(::rename("new", "Classi.zek"), 0);
        QVERIFY(!disk.changedSinceRecorded("Classi.zek"));
        QVERIFY(!disk.changedUnnoticed("Classi.zek"));
    }
}

void TestDiskBaselines::hostileFilesAreJudgedWithoutReading_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("8 GB sparse file") << "sparse file";
    QTest::newRow("FIFO") << "FIFO";
    QTest::newRow("another user's link to a huge file, in a shared folder")
        << "another user's link to a huge file";
}

// In a folder open to everyone another user puts something hostile in place of the class list:
// the check says it changed, asks once, and reads not a byte of it.
void TestDiskBaselines::hostileFilesAreJudgedWithoutReading()
{
    QFETCH(QString, kind);
    if (kind.startsWith("another user's") && ::geteuid() != 0)
        QSKIP("needs root to make a link of another user");
    TempWorkspace ws;
    QCOMPARE(::chmod(".", 0777), 0);
    ws.write("Classi.zek", "Bard\r\n");
    DiskBaselines disk;
    disk.record("Classi.zek");
    replaceWith(kind);
    const qint64 readBefore = bytesReadSoFar();

    QVERIFY(disk.changedUnnoticed("Classi.zek"));
    disk.markNoticed("Classi.zek");
    QVERIFY(!disk.changedUnnoticed("Classi.zek"));
    QVERIFY(disk.changedSinceRecorded("Classi.zek"));

    // What the test itself read from /proc to find out is all there is.
    QVERIFY2(bytesReadSoFar() - readBefore < 4096, qPrintable(kind));
    if (kind.startsWith("another user's"))
        QCOMPARE(statusOf("Classi.zek").st_mode & S_IFMT, mode_t(S_IFLNK)); // left as it was
}

// A writer waiting for a reader on a FIFO in place of a watched file is never let through: the
// check does not open the FIFO, not even without waiting.
void TestDiskBaselines::aFifoIsNeverOpened()
{
    TempWorkspace ws;
    ws.write("Classi.zek", "Bard\r\n");
    DiskBaselines disk;
    disk.record("Classi.zek");
    replaceWith("FIFO");
    const WaitingWriter writer("Classi.zek");
    QVERIFY(writer.waiting());

    QVERIFY(disk.changedUnnoticed("Classi.zek"));
    disk.markNoticed("Classi.zek");
    QVERIFY(disk.changedSinceRecorded("Classi.zek"));
    QVERIFY(!writer.letThrough());
}

QTEST_GUILESS_MAIN(TestDiskBaselines)
#include "tst_diskbaselines.moc"
