// The text box's document without any widget: a file's lines as rows, edits, undo, saving.

#include "MemoReference.h"
#include "core/Bytes.h"
#include "core/IoError.h"
#include "core/TextReader.h"
#include "textdoc/MemoDocument.h"
#include "textdoc/MemoRowText.h"
#include "textdoc/MemoText.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// Checks MemoDocument by making the same content or edit in a second, simpler way and comparing
// rows, text, offsets and saved bytes. Loads are held against the lines readAllLines gives, saves
// against files written by memoreference or writeAllLines, and edits against expected texts or a
// plain QString edited in step. Each test works in a temporary folder that init() makes anew, and
// a slot whose name ends in _data fills the table for the test of the same name. The random tests
// use fixed seeds, so a failing run repeats. The metatypes declared here let positions and changes
// be table columns.
Q_DECLARE_METATYPE(MemoPosition)
Q_DECLARE_METATYPE(MemoChange)

char* toString(const MemoPosition& position)
{
    // QCOMPARE finds this overload through the namespace of its argument, so it has to stay
    // outside the unnamed namespace below. Without it a failed comparison of positions would not
    // show their values. Qt Test takes over the returned string and frees it.
    return QTest::toString(QStringLiteral("(%1, %2)").arg(position.row).arg(position.column));
}

namespace {

// Bytes come back untranslated, line ends and byte 26 included. A path that cannot be opened gives
// empty bytes and no error, so a comparison means something when at least one side is known to
// have been written.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    // A new file each time: truncating one that has data makes the file system flush it.
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // QVERIFY returns from this helper alone. The calling test is marked as failed but goes on
    // running with whatever file there is.
    QVERIFY(out.good());
}

// The rows as strings, checked against rowLength() on the way. Where the two disagree the row gets
// a note, so that a row "two" with a reported length of 4 becomes "two <rowLength 4>" and fails
// whichever comparison the caller makes with it.
QStringList rowsOf(const MemoDocument& document)
{
    QStringList rows;
    for (qsizetype row = 0; row < document.rowCount(); ++row) {
        rows << document.rowText(row);
        if (document.rowLength(row) != rows.back().size())
            rows.back() += QStringLiteral(" <rowLength %1>").arg(document.rowLength(row));
    }
    return rows;
}

// What the box must show for a file: each line the reader reads, then the row after the last
// line break.
QStringList rowsOfLines(const std::vector<Bytes>& lines)
{
    QStringList rows;
    for (const Bytes& line : lines)
        rows << memoRowOfLine(line);
    // Two lines give three rows, whether or not the last line had a line end, and no lines at all
    // give the single empty row of an empty document.
    rows << QString();
    return rows;
}

MemoPosition at(qsizetype row, qsizetype column)
{
    return MemoPosition{row, column};
}

// The rows outside the change are the rows that were there.
void checkChange(const QStringList& before, const QStringList& after, const MemoChange& change)
{
    // The bounds are checked first, so that the mid() calls below get indexes that lie in the
    // lists.
    QVERIFY(change.row >= 0 && change.removedRows >= 0 && change.insertedRows >= 0);
    QVERIFY(change.row + change.removedRows <= before.size());
    // Rows 0 to 2 of a four-row text joined into one is a change of row 0, 3 removed and 1
    // inserted: 4 - 3 + 1 leaves 2 rows, and what follows row 1 afterwards has to equal what
    // followed row 3 before. The rows inside the change are not compared here.
    QCOMPARE(after.size(), before.size() - change.removedRows + change.insertedRows);
    QCOMPARE(after.mid(0, change.row), before.mid(0, change.row));
    QCOMPARE(after.mid(change.row + change.insertedRows),
             before.mid(change.row + change.removedRows));
}

} // namespace

// Qt Test runs the private slots as tests, with init() before each test and again before each of
// its table rows. Helpers therefore stay in the plain private section, where they are not taken
// for tests.
class TestMemoDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadsWhatTheReaderReads_data();
    void loadsWhatTheReaderReads();
    void loadsRandomBytesAsTheReaderDoes();
    void loadsInSlicesWhatItLoadsAtOnce();
    void appendsAfterTheRowsThereAre_data();
    void appendsAfterTheRowsThereAre();
    void missingFileLeavesEverything();
    void readFailureKeepsTheRowsAndRaises();

    void savesEditedRowsAsTheTextWouldBe_data();
    void savesEditedRowsAsTheTextWouldBe();
    void failedSaveRaisesAndLeavesWhatWasThere_data();
    void failedSaveRaisesAndLeavesWhatWasThere();

    void replaceEditsAndUndoesExactly_data();
    void replaceEditsAndUndoesExactly();
    void undoAndRedoWalkTheSteps();
    void typingJoinsOneStep();
    void typingStepEndsAt_data();
    void typingStepEndsAt();
    void deletionRunsJoinOneStep_data();
    void deletionRunsJoinOneStep();
    void backspacesThroughALongRowUndoAtOnce();
    void rowsBackAsLoadedSaveTheirBytes();
    void newEditDropsTheRedo();
    void deletingEveryLoadedRowUndoes();
    void everyChangeRaisesTheRevision();

    void offsetsAndPositionsFollowTheEdits();
    void largeRunsOfUneditedRowsAreSavedAsRead();
    void randomEditsFollowThePlainText_data();
    void randomEditsFollowThePlainText();
    void positionsAreClamped_data();
    void positionsAreClamped();

private:
    std::string path(const char* name) const { return dir_->filePath(name).toStdString(); }
    std::string file(const char* name, const Bytes& bytes) const;
    void checkLoad(const MemoDocument& document, const Bytes& content);
    void walkTheHistory(MemoDocument& document, const QStringList& texts);

    // Replaced by init(). Letting go of the former QTemporaryDir deletes that folder with its
    // files, so a test or table row does not find files left by the one before it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestMemoDocument::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Hands back the path, so that a call can stand directly inside appendFile(). Using a name again
// replaces the file, as tests do that append "in.txt" several times with different content.
std::string TestMemoDocument::file(const char* name, const Bytes& bytes) const
{
    const std::string where = path(name);
    writeBytes(where, bytes);
    return where;
}

// Rows as the reader's lines, the text they join to and its offsets.
void TestMemoDocument::checkLoad(const MemoDocument& document, const Bytes& content)
{
    // The expected lines come from a copy of the content written here and read by readAllLines, so
    // nothing the document did goes into them. The copy stays behind as expected.txt until a
    // caller writes over it.
    std::vector<Bytes> lines;
    QVERIFY(readAllLines(file("expected.txt", content), lines));
    QCOMPARE(rowsOf(document), rowsOfLines(lines));
    QCOMPARE(document.text(), memoreference::textOfLines(lines));
    QCOMPARE(document.characterCount(), document.text().size());
    // Loading is not an edit, so a freshly loaded document has nothing to undo.
    QCOMPARE(document.canUndo(), false);
}

void TestMemoDocument::loadsWhatTheReaderReads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("CR LF lines") << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("CR lines") << QByteArray("one\rtwo\r");
    QTest::newRow("no final line end") << QByteArray("one\r\ntwo");
    QTest::newRow("CR at the very end") << QByteArray("one\r");
    QTest::newRow("CR CR is an empty line") << QByteArray("a\r\rb");
    QTest::newRow("LF CR: the LF is in the line") << QByteArray("a\n\rb");
    // CR LF is taken as one line end, so the rows are "a", then the second LF shown as its mark
    // U+240A in front of "b", then the empty last row.
    QTest::newRow("CR LF LF: the second LF starts the next line") << QByteArray("a\r\n\nb\r\n");
    // An LF without a CR before it ends no line. The two of them make one line, shown as one row
    // of two marks.
    QTest::newRow("lone LFs only") << QByteArray("\n\n");
    // Byte 26 ends the text: what follows it in the file is not loaded. The literal is split after
    // \x1a because a hex escape takes in all hex digits that follow, and the letter a is one.
    QTest::newRow("byte 26 first") << QByteArray("\x1a"
                                                 "a\r\n");
    QTest::newRow("byte 26 inside a line") << QByteArray("ab\x1a"
                                                         "cd\r\nef\r\n");
    QTest::newRow("byte 26 after CR") << QByteArray("ab\r\x1a\n");
    QTest::newRow("byte 26 after CR LF") << QByteArray("ab\r\n\x1a\r\n");
    QTest::newRow("byte 26 at the end") << QByteArray("ab\r\n\x1a");
    // Windows-1252 assigns no character to 0x81. Such a byte still has to load as the reader does
    // it and be saved as the same byte.
    QTest::newRow("Windows-1252 letters and controls") << QByteArray("\x80\x81\xe9\x9f\xff\t\r\n");
    QTest::newRow("empty lines first and last") << QByteArray("\r\nx\r\n\r\n");
}

void TestMemoDocument::loadsWhatTheReaderReads()
{
    QFETCH(QByteArray, content);
    const Bytes bytes = content.toStdString();
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", bytes)));
    checkLoad(document, bytes);

    // Saved unchanged, it gives the bytes the lines are written as.
    document.save(path("saved.txt"));
    // The saved file need not equal in.txt. A last line without an end gains CR LF, a lone CR
    // becomes CR LF, and text after byte 26 is gone. The file to compare with is therefore the
    // reader's lines written out again, over the expected.txt that checkLoad left.
    std::vector<Bytes> lines;
    QVERIFY(readAllLines(path("in.txt"), lines));
    writeAllLines(path("expected.txt"), lines);
    QCOMPARE(readBytes(path("saved.txt")), readBytes(path("expected.txt")));
}

void TestMemoDocument::loadsRandomBytesAsTheReaderDoes()
{
    // Few letters, so that every pairing of line ends, byte 26 and text comes up.
    const char alphabet[] = {'a', '\r', '\n', '\x1a', '\xe9'};
    // The seed is fixed, so each execution goes through the same 300 contents.
    QRandomGenerator random(20261216);
    for (int run = 0; run < 300; ++run) {
        Bytes content;
        // Lengths run from 0 to 15, so empty files are among the contents.
        const int length = random.bounded(16);
        for (int i = 0; i < length; ++i)
            content += alphabet[random.bounded(5)];
        MemoDocument document;
        QVERIFY(document.appendFile(file("in.txt", content)));
        checkLoad(document, content);
        // A failed check inside checkLoad returns from checkLoad alone, so the loop asks here
        // whether one failed and stops. The content is added percent-encoded because most of its
        // bytes are control characters that would not show in a message.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("content: %1")
                                 .arg(QString::fromLatin1(
                                     QByteArray::fromStdString(content).toPercentEncoding()))));
    }
}

void TestMemoDocument::loadsInSlicesWhatItLoadsAtOnce()
{
    // Slices cut everywhere: between a CR and its LF, before and after byte 26, inside lines.
    const char alphabet[] = {'a', '\r', '\n', '\x1a', '\xe9'};
    QRandomGenerator random(1612);
    for (int run = 0; run < 300; ++run) {
        Bytes content;
        const int length = random.bounded(24);
        for (int i = 0; i < length; ++i)
            content += alphabet[random.bounded(5)];
        // One to four bytes, so that a slice of one byte ends between any CR and LF that stand
        // together.
        const std::size_t slice = 1 + random.bounded(4);
        MemoDocument document;
        // Runs alternate between an empty document and one whose last row holds text. In the first
        // the file starts in the empty row, in the second on a row of its own.
        document.setText(run % 2 == 0 ? QString() : QStringLiteral("before"));
        const QString before = document.text();
        QVERIFY(document.beginAppendFile(file("in.txt", content)));
        int slices = 0;
        // continueAppendFile() returns true on the call that ends the load, so the counter holds
        // the calls that left something to do.
        while (!document.continueAppendFile(slice)) {
            QVERIFY(document.isAppending());
            ++slices;
        }
        QVERIFY(!document.isAppending());
        // Proves that the file really was read in steps. Ten bytes without a byte 26 and slices of
        // 3 give 10 / 3 - 1, so at least 2 unfinished calls. With a byte 26 only the bytes before
        // it count, as reading may stop there. The cast is done before the subtraction, so an
        // empty file gives -1 and not a huge unsigned number.
        QVERIFY(slices >= static_cast<int>(content.find('\x1a') == Bytes::npos
                                               ? content.size() / slice
                                               : content.find('\x1a') / slice) -
                              1);
        // The same start text and the same file, loaded in one call, is what the sliced load has
        // to match.
        MemoDocument atOnce;
        atOnce.setText(before);
        QVERIFY(atOnce.appendFile(path("in.txt")));
        QCOMPARE(rowsOf(document), rowsOf(atOnce));
        QCOMPARE(document.text(), atOnce.text());
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("slice %1, content: %2")
                                 .arg(slice)
                                 .arg(QString::fromLatin1(
                                     QByteArray::fromStdString(content).toPercentEncoding()))));
    }
}

void TestMemoDocument::appendsAfterTheRowsThereAre_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("into an empty box")
        << QString() << QList<QByteArray>{"a\r\nb\r\n"} << QStringList{"a", "b", ""};
    // The text "old\n" ends in an empty row, and the file's first line goes into that row, so no
    // blank row is left between "old" and "a".
    QTest::newRow("after a line break") << QStringLiteral("old\n") << QList<QByteArray>{"a\r\nb"}
                                        << QStringList{"old", "a", "b", ""};
    // A last row that holds text is not continued by the file: "a" starts a new row below "old".
    QTest::newRow("after a last row typed into")
        << QStringLiteral("old") << QList<QByteArray>{"a\r\n"} << QStringList{"old", "a", ""};
    // A file that gives no lines adds not even the empty row that otherwise follows the last line.
    // That holds for zero bytes as well as for a file that starts with byte 26.
    QTest::newRow("an empty file changes nothing") << QStringLiteral("old")
                                                   << QList<QByteArray>{"", "\x1a"
                                                                            "x\r\n"}
                                                   << QStringList{"old"};
    // Omega has no byte in Windows-1252, so the row cannot be kept as file bytes. It has to remain
    // a row of text beside the row loaded from the byte \xe9.
    QTest::newRow("a row the file's bytes cannot hold stays")
        << QString::fromUtf8("\u03A9") << QList<QByteArray>{"\xe9\r\n"}
        << QStringList{QString::fromUtf8("\u03A9"), QString::fromUtf8("\u00E9"), ""};
    // The first file ends without a line end, yet the next one starts on a new row. The second
    // file is one line that holds a lone LF, and the third stops at its byte 26, so "e" does not
    // appear.
    QTest::newRow("several files one after the other")
        << QString()
        << QList<QByteArray>{"a\r\nb", "\n\r\n",
                             "c\rd\x1a"
                             "e"}
        << QStringList{"a", "b", QString::fromUtf8("\u240A"), "c", "d", ""};
}

void TestMemoDocument::appendsAfterTheRowsThereAre()
{
    QFETCH(QString, before);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QStringList, rows);
    MemoDocument document;
    document.setText(before);
    for (const QByteArray& content : files)
        QVERIFY(document.appendFile(file("in.txt", content.toStdString())));
    QCOMPARE(rowsOf(document), rows);
    QCOMPARE(document.text(), rows.join(u'\n'));
}

void TestMemoDocument::missingFileLeavesEverything()
{
    MemoDocument document;
    document.setText(QStringLiteral("kept"));
    // Leaves an undo step behind. A load that succeeds drops the history, so this step still being
    // there afterwards shows that the failed one did not touch it.
    document.replace(at(0, 4), at(0, 4), QStringLiteral("!"));
    const std::uint64_t revision = document.revision();

    // A file that cannot be found is told by the return value, unlike a failure while reading,
    // which raises EInOutError.
    QVERIFY(!document.appendFile(path("missing.txt")));
    QVERIFY(!document.appendFile(path("no folder/missing.txt")));

    QCOMPARE(rowsOf(document), QStringList{"kept!"});
    QCOMPARE(document.revision(), revision);
    QVERIFY(document.canUndo());
}

void TestMemoDocument::readFailureKeepsTheRowsAndRaises()
{
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", "one\r\ntwo")));
    // This process's memory opens like a file, and reading its unmapped first page fails.
    QVERIFY_THROWS_EXCEPTION(EInOutError, document.appendFile("/proc/self/mem"));
    QCOMPARE(rowsOf(document), (QStringList{"one", "two", ""}));
    // The document has to stay usable after the exception: the empty last row from the first load
    // is still there and takes text.
    document.replace(at(2, 0), at(2, 0), QStringLiteral("three"));
    QCOMPARE(document.text(), QStringLiteral("one\ntwo\nthree"));
}

void TestMemoDocument::savesEditedRowsAsTheTextWouldBe_data()
{
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("typed");

    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("a lone break") << QStringLiteral("\n") << QString();
    // CR LF, CR, U+2028, U+2029 and LF are each one break in the document, and each is saved in
    // the same way whichever of them was put in.
    QTest::newRow("breaks of every kind")
        << QString::fromUtf8("a\r\nb\rc\u2028d\u2029e\n") << QString::fromUtf8("x\r\ny\u2029");
    QTest::newRow("marks go back to LF bytes")
        << QString::fromUtf8("\u240Aa\u240A") << QString::fromUtf8("b\u240A\n");
    // The euro sign and U+0153 do have bytes in Windows-1252 and must keep them. Omega, the emoji
    // and the Chinese character do not.
    QTest::newRow("characters Windows-1252 cannot hold become ?")
        << QString::fromUtf8("\u20AC\u03A9\U0001F600") << QString::fromUtf8("\u0153\u4E2D\n");
    // The high half goes to the end of the text and the low half into row 1, so the two never meet
    // as a pair and each is saved as a half by itself.
    QTest::newRow("a lone surrogate half") << QString(QChar(0xD83D)) << QString(QChar(0xDE00));
}

void TestMemoDocument::savesEditedRowsAsTheTextWouldBe()
{
    QFETCH(QString, filled);
    QFETCH(QString, typed);
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", "first\r\nlone\nLF\r\n\xe9\r\nlast")));
    // Column 2 lies inside "lone", in the middle of a loaded row. Rows 0 and 2 are left as loaded,
    // so the save has to mix edited rows with untouched ones.
    document.replace(at(1, 2), at(1, 2), typed);
    document.replace(document.end(), document.end(), filled);
    document.save(path("document.txt"));
    memoreference::writeFile(document.text(), path("text.txt"));
    QCOMPARE(readBytes(path("document.txt")), readBytes(path("text.txt")));

    // The same text in a document that never had a file behind it, so all its rows come from
    // setText().
    MemoDocument filledBox;
    filledBox.setText(filled);
    filledBox.save(path("document.txt"));
    memoreference::writeFile(filledBox.text(), path("text.txt"));
    QCOMPARE(readBytes(path("document.txt")), readBytes(path("text.txt")));
}

void TestMemoDocument::failedSaveRaisesAndLeavesWhatWasThere_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("the folder is a file") << QStringLiteral("plain/out.txt");
    QTest::newRow("the folder is missing") << QStringLiteral("missing/out.txt");
    QTest::newRow("the file is a folder") << QStringLiteral("folder");
}

void TestMemoDocument::failedSaveRaisesAndLeavesWhatWasThere()
{
    QFETCH(QString, target);
    // The name "plain" is a file here, so "plain/out.txt" has no folder it could be made in. The
    // name "folder", made next, is a target that cannot be replaced by a file.
    file("plain", "old\r\n");
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    MemoDocument document;
    document.setText(QStringLiteral("new"));

    QVERIFY_THROWS_EXCEPTION(EInOutError, document.save(dir_->filePath(target).toStdString()));

    QCOMPARE(readBytes(path("plain")), Bytes("old\r\n"));
    QVERIFY(QFileInfo(dir_->filePath(QStringLiteral("folder"))).isDir());
    // Hidden entries are listed too, so that a partly written file left beside the target by the
    // failed save would show up.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"folder", "plain"}));
}

void TestMemoDocument::replaceEditsAndUndoesExactly_data()
{
    QTest::addColumn<MemoPosition>("from");
    QTest::addColumn<MemoPosition>("to");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<qsizetype>("removedRows");
    QTest::addColumn<qsizetype>("insertedRows");
    QTest::addColumn<MemoPosition>("cursor");

    // The box holds "one\ntwo\nthree\n" from a file.
    QTest::newRow("insert inside a row")
        << at(1, 1) << at(1, 1) << QStringLiteral("XY") << QStringLiteral("one\ntXYwo\nthree\n")
        << qsizetype(1) << qsizetype(1) << at(1, 3);
    QTest::newRow("replace within a row")
        << at(2, 1) << at(2, 4) << QStringLiteral("-") << QStringLiteral("one\ntwo\nt-e\n")
        << qsizetype(1) << qsizetype(1) << at(2, 2);
    QTest::newRow("replace across rows")
        << at(0, 2) << at(2, 2) << QStringLiteral("+") << QStringLiteral("on+ree\n") << qsizetype(3)
        << qsizetype(1) << at(0, 3);
    QTest::newRow("break a row") << at(1, 1) << at(1, 1) << QStringLiteral("\n")
                                 << QStringLiteral("one\nt\nwo\nthree\n") << qsizetype(1)
                                 << qsizetype(2) << at(2, 0);
    // The stretch from the end of row 0 to the start of row 1 holds just the break, so removing it
    // joins the two rows.
    QTest::newRow("join two rows")
        << at(0, 3) << at(1, 0) << QString() << QStringLiteral("onetwo\nthree\n") << qsizetype(2)
        << qsizetype(1) << at(0, 3);
    // Four breaks turn row 1 into five rows: "twoa", "b", "c", "d" and an empty one, since nothing
    // followed the caret in "two". The cursor ends in that empty row, 1 + 4 = 5.
    QTest::newRow("CR LF is one break, CR and U+2029 one each")
        << at(1, 3) << at(1, 3) << QString::fromUtf8("a\r\nb\rc\u2029d\u2028")
        << QStringLiteral("one\ntwoa\nb\nc\nd\n\nthree\n") << qsizetype(1) << qsizetype(5)
        << at(5, 0);
    // Only the order CR LF joins into one break. LF CR gives two, so row 0 becomes three rows and
    // the cursor stands at the start of "one" in row 2.
    QTest::newRow("LF CR is two breaks")
        << at(0, 0) << at(0, 0) << QStringLiteral("\n\r") << QStringLiteral("\n\none\ntwo\nthree\n")
        << qsizetype(1) << qsizetype(3) << at(2, 0);
    QTest::newRow("type at the very end")
        << at(3, 0) << at(3, 0) << QStringLiteral("four") << QStringLiteral("one\ntwo\nthree\nfour")
        << qsizetype(1) << qsizetype(1) << at(3, 4);
    // (2, 99) becomes (2, 5), the end of "three", and (99, 99) becomes (3, 0), the end of the
    // text. What is replaced is the last break, so rows 2 and 3 become one.
    QTest::newRow("positions past the end are clamped")
        << at(2, 99) << at(99, 99) << QStringLiteral("!") << QStringLiteral("one\ntwo\nthree!")
        << qsizetype(2) << qsizetype(1) << at(2, 6);
    // The two positions are put in order first. The text from (0, 1) to (1, 3) goes, and with it
    // the break, which leaves "o".
    QTest::newRow("positions the wrong way round")
        << at(1, 3) << at(0, 1) << QString() << QStringLiteral("o\nthree\n") << qsizetype(2)
        << qsizetype(1) << at(0, 1);
    // A document keeps at least one row: four rows go and one empty row comes back.
    QTest::newRow("everything away") << at(0, 0) << at(3, 0) << QString() << QString()
                                     << qsizetype(4) << qsizetype(1) << at(0, 0);
}

void TestMemoDocument::replaceEditsAndUndoesExactly()
{
    QFETCH(MemoPosition, from);
    QFETCH(MemoPosition, to);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    QFETCH(qsizetype, removedRows);
    QFETCH(qsizetype, insertedRows);
    QFETCH(MemoPosition, cursor);
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", "one\r\ntwo\r\nthree\r\n")));
    const QString before = document.text();
    // Taken before the edit, since clamping depends on the rows there are at that moment. The
    // positions are ordered and then clamped, which gives the stretch that replace() has to work
    // on.
    const MemoPosition first = document.clamped(std::min(from, to));
    const MemoPosition last = document.clamped(std::max(from, to));

    const MemoChange change = document.replace(from, to, inserted);
    QCOMPARE(document.text(), after);
    QCOMPARE(change.row, first.row);
    QCOMPARE(change.removedRows, removedRows);
    QCOMPARE(change.insertedRows, insertedRows);
    QCOMPARE(change.cursor, cursor);
    QCOMPARE(document.rowCount(), after.count(u'\n') + 1);

    const MemoChange undone = document.undo();
    QCOMPARE(document.text(), before);
    // Undo reports the same place as the edit with the two row counts exchanged, and redo
    // exchanges them back.
    QCOMPARE(undone.row, first.row);
    QCOMPARE(undone.removedRows, insertedRows);
    QCOMPARE(undone.insertedRows, removedRows);
    // The cursor goes to the end of the stretch that came back, whichever of the two positions was
    // passed first.
    QCOMPARE(undone.cursor, last);

    const MemoChange redone = document.redo();
    QCOMPARE(document.text(), after);
    QCOMPARE(redone.removedRows, removedRows);
    QCOMPARE(redone.insertedRows, insertedRows);
    QCOMPARE(redone.cursor, cursor);

    document.save(path("document.txt"));
    memoreference::writeFile(after, path("text.txt"));
    QCOMPARE(readBytes(path("document.txt")), readBytes(path("text.txt")));
}

void TestMemoDocument::undoAndRedoWalkTheSteps()
{
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", "a\nb\r\nc\r\n")));
    QVERIFY(!document.canUndo());
    const QStringList texts{document.text()};
    // The loaded rows are "a", mark, "b" in row 0 and "c" in row 1. Replacing from (0, 1) to (1,
    // 1) leaves "aX" and "Y", so the first edit takes away a loaded row with a mark, which undo
    // has to bring back.
    document.replace(at(0, 1), at(1, 1), QStringLiteral("X\nY"));
    const QString second = document.text();
    document.replace(at(0, 0), at(0, 0), QStringLiteral("\u2029"));
    const QString third = document.text();

    QCOMPARE(document.undo().cursor, at(0, 0));
    QCOMPARE(document.text(), second);
    QCOMPARE(document.undo().cursor, at(1, 1));
    QCOMPARE(document.text(), texts.first());
    QCOMPARE(document.rowText(0), QString::fromUtf8("a\u240Ab"));
    QVERIFY(!document.canUndo());
    QVERIFY(document.canRedo());
    QCOMPARE(document.redo().cursor, at(1, 1));
    QCOMPARE(document.redo().cursor, at(1, 0));
    QCOMPARE(document.text(), third);
    QVERIFY(!document.canRedo());
    // Nothing left to do: nothing changes.
    const std::uint64_t revision = document.revision();
    // With nothing left to redo, the change that comes back covers no rows, and the revision stays
    // as it was. A caller can pass such a change on like any other.
    const MemoChange none = document.redo();
    QCOMPARE(none.removedRows + none.insertedRows, qsizetype(0));
    QCOMPARE(document.text(), third);
    QCOMPARE(document.revision(), revision);
}

void TestMemoDocument::typingJoinsOneStep()
{
    MemoDocument document;
    document.setText(QStringLiteral("ab"));
    document.replace(at(0, 1), at(0, 1), QStringLiteral("x"), MemoEditKind::Typing);
    document.replace(at(0, 2), at(0, 2), QStringLiteral("y"), MemoEditKind::Typing);
    // A typed break does not end the step: typing goes on at the start of the new row. Each of
    // these four edits starts where the one before left the cursor, which is what joins them.
    document.replace(at(0, 3), at(0, 3), QStringLiteral("\n"), MemoEditKind::Typing);
    document.replace(at(1, 0), at(1, 0), QStringLiteral("z"), MemoEditKind::Typing);
    QCOMPARE(document.text(), QStringLiteral("axy\nzb"));

    const MemoChange undone = document.undo();
    QCOMPARE(document.text(), QStringLiteral("ab"));
    QCOMPARE(undone.row, qsizetype(0));
    // The step is undone as a whole: two rows, "axy" and "zb", become one again, and the cursor
    // goes back to where typing began.
    QCOMPARE(undone.removedRows, qsizetype(2));
    QCOMPARE(undone.insertedRows, qsizetype(1));
    QCOMPARE(undone.cursor, at(0, 1));
    QVERIFY(!document.canUndo());
    QCOMPARE(document.redo().cursor, at(1, 1));
    QCOMPARE(document.text(), QStringLiteral("axy\nzb"));
}

void TestMemoDocument::typingStepEndsAt_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("afterOneUndo");

    // "xy" is typed into "ab" at column 1, then comes `between`, then "z" at the caret.
    QTest::newRow("nothing") << QString() << QStringLiteral("ab");
    QTest::newRow("the caret moved") << QStringLiteral("close") << QStringLiteral("axyb");
    QTest::newRow("an edit that is no typing")
        << QStringLiteral("paste") << QStringLiteral("axy!b");
    // A step that has been undone and redone is finished. Typing at the very place where it ended
    // starts a new one.
    QTest::newRow("undo and redo") << QStringLiteral("undo redo") << QStringLiteral("axyb");
    // The "b" after the typed text is replaced by "c", then "z" follows it, which gives "axycz".
    // One undo takes both letters away and brings "b" back, so these two are one step, apart from
    // "xy".
    QTest::newRow("typing over a selection")
        << QStringLiteral("overtype") << QStringLiteral("axyb");
    QTest::newRow("typing over what was typed")
        << QStringLiteral("retype") << QStringLiteral("axyb");
    // The "-" typed at the start moves the text on by one, so the former caret is at column 4. The
    // "z" typed there does not join the "-", and one undo leaves the "-" in place.
    QTest::newRow("typing somewhere else")
        << QStringLiteral("elsewhere") << QStringLiteral("-axyb");
}

void TestMemoDocument::typingStepEndsAt()
{
    QFETCH(QString, between);
    QFETCH(QString, afterOneUndo);
    MemoDocument document;
    document.setText(QStringLiteral("ab"));
    document.replace(at(0, 1), at(0, 1), QStringLiteral("x"), MemoEditKind::Typing);
    MemoPosition caret =
        document.replace(at(0, 2), at(0, 2), QStringLiteral("y"), MemoEditKind::Typing).cursor;
    if (between == QLatin1String("close")) {
        document.closeUndoStep();
    } else if (between == QLatin1String("paste")) {
        caret = document.replace(caret, caret, QStringLiteral("!")).cursor;
    } else if (between == QLatin1String("undo redo")) {
        document.undo();
        caret = document.redo().cursor;
    } else if (between == QLatin1String("overtype")) {
        // Typed over a selection: a typing step of its own, which typing at its end continues.
        caret = document.replace(caret, at(0, 4), QStringLiteral("c"), MemoEditKind::Typing).cursor;
    } else if (between == QLatin1String("retype")) {
        // Ends where the typing stopped, but takes away more than the typing put in.
        caret = document.replace(at(0, 0), caret, QStringLiteral("c"), MemoEditKind::Typing).cursor;
    } else if (between == QLatin1String("elsewhere")) {
        document.replace(at(0, 0), at(0, 0), QStringLiteral("-"), MemoEditKind::Typing);
        caret = at(0, 4);
    }
    // In the row "nothing" this continues the step of "xy", so the undo goes back to "ab". In the
    // others the undo shows which edits "z" was joined with.
    document.replace(caret, caret, QStringLiteral("z"), MemoEditKind::Typing);
    document.undo();
    QCOMPARE(document.text(), afterOneUndo);
}

void TestMemoDocument::deletionRunsJoinOneStep_data()
{
    QTest::addColumn<MemoPosition>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterOneUndo");
    QTest::addColumn<MemoChange>("undone");

    // The box holds "one\ntwo\nthree\n" from a file. B is a Backspace, D a Delete, a letter is
    // typed; < moves the caret left without closing the step, | closes it; u undoes, r redoes.
    const QString loaded = QStringLiteral("one\ntwo\nthree\n");
    QTest::newRow("Backspaces in a row")
        << at(1, 3) << QStringLiteral("BBB") << QStringLiteral("one\n\nthree\n") << loaded
        << MemoChange{1, 1, 1, at(1, 3)};
    // Goes through "t", the break and the "e" of "one". The step began in row 1 but its change is
    // told from row 0, where it ended: one row becomes two again.
    QTest::newRow("Backspaces across a row break")
        << at(1, 1) << QStringLiteral("BBB") << QStringLiteral("onwo\nthree\n") << loaded
        << MemoChange{0, 1, 2, at(1, 1)};
    // Delete leaves the caret at (1, 0), but undo puts the cursor behind what came back, at (2,
    // 0), as it does for other edits.
    QTest::newRow("Deletes in a row and across a break")
        << at(1, 0) << QStringLiteral("DDDD") << QStringLiteral("one\nthree\n") << loaded
        << MemoChange{1, 1, 2, at(2, 0)};
    QTest::newRow("Deletes from a break into the row after")
        << at(0, 3) << QStringLiteral("DDDDD") << QStringLiteral("onethree\n") << loaded
        << MemoChange{0, 1, 3, at(2, 0)};
    // Backspace removes "w" and Delete removes "o" at the same caret. The places touch, yet the
    // two kinds do not join, so one undo brings back "o" alone.
    QTest::newRow("Backspace then Delete")
        << at(1, 2) << QStringLiteral("BD") << QStringLiteral("one\nt\nthree\n")
        << QStringLiteral("one\nto\nthree\n") << MemoChange{1, 1, 1, at(1, 2)};
    QTest::newRow("Delete then Backspace")
        << at(1, 1) << QStringLiteral("DB") << QStringLiteral("one\no\nthree\n")
        << QStringLiteral("one\nto\nthree\n") << MemoChange{1, 1, 1, at(1, 1)};
    // After the first Backspace the caret stands at column 2. Moved to column 1, the next one
    // takes "t" and leaves "w", which does not touch the stretch removed before, so it is a step
    // of its own.
    QTest::newRow("a Backspace somewhere else")
        << at(1, 3) << QStringLiteral("B<B") << QStringLiteral("one\nw\nthree\n")
        << QStringLiteral("one\ntw\nthree\n") << MemoChange{1, 1, 1, at(1, 1)};
    QTest::newRow("a Delete somewhere else")
        << at(1, 1) << QStringLiteral("D<D") << QStringLiteral("one\no\nthree\n")
        << QStringLiteral("one\nto\nthree\n") << MemoChange{1, 1, 1, at(1, 1)};
    QTest::newRow("the step closed")
        << at(1, 3) << QStringLiteral("B|B") << QStringLiteral("one\nt\nthree\n")
        << QStringLiteral("one\ntw\nthree\n") << MemoChange{1, 1, 1, at(1, 2)};
    QTest::newRow("typing then Backspaces")
        << at(1, 3) << QStringLiteral("xyBB") << loaded << QStringLiteral("one\ntwoxy\nthree\n")
        << MemoChange{1, 1, 1, at(1, 5)};
    QTest::newRow("Backspaces then typing")
        << at(1, 3) << QStringLiteral("BBxy") << QStringLiteral("one\ntxy\nthree\n")
        << QStringLiteral("one\nt\nthree\n") << MemoChange{1, 1, 1, at(1, 1)};
    QTest::newRow("Backspaces after undo and redo")
        << at(1, 3) << QStringLiteral("BBurB") << QStringLiteral("one\n\nthree\n")
        << QStringLiteral("one\nt\nthree\n") << MemoChange{1, 1, 1, at(1, 1)};
}

void TestMemoDocument::deletionRunsJoinOneStep()
{
    QFETCH(MemoPosition, caret);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QString, afterOneUndo);
    QFETCH(MemoChange, undone);
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", "one\r\ntwo\r\nthree\r\n")));
    for (const QChar key : keys) {
        // Keys move by offset and not by column, so that a Backspace at column 0 or a Delete at a
        // row's end takes the break between two rows. Columns alone would need a case for that.
        const qsizetype offset = document.offsetOf(caret);
        if (key == u'B') {
            caret = document
                        .replace(document.positionAt(offset - 1), caret, QString(),
                                 MemoEditKind::Backspace)
                        .cursor;
        } else if (key == u'D') {
            caret = document
                        .replace(caret, document.positionAt(offset + 1), QString(),
                                 MemoEditKind::Delete)
                        .cursor;
        } else if (key == u'<') {
            caret = document.positionAt(offset - 1);
        } else if (key == u'|') {
            document.closeUndoStep();
        } else if (key == u'u') {
            caret = document.undo().cursor;
        } else if (key == u'r') {
            caret = document.redo().cursor;
        } else {
            caret = document.replace(caret, caret, key, MemoEditKind::Typing).cursor;
        }
    }
    QCOMPARE(document.text(), after);
    const QStringList before = rowsOf(document);

    const MemoChange change = document.undo();
    QCOMPARE(document.text(), afterOneUndo);
    QCOMPARE(change.row, undone.row);
    QCOMPARE(change.removedRows, undone.removedRows);
    QCOMPARE(change.insertedRows, undone.insertedRows);
    // Each table row ends on a key that edits, so the undo above reverses the step this key
    // belongs to.
    QCOMPARE(change.cursor, undone.cursor);
    checkChange(before, rowsOf(document), change);

    const MemoChange redone = document.redo();
    QCOMPARE(document.text(), after);
    QCOMPARE(redone.row, undone.row);
    QCOMPARE(redone.removedRows, undone.insertedRows);
    QCOMPARE(redone.insertedRows, undone.removedRows);
    // Redo has to leave the cursor where the last key left it, not where undo had put it.
    QCOMPARE(redone.cursor, caret);
}

void TestMemoDocument::backspacesThroughALongRowUndoAtOnce()
{
    // A row of a million characters, the caret in its middle.
    Bytes content(1 << 20, 'x');
    // Every seventh character differs from its neighbours, so that text put back a few places off
    // would show in the comparison.
    for (std::size_t i = 0; i < content.size(); i += 7)
        content[i] = static_cast<char>('a' + i % 26);
    const std::string in = file("in.txt", content);
    MemoDocument document;
    QVERIFY(document.appendFile(in));
    const QString loaded = document.text();
    const qsizetype middle = qsizetype(1) << 19;
    MemoPosition caret = at(0, middle);
    for (int i = 0; i < 200; ++i)
        caret = document.replace(at(0, caret.column - 1), caret, QString(), MemoEditKind::Backspace)
                    .cursor;
    QCOMPARE(caret, at(0, middle - 200));
    // The loaded text is the row and the break before the empty last row. One is taken off for
    // that break and 200 for the characters deleted.
    QCOMPARE(document.rowLength(0), loaded.size() - 1 - 200);
    QCOMPARE(document.text(), QString(loaded).remove(middle - 200, 200));

    const MemoChange change = document.undo();
    // Two hundred deletions made one step, so a single undo has used up the history.
    QVERIFY(!document.canUndo());
    QCOMPARE(change.cursor, at(0, middle));
    QCOMPARE(document.text(), loaded);
    document.save(path("saved.txt"));
    // The file had no line end, and saving gives its line one.
    QCOMPARE(readBytes(path("saved.txt")), content + "\r\n");

    document.redo();
    QCOMPARE(document.text(), QString(loaded).remove(middle - 200, 200));
}

void TestMemoDocument::rowsBackAsLoadedSaveTheirBytes()
{
    // Every byte a line can hold, the lone LF and the five Windows-1252 leaves unassigned too.
    Bytes line;
    // CR would end the line and byte 26 the file, so these two are left out and the line has 254
    // bytes.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != 26)
            line += static_cast<char>(byte);
    const Bytes content = line + "\r\n" + line + "\r\n";
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", content)));
    document.replace(at(0, 100), at(0, 100), QStringLiteral("typed"), MemoEditKind::Typing);
    document.replace(at(1, 9), at(1, 10), QString(), MemoEditKind::Delete);
    // A character that Windows-1252 cannot hold makes the row one that file bytes cannot express
    // for a while. After the undo it must be savable as loaded all the same.
    document.replace(at(1, 40), at(1, 50), QString::fromUtf8("\u4E2D"));
    while (document.canUndo())
        document.undo();
    document.save(path("saved.txt"));
    // Byte for byte the file that was loaded, including the bytes that stand for no character.
    QCOMPARE(readBytes(path("saved.txt")), content);
}

void TestMemoDocument::newEditDropsTheRedo()
{
    MemoDocument document;
    document.setText(QStringLiteral("abc"));
    document.replace(at(0, 3), at(0, 3), QStringLiteral("d"), MemoEditKind::Typing);
    document.undo();
    QVERIFY(document.canRedo());
    // Put in at another place than the step undone, and still all of the redo is dropped, not just
    // the part it overlaps.
    document.replace(at(0, 0), at(0, 0), QStringLiteral(">"), MemoEditKind::Typing);
    QVERIFY(!document.canRedo());
    QCOMPARE(document.text(), QStringLiteral(">abc"));

    // Filling and loading are no edits: they leave nothing to undo or redo.
    document.undo();
    // Makes sure there is a redo for the load to clear. Otherwise the two checks after it would
    // hold without the load doing anything.
    QVERIFY(document.canRedo());
    QVERIFY(document.appendFile(file("in.txt", "x\r\n")));
    QVERIFY(!document.canUndo());
    QVERIFY(!document.canRedo());
    document.replace(at(0, 0), at(0, 0), QStringLiteral("y"));
    document.setText(QStringLiteral("new"));
    QVERIFY(!document.canUndo());
}

void TestMemoDocument::deletingEveryLoadedRowUndoes()
{
    Bytes content;
    for (int i = 0; i < 2000; ++i)
        content += "line " + std::to_string(i) + (i % 7 == 0 ? "\n" : "") + "\r\n";
    const std::string in = file("in.txt", content);
    MemoDocument document;
    QVERIFY(document.appendFile(in));
    const QString before = document.text();
    document.replace(at(0, 0), document.end(), QString());
    // The row that is left is empty and has no characters, the same state as a new document.
    QCOMPARE(document.rowCount(), qsizetype(1));
    QCOMPARE(document.characterCount(), qsizetype(0));
    document.undo();
    // 2000 lines and the empty row after the last line break. The lone LF in every seventh line
    // ends no row and has to come back as that byte when saved.
    QCOMPARE(document.rowCount(), qsizetype(2001));
    QCOMPARE(document.text(), before);
    document.save(path("saved.txt"));
    QCOMPARE(readBytes(path("saved.txt")), content);
}

void TestMemoDocument::everyChangeRaisesTheRevision()
{
    MemoDocument document;
    std::uint64_t last = document.revision();
    // Compares with the revision at the previous call and then remembers the present one, so each
    // check covers just what was done since the last.
    const auto raised = [&document, &last] {
        const bool higher = document.revision() > last;
        last = document.revision();
        return higher;
    };
    document.setText(QStringLiteral("a"));
    QVERIFY(raised());
    QVERIFY(document.appendFile(file("in.txt", "b\r\n")));
    QVERIFY(raised());
    document.replace(at(0, 0), at(0, 0), QStringLiteral("c"), MemoEditKind::Typing);
    QVERIFY(raised());
    document.replace(at(0, 1), at(0, 1), QStringLiteral("d"), MemoEditKind::Typing);
    QVERIFY(raised());
    document.undo();
    QVERIFY(raised());
    document.redo();
    QVERIFY(raised());
    // Closing the step, replacing nothing by nothing and saving all leave the text alone, so the
    // revision must stand still through the three of them.
    document.closeUndoStep();
    document.replace(at(0, 0), at(0, 0), QString());
    document.save(path("out.txt"));
    QVERIFY(!raised());
}

void TestMemoDocument::offsetsAndPositionsFollowTheEdits()
{
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", "first\r\nlone\nLF\r\n\r\nlast\r\n")));
    const auto checkAll = [&document] {
        const QString text = document.text();
        QCOMPARE(document.characterCount(), text.size());
        // Runs up to and including the size, the position after the last character. Offsets
        // between the halves of a pair are tried as well: positionAt() has to keep them, although
        // clamped() would move such a position to the front of the pair.
        for (qsizetype offset = 0; offset <= text.size(); ++offset) {
            const MemoPosition position = document.positionAt(offset);
            QCOMPARE(document.offsetOf(position), offset);
            QCOMPARE(document.text(MemoPosition{}, position), text.left(offset));
        }
        // Offsets outside the text go to its two ends.
        QCOMPARE(document.positionAt(-5), at(0, 0));
        QCOMPARE(document.positionAt(text.size() + 5), document.end());
    };
    checkAll();
    // Brings in a pair and a break at once, so later offsets move by the two units of the pair,
    // the break and the letter, and the rows below move down by one.
    document.replace(at(1, 2), at(1, 2), QString::fromUtf8("\U0001F600\nx"));
    checkAll();
    document.replace(at(0, 0), at(0, 5), QString());
    checkAll();
    document.replace(at(3, 0), at(4, 2), QStringLiteral("\n\n"));
    checkAll();
    document.undo();
    checkAll();
    // Appends after edits and an undo, so the offsets have to go on correctly from edited rows
    // into newly loaded ones.
    QVERIFY(document.appendFile(file("more.txt", "more\r\n")));
    checkAll();
}

namespace {

// The text a replacement gives when made on the whole text at once: every break a '\n', and
// never between the halves of a pair.
void replacePlain(QString& text, qsizetype from, qsizetype to, QString inserted)
{
    // In "a", a pair and "b", offset 2 lies between the halves and becomes 1. This is the same
    // move that positionsAreClamped expects of the document.
    const auto outOfPair = [&text](qsizetype at) {
        return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() &&
                       text[at].isLowSurrogate()
                   ? at - 1
                   : at;
    };
    from = outOfPair(from);
    to = outOfPair(to);
    // CR LF has to go first. If single CRs were replaced before it, each CR LF would turn into two
    // breaks.
    inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar breaks :
         {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        inserted.replace(breaks, QLatin1Char('\n'));
    // The offsets may come in either order, as they may for the document.
    text.replace(std::min(from, to), std::abs(to - from), inserted);
}

} // namespace

namespace {

// Edits as a person makes them, made both on a document and on its text as one plain string.
class RandomEditor
{
public:
    // The document should be freshly loaded and without edits: its text here becomes the first
    // entry of texts_, which walkTheHistory expects to reach when everything is undone. texts_ is
    // made from plain_, so plain_ has to stay declared before it.
    RandomEditor(MemoDocument& document, QRandomGenerator& random)
        : document_(document), random_(random), plain_(document.text()), texts_{plain_}
    {
    }

    const QString& plain() const { return plain_; }
    // The text after every edit so far, the loaded text first.
    const QStringList& texts() const { return texts_; }

    // A replacement of any stretch, breaks included, by anything.
    void replaceAnything()
    {
        const qsizetype from = random_.bounded(plain_.size() + 1);
        // One time in four a second offset is drawn, which may lie before the first. Otherwise the
        // edit is a pure insertion, so the text is not deleted away in long stretches each time.
        const qsizetype to = random_.bounded(4) == 0 ? random_.bounded(plain_.size() + 1) : from;
        make(from, to, pieces(random_.bounded(3), AllPieces()), MemoEditKind::Other);
    }

    // A replacement inside one row by text that breaks none.
    void replaceInRow()
    {
        const qsizetype from = random_.bounded(plain_.size() + 1);
        qsizetype to = from;
        // Goes on with a chance of two in three for each character and stops before a break, so
        // the stretch stays short and inside its row.
        while (to < plain_.size() && plain_[to] != u'\n' && random_.bounded(3) != 0)
            ++to;
        make(from, to, pieces(random_.bounded(3), RowPieces()), MemoEditKind::Other);
    }

    void type()
    {
        qsizetype caret = random_.bounded(plain_.size() + 1);
        // One to five keys. Each starts at the caret the last one left, which gives the document a
        // chance to join them into one step.
        for (int key = random_.bounded(1, 6); key > 0; --key)
            caret = make(caret, caret, pieces(1, AllPieces()), MemoEditKind::Typing);
    }

    void backspace()
    {
        qsizetype caret = random_.bounded(plain_.size() + 1);
        // The caret can reach the start of the text before the keys run out, and there is nothing
        // before offset 0 to take.
        for (int key = random_.bounded(1, 6); key > 0 && caret > 0; --key)
            caret = make(previousCharacter(caret), caret, QString(), MemoEditKind::Backspace);
    }

    void deleteForward()
    {
        qsizetype caret = random_.bounded(plain_.size() + 1);
        for (int key = random_.bounded(1, 6); key > 0 && caret < plain_.size(); --key)
            caret = make(caret, nextCharacter(caret), QString(), MemoEditKind::Delete);
    }

private:
    static const QStringList& AllPieces()
    {
        // Includes breaks of several kinds, the LF mark, a pair and a character Windows-1252
        // cannot hold. The hex and Unicode pieces go into text as well as into saved files.
        static const QStringList pieces{"a",
                                        QString::fromUtf8("\u00E9"),
                                        "\n",
                                        "\r\n",
                                        "\r",
                                        QString::fromUtf8("\u2029"),
                                        QString::fromUtf8("\u240A"),
                                        QString::fromUtf8("\U0001F600"),
                                        QString::fromUtf8("\u03A9")};
        return pieces;
    }
    static const QStringList& RowPieces()
    {
        static const QStringList pieces{"a", QString::fromUtf8("\u00E9"),
                                        QString::fromUtf8("\u240A"),
                                        QString::fromUtf8("\U0001F600")};
        return pieces;
    }

    QString pieces(int count, const QStringList& from)
    {
        QString text;
        // Pieces can combine: "\r" followed by "\n" in one replacement counts as one break, while
        // the same two typed one after the other are two.
        for (; count > 0; --count)
            text += from[random_.bounded(from.size())];
        return text;
    }

    bool startsPair(qsizetype at) const
    {
        return at + 1 < plain_.size() && plain_[at].isHighSurrogate() &&
               plain_[at + 1].isLowSurrogate();
    }
    qsizetype previousCharacter(qsizetype at) const
    {
        // With a pair in front of offset 5, startsPair(3) holds and the result is 3, so the pair
        // goes as one character. The callers see to it that the offset is above 0.
        return at >= 2 && startsPair(at - 2) ? at - 2 : at - 1;
    }
    qsizetype nextCharacter(qsizetype at) const { return startsPair(at) ? at + 2 : at + 1; }

    // Makes the edit on both and checks they agree; the offset of the caret after it.
    qsizetype make(qsizetype from, qsizetype to, const QString& text, MemoEditKind kind)
    {
        // Taken before the edit, since checkChange needs the rows on both sides of it. The offsets
        // are turned into positions on the unedited text too, as the arguments are worked out
        // before replace() runs.
        const QStringList rowsBefore = rowsOf(document_);
        const MemoChange change =
            document_.replace(document_.positionAt(from), document_.positionAt(to), text, kind);
        replacePlain(plain_, from, to, text);
        texts_ << plain_;
        // QCOMPARE leaves its function with a plain return, which a function that returns a value
        // cannot have. The lambda returns nothing, so a failure ends the checks there and the
        // caller finds it through currentTestFailed().
        [&] {
            QCOMPARE(document_.text(), plain_);
            QCOMPARE(document_.characterCount(), plain_.size());
            checkChange(rowsBefore, rowsOf(document_), change);
        }();
        return document_.offsetOf(change.cursor);
    }

    MemoDocument& document_;
    // Shared with the test that made it, so the choice of edits and the edits themselves come from
    // one sequence and repeat together.
    QRandomGenerator& random_;
    // What the document's text has to be. Breaks are kept in it as "\n" whichever kind was
    // inserted, so its offsets match those of the document.
    QString plain_;
    QStringList texts_;
};

} // namespace

// Runs of unedited rows go out straight from the bytes read, megabytes at a time; where a row was
// edited, or its line ended otherwise than in CR LF, the run stops and the row is saved as a row.
void TestMemoDocument::largeRunsOfUneditedRowsAreSavedAsRead()
{
    Bytes before, after;
    for (int i = 0; i < 150000; ++i)
        before += "line " + std::to_string(i) + "\r\n";
    for (int i = 0; i < 100000; ++i)
        after += "row\n" + std::to_string(i) + "\r\n";
    MemoDocument document;
    QVERIFY(document.appendFile(file("in.txt", before + "ends in CR\r" + after)));
    // The row "y" has no line end in its file, and the rows before it come from another file, so
    // the save has to go from the bytes of one into those of the other.
    QVERIFY(document.appendFile(file("more.txt", "x\r\ny")));
    document.replace(MemoPosition{70000, 0}, MemoPosition{70000, 4}, QStringLiteral("\u00E9dited"));
    document.save(path("saved.txt"));

    // The lone CR becomes CR LF and the last row gains a CR LF. The lone LFs inside the rows of
    // `after` stay as they are.
    Bytes expected = before + "ends in CR\r\n" + after + "x\r\ny\r\n";
    expected.replace(expected.find("line 70000"), 4,
                     "\xe9"
                     "dited");
    const Bytes saved = readBytes(path("saved.txt"));
    // The size is compared first because its failure gives two numbers. The check of the whole
    // content after it tells no more than whether it held.
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
}

// A line of `length` bytes with blanks, Windows-1252 letters and lone LFs among the letters.
static Bytes longLine(std::size_t length, char seed)
{
    Bytes line;
    // The first case that fits wins: offset 0 is an LF, 13 a blank, 31 the byte \xe9 and 1 the
    // letter after the seed. Where two cases meet, as at 403 = 13 * 31, the blank comes first.
    for (std::size_t i = 0; i < length; ++i)
        line += i % 97 == 0 ? '\n' : i % 13 == 0 ? ' ' : i % 31 == 0 ? '\xe9' : char(seed + i % 26);
    return line;
}

void TestMemoDocument::randomEditsFollowThePlainText_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("edits");
    // Loads as "ab", "cd" and "ef" in one row with a mark between them, an empty row from the
    // second CR, the row of \xe9 and the empty last row.
    QTest::newRow("short rows") << Bytes("ab\r\ncd\nef\r\r\n\xe9\r\n") << 30 << 40;
    // Rows long enough to be edited in pieces, one of them as long as a piece grows.
    QTest::newRow("long rows") << Bytes("ab\r\n" + longLine(9000, 'a') + "\r\n" +
                                        longLine(MemoRowText::PieceGrowth + 1, 'A') + "\r\nz")
                               << 12 << 150;
}

void TestMemoDocument::randomEditsFollowThePlainText()
{
    QFETCH(Bytes, content);
    QFETCH(int, runs);
    QFETCH(int, edits);
    QRandomGenerator random(808);
    for (int run = 0; run < runs; ++run) {
        MemoDocument document;
        QVERIFY(document.appendFile(file("in.txt", content)));
        RandomEditor editor(document, random);
        for (int edit = 0; edit < edits && !QTest::currentTestFailed(); ++edit) {
            // Closes the step about once in eight edits, so the history holds both joined steps
            // and steps cut short.
            if (random.bounded(8) == 0)
                document.closeUndoStep();
            switch (random.bounded(5)) {
            case 0:
                editor.replaceAnything();
                break;
            case 1:
                editor.replaceInRow();
                break;
            case 2:
                editor.type();
                break;
            case 3:
                editor.backspace();
                break;
            default:
                editor.deleteForward();
                break;
            }
            const qsizetype offset = random.bounded(editor.plain().size() + 1);
            QCOMPARE(document.offsetOf(document.positionAt(offset)), offset);
        }
        // Once a check has failed, the document and the plain text may differ, and the comparisons
        // that follow would say nothing new.
        if (QTest::currentTestFailed())
            return;
        document.save(path("edited.txt"));
        memoreference::writeFile(editor.plain(), path("plain.txt"));
        QCOMPARE(readBytes(path("edited.txt")), readBytes(path("plain.txt")));
        walkTheHistory(document, editor.texts());
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("run %1").arg(run)));
    }
}

// Every undo goes back to a text there was before the last one, the first undo of all to the
// text loaded; redo walks the same texts forward; the changes cover every row that changed.
void TestMemoDocument::walkTheHistory(MemoDocument& document, const QStringList& texts)
{
    // rowsSeen[n] holds the rows after n undos, and changes[n] is the undo that led from
    // rowsSeen[n] to rowsSeen[n + 1]. The redo loop below relies on this pairing.
    QList<QStringList> rowsSeen{rowsOf(document)};
    QList<MemoChange> changes;
    qsizetype at = texts.size() - 1;
    while (document.canUndo()) {
        changes << document.undo();
        rowsSeen << rowsOf(document);
        checkChange(rowsSeen[rowsSeen.size() - 2], rowsSeen.back(), changes.back());
        // Has to come before the search: with `at` at 0 the start index would be -1, which
        // lastIndexOf takes as the end of the list.
        QVERIFY2(at > 0, "more undo steps than edits");
        // Finds the latest earlier text that fits. One undo may pass over several entries, since
        // joined edits share a step, and edits that changed nothing left equal texts in the list.
        const qsizetype earlier = texts.lastIndexOf(document.text(), at - 1);
        QVERIFY2(earlier >= 0, "an undo gave a text there never was");
        at = earlier;
    }
    QCOMPARE(document.text(), texts.first());
    document.save(path("undone.txt"));
    memoreference::writeFile(texts.first(), path("text.txt"));
    QCOMPARE(readBytes(path("undone.txt")), readBytes(path("text.txt")));

    // Walks the changes backwards, as the last undo is the first to be redone. Redoing changes[n]
    // has to give rowsSeen[n], with the row counts of the undo exchanged.
    for (qsizetype undone = changes.size() - 1; undone >= 0; --undone) {
        QVERIFY(document.canRedo());
        const MemoChange change = document.redo();
        QCOMPARE(rowsOf(document), rowsSeen[undone]);
        QCOMPARE(change.row, changes[undone].row);
        QCOMPARE(change.removedRows, changes[undone].insertedRows);
        QCOMPARE(change.insertedRows, changes[undone].removedRows);
    }
    QVERIFY(!document.canRedo());
    QCOMPARE(document.text(), texts.back());
}

void TestMemoDocument::positionsAreClamped_data()
{
    QTest::addColumn<MemoPosition>("position");
    QTest::addColumn<MemoPosition>("clamped");
    // The box holds "a😀b" and "cd".
    QTest::newRow("inside") << at(1, 1) << at(1, 1);
    // Row and column are clamped each by itself: the column asked for is kept when the row is
    // moved, as long as the new row is long enough.
    QTest::newRow("before the first row") << at(-1, 1) << at(0, 1);
    QTest::newRow("before a row's start") << at(1, -3) << at(1, 0);
    QTest::newRow("past a row's end") << at(1, 9) << at(1, 2);
    QTest::newRow("past the last row") << at(7, 1) << at(1, 1);
    // Columns count UTF-16 units, so the emoji takes columns 1 and 2 and the row is 4 long. Column
    // 2 lies inside the pair and goes back to 1, while 3, behind the pair, stays.
    QTest::newRow("between the halves of a pair") << at(0, 2) << at(0, 1);
    QTest::newRow("after a pair") << at(0, 3) << at(0, 3);
    QTest::newRow("a row's end") << at(0, 4) << at(0, 4);
}

void TestMemoDocument::positionsAreClamped()
{
    QFETCH(MemoPosition, position);
    QFETCH(MemoPosition, clamped);
    MemoDocument document;
    document.setText(QString::fromUtf8("a\U0001F600b\ncd"));
    QCOMPARE(document.clamped(position), clamped);
    QCOMPARE(document.end(), at(1, 2));
}

// Runs with a QCoreApplication alone, as the document needs no widgets and so no display.
QTEST_GUILESS_MAIN(TestMemoDocument)
#include "tst_memodocument.moc"
