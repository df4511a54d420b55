// What a text box does on a desktop besides typing: the commands that need the whole text on a
// file still loading, Ctrl+Y, the clipboard, characters outside the first plane, triple clicks,
// overwrite, drag and drop, the X11 primary selection and the position mark.

#include "MemoBoxFixture.h"

#include "MemoReference.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "dialogs/TextViewer.h"
#include "model/DialogParams.h"
#include "textdoc/MemoText.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The tests drive box_, the MemoBox that the fixture holds, through key, mouse and drop events,
// and compare its document with a text worked out beside it. In these texts a row ends in '\n',
// while a line feed that stood alone in a file is held as LoneLineFeedMark, a character inside its
// row. Positions are {row, column}, counted from 0. Several tests need the clipboard to be empty
// when they start.
class TestMemoBoxDesktop : public MemoBoxFixture
{
    Q_OBJECT

private slots:
    void wholeTextCommandsReadTheRestFirst_data();
    void wholeTextCommandsReadTheRestFirst();
    void aFileChangedWhileLoadingIsToldOnce();
    void ctrlYRedoesAsCtrlShiftZDoes();
    void theClipboardCarriesALoneLfAsLf();
    void anAstralCharacterIsTypedWhole();
    void tripleClickSelectsTheRow();
    void insertTogglesOverwrite();
    void dropsInsertTextFromOtherPrograms();
    void primarySelectionAndMiddleClick();
    void thePositionMarkFollowsTheTopLine();
    void randomEditsWithTheClipboardsFollowThePlainText();

private:
    // A file larger than the box reads at once, so that it loads in slices.
    QString writeLargeFile(const QTemporaryDir& dir);
    // Gives the text the box must end up with, read by a separate MemoDocument.
    QString wholeTextOf(const QString& path);
};

// Returns an empty string when the file cannot be written in full, so callers have to check before
// they use the path.
QString TestMemoBoxDesktop::writeLargeFile(const QTemporaryDir& dir)
{
    QByteArray content;
    for (int i = 0; content.size() < 9 * 1024 * 1024; ++i)
        content += "line " + QByteArray::number(i) + (i % 7 == 0 ? " lone\nLF" : "") + "\r\n";
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// The expected text goes through the same reader as the box uses, so lone line feeds are already
// LoneLineFeedMark here and '\n' stands for row ends only.
QString TestMemoBoxDesktop::wholeTextOf(const QString& path)
{
    MemoDocument whole;
    whole.appendFile(path.toStdString());
    return whole.text();
}

// Each row names a branch of the test below; "copy" and "cut" share the last one.
void TestMemoBoxDesktop::wholeTextCommandsReadTheRestFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("select all, copy") << "copy";
    QTest::newRow("select all, cut") << "cut";
    QTest::newRow("select all, type over it, save") << "type";
    QTest::newRow("select to the loaded end, paste over it") << "paste";
    QTest::newRow("the accessible text") << "accessible";
}

// Each command starts while only part of the file is in the document, and has to act on the whole
// file all the same. The box is never given time to finish loading by itself; the command must
// bring in the rest.
void TestMemoBoxDesktop::wholeTextCommandsReadTheRestFirst()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeLargeFile(dir);
    QVERIFY(!path.isEmpty());
    const QString whole = wholeTextOf(path);
    QVERIFY(box_->appendFileInSlices(path.toStdString(), nullptr));
    // These two checks keep the test meaningful: if the file were read in one go, every command
    // would pass without having to fetch anything.
    QVERIFY(box_->isLoading());
    QVERIFY(box_->document().characterCount() < whole.size());

    if (command == "accessible") {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box_.get());
        QVERIFY(access && access->textInterface());
        // Asking for the length is enough to need the rest of the file, since a screen reader
        // would otherwise be told the size of the loaded part.
        QCOMPARE(access->textInterface()->characterCount(), whole.size());
        QCOMPARE(access->textInterface()->text(whole.size() - 20, whole.size()), whole.right(20));
        return;
    }
    if (command == "paste") {
        QGuiApplication::clipboard()->setText(QStringLiteral("P"));
        box_->setCursorPosition({1, 0});
        // end() is the end of what is loaded so far, not of the file. A selection that reaches it
        // counts as reaching the end of the file.
        box_->setCursorPosition(box_->document().end(), true);
        press(box_.get(), QStringLiteral("Ctrl+V"));
        QVERIFY(!box_->isLoading());
        QCOMPARE(box_->document().text(), whole.left(whole.indexOf(u'\n') + 1) + "P");
        return;
    }
    press(box_.get(), QStringLiteral("Ctrl+A"));
    if (command == "type") {
        QTest::keyClicks(box_.get(), QStringLiteral("Z"));
        box_->document().save(dir.filePath("saved.txt").toStdString());
        QFile saved(dir.filePath("saved.txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Any row of the file that escaped the selection would be saved after the Z. The one row
        // is written with a CR LF end.
        QCOMPARE(saved.readAll(), QByteArray("Z\r\n"));
        return;
    }
    press(box_.get(), command == "copy" ? QStringLiteral("Ctrl+C") : QStringLiteral("Ctrl+X"));
    QString copied = QGuiApplication::clipboard()->text();
    copied.replace(u'\n', QChar(LoneLineFeedMark)); // compared as the box holds it
    QString expected = whole;
    // On the clipboard a lone line feed and a row end are both '\n', so the two can no longer be
    // told apart. Turning every '\n' into the mark on both sides makes the texts comparable.
    expected.replace(u'\n', QChar(LoneLineFeedMark));
    // The sizes come first because a failed QVERIFY on the texts says only that they differ, while
    // this one shows by how much.
    QCOMPARE(copied.size(), expected.size());
    QVERIFY(copied == expected);
    QCOMPARE(box_->document().text(), command == "copy" ? whole : QString());
}

// The viewer has to stop loading, keep what it has and show one message, however many slices were
// still to come.
void TestMemoBoxDesktop::aFileChangedWhileLoadingIsToldOnce()
{
    TempWorkspace workspace;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeLargeFile(dir);
    QVERIFY(QFile::copy(path, "roravad_tmp.txt"));
    box_.reset();
    DialogParams params;
    params.ViewerFile = "roravad_tmp.txt";
    TextViewer viewer(params); // reads the first slice at once, the rest once it is up
    auto* memo = viewer.findChild<MemoBox*>(QStringLiteral("Memo1"));
    // The file must still be loading here, or cutting it short below would go unnoticed.
    QVERIFY(memo && memo->isLoading());
    // The cut from 9 MiB to 6 MiB comes after the first slice was read and before the event loop
    // runs, so a later slice is the one to find the file changed.
    QVERIFY(QFile::resize("roravad_tmp.txt", 6 * 1024 * 1024)); // someone cuts it short
    viewer.show();

    ModalDriver driver;
    // The one step answers the one message expected; stepsLeft() falls to 0 when it has been used.
    driver.then([](QWidget* box) { step::clickButton(box, "qt_msgbox_buttonbox"); });
    QTRY_VERIFY_WITH_TIMEOUT(!memo->isLoading() && driver.stepsLeft() == 0, 20000);
    // A second message would come up only after the first was closed, so the event loop gets a
    // little more time before the messages are counted.
    QTest::qWait(50);
    QCOMPARE(driver.seenWithText(),
             QStringList{"QMessageBox: roravad_tmp.txt changed while it was being read; the "
                         "viewer shows what was read."});
    QCOMPARE(driver.unexpected(), 0);
    viewer.hide();
}

void TestMemoBoxDesktop::ctrlYRedoesAsCtrlShiftZDoes()
{
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 2});
    QTest::keyClicks(box_.get(), QStringLiteral("cd"));
    // Each pass undoes and redoes the same step and ends at "abcd" again, so the second shortcut
    // starts from the same state as the first.
    for (const QString& redo : {QStringLiteral("Ctrl+Y"), QStringLiteral("Ctrl+Shift+Z")}) {
        press(box_.get(), QStringLiteral("Ctrl+Z"));
        QCOMPARE(box_->document().text(), QStringLiteral("ab"));
        press(box_.get(), redo);
        QCOMPARE(box_->document().text(), QStringLiteral("abcd"));
    }
}

// The plain text on the clipboard cannot say whether an LF was a row end or a character of the
// row. The test checks that the box still knows this for text it copied itself, and takes an LF
// from elsewhere as a row end.
void TestMemoBoxDesktop::theClipboardCarriesALoneLfAsLf()
{
    const QString mark{QChar(LoneLineFeedMark)};
    setText(QStringLiteral("one") + mark + QStringLiteral("two\nend"));
    box_->setCursorPosition({0, 0});
    // Column 7 is the end of row 0: three letters, the mark, three letters.
    box_->setCursorPosition({0, 7}, true);
    press(box_.get(), QStringLiteral("Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
    // Pasted back into a box, the LF stays a character of its row.
    press(box_.get(), QStringLiteral("Ctrl+End, Ctrl+V"));
    QCOMPARE(box_->document().rowCount(), 2);
    QCOMPARE(box_->document().rowText(1), QStringLiteral("end") + "one" + mark + "two");
    // From another program, an LF breaks the row.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
    press(box_.get(), QStringLiteral("Ctrl+V"));
    // The caret stood at the end of row 1 after the first paste, so x joins that row and y begins
    // row 2.
    QCOMPARE(box_->document().rowCount(), 3);
}

void TestMemoBoxDesktop::anAstralCharacterIsTypedWhole()
{
    setText(QStringLiteral("ab"));
    box_->setCursorPosition({0, 1});
    // The character lies above U+FFFF and so takes two QChars, a surrogate pair. The key events
    // are built by hand to deliver both in one text, as an input system does.
    const QString face = QString::fromUtf8("\U0001F600");
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, face);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, face);
    QApplication::sendEvent(box_.get(), &press);
    QApplication::sendEvent(box_.get(), &release);
    QCOMPARE(box_->document().text(), QStringLiteral("a") + face + QStringLiteral("b"));
    // Columns count QChars: one for the a and two for the pair give 3.
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 3}));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    box_->document().save(dir.filePath("face.txt").toStdString());
    QFile saved(dir.filePath("face.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The pair is written as a single question mark, not one for each half.
    QCOMPARE(saved.readAll(), QByteArray("a?b\r\n"));
}

// A press that follows a double click at the same point is the third click, and widens the
// selection from the word to the row.
void TestMemoBoxDesktop::tripleClickSelectsTheRow()
{
    setText(QStringLiteral("first row\nsecond row here\nlast"));
    // In "second row here" column 8 is the o of "row", so the double click has a word to take.
    const QPoint point = centreOf(*box_, {1, 8});
    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(box_->selectedText(), QStringLiteral("row"));
    QTest::mousePress(box_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(box_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // The row's line break belongs to the selection, so that cutting it leaves no empty row
    // behind.
    QCOMPARE(box_->selectedText(), QStringLiteral("second row here\n"));
    // The last row has no line break to take.
    const QPoint last = centreOf(*box_, {2, 1});
    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, last);
    QTest::mouseClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, last, 0);
    QCOMPARE(box_->selectedText(), QStringLiteral("last"));
}

void TestMemoBoxDesktop::insertTogglesOverwrite()
{
    setText(QStringLiteral("abcd\nef"));
    box_->setCursorPosition({0, 1});
    // Taken before Ins with the caret already in place, so that the mode is what differs between
    // the two pictures.
    const QImage inserting = box_->viewport()->grab().toImage();
    press(box_.get(), QStringLiteral("Ins"));
    QVERIFY(box_->overwriteMode());
    QVERIFY(box_->viewport()->grab().toImage() != inserting); // the caret is a block now
    // From column 1 of "abcd", X, Y and Z replace b, c and d, and W finds nothing left to replace.
    QTest::keyClicks(box_.get(), QStringLiteral("XYZW"));
    // Over the row's end it types on, and does not take the line break.
    QCOMPARE(box_->document().text(), QStringLiteral("aXYZW\nef"));
    press(box_.get(), QStringLiteral("Ctrl+Z"));
    // One undo takes back the whole run and restores the characters typed over, not just the added
    // W.
    QCOMPARE(box_->document().text(), QStringLiteral("abcd\nef"));
    press(box_.get(), QStringLiteral("Ins"));
    QVERIFY(!box_->overwriteMode());
    box_->setCursorPosition({0, 1});
    QTest::keyClicks(box_.get(), QStringLiteral("Q"));
    QCOMPARE(box_->document().text(), QStringLiteral("aQbcd\nef"));
}

// The events are sent in the order Qt delivers them in a real drag: enter, move, drop. Each must
// be accepted, as a drag refused earlier would never reach the drop.
void TestMemoBoxDesktop::dropsInsertTextFromOtherPrograms()
{
    setText(QStringLiteral("one two\nthree"));
    const QPoint point = centreOf(*box_, {0, 4});
    // The box itself is asked where the point falls, before the drop changes the text, since the
    // middle of a character could count to either side. Were it {0, 4}, the result would be "one
    // new", "row two", "three".
    const MemoPosition at = box_->positionAt(point);
    QMimeData data;
    data.setText(QStringLiteral("new\nrow "));
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box_->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box_->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box_->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QString expected = QStringLiteral("one two\nthree");
    expected.insert(offsetOf(at), QStringLiteral("new\nrow "));
    QCOMPARE(box_->document().text(), expected);
    press(box_.get(), QStringLiteral("Ctrl+Z"));
    // The dropped text goes in as one undo step, though it spans two rows.
    QCOMPARE(box_->document().text(), QStringLiteral("one two\nthree"));

    // Data without text is turned away on entering.
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("png"));
    QDragEnterEvent refused(point, Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box_->viewport(), &refused);
    QVERIFY(!refused.isAccepted());
}

void TestMemoBoxDesktop::primarySelectionAndMiddleClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The primary selection exists only on some platforms, so the test is skipped elsewhere rather
    // than failed.
    if (!clipboard->supportsSelection())
        QSKIP("no primary selection on this platform (the X11 run has one)");
    setText(QStringLiteral("pick this word\nthen paste"));
    QTest::mousePress(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, {0, 5}));
    QTest::mouseMove(box_->viewport(), centreOf(*box_, {0, 9}));
    QTest::mouseRelease(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, {0, 9}));
    // Columns 5 to 9 of "pick this word" hold "this". The check is retried, since the selection
    // need not be offered by the time the release returns.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("this"));
    QVERIFY(clipboard->text(QClipboard::Clipboard).isEmpty()); // Ctrl+C's clipboard untouched

    QTest::mouseClick(box_->viewport(), Qt::MiddleButton, Qt::NoModifier, centreOf(*box_, {1, 4}));
    // The text goes in at the clicked point, column 4 of row 1, and the selected "this" in row 0
    // stays as it was.
    QCOMPARE(box_->document().text(), QStringLiteral("pick this word\nthenthis paste"));
    press(box_.get(), QStringLiteral("Ctrl+Home, Shift+End"));
    // A selection made with the keyboard is offered as well, without the row's line break.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("pick this word"));
}

void TestMemoBoxDesktop::thePositionMarkFollowsTheTopLine()
{
    // Looks at one pixel near the right edge, at the given fraction of the height, and takes any
    // colour but the background for the mark. The clamp keeps y off the outermost pixel rows: in a
    // picture 200 high, 0.995 gives 199, which becomes 198.
    const auto markAt = [this](double fraction) {
        const QImage image = box_->viewport()->grab().toImage();
        const int x = image.width() - 2;
        const int y = std::clamp(int(fraction * image.height()), 1, image.height() - 2);
        return image.pixelColor(x, y) != box_->palette().color(QPalette::Base);
    };
    setText(QStringLiteral("short"));
    // A text that fits the box has no position to show, so no mark is drawn.
    QVERIFY(!markAt(0.02));
    setText(numberedRows(2000));
    QVERIFY(markAt(0.01));
    QVERIFY(!markAt(0.99));
    press(box_.get(), QStringLiteral("Ctrl+End"));
    QVERIFY(!markAt(0.01));
    QVERIFY(markAt(0.995));
    // One row far longer than the box: the mark goes by the part of the row on screen.
    setText(QStringLiteral("word ").repeated(40000));
    // The text is one row of 200000 characters, so the top row is 0 wherever the box is scrolled.
    // A mark placed by row number alone would never leave the top.
    QVERIFY(markAt(0.01));
    QVERIFY(!markAt(0.5));
    press(box_.get(), QStringLiteral("Ctrl+End"));
    QVERIFY(!markAt(0.5));
    QVERIFY(markAt(0.995));
}

// Applies each random edit both to the box and to a plain QString, and compares the two after
// every action, so a failure points at the action that caused it. Row breaks are one character in
// both, which lets offsets be turned into positions.
void TestMemoBoxDesktop::randomEditsWithTheClipboardsFollowThePlainText()
{
    // The fixed seed makes every run perform the same edits, so a failure can be repeated.
    QRandomGenerator random(2424);
    QString plain = QStringLiteral("alpha beta\ngamma\n");
    setText(plain);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool primary = clipboard->supportsSelection();
    QString copied; // what Ctrl+V pastes
    for (int action = 0; action < 400; ++action) {
        // The added 1 makes the end of the text a possible caret place: the opening text has 17
        // characters, giving offsets 0 to 17. Either end may come first, so backward and empty
        // selections occur too.
        const qsizetype a = random.bounded(plain.size() + 1);
        const qsizetype b = random.bounded(plain.size() + 1);
        box_->setCursorPosition(at(a));
        box_->setCursorPosition(at(b), true);
        const qsizetype from = std::min(a, b);
        const qsizetype to = std::max(a, b);
        switch (random.bounded(6)) {
        case 0: // type over the selection
            QTest::keyClicks(box_.get(), QStringLiteral("xy"));
            plain.replace(from, to - from, QStringLiteral("xy"));
            break;
        case 1:
            press(box_.get(), QStringLiteral("Ctrl+A"));
            QCOMPARE(box_->selectedText(), plain);
            if (primary && !plain.isEmpty()) // an empty box selects nothing to offer
                QCOMPARE(clipboard->text(QClipboard::Selection), plain);
            break;
        case 2:
            press(box_.get(), QStringLiteral("Ctrl+C"));
            // Copying with nothing selected must leave the earlier clipboard text alone, so the
            // model keeps it too.
            if (from < to)
                copied = plain.mid(from, to - from);
            QCOMPARE(clipboard->text(), copied);
            break;
        case 3:
            press(box_.get(), QStringLiteral("Ctrl+V"));
            // Until something has been copied there is nothing to paste, and Ctrl+V must then
            // leave even the selected text in place.
            if (!copied.isEmpty())
                plain.replace(from, to - from, copied);
            break;
        case 4: // Enter over the selection
            press(box_.get(), QStringLiteral("Return"));
            plain.replace(from, to - from, QStringLiteral("\n"));
            break;
        case 5: // Backspace: the selection, or the character before the caret
            press(box_.get(), QStringLiteral("Backspace"));
            // With no selection at offset 11 of the opening text, character 10 goes, which is the
            // line break, and the rows join. At offset 0 nothing happens.
            if (from < to)
                plain.remove(from, to - from);
            else if (from > 0)
                plain.remove(from - 1, 1);
            break;
        }
        QCOMPARE(box_->document().text(), plain);
    }
}

// The .moc file is included below because the class with Q_OBJECT is declared in this .cpp and not
// in a header.
QTEST_MAIN(TestMemoBoxDesktop)
#include "tst_memobox_desktop.moc"
