// Hostile input files: every file the program reads, replaced in turn by something it must
// survive. Each row says what the person is told; every row also proves that nothing hangs or
// crashes and that no file changes except the script, which only a successful run replaces.
#include "Workspace.h"
#include "core/Cp1252.h"
#include "core/IoError.h"
#include "core/TextReader.h"
#include "model/ClassEditor.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"
#include "textbox/MemoFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the window: what would be shown as a box is collected in one list, so a row can
// check the texts and their order together. Messages get the prefix "message: ", which tells them
// apart from error boxes, whose text is stored bare.
class Person : public UserInterface
{
public:
    QStringList shown; // error boxes and messages, in order
    Bytes typedName;
    void showMessage(const Bytes& text) override
    {
        shown << "message: " + QString::fromStdString(text);
    }
    void showIoError(const EInOutError& error) override
    {
        shown << QString::fromStdString(error.what());
    }
    bool confirmDeleteAll() override { return false; }
    // Returns true, as a person pressing OK would, with whatever the test put in typedName
    // beforehand.
    bool promptClassName(DialogParams& params) override
    {
        params.NewClassName = typedName;
        return true;
    }
    void showViewer(DialogParams&) override {}
};

// Bytes with empty content makes an empty file, which is a different case from Missing, where no
// file exists at all. The scoped enum keeps this Bytes apart from the string type of the same
// name.
enum class Shape
{
    Bytes,
    Missing,
    Directory
};

// 52,428,800 bytes with no line end. QByteArray shares its data between copies, so the rows that
// use it do not multiply the memory.
const QByteArray FiftyMegabyteLine(50 * 1024 * 1024, 'x');

QByteArray allHighBytes()
{
    // The counter is an int because a signed char could not hold 0x80 to 0xFF. The result is 128
    // bytes in ascending order, and highName relies on that order when it takes the first 64.
    QByteArray bytes;
    for (int c = 0x80; c <= 0xFF; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

// A class name of bytes 0x80 to 0xBF and 0xE9, short enough to stay a file name in UTF-8.
QByteArray highName()
{
    // The first 64 bytes end at 0xBF, so the added 0xE9 occurs once. hostileFile looks for that
    // byte to know that it must create this class's files.
    return allHighBytes().left(64) + '\xE9';
}

// The running number makes the lines differ: repeatedLines("Nomad", 60) gives Nomad0 to Nomad59,
// so no entry of a class list is a duplicate.
QByteArray repeatedLines(const char* line, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray(line) + QByteArray::number(i) + "\r\n";
    return bytes;
}

// Builds records of 16 bytes, all zero except byte 4, which holds the record's index: records(3)
// is 48 bytes with 0, 1 and 2 at offsets 4, 20 and 36.
QByteArray records(int count)
{
    QByteArray bytes(16 * count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[16 * i + 4] = static_cast<char>(i);
    return bytes;
}

} // namespace

// Both tests work in a temporary folder that they make the current one, because the program opens
// its files by bare name. They go back to the previous folder at the end.
class BadInput : public QObject
{
    Q_OBJECT

private slots:
    void hostileFile_data();
    void hostileFile();
    void typedNameOutsideWindows1252();
};

void BadInput::hostileFile_data()
{
    QTest::addColumn<QString>("file");
    // Shape travels as an int, so the enum needs no registration with Qt's meta-type system to be
    // a table column.
    QTest::addColumn<int>("shape");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("shown"); // error boxes of start-up, script and help
    QTest::addColumn<int>("classes");       // entries of the class list after start-up

    const int bytes = int(Shape::Bytes);
    const QStringList none;
    const QStringList notFound{"File not found."};
    const QStringList denied{"File access denied."};
    const QStringList beyondEnd{"Read beyond end of file."};
    const QStringList invalid{"Invalid filename."};
    // The text has to match the program's message to the letter, since the test compares whole
    // lists of strings.
    const auto afterCtrlZ = [](const char* file) {
        return QStringList{QStringLiteral("message: ") + QLatin1String(file) +
                           " holds text after a Ctrl-Z byte. That text is not read, and saving "
                           "the file keeps it after the file's own lines."};
    };

    // The class list: opened in place at start-up; each entry then names files.
    QTest::newRow("class list missing")
        << "Classi.zek" << int(Shape::Missing) << QByteArray() << none << 0;
    QTest::newRow("class list empty") << "Classi.zek" << bytes << QByteArray() << none << 0;
    QTest::newRow("class list is a folder")
        << "Classi.zek" << int(Shape::Directory) << QByteArray() << denied << 0;
    // A last line without a line end still counts as an entry. Class A has no files, so there are
    // two boxes: one when the first class is loaded, one when the script reaches it.
    QTest::newRow("class list lone byte")
        << "Classi.zek" << bytes << QByteArray("A") << (notFound + notFound) << 1;
    // Archer loads at start-up without trouble. The script later fails on Warr, which has no
    // files, hence a single box.
    QTest::newRow("class list last line cut")
        << "Classi.zek" << bytes << QByteArray("Archer\r\nMage\r\nWarr") << notFound << 3;
    // The list is not cut at 50 like the skill names. Two boxes rather than sixty, because the
    // script stops at the first class it cannot read.
    QTest::newRow("class list 60 entries")
        << "Classi.zek" << bytes << repeatedLines("Nomad", 60) << (notFound + notFound) << 60;
    QTest::newRow("class list 50 MB line")
        << "Classi.zek" << bytes << FiftyMegabyteLine << (invalid + invalid) << 1;
    // A lone LF does not end a line here, so the three names form one entry with line feeds
    // inside, and that entry is refused as a file name.
    QTest::newRow("class list LF only")
        << "Classi.zek" << bytes << QByteArray("Archer\nMage\nWarrior\n") << (invalid + invalid)
        << 1;
    // A lone CR does end a line, so this list reads the same as the usual one.
    QTest::newRow("class list CR only")
        << "Classi.zek" << bytes << QByteArray("Archer\rMage\rWarrior\r") << none << 3;
    // Reading ends at the Ctrl-Z byte, which leaves Archer and Ma. The message comes at start-up,
    // and the missing files of Ma are reported afterwards by the script.
    QTest::newRow("class list Ctrl-Z inside")
        << "Classi.zek" << bytes << QByteArray("Archer\r\nMa\x1Age\r\nWarrior\r\n")
        << afterCtrlZ("Classi.zek") + notFound << 2;
    // The length is passed explicitly because the constructor would otherwise stop at the NUL.
    QTest::newRow("class list NUL in name")
        << "Classi.zek" << bytes << QByteArray("Archer\r\nMa\0ge\r\nWarrior\r\n", 23) << invalid
        << 3;
    QTest::newRow("class list high bytes")
        << "Classi.zek" << bytes << QByteArray("Archer\r\n" + highName() + "\r\n") << none << 2;

    // The skill names: opened in place; exactly 50 lines are taken whatever the file holds.
    QTest::newRow("skill names missing")
        << "SkillsName.zek" << int(Shape::Missing) << QByteArray() << none << 3;
    QTest::newRow("skill names empty") << "SkillsName.zek" << bytes << QByteArray() << none << 3;
    // Start-up ends at the names, before the class list is read.
    QTest::newRow("skill names is a folder")
        << "SkillsName.zek" << int(Shape::Directory) << QByteArray() << denied << 0;
    QTest::newRow("skill names lone byte")
        << "SkillsName.zek" << bytes << QByteArray("\xE9") << none << 3;
    QTest::newRow("skill names 60 lines")
        << "SkillsName.zek" << bytes << repeatedLines("Skill", 60) << none << 3;
    QTest::newRow("skill names 50 MB line")
        << "SkillsName.zek" << bytes << FiftyMegabyteLine << none << 3;
    QTest::newRow("skill names LF only")
        << "SkillsName.zek" << bytes << QByteArray("a\nb\nc\n") << none << 3;
    QTest::newRow("skill names CR only")
        << "SkillsName.zek" << bytes << QByteArray("a\rb\rc\r") << none << 3;
    QTest::newRow("skill names Ctrl-Z inside")
        << "SkillsName.zek" << bytes << QByteArray("a\r\nb\x1A\r\nc\r\n")
        << afterCtrlZ("SkillsName.zek") << 3;
    QTest::newRow("skill names NUL and high bytes")
        << "SkillsName.zek" << bytes << QByteArray("a\0b\r\n", 5) + allHighBytes() << none << 3;

    // A general file: its open is not tested in place, so a missing one is reported.
    QTest::newRow("general missing")
        << "MageGeneral.zek" << int(Shape::Missing) << QByteArray() << notFound << 3;
    QTest::newRow("general empty") << "MageGeneral.zek" << bytes << QByteArray() << none << 3;
    // One box although the class files are read at start-up and again by the script: start-up
    // loads the first class alone, and Mage is not the first.
    QTest::newRow("general is a folder")
        << "MageGeneral.zek" << int(Shape::Directory) << QByteArray() << denied << 3;
    QTest::newRow("general lone byte")
        << "MageGeneral.zek" << bytes << QByteArray("7") << none << 3;
    QTest::newRow("general 60 lines")
        << "MageGeneral.zek" << bytes << repeatedLines("f", 60) << none << 3;
    QTest::newRow("general 50 MB line")
        << "MageGeneral.zek" << bytes << FiftyMegabyteLine << none << 3;
    QTest::newRow("general LF only")
        << "MageGeneral.zek" << bytes << QByteArray("1\n2\n3\n") << none << 3;
    QTest::newRow("general CR only")
        << "MageGeneral.zek" << bytes << QByteArray("1\r2\r3\r") << none << 3;
    // Text after Ctrl-Z brings no message here, unlike in the class list and the skill names.
    QTest::newRow("general Ctrl-Z inside")
        << "MageGeneral.zek" << bytes << QByteArray("1\r\n2\x1A\r\n3\r\n") << none << 3;
    QTest::newRow("general NUL and high bytes")
        << "MageGeneral.zek" << bytes << QByteArray("\0\r\n", 3) + allHighBytes() << none << 3;

    // A skills file: opened in place; a partial record ends the load with an error.
    QTest::newRow("skills missing")
        << "MageSkills.zek" << int(Shape::Missing) << QByteArray() << none << 3;
    // No records at all is accepted; the error is kept for a record that begins and does not
    // finish.
    QTest::newRow("skills empty") << "MageSkills.zek" << bytes << QByteArray() << none << 3;
    QTest::newRow("skills is a folder")
        << "MageSkills.zek" << int(Shape::Directory) << QByteArray() << denied << 3;
    QTest::newRow("skills lone byte")
        << "MageSkills.zek" << bytes << QByteArray("\x01") << beyondEnd << 3;
    // 40 bytes are two whole records and 8 bytes of a third.
    QTest::newRow("skills record cut")
        << "MageSkills.zek" << bytes << records(3).left(40) << beyondEnd << 3;
    QTest::newRow("skills 60 records") << "MageSkills.zek" << bytes << records(60) << none << 3;
    // The 5 stray bytes follow record 60, beyond what the load takes, so the cut goes unnoticed,
    // unlike in the row with 40 bytes.
    QTest::newRow("skills 60 records and a cut one")
        << "MageSkills.zek" << bytes << records(61).left(16 * 60 + 5) << none << 3;
    // 800 bytes are exactly 50 records of 16.
    QTest::newRow("skills high bytes")
        << "MageSkills.zek" << bytes << QByteArray(800, '\xFF') << none << 3;

    // A template: opened for the script, not in place.
    QTest::newRow("template missing")
        << "EditTrig3.zek" << int(Shape::Missing) << QByteArray() << notFound << 3;
    QTest::newRow("template empty") << "EditTrig3.zek" << bytes << QByteArray() << none << 3;
    QTest::newRow("template is a folder")
        << "EditTrig3.zek" << int(Shape::Directory) << QByteArray() << denied << 3;
    QTest::newRow("template lone byte") << "EditTrig3.zek" << bytes << QByteArray("$") << none << 3;
    QTest::newRow("template 50 MB line")
        << "EditTrig3.zek" << bytes << FiftyMegabyteLine << none << 3;
    QTest::newRow("template LF only")
        << "EditTrig3.zek" << bytes << QByteArray("a\n$$zek&&classname$$\n") << none << 3;
    QTest::newRow("template CR only")
        << "EditTrig3.zek" << bytes << QByteArray("a\r$$zek&&classname$$\r") << none << 3;
    // The literal is split after \x1A because the c of classname is a hex digit and would
    // otherwise be read as part of the escape.
    QTest::newRow("template Ctrl-Z inside") << "EditTrig3.zek" << bytes
                                            << QByteArray("a\r\n$$zek&&\x1A"
                                                          "classname$$\r\n")
                                            << none << 3;
    QTest::newRow("template NUL and high bytes")
        << "EditTrig3.zek" << bytes << QByteArray("\0$$zek&&\0$$\r\n", 14) + allHighBytes() << none
        << 3;

    // A help file: loaded in place by the viewer.
    QTest::newRow("help missing") << "enhelp.txt" << int(Shape::Missing) << QByteArray() << none
                                  << 3;
    QTest::newRow("help empty") << "enhelp.txt" << bytes << QByteArray() << none << 3;
    QTest::newRow("help is a folder")
        << "enhelp.txt" << int(Shape::Directory) << QByteArray() << denied << 3;
    QTest::newRow("help lone byte") << "enhelp.txt" << bytes << QByteArray("\x1A") << none << 3;
    QTest::newRow("help 50 MB line") << "enhelp.txt" << bytes << FiftyMegabyteLine << none << 3;
    QTest::newRow("help LF only") << "enhelp.txt" << bytes << QByteArray("a\nb\n") << none << 3;
    QTest::newRow("help CR only") << "enhelp.txt" << bytes << QByteArray("a\rb\r") << none << 3;
    QTest::newRow("help Ctrl-Z inside") << "enhelp.txt" << bytes
                                        << QByteArray("a\r\nb\x1A"
                                                      "c\r\n")
                                        << none << 3;
    QTest::newRow("help NUL and high bytes")
        << "enhelp.txt" << bytes << QByteArray("\0\r\n", 3) + allHighBytes() << none << 3;
}

// Puts one bad file into an otherwise good sample folder, runs start-up, script and help on it,
// then compares the boxes, the class count and the folder's contents with the row.
void BadInput::hostileFile()
{
    QFETCH(QString, file);
    QFETCH(int, shape);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, shown);
    QFETCH(int, classes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString back = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    workspace::writeSample();
    const std::string name = file.toStdString();
    // The sample's copy has to go first: mkdir fails while a file has that name, and for Missing
    // this removal is the whole preparation.
    QFile::remove(file);
    if (shape == int(Shape::Directory))
        QVERIFY(QDir().mkdir(file));
    if (shape == int(Shape::Bytes))
        workspace::put(name, content.toStdString());
    // A class named with bytes 0x80 to 0xFF has its files under the names those bytes spell.
    if (file == "Classi.zek" && content.contains('\xE9')) {
        // The list holds Windows-1252 bytes while the names on disk are UTF-8, so the name is
        // converted before the files are created. Without them the row would report a missing
        // file.
        const std::string high = cp1252::toUtf8(highName().toStdString());
        workspace::put(high + "General.zek", workspace::textFile({"1", "2"}));
        workspace::put(high + "Skills.zek", records(50).toStdString());
    }
    // Taken after the bad file is in place, so the bad file itself must also survive unchanged.
    const workspace::Snapshot before = workspace::take();

    // Start-up with the first class loaded, the script, then the help text in the viewer.
    DialogParams params;
    Person person;
    ClassEditor editor(params, person);
    // run turns a failure into a box instead of letting the exception out, so the later steps are
    // carried out even when this one fails.
    editor.run(&ClassEditor::startUp);
    editor.run(&ClassEditor::selectFirstClass);
    const int listed = editor.classList().count();
    // Separates start-up boxes from script boxes. With a folder in place of Classi.zek the count
    // is 1 before and after the script, so the script counts as successful.
    const int boxesBeforeScript = person.shown.size();
    editor.run(&ClassEditor::scriptAllClasses);
    const bool scriptFailed = person.shown.size() > boxesBeforeScript;
    // Even a line of 50 MB is read into the viewer's box whole, byte for byte.
    MemoBox viewer(QStringLiteral("Memo1"), nullptr);
    try {
        // Called directly and not through run, so its exception has to be caught here and added to
        // the list by hand.
        loadMemoFile(viewer, "enhelp.txt");
    } catch (const EInOutError& error) {
        person.shown << QString::fromStdString(error.what());
    }
    if (file == "enhelp.txt" && content.size() > 1024 * 1024) {
        // The box holds the long line and an empty row after it, although the file has no line
        // end.
        QCOMPARE(viewer.document().rowCount(), 2);
        QCOMPARE(viewer.document().rowLength(0), content.size());
    }

    QCOMPARE(person.shown, shown);
    QCOMPARE(listed, classes);
    const workspace::Snapshot after = workspace::take();
    // The loop below goes through the names found afterwards, so a file that vanished would show
    // up here, as a smaller count.
    QCOMPARE(after.size(), before.size());
    for (const auto& [entry, bytes] : after) {
        // The script may differ only after a run without a box. After a failed one it falls
        // through to the check below, so the old script must still be there byte for byte.
        if (entry == ScriptFileName && !scriptFailed)
            continue; // the one file the commands write
        // The count test comes first because at throws for a name that is not in the map.
        QVERIFY2(before.count(entry) && before.at(entry) == bytes, entry.c_str());
    }
    QDir::setCurrent(back);
}

void BadInput::typedNameOutsideWindows1252()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString back = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    workspace::writeSample();
    // Taken before start-up, so the comparison at the end covers start-up as well as the refused
    // command.
    const workspace::Snapshot before = workspace::take();

    DialogParams params;
    Person person;
    ClassEditor editor(params, person);
    editor.run(&ClassEditor::startUp);
    // The prompt hands over what Windows-1252 can hold: the CJK letter becomes '?'.
    bool lossless = true;
    person.typedName = cp1252::fromUnicode(QStringLiteral("Mage\u4E2D"), &lossless);
    QVERIFY(!lossless);
    QCOMPARE(person.typedName, Bytes("Mage?"));
    editor.run(&ClassEditor::addClass);
    // The name is refused before anything is created: the list keeps its three classes and the
    // folder stays as it was.
    QCOMPARE(person.shown, QStringList{"message: Invalid Class name"});
    QCOMPARE(editor.classList().count(), 3);
    QVERIFY(workspace::take() == before);
    QDir::setCurrent(back);
}

// MemoBox is a widget and needs a QApplication, so the variant without a GUI would not do here.
QTEST_MAIN(BadInput)
#include "tst_bad_input.moc"
