// Text files on real bytes: where lines end, what Ctrl-Z does, what the writer puts after each
// line, and which code a failed open carries.
#include "Fixtures.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "core/Cp1252.h"
#include "core/IoError.h"
#include "core/TextReader.h"

#include <QDir>
#include <QTest>
#include <cerrno>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// Checks reading and writing of text files against exact bytes, along with the Windows-1252
// conversion and the error codes and texts of failed file access. Reading is tried by whole file,
// by line and by piece, and the results must agree. Writing is judged by the bytes on disk and by
// the folder's entries, which show whether a temporary file stayed behind. Most tests work with
// relative names in a TempWorkspace of their own, so no files pass from one to another.
class TestTextFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void readingPastTheEndGivesEmptyLines();
    void windows1252BytesDecodeWherever();
    void writesCrLfAfterEveryLine_data();
    void writesCrLfAfterEveryLine();
    void fileNameAtTheSystemLimit();
    void failedOpenCarriesCode_data();
    void failedOpenCarriesCode();
    void missingFileIsSilentForTestedOpen();
    void fileWithoutAPathReadsThroughItsDescriptor();
    void errorTexts_data();
    void errorTexts();
    void errnoToCode_data();
    void errnoToCode();
};

void TestTextFiles::readsLines_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<std::vector<Bytes>>("lines");

    const Bytes longLine(70000, 'a'); // longer than one read of the file
    // Together with a CR this makes 65,536 bytes, so the CR is the last byte of a 64 KiB read and
    // what follows it comes with the next one.
    const Bytes atBoundary(65535, 'b');
    QTest::newRow("empty file") << Bytes() << std::vector<Bytes>{};
    QTest::newRow("cr lf after every line")
        << Bytes("Mage\r\nRanger\r\n") << std::vector<Bytes>{"Mage", "Ranger"};
    QTest::newRow("last line without line end")
        << Bytes("Mage\r\nRanger") << std::vector<Bytes>{"Mage", "Ranger"};
    // LF does not end a line by itself: all 12 bytes come back as one line, line feeds included.
    QTest::newRow("lf only is one line")
        << Bytes("Mage\nRanger\n") << std::vector<Bytes>{"Mage\nRanger\n"};
    QTest::newRow("cr alone ends a line")
        << Bytes("Mage\rRanger") << std::vector<Bytes>{"Mage", "Ranger"};
    // The CR ends "Mage" and takes the first LF with it; the second LF is the first byte of the
    // next line.
    QTest::newRow("only one lf after a cr is skipped")
        << Bytes("Mage\r\n\nRanger") << std::vector<Bytes>{"Mage", "\nRanger"};
    // Ctrl-Z, byte 0x1A, ends the text: "Ran" still counts as a line, while "ger" and the whole
    // line after it are gone.
    QTest::newRow("ctrl-z cuts a line")
        << Bytes("Mage\r\nRan\x1Ager\r\nRogue\r\n") << std::vector<Bytes>{"Mage", "Ran"};
    // With nothing between the line end and the Ctrl-Z, no empty line is added.
    QTest::newRow("ctrl-z at a line start")
        << Bytes("Mage\r\n\x1ARanger\r\n") << std::vector<Bytes>{"Mage"};
    // The second CR LF ends an empty line, which counts. After it the file is over, and that adds
    // no further line.
    QTest::newRow("cr lf cr lf gives an empty last entry")
        << Bytes("Mage\r\nRanger\r\n\r\n") << std::vector<Bytes>{"Mage", "Ranger", ""};
    QTest::newRow("high bytes kept")
        << Bytes("Caf\xE9\x80\r\n") << std::vector<Bytes>{"Caf\xE9\x80"};
    QTest::newRow("line longer than the read buffer")
        << longLine + "\r\nend" << std::vector<Bytes>{longLine, "end"};
    QTest::newRow("cr and lf in different reads")
        << atBoundary + "\r\nnext" << std::vector<Bytes>{atBoundary, "next"};
    QTest::newRow("long lines one after another")
        << longLine + "\r\n" + longLine + "\r" + longLine
        << std::vector<Bytes>{longLine, longLine, longLine};
    // The 70,000 bytes behind the Ctrl-Z reach into later reads and must be ignored there too.
    QTest::newRow("ctrl-z after a long line")
        << longLine + "\x1A" + longLine << std::vector<Bytes>{longLine};
    // After the CR the reader has to look into the next read for an LF to skip. It finds "x", so
    // nothing may be dropped, and the later LF stays in the line.
    QTest::newRow("lone cr ends a read, lf-only text follows")
        << atBoundary + "\r" + "x\n"
        << std::vector<Bytes>{atBoundary, "x\n"};
}

void TestTextFiles::readsLines()
{
    QFETCH(Bytes, content);
    QFETCH(std::vector<Bytes>, lines);
    TempWorkspace ws;
    ws.write("list.txt", content);
    std::vector<Bytes> read;
    QVERIFY(readAllLines("list.txt", read));
    QCOMPARE(read, lines);

    // The same lines read in pieces, each taken before the next is asked for.
    TextReader reader = TextReader::open("list.txt");
    std::vector<Bytes> pieced;
    while (!reader.eof()) {
        Bytes line;
        TextReader::LinePiece piece;
        // Each line gives at least one piece, an empty line too, so the flag `last` is tested
        // after the piece is taken.
        do {
            piece = reader.readLinePiece();
            line.append(piece.bytes);
        } while (!piece.last);
        pieced.push_back(line);
    }
    QCOMPARE(pieced, lines);
}

// The bytes 0x80 to 0x9F are the ones Windows-1252 gives other characters than Latin-1; they are
// looked for eight bytes at a time, so each is tried first, last and in every place of a block.
void TestTextFiles::windows1252BytesDecodeWherever()
{
    // The two ends of the range and one byte from inside it. 0x8D has no character of its own in
    // Windows-1252 and is kept as the code point of the same number, so it too survives the way
    // back.
    const struct
    {
        char byte;
        char16_t character;
    } differing[] = {{'\x80', u'\u20AC'}, {'\x9F', u'\u0178'}, {'\x8D', u'\u008D'}};
    for (const auto& [byte, character] : differing) {
        // Nineteen is two blocks of eight and three bytes more, so the sizes cover text shorter
        // than a block, exact blocks and a rest behind them. That makes 190 pairs of size and
        // place for each byte.
        for (std::size_t size = 1; size <= 19; ++size) {
            for (std::size_t at = 0; at < size; ++at) {
                Bytes bytes(size, '\xA0'); // Latin-1's own: must stay as it is
                bytes[at] = byte;
                QString expected(static_cast<qsizetype>(size), QChar(0xA0));
                expected[static_cast<qsizetype>(at)] = QChar(character);
                QCOMPARE(cp1252::toUnicode(bytes), expected);
                QCOMPARE(cp1252::fromUnicode(expected), bytes);
            }
        }
    }
}

void TestTextFiles::readingPastTheEndGivesEmptyLines()
{
    TempWorkspace ws;
    ws.write("one.txt", "Mage\r\n");
    TextReader reader = TextReader::open("one.txt");
    QVERIFY(!reader.eof());
    QCOMPARE(reader.readLine(), Bytes("Mage"));
    // The end must be known right after the only line is read, so the LF behind its CR may not
    // count as remaining text.
    QVERIFY(reader.eof());
    QCOMPARE(reader.readLine(), Bytes());
    QCOMPARE(reader.readLine(), Bytes());
    QVERIFY(reader.eof());
}

void TestTextFiles::writesCrLfAfterEveryLine_data()
{
    QTest::addColumn<std::vector<Bytes>>("lines");
    QTest::addColumn<Bytes>("content");
    QTest::newRow("no lines, no bytes") << std::vector<Bytes>{} << Bytes();
    QTest::newRow("last line ended too")
        << std::vector<Bytes>{"Mage", "Ranger"} << Bytes("Mage\r\nRanger\r\n");
    QTest::newRow("empty line") << std::vector<Bytes>{""} << Bytes("\r\n");
    // The lengths are given because a zero byte would otherwise end the literal: five bytes held,
    // and seven with CR LF. The LF inside the line is not turned into CR LF.
    QTest::newRow("bytes written as held")
        << std::vector<Bytes>{Bytes("a\nb\x00\xFF", 5)} << Bytes("a\nb\x00\xFF\r\n", 7);
}

void TestTextFiles::writesCrLfAfterEveryLine()
{
    QFETCH(std::vector<Bytes>, lines);
    QFETCH(Bytes, content);
    TempWorkspace ws;
    // The old content is longer than any new one, so bytes left over from it would show at the
    // end.
    ws.write("out.txt", "old content that is longer than the new one\r\n");
    writeAllLines("out.txt", lines);
    QCOMPARE(ws.read("out.txt"), content);
    QCOMPARE(ws.entries(), QStringList{QStringLiteral("out.txt")});
}

// The temporary file of a safe replace must fit the folder's name limit too.
void TestTextFiles::fileNameAtTheSystemLimit()
{
    TempWorkspace ws;
    // 255 bytes is the most Linux file systems usually allow for one name, so a temporary name
    // made by adding to this one would be refused.
    const std::string longest(255, 'L');
    ws.write(longest, "old\r\n");
    writeAllLines(longest, {"new"});
    QCOMPARE(ws.read(longest), Bytes("new\r\n"));
    // "sub" replaces three letters and is no folder: the name has 255 bytes again. The first write
    // replaced a file, this one creates one.
    writeAllLines("sub" + longest.substr(3), {"made"});
    QCOMPARE(ws.read("sub" + longest.substr(3)), Bytes("made\r\n"));
    QCOMPARE(ws.entries().size(), 2);
}

void TestTextFiles::failedOpenCarriesCode_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("read missing file") << false << "nothere.txt" << 2 << "File not found.";
    // The missing part decides the code: 2 if only the file is absent, 3 if the folder on the way
    // to it is.
    QTest::newRow("read in missing folder")
        << false << "nofolder/x.txt" << 3 << "Invalid filename.";
    QTest::newRow("write in missing folder")
        << true << "nofolder/x.txt" << 3 << "Invalid filename.";
    QTest::newRow("read a folder") << false << "folder" << 5 << "File access denied.";
    QTest::newRow("write over a folder") << true << "folder" << 5 << "File access denied.";
}

void TestTextFiles::failedOpenCarriesCode()
{
    QFETCH(bool, writing);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, message);
    TempWorkspace ws;
    QVERIFY(QDir().mkdir(QStringLiteral("folder")));
    // Compared again at the end, so a refused write may leave neither a new file nor a temporary
    // one.
    const QStringList before = ws.entries();
    try {
        if (writing)
            writeAllLines(name.toStdString(), {"line"});
        else
            TextReader::open(name.toStdString());
        // Reached only if the call returned normally, which fails the row.
        QFAIL("no failure raised");
    } catch (const EInOutError& error) {
        QCOMPARE(error.ErrorCode, code);
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
    QCOMPARE(ws.entries(), before);
}

void TestTextFiles::missingFileIsSilentForTestedOpen()
{
    TempWorkspace ws;
    // Filled beforehand to show that a false return leaves the caller's lines as they were.
    std::vector<Bytes> lines{"kept"};
    QVERIFY(!readAllLines("nothere.txt", lines));
    QCOMPARE(lines, std::vector<Bytes>{"kept"});
    QVERIFY(!TextReader::tryOpen("nothere.txt").has_value());
}

// /proc/self/fd/N of a memory file (or of a deleted one) names no path the walk could follow:
// the kernel reaches it, so it reads like any file instead of passing for a dangling link.
void TestTextFiles::fileWithoutAPathReadsThroughItsDescriptor()
{
    const int fd = ::memfd_create("lines", MFD_CLOEXEC);
    QVERIFY(fd >= 0);
    const std::string bytes = "one\r\ntwo\r\n";
    // This write leaves the descriptor's position at the end. Opening the /proc path gives a new
    // position at the start, so the lines are read from the first byte.
    QCOMPARE(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    std::vector<Bytes> lines;
    // The descriptor has to stay open during the read, as nothing else keeps the memory file
    // alive. The result is checked only after the close, because a failing QVERIFY would return
    // before it.
    const bool read = readAllLines("/proc/self/fd/" + std::to_string(fd), lines);
    ::close(fd);
    QVERIFY(read);
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // between the braces.
    QCOMPARE(lines, (std::vector<Bytes>{"one", "two"}));
}

void TestTextFiles::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("2") << 2 << "File not found.";
    QTest::newRow("3") << 3 << "Invalid filename.";
    QTest::newRow("4") << 4 << "Too many open files.";
    QTest::newRow("5") << 5 << "File access denied.";
    QTest::newRow("100") << 100 << "Read beyond end of file.";
    QTest::newRow("101") << 101 << "Disk full.";
    QTest::newRow("106") << 106 << "Invalid numeric input.";
    QTest::newRow("8") << 8 << "Out of memory.";
    // A code without a text of its own is shown as its number.
    QTest::newRow("other code in decimal") << 32 << "I/O error 32.";
    QTest::newRow("device I/O error") << 1117 << "I/O error 1117.";
    QTest::newRow("unmapped errno") << 10100 << "I/O error 10100.";
}

void TestTextFiles::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(QString::fromStdString(ioErrorMessage(code)), message);
}

void TestTextFiles::errnoToCode_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("creating");
    QTest::addColumn<int>("code");
    QTest::newRow("missing file") << ENOENT << "x.zek" << false << 2;
    QTest::newRow("missing folder when reading") << ENOENT << "nofolder/x.zek" << false << 3;
    // The same errno and name as in the first row, but when creating, the absence of the file
    // itself is no error. What is missing must be the folder, so the code is 3 and not 2.
    QTest::newRow("missing folder when creating") << ENOENT << "x.zek" << true << 3;
    QTest::newRow("not a folder") << ENOTDIR << "a/x.zek" << false << 3;
    QTest::newRow("too many open files") << EMFILE << "x.zek" << false << 4;
    QTest::newRow("permission") << EACCES << "x.zek" << true << 5;
    QTest::newRow("read-only file system") << EROFS << "x.zek" << true << 5;
    QTest::newRow("full disk") << ENOSPC << "x.zek" << false << 101;
    QTest::newRow("quota") << EDQUOT << "x.zek" << false << 101;
    QTest::newRow("device I/O error") << EIO << "x.zek" << false << 1117;
    QTest::newRow("no memory") << ENOMEM << "x.zek" << false << 8;
    // Numbers the table does not name can never read as one of its codes.
    QTest::newRow("errno 100 is not 'Read beyond end of file'") << 100 << "x.zek" << false << 10100;
    QTest::newRow("errno 101 is not 'Disk full'") << 101 << "x.zek" << false << 10101;
    QTest::newRow("errno 106 is not 'Invalid numeric input'") << 106 << "x.zek" << false << 10106;
    // ENXIO is 6 on Linux; an errno outside the table is moved up by 10,000, which gives 10006.
    QTest::newRow("no such device or reader") << ENXIO << "x.zek" << false << 10006;
}

void TestTextFiles::errnoToCode()
{
    QFETCH(int, error);
    QFETCH(QString, path);
    QFETCH(bool, creating);
    QFETCH(int, code);
    // ENOENT alone does not tell a missing file from a missing folder. The fresh workspace makes
    // sure that "nofolder" does not exist, while the folder of plain "x.zek" does.
    TempWorkspace ws;
    QCOMPARE(ioCodeFromErrno(error, path.toStdString(), creating), code);
}

QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
