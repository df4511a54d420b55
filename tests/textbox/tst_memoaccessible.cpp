// What a screen reader reads of a text box through Qt's accessibility interfaces, in-process: the
// text by offsets and units, caret and selection, geometry, edits and the notices of changes.

#include "DialogControls.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "dialogs/TextViewer.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"
#include "textbox/MemoAccessible.h"

#include <QAccessible>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The viewer's file: two lines, an empty one, a last line without its line end. The box holds
// "Alpha beta\ngamma, delta\n\nlast\n": rows start at offsets 0, 11, 24, 25 and 30 (empty).
const Bytes ViewerFile = "Alpha beta\r\ngamma, delta\r\n\r\nlast";
// Offsets in the tests that keep this text are counted in this string, where a line end is one
// character. The file has two bytes there, so "gamma" is at 11 here but at 12 in the file.
// Changing either string means recounting the numbers in the tests.
const QString ViewerText = QStringLiteral("Alpha beta\ngamma, delta\n\nlast\n");

// A shown viewer on the file above and the interfaces a screen reader reaches its box through.
struct ShownViewer
{
    // Declared before the viewer, so that it is made first and destroyed last: the viewer is gone
    // before the folder that holds its file.
    TempWorkspace folder;
    std::unique_ptr<TextViewer> viewer;
    // These four are plain pointers into what the viewer and Qt own. They stay null when a lookup
    // fails and must not be used once the viewer is destroyed.
    MemoBox* box = nullptr;
    QAccessibleInterface* access = nullptr;
    QAccessibleTextInterface* text = nullptr;
    QAccessibleEditableTextInterface* editable = nullptr;

    ShownViewer()
    {
        // The file has to be there before the viewer is made, since the parameters hand over only
        // its name.
        folder.write("view.txt", ViewerFile);
        DialogParams params;
        params.ViewerFile = "view.txt";
        viewer = std::make_unique<TextViewer>(params);
        viewer->show();
        box = control<MemoBox>(*viewer, "Memo1");
        access = QAccessible::queryAccessibleInterface(box);
        // Without an interface the two pointers below stay null, which ready() turns into a failed
        // test instead of a crash in the first call.
        if (access) {
            text = access->textInterface();
            editable = access->editableTextInterface();
        }
    }
    // A constructor cannot fail a Qt test, so tests ask this in a QVERIFY before they touch the
    // members.
    bool ready() const
    {
        // The order matters: the wait runs the event loop until the window is on screen, which
        // character rectangles need, and the box is dereferenced only after both interfaces are
        // known to exist. A missing box gives no interface, so the check stops before reaching it.
        return QTest::qWaitForWindowExposed(viewer.get()) && text && editable &&
               box->toPlainText() == ViewerText;
    }
};

// One notice a screen reader got about the box.
struct Notice
{
    // Which fields are filled depends on this type: edits set the position and the texts, a caret
    // move only the position, a selection change only the two selection offsets. What a type does
    // not set keeps -1 or an empty string, and -1 cannot be mistaken for an offset.
    QAccessible::Event type = QAccessible::InvalidEvent;
    int position = -1;
    QString removed;
    QString inserted;
    int selectionStart = -1;
    int selectionEnd = -1;
};

// Global because Qt takes a plain function pointer as its update handler, which leaves no place to
// pass an object along. cleanup() empties it between tests.
std::vector<Notice> notices;
// Doubles as the sign that the handler is installed: listenTo() sets it and cleanup() takes the
// handler off only when it is not null. It is only compared, never dereferenced, so it may outlive
// the box.
QObject* watched = nullptr;

// Copies out of the event what the tests compare, since the event belongs to its sender and need
// not live past this call.
void recordNotice(QAccessibleEvent* event)
{
    // The handler hears of the whole application, the viewer's window and its other controls
    // included, so anything not sent for the box itself is dropped here.
    if (event->object() != watched)
        return;
    Notice notice;
    notice.type = event->type();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        // The event's type decides its class, which makes the static casts in these cases valid. A
        // new case needs the class that Qt pairs with that type.
        auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        notice.position = inserted->changePosition();
        notice.inserted = inserted->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        notice.position = removed->changePosition();
        notice.removed = removed->textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        notice.position = updated->changePosition();
        notice.removed = updated->textRemoved();
        notice.inserted = updated->textInserted();
        break;
    }
    case QAccessible::TextCaretMoved:
        notice.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        notice.selectionStart = selection->selectionStart();
        notice.selectionEnd = selection->selectionEnd();
        break;
    }
    default:
        // Returns instead of breaking, so that kinds not listed above, a focus change for example,
        // leave no half-filled notice in the list.
        return;
    }
    notices.push_back(notice);
}

// Gives copies in the order of arrival, a snapshot: a test that presses more keys afterwards has
// to ask again to see the new ones.
std::vector<Notice> noticesOf(QAccessible::Event type)
{
    std::vector<Notice> found;
    for (const Notice& notice : notices)
        if (notice.type == type)
            found.push_back(notice);
    return found;
}

// The text edits a screen reader was told of, one line each: "+3 x" (inserted at 3), "-3 x"
// (removed) or "3 old>new" (replaced); an update without text is "3 ?".
QStringList textNotices()
{
    QStringList lines;
    // Caret and selection notices add no line. The update with both texts empty is tested before
    // the general one; the other way round it would come out as "11 >" instead of "11 ?".
    for (const Notice& notice : notices) {
        // Position and texts go into a single arg() call, which fills all places in one pass, so a
        // "%1" inside the edited text would be kept as it is.
        const QString at = QString::number(notice.position);
        if (notice.type == QAccessible::TextInserted)
            lines << QStringLiteral("+%1 %2").arg(at, notice.inserted);
        else if (notice.type == QAccessible::TextRemoved)
            lines << QStringLiteral("-%1 %2").arg(at, notice.removed);
        else if (notice.type == QAccessible::TextUpdated && notice.removed.isEmpty() &&
                 notice.inserted.isEmpty())
            lines << QStringLiteral("%1 ?").arg(at);
        else if (notice.type == QAccessible::TextUpdated)
            lines << QStringLiteral("%1 %2>%3").arg(at, notice.removed, notice.inserted);
    }
    return lines;
}

// Starts recording the box's notices. Qt sends them only while a platform bridge is active:
// the offscreen platform has none, the run on a virtual desktop with an accessibility bus has.
bool listenTo(MemoBox* box)
{
    // Set before the handler is installed, so the filter already knows the box when the first
    // event comes in. Whatever a test does to the box before this call goes unrecorded, which is
    // why the tests prepare caret and selection first.
    watched = box;
    QAccessible::installUpdateHandler(recordNotice);
    // The variable says that a bridge is expected. Without it the present state is the answer at
    // once, and no test run on a platform without a bridge spends five seconds waiting per case.
    if (qEnvironmentVariableIsEmpty("SKILLWRIGHT_SCREEN_READER"))
        return QAccessible::isActive();
    // The bridge turns active once it has reached the bus, a moment after start-up.
    return QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
}

// Searches from the newest notice back. The -1 for no caret notice at all equals no real offset,
// so a comparison with the caret then fails.
int lastCaret()
{
    for (auto notice = notices.rbegin(); notice != notices.rend(); ++notice)
        if (notice->type == QAccessible::TextCaretMoved)
            return notice->position;
    return -1;
}

// Skips a test of notices where no bridge sends them, and fails it where one should.
#define LISTEN_OR_SKIP(box)                                                                        \
    do {                                                                                           \
        if (!listenTo(box)) {                                                                      \
            QVERIFY2(qEnvironmentVariableIsEmpty("SKILLWRIGHT_SCREEN_READER"),                     \
                     "the accessibility bridge never turned active");                              \
            QSKIP("no accessibility bridge on this platform");                                     \
        }                                                                                          \
    } while (false)

using Boundary = QAccessible::TextBoundaryType;

} // namespace

// Qt Test runs these slots in the order they are declared. A slot ending in _data supplies the
// rows for the one of the same name, and cleanup() runs after each row, also when the test failed
// or was skipped.
class TestMemoAccessible : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void describedAsAMultiLineEditableText();
    void countsAndRangesAcrossRows();
    void eachTemplateBoxAnswersForItself();
    void textAtOffset_data();
    void textAtOffset();
    void textBeforeOffset_data();
    void textBeforeOffset();
    void textAfterOffset_data();
    void textAfterOffset();
    void aWrappedRowIsReadLineByLineAsDrawn();
    void aLongWordIsReadWholeAndTheUnitsTileTheRow();
    void caretAndSelectionSetAreSeenInTheBox();
    void selectionMadeInTheBoxIsRead();
    void characterRectsAreOnScreenAndPointBack();
    void offScreenTextHasNoRectUntilScrolledTo();
    void editsAreUndoneWithCtrlZ_data();
    void editsAreUndoneWithCtrlZ();
    void editsAreAnnouncedWithWhatChanged_data();
    void editsAreAnnouncedWithWhatChanged();
    void caretAndSelectionMovesAreAnnounced();
    void aHugeChangeIsAnnouncedWithoutItsText();
    void aReplacedPairOfSurrogatesIsToldWhole();
    void aMegabyteLineIsReadInSmallPieces();
};

void TestMemoAccessible::cleanup()
{
    if (watched) {
        // Taken off before the next test builds its viewer, so that notices from that set-up do
        // not land in the list.
        QAccessible::installUpdateHandler(nullptr);
        watched = nullptr;
    }
    notices.clear();
    // The viewers and editors are locals of the tests, so they are destroyed by now. A window
    // still visible here was left over and would take the focus or activation from the next test.
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestMemoAccessible::describedAsAMultiLineEditableText()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    // A widget reports the focus only while its window is active, so the window is activated and
    // waited for before the box is given the focus.
    shown.viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.viewer.get()));
    shown.box->setFocus();
    QTRY_VERIFY(shown.box->hasFocus());

    QCOMPARE(shown.access->role(), QAccessible::EditableText);
    QCOMPARE(shown.access->text(QAccessible::Name), QStringLiteral("Text"));
    const QAccessible::State state = shown.access->state();
    QVERIFY(state.multiLine);
    QVERIFY(state.editable);
    QVERIFY(state.focusable);
    QVERIFY(state.focused);
    QVERIFY(state.selectableText);
    QVERIFY(!state.readOnly);
    // The rows are not offered as child objects: all text is reached by offsets through the one
    // interface.
    QCOMPARE(shown.access->childCount(), 0);
    QCOMPARE(shown.access->text(QAccessible::Value), ViewerText);
}

void TestMemoAccessible::countsAndRangesAcrossRows()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    QAccessibleTextInterface* text = shown.text;

    // 11 + 13 + 1 + 5 characters for the four rows with their line breaks; the empty row after the
    // last break adds none.
    QCOMPARE(text->characterCount(), 30);
    QCOMPARE(text->text(0, 30), ViewerText);
    QCOMPARE(text->text(11, 16), QStringLiteral("gamma"));
    // The end is exclusive and the line break counts as one character: 8 and 9 are "ta", 10 is the
    // break, 11 and 12 are "ga".
    QCOMPARE(text->text(8, 13), QStringLiteral("ta\nga"));
    QCOMPARE(text->text(23, 29), QStringLiteral("\n\nlast"));
    QCOMPARE(text->text(5, 5), QString());
    // Reading a range given backwards yields nothing, while an edit given backwards is put in
    // order, as the row "replace given backwards" expects further down.
    QCOMPARE(text->text(9, 3), QString());
    // An end past the text is cut to 30, so five characters come back instead of an error.
    QCOMPARE(text->text(25, 99), QStringLiteral("last\n"));
}

void TestMemoAccessible::eachTemplateBoxAnswersForItself()
{
    TempWorkspace folder;
    folder.write("head.txt", "[head]\r\n");
    // The "%1" has to come back untouched, and the carriage returns have to be gone, as the
    // expected texts below show.
    folder.write("body.txt", "body %1\r\nmore\r\n");
    // An empty file gives a box with no characters, where offset 0 is both the start and the end
    // of the text.
    folder.write("tail.txt", "");
    DialogParams params;
    params.EditorSection = "Template";
    params.EditorLabel1 = "Head";
    params.EditorLabel2 = "Body";
    params.EditorLabel3 = "Tail";
    params.EditorFile1 = "head.txt";
    params.EditorFile2 = "body.txt";
    params.EditorFile3 = "tail.txt";
    TemplateEditor editor(params);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    const QString names[] = {"Head", "Body", "Tail"};
    const QString texts[] = {"[head]\n", "body %1\nmore\n", ""};
    MemoBox* boxes[] = {control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                        control<MemoBox>(editor, "Memo3")};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(boxes[i]);
        // Checked before use: a failing QVERIFY leaves the test, so the calls below never go
        // through a null pointer.
        QVERIFY(access && access->textInterface() && access->editableTextInterface());
        QCOMPARE(access->role(), QAccessible::EditableText);
        QCOMPARE(access->text(QAccessible::Name), names[i]);
        QAccessibleTextInterface* text = access->textInterface();
        QCOMPARE(text->characterCount(), texts[i].size());
        QCOMPARE(text->text(0, text->characterCount()), texts[i]);
    }
    // An edit through one box's interface is that box's alone.
    QAccessible::queryAccessibleInterface(control<MemoBox>(editor, "Memo3"))
        ->editableTextInterface()
        ->insertText(0, "x");
    QCOMPARE(control<MemoBox>(editor, "Memo3")->toPlainText(), QStringLiteral("x"));
    QCOMPARE(control<MemoBox>(editor, "Memo2")->toPlainText(), texts[1]);
}

namespace {

// Names and types have to match the QFETCH lines of checkUnit(). The boundary travels as an int
// and is cast back there.
void addUnitColumns()
{
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
}

void addUnit(const char* name, Boundary boundary, int offset, const char* expected, int start,
             int end)
{
    // The values go in the order of the columns above. An empty expected text also equals a null
    // QString, so rows that expect nothing accept either.
    QTest::newRow(name) << int(boundary) << offset << QString::fromUtf8(expected) << start << end;
}

using TextFunction = QString (QAccessibleTextInterface::*)(int, Boundary, int*, int*) const;

// One check for the three reading functions, picked by a pointer to member; the call through it is
// still virtual and lands in the box's own interface. A failed check returns from here only, which
// is enough because the callers do nothing afterwards.
void checkUnit(TextFunction read)
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);
    ShownViewer shown;
    QVERIFY(shown.ready());
    // Starts at -2 because -1 is a real answer, "no such unit". A function that forgot to set its
    // results would otherwise pass the rows that expect -1.
    int gotStart = -2;
    int gotEnd = -2;
    QCOMPARE((shown.text->*read)(offset, Boundary(boundary), &gotStart, &gotEnd), expected);
    QCOMPARE(gotStart, start);
    QCOMPARE(gotEnd, end);
}

} // namespace

void TestMemoAccessible::textAtOffset_data()
{
    addUnitColumns();
    addUnit("character inside a row", QAccessible::CharBoundary, 1, "l", 1, 2);
    addUnit("character at a row end is its line break", QAccessible::CharBoundary, 10, "\n", 10,
            11);
    // Offset 30 is a valid place for the caret, but no character stands there, so there is no unit
    // and both ends are -1.
    addUnit("character at the very end: none", QAccessible::CharBoundary, 30, "", -1, -1);
    addUnit("character at -1 means the end", QAccessible::CharBoundary, -1, "", -1, -1);
    addUnit("character past the end: none", QAccessible::CharBoundary, 31, "", -1, -1);
    addUnit("word at its start", QAccessible::WordBoundary, 0, "Alpha", 0, 5);
    addUnit("word in its middle", QAccessible::WordBoundary, 8, "beta", 6, 10);
    // Blanks, punctuation and line breaks are word units of their own. Without that, the words
    // read one after another would leave gaps in the row.
    addUnit("blank between words", QAccessible::WordBoundary, 5, " ", 5, 6);
    addUnit("punctuation after a word", QAccessible::WordBoundary, 16, ",", 16, 17);
    addUnit("word at the start of a row", QAccessible::WordBoundary, 11, "gamma", 11, 16);
    addUnit("word at a row end is the line break", QAccessible::WordBoundary, 10, "\n", 10, 11);
    addUnit("word in an empty row", QAccessible::WordBoundary, 24, "\n", 24, 25);
    addUnit("word at the very end: none", QAccessible::WordBoundary, 30, "", -1, -1);
    addUnit("line with its line break", QAccessible::LineBoundary, 3, "Alpha beta\n", 0, 11);
    addUnit("line read at its row end", QAccessible::LineBoundary, 10, "Alpha beta\n", 0, 11);
    addUnit("line read at its start", QAccessible::LineBoundary, 11, "gamma, delta\n", 11, 24);
    addUnit("empty line", QAccessible::LineBoundary, 24, "\n", 24, 25);
    // An empty unit is not the same as none: the row after the last break exists, so its line is
    // 30 to 30 with no text, while offset 40 further down gives -1 and -1.
    addUnit("last line without text", QAccessible::LineBoundary, 30, "", 30, 30);
    addUnit("sentence read as the line", QAccessible::SentenceBoundary, 20, "gamma, delta\n", 11,
            24);
    addUnit("paragraph is the row", QAccessible::ParagraphBoundary, 27, "last\n", 25, 30);
    addUnit("no boundary: all of it", QAccessible::NoBoundary, 7,
            "Alpha beta\ngamma, delta\n\nlast\n", 0, 30);
    addUnit("line past the end: none", QAccessible::LineBoundary, 40, "", -1, -1);
}

void TestMemoAccessible::textAtOffset()
{
    checkUnit(&QAccessibleTextInterface::textAtOffset);
}

void TestMemoAccessible::textBeforeOffset_data()
{
    addUnitColumns();
    addUnit("character before a row start is the line break", QAccessible::CharBoundary, 11, "\n",
            10, 11);
    addUnit("character before the very end", QAccessible::CharBoundary, 30, "\n", 29, 30);
    addUnit("nothing before the start", QAccessible::CharBoundary, 0, "", -1, -1);
    // "Before" means the unit ahead of the one that holds the offset, not the text up to it.
    // Offset 8 lies in "beta" (6 to 10), so the answer is the blank at 5 and not "be".
    addUnit("word before a word is the blank", QAccessible::WordBoundary, 8, " ", 5, 6);
    addUnit("word before a row start", QAccessible::WordBoundary, 11, "\n", 10, 11);
    addUnit("word before the blank", QAccessible::WordBoundary, 5, "Alpha", 0, 5);
    addUnit("line before the second", QAccessible::LineBoundary, 14, "Alpha beta\n", 0, 11);
    // The line at 30 is the empty last row, so the one before it is "last" with its break, 25 to
    // 30.
    addUnit("line before the empty last one", QAccessible::LineBoundary, 30, "last\n", 25, 30);
    addUnit("no line before the first", QAccessible::LineBoundary, 4, "", -1, -1);
    addUnit("paragraph before the empty row", QAccessible::ParagraphBoundary, 24, "gamma, delta\n",
            11, 24);
}

void TestMemoAccessible::textBeforeOffset()
{
    checkUnit(&QAccessibleTextInterface::textBeforeOffset);
}

void TestMemoAccessible::textAfterOffset_data()
{
    addUnitColumns();
    addUnit("character after the last of a row", QAccessible::CharBoundary, 9, "\n", 10, 11);
    addUnit("nothing after the last character", QAccessible::CharBoundary, 29, "", -1, -1);
    addUnit("word after a word is the blank", QAccessible::WordBoundary, 0, " ", 5, 6);
    addUnit("word after the row's last word", QAccessible::WordBoundary, 7, "\n", 10, 11);
    // Offset 10 is the line break, a unit of its own from 10 to 11, so the next one starts in the
    // following row.
    addUnit("word after a line break", QAccessible::WordBoundary, 10, "gamma", 11, 16);
    addUnit("line after the first", QAccessible::LineBoundary, 3, "gamma, delta\n", 11, 24);
    // From inside "last" the next line is the empty one at 30, which counts as a line; from 30
    // itself there is none, as the next row shows.
    addUnit("empty line after the last text", QAccessible::LineBoundary, 26, "", 30, 30);
    addUnit("no line after the last", QAccessible::LineBoundary, 30, "", -1, -1);
    addUnit("nothing after all of it", QAccessible::NoBoundary, 3, "", -1, -1);
}

void TestMemoAccessible::textAfterOffset()
{
    checkUnit(&QAccessibleTextInterface::textAfterOffset);
}

void TestMemoAccessible::aWrappedRowIsReadLineByLineAsDrawn()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    // 399 characters in a single row without a line break, so any line boundary found inside it
    // comes from wrapping.
    const QString row = QStringLiteral("word ").repeated(80).trimmed();
    shown.box->setPlainText(row);
    QAccessibleTextInterface* text = shown.text;

    int start = -1;
    int end = -1;
    const QString first = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    QCOMPARE(start, 0);
    // Where the row wraps depends on the font and the width of the box, so only a plausible range
    // is checked. An end equal to the row's size would mean it had not been wrapped at all.
    QVERIFY2(end > 10 && end < row.size(), qPrintable(QString::number(end)));
    QCOMPARE(first, row.left(end));
    // The line read is the line drawn: its last character on the first screen line, the next
    // one below it.
    const int firstTop = text->characterRect(0).top();
    QCOMPARE(text->characterRect(end - 1).top(), firstTop);
    QVERIFY(text->characterRect(end).top() > firstTop);

    int nextStart = -1;
    int nextEnd = -1;
    const QString second =
        text->textAfterOffset(0, QAccessible::LineBoundary, &nextStart, &nextEnd);
    QCOMPARE(nextStart, end);
    QCOMPARE(second, row.mid(end, nextEnd - end));
    QCOMPARE(text->textAtOffset(end, QAccessible::LineBoundary, &start, &nextEnd), second);
    QCOMPARE(start, end);
    // Lines tile the row: reading them one after another gives it all back.
    QString all;
    int at = 0;
    while (at < row.size()) {
        all += text->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
        // Each line has to begin exactly where the previous one ended, which rules out both gaps
        // and overlaps.
        QCOMPARE(start, at);
        at = end;
    }
    QCOMPARE(all, row);
    // A paragraph ignores the wrapping: offset 40 gives the whole row, with no break at its end
    // since the text has none.
    QCOMPARE(text->textAtOffset(40, QAccessible::ParagraphBoundary, &start, &end), row);
}

void TestMemoAccessible::aLongWordIsReadWholeAndTheUnitsTileTheRow()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    // Words longer than any block the row is read in, with a pair of surrogates between them.
    const QString pair = QStringLiteral("\U0001F600");
    // The pair takes two offsets, 10000 and 10001, so the second word starts at 10002, the blank
    // is at 15002 and "end" runs from 15003 to 15006.
    const QString row = QString(10000, u'x') + pair + QString(5000, u'y') + QStringLiteral(" end");
    shown.box->setPlainText(row);
    QAccessibleTextInterface* text = shown.text;

    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(9000, QAccessible::WordBoundary, &start, &end),
             QString(10000, u'x'));
    QCOMPARE(start, 0);
    QCOMPARE(end, 10000);

    QStringList pieces;
    int at = 0;
    while (at < row.size()) {
        pieces << text->textAtOffset(at, QAccessible::WordBoundary, &start, &end);
        QCOMPARE(start, at);
        QVERIFY(end > start);
        int nextStart = -1;
        text->textAfterOffset(at, QAccessible::WordBoundary, &nextStart, &end);
        // The call above has overwritten end with the end of the following unit, or -1 if there is
        // none. The end of the current piece is therefore worked out from its start and length,
        // here and for the next step: 0 + 10000, then 10000 + 2.
        QCOMPARE(nextStart, end == -1 ? -1 : start + int(pieces.last().size()));
        at = start + int(pieces.last().size());
    }
    QCOMPARE(pieces, (QStringList{QString(10000, u'x'), pair, QString(5000, u'y'), " ", "end"}));
}

void TestMemoAccessible::caretAndSelectionSetAreSeenInTheBox()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    QAccessibleTextInterface* text = shown.text;
    MemoBox* box = shown.box;

    text->setCursorPosition(13);
    // Row 1 starts at 11, so offset 13 is column 2. The parentheses keep the comma inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(box->cursorPosition(), (MemoPosition{1, 2}));
    QVERIFY(!box->hasSelection());
    QCOMPARE(text->cursorPosition(), 13);
    QCOMPARE(text->selectionCount(), 0);

    text->setSelection(0, 6, 14);
    QCOMPARE(box->selectedText(), QStringLiteral("beta\ngam"));
    // The first offset becomes the anchor and the second the caret, so the order of the two tells
    // the direction of the selection.
    QCOMPARE(box->anchorPosition(), (MemoPosition{0, 6}));
    QCOMPARE(box->cursorPosition(), (MemoPosition{1, 3}));
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 6);
    QCOMPARE(end, 14);
    QCOMPARE(text->cursorPosition(), 14);

    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    // Removing the selection leaves the caret where it was, at the end of the former selection.
    QCOMPARE(box->cursorPosition(), (MemoPosition{1, 3}));

    text->addSelection(25, 29);
    QCOMPARE(box->selectedText(), QStringLiteral("last"));

    // Backwards: the caret at the start, the selection read in order.
    text->setSelection(0, 29, 25);
    QCOMPARE(box->cursorPosition(), (MemoPosition{3, 0}));
    text->selection(0, &start, &end);
    QCOMPARE(start, 25);
    QCOMPARE(end, 29);

    // A caret past the text is moved to its end, unlike a read at such an offset, which finds
    // nothing.
    text->setCursorPosition(99);
    QCOMPARE(box->cursorPosition(), box->document().end());
    QCOMPARE(text->cursorPosition(), 30);
}

void TestMemoAccessible::selectionMadeInTheBoxIsRead()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    // Column 7 of row 1 is offset 18, the "d" of "delta". Shift+End goes to 23, in front of the
    // line break, so the break is not part of the selection.
    shown.box->setCursorPosition({1, 7});
    QTest::keyClick(shown.box, Qt::Key_End, Qt::ShiftModifier);
    int start = -1;
    int end = -1;
    shown.text->selection(0, &start, &end);
    QCOMPARE(start, 18);
    QCOMPARE(end, 23);
    QCOMPARE(shown.text->text(start, end), QStringLiteral("delta"));

    shown.box->selectAll();
    shown.text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 30);
}

void TestMemoAccessible::characterRectsAreOnScreenAndPointBack()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    QAccessibleTextInterface* text = shown.text;
    const QRect boxOnScreen(shown.box->mapToGlobal(QPoint(0, 0)), shown.box->size());

    // All of these are printed characters, no blanks or line breaks, so each has an area that can
    // be pointed at.
    for (int offset : {0, 1, 6, 9, 11, 16, 22, 25, 28}) {
        const QRect rect = text->characterRect(offset);
        QVERIFY2(!rect.isEmpty(), qPrintable(QString::number(offset)));
        QVERIFY2(boxOnScreen.contains(rect), qPrintable(QString::number(offset)));
        // The centre is used because a point on the edge could belong to the neighbouring
        // character.
        QCOMPARE(text->offsetAtPoint(rect.center()), offset);
    }
    QVERIFY(text->characterRect(11).top() > text->characterRect(0).top());
    QVERIFY(text->characterRect(1).left() > text->characterRect(0).left());
    QCOMPARE(text->offsetAtPoint(boxOnScreen.topLeft() - QPoint(5, 5)), -1);
    QCOMPARE(text->offsetAtPoint(boxOnScreen.bottomRight() + QPoint(5, 5)), -1);
    QCOMPARE(text->characterRect(31), QRect());
}

void TestMemoAccessible::offScreenTextHasNoRectUntilScrolledTo()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    QStringList rows;
    // Padding the number to three digits makes all rows seven characters long, eight with the
    // break, so row 150 starts at 150 * 8 = 1200.
    for (int i = 0; i < 200; ++i)
        rows << QStringLiteral("row %1").arg(i, 3, 10, QLatin1Char('0'));
    shown.box->setPlainText(rows.join(u'\n'));
    QAccessibleTextInterface* text = shown.text;
    const int row150 = 150 * 8;
    QCOMPARE(text->text(row150, row150 + 7), QStringLiteral("row 150"));

    QVERIFY(!text->characterRect(0).isEmpty());
    // Text scrolled out of view has a null rectangle, though it can still be read by its offsets,
    // as just above.
    QCOMPARE(text->characterRect(row150), QRect());

    text->scrollToSubstring(row150, row150 + 7);
    const QRect shownRect = text->characterRect(row150);
    QVERIFY(!shownRect.isEmpty());
    QCOMPARE(text->offsetAtPoint(shownRect.center()), row150);
    QCOMPARE(text->characterRect(0), QRect());
    // Scrolling moves neither the caret nor the selection.
    QCOMPARE(shown.box->cursorPosition(), (MemoPosition{0, 0}));
    QCOMPARE(text->selectionCount(), 0);

    // A hidden window counts as off screen too: the point that found row 150 a moment ago now
    // finds nothing.
    shown.viewer->hide();
    QCOMPARE(text->characterRect(row150), QRect());
    QCOMPARE(text->offsetAtPoint(shownRect.center()), -1);
}

void TestMemoAccessible::editsAreUndoneWithCtrlZ_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("edited");

    QTest::newRow("insert") << 11 << 11 << QStringLiteral("new ")
                            << QStringLiteral("Alpha beta\nnew gamma, delta\n\nlast\n");
    QTest::newRow("insert a line break")
        << 5 << 5 << QStringLiteral("\n") << QStringLiteral("Alpha\n beta\ngamma, delta\n\nlast\n");
    // Offsets 6 to 18 hold "beta", the line break and "gamma, ", so the two rows become one.
    QTest::newRow("delete across rows")
        << 6 << 18 << QString() << QStringLiteral("Alpha delta\n\nlast\n");
    QTest::newRow("replace") << 11 << 16 << QStringLiteral("GAMMA")
                             << QStringLiteral("Alpha beta\nGAMMA, delta\n\nlast\n");
    QTest::newRow("replace given backwards")
        << 16 << 11 << QStringLiteral("x") << QStringLiteral("Alpha beta\nx, delta\n\nlast\n");
    QTest::newRow("insert at the end") << 30 << 30 << QStringLiteral("end")
                                       << QStringLiteral("Alpha beta\ngamma, delta\n\nlast\nend");
}

void TestMemoAccessible::editsAreUndoneWithCtrlZ()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, inserted);
    QFETCH(QString, edited);
    ShownViewer shown;
    QVERIFY(shown.ready());

    // The row's values choose the call: no text means delete, an empty range means insert,
    // anything else is a replacement.
    if (inserted.isEmpty())
        shown.editable->deleteText(start, end);
    else if (start == end)
        shown.editable->insertText(start, inserted);
    else
        shown.editable->replaceText(start, end, inserted);
    QCOMPARE(shown.box->toPlainText(), edited);
    QCOMPARE(shown.text->characterCount(), edited.size());

    // A single Ctrl+Z has to bring back the whole text, so an edit made through the interface, a
    // replacement included, is one undo step. The redo below then restores it in one step as well.
    QTest::keyClick(shown.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown.box->toPlainText(), ViewerText);
    QTest::keyClick(shown.box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown.box->toPlainText(), edited);
}

void TestMemoAccessible::editsAreAnnouncedWithWhatChanged_data()
{
    // Equal caret and anchor stand for a bare caret. In the keys, \b is Backspace, \r is Return
    // and ^ is Ctrl+Z; other characters are typed as they are.
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("typing") << 6 << 6 << QStringLiteral("xy") << QStringList{"+6 x", "+7 y"};
    QTest::newRow("typing over a selection")
        << 10 << 6 << QStringLiteral("B") << QStringList{"6 beta>B"};
    QTest::newRow("backspace") << 8 << 8 << QStringLiteral("\b") << QStringList{"-7 e"};
    QTest::newRow("backspace joins rows")
        << 11 << 11 << QStringLiteral("\b") << QStringList{"-10 \n"};
    QTest::newRow("enter splits a row")
        << 16 << 16 << QStringLiteral("\r") << QStringList{"+16 \n"};
    QTest::newRow("undo of typing")
        << 25 << 25 << QStringLiteral("Q^") << QStringList{"+25 Q", "-25 Q"};
    QTest::newRow("undo of a line break, the caret a row below")
        << 16 << 16 << QStringLiteral("\r^") << QStringList{"+16 \n", "-16 \n"};
    QTest::newRow("selection over rows deleted")
        << 6 << 27 << QStringLiteral("\b") << QStringList{"-6 beta\ngamma, delta\n\nla"};
}

void TestMemoAccessible::editsAreAnnouncedWithWhatChanged()
{
    QFETCH(int, caret);
    QFETCH(int, anchor);
    QFETCH(QString, keys);
    QFETCH(QStringList, expected);
    ShownViewer shown;
    QVERIFY(shown.ready());
    // The anchor goes first so that the caret ends up at the second offset. Done before listening,
    // so that lastCaret() cannot be answered by a notice from this set-up.
    shown.text->setSelection(0, anchor, caret);
    LISTEN_OR_SKIP(shown.box);

    for (QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(shown.box, Qt::Key_Backspace);
        else if (key == u'\r')
            QTest::keyClick(shown.box, Qt::Key_Return);
        else if (key == u'^')
            QTest::keyClick(shown.box, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(shown.box, key.toLatin1());
    }
    QCOMPARE(textNotices(), expected);
    // Each edit is followed by the caret's new place.
    QCOMPARE(lastCaret(), shown.text->cursorPosition());
}

void TestMemoAccessible::caretAndSelectionMovesAreAnnounced()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    shown.box->setCursorPosition({0, 6});
    LISTEN_OR_SKIP(shown.box);

    QTest::keyClick(shown.box, Qt::Key_Down);
    QCOMPARE(shown.box->cursorPosition().row, 1);
    // Only the row is fixed by the test; the offset reached is read back and serves as the base
    // for the comparisons below.
    const int caret = shown.text->cursorPosition();
    QCOMPARE(lastCaret(), caret);
    QVERIFY(noticesOf(QAccessible::TextSelectionChanged).empty());

    QTest::keyClick(shown.box, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(shown.box, Qt::Key_Right, Qt::ShiftModifier);
    std::vector<Notice> selections = noticesOf(QAccessible::TextSelectionChanged);
    // One notice for each of the two key presses, both measured from the same anchor, so the last
    // one spans two characters.
    QCOMPARE(selections.size(), std::size_t(2));
    QCOMPARE(selections.back().selectionStart, caret);
    QCOMPARE(selections.back().selectionEnd, caret + 2);
    QCOMPARE(lastCaret(), caret + 2);

    // Dropping the selection is a change too; moving a bare caret again is not.
    QTest::keyClick(shown.box, Qt::Key_Home);
    QTest::keyClick(shown.box, Qt::Key_End);
    selections = noticesOf(QAccessible::TextSelectionChanged);
    // Home drops the selection and brings the third notice, whose start and end are equal. End
    // then moves a bare caret and must not add a fourth.
    QCOMPARE(selections.size(), std::size_t(3));
    QCOMPARE(selections.back().selectionStart, selections.back().selectionEnd);
    QCOMPARE(lastCaret(), 23);
    QVERIFY(textNotices().isEmpty());
}

void TestMemoAccessible::aHugeChangeIsAnnouncedWithoutItsText()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    LISTEN_OR_SKIP(shown.box);

    const QString pasted = QStringLiteral("0123456789abcdef").repeated(8 * 1024); // 128 KiB
    shown.editable->insertText(11, pasted);
    // A change this large comes as an update with both texts empty, only its place being told. A
    // screen reader can still fetch the text by offsets, as the next line does.
    QCOMPARE(textNotices(), QStringList{"11 ?"});
    QCOMPARE(shown.text->text(11, 11 + pasted.size()), pasted);

    // Undone, it is as large again. An edit among rows too long to send whole is told without
    // its text too, at the start of its row.
    notices.clear();
    QTest::keyClick(shown.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown.box->toPlainText(), ViewerText);
    QCOMPARE(textNotices(), QStringList{"11 ?"});
    shown.editable->insertText(16, pasted);
    shown.box->setCursorPosition({1, 4});
    // Forgets the notices of the second insertion and of the caret move, so that only the typed
    // key is compared.
    notices.clear();
    QTest::keyClick(shown.box, Qt::Key_X);
    // The "x" goes in at offset 15, column 4, but the row is now over 128 thousand characters
    // long, so the notice names the row's start, 11, and not 15.
    QCOMPARE(textNotices(), QStringList{"11 ?"});
    QCOMPARE(shown.text->text(11, 17), QStringLiteral("gammxa"));
}

void TestMemoAccessible::aReplacedPairOfSurrogatesIsToldWhole()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    // Two faces that share their first half.
    const QString smile = QStringLiteral("\U0001F600");
    // The two differ only in their second UTF-16 unit. Comparing unit by unit would find a change
    // at offset 2 and announce half a character; the notice has to start at 1 and carry both pairs
    // whole.
    const QString grin = QStringLiteral("\U0001F601");
    shown.box->setPlainText(QStringLiteral("a") + smile + QStringLiteral("b"));
    shown.text->setSelection(0, 1, 3);
    LISTEN_OR_SKIP(shown.box);

    shown.box->insertPlainText(grin);
    QCOMPARE(textNotices(), QStringList{QStringLiteral("1 %1>%2").arg(smile, grin)});
}

void TestMemoAccessible::aMegabyteLineIsReadInSmallPieces()
{
    ShownViewer shown;
    QVERIFY(shown.ready());
    // 4 * 256 * 1024 is 1048576 characters in one row without a line break.
    const QString line = QStringLiteral("abc ").repeated(256 * 1024);
    shown.box->setPlainText(line);
    QAccessibleTextInterface* text = shown.text;

    QCOMPARE(text->characterCount(), line.size());
    const QString value = shown.access->text(QAccessible::Value);
    // The value is cut to the limit instead of handing over the whole megabyte; the offsets still
    // reach all of it, as characterCount() shows.
    QCOMPARE(value.size(), MemoAccessible::AnnouncedTextLimit);
    QCOMPARE(value, line.left(value.size()));

    // 512 * 1024 is a multiple of four and so falls on an "a"; one further is the "b" in the
    // middle of a word, whose start is then middle - 1.
    const int middle = 512 * 1024 + 1;
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(middle, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("abc"));
    QCOMPARE(start, middle - 1);
    const QString shownLine = text->textAtOffset(middle, QAccessible::LineBoundary, &start, &end);
    QVERIFY(start <= middle && middle < end);
    // The exact length depends on the font and the width of the box. The bound is only there to
    // tell a line as drawn from the whole row.
    QVERIFY2(shownLine.size() < 1000, qPrintable(QString::number(shownLine.size())));
    QCOMPARE(shownLine, line.mid(start, end - start));

    // Far below the visible part there is no rectangle, until scrolling brings the place into
    // view.
    QCOMPARE(text->characterRect(middle), QRect());
    text->scrollToSubstring(middle, middle + 3);
    QVERIFY(!text->characterRect(middle).isEmpty());
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the code moc generates for the Q_OBJECT class, which is needed here because the class is defined
// in a source file and not in a header.
QTEST_MAIN(TestMemoAccessible)
#include "tst_memoaccessible.moc"
