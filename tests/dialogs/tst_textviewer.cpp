// The text viewer and its two uses: help (shown again until OK) and the script (shown once).

#include "DialogControls.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "core/IoError.h"
#include "dialogs/ButtonGlyphs.h"
#include "dialogs/Dialogs.h"
#include "dialogs/FrameClock.h"
#include "dialogs/ModalResult.h"
#include "dialogs/TextViewer.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Each CR LF pair becomes a single line feed in the memo's plain text, so the tests expect
// "Welcome\n\nPress OK to close.\n" for this file.
const Bytes HelpText = "Welcome\r\n\r\nPress OK to close.\r\n";

// Null when the window is something else, for example a message box that came up first.
TextViewer* viewerOf(QWidget* window)
{
    return qobject_cast<TextViewer*>(window);
}

// A step on the viewer: appends a line to its text, then ends the showing with `end`.
ModalDriver::Step editThen(const QString& line, void (*end)(QWidget*))
{
    // Both values are captured by copy, because the step runs long after editThen has returned and
    // its arguments are gone.
    return [line, end](QWidget* window) {
        if (TextViewer* viewer = viewerOf(window)) {
            // The text goes in at the cursor, so the cursor is first moved behind the last
            // character; otherwise the line would land wherever the person had left it.
            control<MemoBox>(viewer, "Memo1")
                ->setCursorPosition(control<MemoBox>(viewer, "Memo1")->document().end());
            control<MemoBox>(viewer, "Memo1")->insertPlainText(line + u'\n');
        }
        // Runs for a window of the wrong kind too, so that window is still given its ending and
        // the checks after the showing can report it.
        end(window);
    };
}

// Calls `painting` as each paint of the widget begins.
class PaintSpy : public QObject
{
public:
    // The filter stays on the widget until the spy is destroyed. Whatever the callback captures by
    // reference must live at least as long.
    PaintSpy(QWidget& widget, std::function<void()> painting) : painting_(std::move(painting))
    {
        widget.installEventFilter(this);
    }

protected:
    // An event filter runs before the widget handles the event, so the callback sees the document
    // as it stands just before it is drawn. Returning false lets the paint go ahead.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painting_();
        return false;
    }

private:
    std::function<void()> painting_;
};

void clickOk(QWidget* window)
{
    step::clickButton(window, "BBOk");
}

void clickSaveAs(QWidget* window)
{
    step::clickButton(window, "BBSaveAs");
}

} // namespace

// Most tests queue the person's steps on a ModalDriver first and then open the viewer, since the
// call that opens it returns only when the showing is over. The steps note what they saw in local
// variables, which are checked afterwards together with the windows the driver met.
class TestTextViewer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void createdWithTheFileAndItsControls();
    void everyViewerShowsTheButtonGlyphs();
    void framesAreReportedOnlyWhenTheirCategoryIsOn();
    void showingEndsWith_data();
    void showingEndsWith();
    void helpIsShownAgainUntilOk();
    void scriptViewerEndsWithAnyShowing_data();
    void scriptViewerEndsWithAnyShowing();
    void missingFileOpensEmptyWithoutMessage();
    void unreadableFileShowsErrorAndStillOpens();
    void saveAsWritesTheLinesAndRemembersNameAndFilter();
    void secondSaveAsAsksBeforeOverwriting();
    void newViewerStartsWithAnEmptySaveDialog();
    void failedSaveShowsTheErrorBoxAndStillEndsWithAll();
    void saveDialogTellsTypesByNameWithoutReadingFiles();
    void quittingEndsTheHelpLoop();
    void keyboardAloneMovesAlongTheTabOrderAndEndsTheHelp();
    void saveAsWritesLoneLfsBack();
    void aLargeFileShowsAtOnceAndTheRestFollows();
};

// Called after every test and every data row, so a viewer, file dialog or message box still on
// screen is blamed on the test that left it.
void TestTextViewer::cleanup()
{
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestTextViewer::createdWithTheFileAndItsControls()
{
    TempWorkspace folder;
    folder.write("enhelp.txt", HelpText);
    DialogParams params;
    // A relative name, found in the temporary folder, so the folder and the file must be there
    // before the constructor below reads them.
    params.ViewerFile = "enhelp.txt";
    TextViewer viewer(params);

    QCOMPARE(viewer.windowTitle(), QStringLiteral("Form5"));
    QCOMPARE(control<MemoBox>(viewer, "Memo1")->toPlainText(),
             QStringLiteral("Welcome\n\nPress OK to close.\n"));
    QCOMPARE(control<MemoBox>(viewer, "Memo1")->geometry(), QRect(24, 16, 489, 281));
    QCOMPARE(control<MemoBox>(viewer, "Memo1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(control<MemoBox>(viewer, "Memo1")->horizontalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOff);
    QCOMPARE(control<QPushButton>(viewer, "BBSaveAs")->geometry(), QRect(288, 328, 81, 25));
    QCOMPARE(control<QPushButton>(viewer, "BBSaveAs")->text(), QStringLiteral("Save As"));
    // OK is the default button although Save As comes before it in the tab order.
    QVERIFY(!control<QPushButton>(viewer, "BBSaveAs")->isDefault());
    QCOMPARE(control<QPushButton>(viewer, "BBOk")->geometry(), QRect(136, 328, 75, 25));
    QCOMPARE(control<QPushButton>(viewer, "BBOk")->text(), QStringLiteral("OK"));
    QVERIFY(control<QPushButton>(viewer, "BBOk")->isDefault());
    QVERIFY(!control<QPushButton>(viewer, "BBOk")->icon().isNull());
    QVERIFY(!control<QPushButton>(viewer, "BBSaveAs")->icon().isNull());
    QCOMPARE(control<MemoBox>(viewer, "Memo1")->accessibleName(), QStringLiteral("Text"));
}

// Every viewer shows the OK and All kinds' pictures on its buttons, a later one as the first.
void TestTextViewer::everyViewerShowsTheButtonGlyphs()
{
    TempWorkspace folder;
    folder.write("view.txt", "text\r\n");
    DialogParams params;
    params.ViewerFile = "view.txt";
    // Compares the drawn pixels at 16 by 16, not the identity of the icons.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const auto showsTheGlyphs = [&](TextViewer& viewer) {
        const QPalette palette = viewer.palette();
        return picture(control<QPushButton>(viewer, "BBOk")->icon()) ==
                   picture(buttonGlyph(ButtonGlyph::Ok, palette)) &&
               picture(control<QPushButton>(viewer, "BBSaveAs")->icon()) ==
                   picture(buttonGlyph(ButtonGlyph::All, palette));
    };
    TextViewer first(params);
    QVERIFY(showsTheGlyphs(first));
    // Without this the check above would also pass if both kinds had the same picture.
    QVERIFY(picture(control<QPushButton>(first, "BBOk")->icon()) !=
            picture(control<QPushButton>(first, "BBSaveAs")->icon()));
    TextViewer second(params);
    QVERIFY(showsTheGlyphs(second));
}

namespace {

// The moments the frame reports name ("open", "expose", ...), in the order they were logged.
QStringList frameMoments;

// A message handler is a plain function pointer that cannot capture anything, so the result goes
// into the variable above. Only the second word is kept: "a open b" would add "open". Messages of
// other categories are dropped, not passed on to the earlier handler.
void collectFrames(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "skillwright.frames") == 0)
        frameMoments << message.section(QLatin1Char(' '), 1, 1);
}

// Notices the text area's paints: a frame with text is reported right after its paint.
class PaintSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        (void)watched;
        // Once true it stays true, whatever events follow the first paint.
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

// Shows the viewer and waits up to five seconds for a paint. The filter sits on the viewport
// because a scroll area draws its contents there, and it is installed before show() so that the
// first paint cannot slip by. The wait looks at the flag only between rounds of events, when the
// paint itself is already finished.
bool shownAndPainted(TextViewer& viewer)
{
    PaintSeen paint;
    control<MemoBox>(viewer, "Memo1")->viewport()->installEventFilter(&paint);
    viewer.show();
    const bool painted = QTest::qWaitFor([&paint] { return paint.seen; }, 5000);
    control<MemoBox>(viewer, "Memo1")->viewport()->removeEventFilter(&paint);
    return painted;
}

// Hides the viewer and shows it again, to catch moments that would be reported a second time. The
// list is cleared first, as the test calls this twice.
QStringList framesOfAViewerShownTwice(const DialogParams& params)
{
    frameMoments.clear();
    TextViewer viewer(params);
    const bool first = shownAndPainted(viewer);
    viewer.hide();
    const bool again = shownAndPainted(viewer); // still one watcher
    // An empty list is the expected answer while the category is off, so a viewer that never
    // painted has to return something else or it would pass unnoticed.
    if (!first || !again)
        return {QStringLiteral("no paint")};
    return frameMoments;
}

} // namespace

// What the benchmarks through an X server read: nothing unless the logging category is on, and
// then each viewer's first moments once, in order.
void TestTextViewer::framesAreReportedOnlyWhenTheirCategoryIsOn()
{
    TempWorkspace folder;
    folder.write("view.txt", "some text\r\n");
    DialogParams params;
    params.ViewerFile = "view.txt";
    const QtMessageHandler previous = qInstallMessageHandler(collectFrames);
    installFrameClockIfLogged(*qApp);
    QCOMPARE(framesOfAViewerShownTwice(params), QStringList());

    QLoggingCategory::setFilterRules(QStringLiteral("skillwright.frames.debug=true"));
    // The clock is asked for again now that the rule has turned the category on.
    installFrameClockIfLogged(*qApp);
    const QStringList moments = framesOfAViewerShownTwice(params);
    // The filter rules and the message handler are shared by the whole process. They are put back
    // before the comparison below, because a QCOMPARE that fails leaves the function at once.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // Two showings of one viewer give three moments and not six.
    QCOMPARE(moments, (QStringList{"open", "expose", "text"}));
}

// Save As ends the showing with ModalAll even when its file dialog is cancelled, and the close box
// gives ModalCancel. The action numbers match the switch in showingEndsWith.
void TestTextViewer::showingEndsWith_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("OK button") << 0 << int(ModalOk) << false;
    QTest::newRow("close box") << 1 << int(ModalCancel) << false;
    QTest::newRow("Save As, dialog cancelled") << 2 << int(ModalAll) << true;
    QTest::newRow("Enter in the text box, then OK") << 3 << int(ModalOk) << false;
    QTest::newRow("Escape does nothing, then OK") << 4 << int(ModalOk) << false;
}

void TestTextViewer::showingEndsWith()
{
    QFETCH(int, action);
    QFETCH(int, result);
    QFETCH(bool, fileDialog);
    TempWorkspace folder;
    DialogParams params;
    TextViewer viewer(params);
    ModalDriver person;
    person.then([action](QWidget* window) {
        TextViewer* v = viewerOf(window);
        switch (action) {
        case 0:
            return clickOk(window);
        case 1:
            return step::closeWindow(window);
        case 2:
            return clickSaveAs(window);
        case 3:
            control<MemoBox>(v, "Memo1")->setFocus();
            // The viewer starts empty here, so "ab", Return and "c" must leave exactly "ab\nc".
            // This shows that Return makes a new line in the text box and does not press the
            // default OK button.
            QTest::keyClicks(control<MemoBox>(v, "Memo1"), QStringLiteral("ab"));
            QTest::keyClick(control<MemoBox>(v, "Memo1"), Qt::Key_Return);
            QTest::keyClicks(control<MemoBox>(v, "Memo1"), QStringLiteral("c"));
            if (!v->isVisible() ||
                control<MemoBox>(v, "Memo1")->toPlainText() != QStringLiteral("ab\nc"))
                return; // Enter ended the showing or made no line: the comparisons below fail
            return clickOk(window);
        default:
            QTest::keyClick(v, Qt::Key_Escape);
            if (v->isVisible())
                clickOk(window);
        }
    });
    // Queued only for the row that opens a file dialog; in the others it would never run, and
    // stepsLeft() would be 1 instead of 0.
    if (fileDialog)
        person.then(step::cancel);

    QCOMPARE(viewer.exec(), result);
    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(person.unexpected(), 0);
    if (action == 3)
        QCOMPARE(control<MemoBox>(viewer, "Memo1")->toPlainText(), QStringLiteral("ab\nc"));
}

// Walks through three showings of one help viewer: ended by the close box, by Save As with its
// dialog cancelled, and by OK. Only the last one ends the help. Each step records the text before
// it edits anything.
void TestTextViewer::helpIsShownAgainUntilOk()
{
    TempWorkspace folder;
    folder.write("ithelp.txt", HelpText);
    DialogParams params;
    // Set to a different file on purpose: showHelpViewer must replace it with the name it is
    // given, as checked below.
    params.ViewerFile = "roravad_tmp.txt";
    QStringList textsSeen;
    auto record = [&textsSeen](QWidget* window) {
        textsSeen << control<MemoBox>(viewerOf(window), "Memo1")->toPlainText();
    };
    ModalDriver person;
    person
        .then([&](QWidget* w) {
            record(w);
            // The file changes on disk: the viewer must not read it again.
            folder.write("ithelp.txt", "changed\r\n");
            editThen(QStringLiteral("first edit"), step::closeWindow)(w);
        })
        .then([&](QWidget* w) {
            record(w);
            editThen(QStringLiteral("second edit"), clickSaveAs)(w);
        })
        .then(step::cancel)
        .then([&](QWidget* w) {
            record(w);
            clickOk(w);
        });

    showHelpViewer(params, "ithelp.txt", nullptr);

    QCOMPARE(params.ViewerFile, Bytes("ithelp.txt"));
    QCOMPARE(person.seen(), (QStringList{"TextViewer", "TextViewer", "QFileDialog", "TextViewer"}));
    QCOMPARE(person.unexpected(), 0);
    const QString original = QStringLiteral("Welcome\n\nPress OK to close.\n");
    // Each showing begins with the edits of the one before, so the text grows by one line each
    // time: the same viewer is shown again, not a new one made from the file.
    QCOMPARE(textsSeen, (QStringList{original, original + "first edit\n",
                                     original + "first edit\nsecond edit\n"}));
    // The change made on disk is still there, so none of the edits in the viewer were written back
    // to the help file.
    QCOMPARE(folder.read("ithelp.txt"), Bytes("changed\r\n"));
}

void TestTextViewer::scriptViewerEndsWithAnyShowing_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("OK button") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Save As") << 2;
}

// Unlike the help, the script viewer is not shown again: even after Save As, the windows seen are
// one TextViewer and its QFileDialog, with no second viewer.
void TestTextViewer::scriptViewerEndsWithAnyShowing()
{
    QFETCH(int, action);
    TempWorkspace folder;
    folder.write("roravad_tmp.txt", "[SKILLCLASS]\r\n");
    DialogParams params;
    params.ViewerFile = "roravad_tmp.txt";
    ModalDriver person;
    person.then([action](QWidget* window) {
        QCOMPARE(control<MemoBox>(viewerOf(window), "Memo1")->toPlainText(),
                 QStringLiteral("[SKILLCLASS]\n"));
        if (action == 0)
            clickOk(window);
        else if (action == 1)
            step::closeWindow(window);
        else
            clickSaveAs(window);
    });
    // Only the Save As row meets a file dialog and needs a second step to answer it.
    if (action == 2)
        person.then(step::saveAs(QStringLiteral("copy.txt")));

    showScriptViewer(params, nullptr);

    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(person.seen().join(u' '), action == 2 ? "TextViewer QFileDialog" : "TextViewer");
    if (action == 2)
        QCOMPARE(folder.read("copy.txt"), Bytes("[SKILLCLASS]\r\n"));
}

// A file that does not exist counts as an empty text: no message box appears among the windows
// seen, and the viewer opens as usual.
void TestTextViewer::missingFileOpensEmptyWithoutMessage()
{
    TempWorkspace folder;
    DialogParams params;
    // Starts with a text the viewer would not show, so a step that never ran cannot be taken for
    // an empty viewer.
    QString text = QStringLiteral("not seen");
    ModalDriver person;
    person.then([&text](QWidget* window) {
        text = control<MemoBox>(viewerOf(window), "Memo1")->toPlainText();
        clickOk(window);
    });
    showHelpViewer(params, "ithelp.txt", nullptr);
    QCOMPARE(person.seen(), QStringList{"TextViewer"});
    QCOMPARE(text, QString());
}

void TestTextViewer::unreadableFileShowsErrorAndStillOpens()
{
    // This process's memory opens like a file, and reading its unmapped first page fails.
    DialogParams params;
    params.ViewerFile = "/proc/self/mem";
    QString message;
    ModalDriver person;
    person.then(step::answer(QMessageBox::AcceptRole, &message)).then(clickOk);

    showScriptViewer(params, nullptr);

    // The error box comes before the viewer, which then opens all the same.
    QCOMPARE(person.seen(), (QStringList{"QMessageBox", "TextViewer"}));
    // Checks only that there is a sentence ending in a full stop and leaves its wording open.
    QVERIFY2(message.endsWith(u'.') && message.size() > 1, qPrintable(message));
}

void TestTextViewer::saveAsWritesTheLinesAndRemembersNameAndFilter()
{
    TempWorkspace folder;
    // The last line has no line break. The save still puts "line three" on a line of its own, so
    // the viewer must have ended "line two" when it read the file.
    folder.write("enhelp.txt", "line one\r\nline two");
    DialogParams params;
    // A name without an extension. It is read back below as "notes", so no ".txt" was added under
    // the All Files filter.
    const QString saved = QDir::current().absoluteFilePath(QStringLiteral("notes"));
    QStringList filters;
    QString firstSelected, firstDirectory, secondFilter, secondName;
    ModalDriver person;
    person.then(editThen(QStringLiteral("line three"), clickSaveAs))
        .then([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog)
                return window->hide(); // the wrong window: the checks below fail
            // The dialog's opening state is noted before the next lines change the filter and the
            // name.
            filters = dialog->nameFilters();
            firstSelected = dialog->selectedNameFilter();
            firstDirectory = dialog->directory().absolutePath();
            dialog->selectNameFilter(QStringLiteral("All Files (*.*)"));
            step::saveAs(saved)(window);
        })
        .then(clickSaveAs)
        .then([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog)
                return window->hide(); // the wrong window: the checks below fail
            // The second dialog of the same viewer should open with the filter and the file name
            // that the first one ended with.
            secondFilter = dialog->selectedNameFilter();
            secondName = dialog->selectedFiles().value(0);
            step::cancel(window);
        })
        .then(clickOk);

    showHelpViewer(params, "enhelp.txt", nullptr);

    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(person.unexpected(), 0);
    QCOMPARE(filters, (QStringList{"Text File (*.txt)", "All Files (*.*)"}));
    QCOMPARE(firstSelected, QStringLiteral("Text File (*.txt)"));
    QCOMPARE(firstDirectory, QDir::current().absolutePath());
    QCOMPARE(folder.read("notes"), Bytes("line one\r\nline two\r\nline three\r\n"));
    QCOMPARE(secondFilter, QStringLiteral("All Files (*.*)"));
    QCOMPARE(secondName, saved);
    // Saving under a new name leaves the file that was opened as it was.
    QCOMPARE(folder.read("enhelp.txt"), Bytes("line one\r\nline two"));
}

void TestTextViewer::secondSaveAsAsksBeforeOverwriting()
{
    TempWorkspace folder;
    folder.write("enhelp.txt", "a\r\n");
    DialogParams params;
    const QString saved = QDir::current().absoluteFilePath(QStringLiteral("copy.txt"));
    QString question;
    ModalDriver person;
    // The second file dialog is simply accepted with nothing typed, which works only because it
    // offers the name saved before. That file exists by then, so the question about overwriting
    // follows.
    person.then(clickSaveAs)
        .then(step::saveAs(saved))
        .then(editThen(QStringLiteral("b"), clickSaveAs))
        .then([](QWidget* window) { qobject_cast<QDialog*>(window)->accept(); })
        .then(step::answer(QMessageBox::YesRole, &question))
        .then(clickOk);

    showHelpViewer(params, "enhelp.txt", nullptr);

    QCOMPARE(person.seen(), (QStringList{"TextViewer", "QFileDialog", "TextViewer", "QFileDialog",
                                         "QMessageBox", "TextViewer"}));
    QVERIFY2(question.contains(QStringLiteral("copy.txt")), qPrintable(question));
    // The new text replaces the old file as a whole and is not added to its end: "a" appears once.
    QCOMPARE(folder.read("copy.txt"), Bytes("a\r\nb\r\n"));
}

void TestTextViewer::newViewerStartsWithAnEmptySaveDialog()
{
    TempWorkspace folder;
    DialogParams params;
    ModalDriver person;
    // The first viewer saves to a file, so it has a name to remember that the second viewer must
    // not inherit. Neither needs a help file: a missing one opens empty.
    person.then(clickSaveAs).then(step::saveAs(QStringLiteral("first.txt"))).then(clickOk);
    showHelpViewer(params, "enhelp.txt", nullptr);
    QVERIFY(folder.exists("first.txt"));

    QString name = QStringLiteral("not seen"), filter;
    person.then(clickSaveAs)
        .then([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog)
                return window->hide(); // the wrong window: the checks below fail
            // Qt's own file dialog gives its name box this object name, so the lookup needs that
            // dialog and not a native one.
            name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            filter = dialog->selectedNameFilter();
            step::cancel(window);
        })
        .then(clickOk);
    showHelpViewer(params, "enhelp.txt", nullptr);

    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(name, QString());
    QCOMPARE(filter, QStringLiteral("Text File (*.txt)"));
}

void TestTextViewer::saveDialogTellsTypesByNameWithoutReadingFiles()
{
    TempWorkspace folder;
    const auto at = [&](const QString& name) { return QDir(folder.path()).filePath(name); };
    folder.write("Ranger00001General.zek", "[SKILLCLASS]\r\n");
    folder.write("notes.zek", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); // a PDF by its bytes only
    folder.write("script.txt", "<?xml version=\"1.0\"?>\r\n");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    // What reading the file would have said: the fixture tells the two ways apart.
    QVERIFY(QFileIconProvider().type(QFileInfo(at(QStringLiteral("notes.zek")))) != "zek File");

    const QStringList names{"Ranger00001General.zek", "notes.zek", "script.txt", "sub"};
    QStringList types;
    bool listed = false;
    DialogParams params;
    ModalDriver person;
    person.then(clickSaveAs)
        .then([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            auto* model = window->findChild<QFileSystemModel*>();
            if (!dialog || !model)
                return window->hide(); // the wrong window: the checks below fail
            // The dialog opens on the *.txt filter, which leaves out the .zek files, so the filter
            // is widened before their types are asked for.
            dialog->selectNameFilter(QStringLiteral("All Files (*.*)"));
            const auto typeOf = [&](const QString& name) {
                return model->type(model->index(at(name)));
            };
            // The file system model fills in its entries in the background, and a type may be
            // empty until then. The wait runs the event loop until all four names have one, or
            // gives up and leaves listed false.
            listed = QTest::qWaitFor([&] {
                return std::all_of(names.begin(), names.end(),
                                   [&](const QString& name) { return !typeOf(name).isEmpty(); });
            });
            for (const QString& name : names)
                types << typeOf(name);
            step::cancel(window);
        })
        .then(clickOk);
    showHelpViewer(params, "enhelp.txt", nullptr);

    QCOMPARE(person.stepsLeft(), 0);
    QVERIFY(listed);
    // The folder's type is taken from Qt's icon provider instead of being spelled out, since its
    // wording can differ between platforms and languages.
    QCOMPARE(types, (QStringList{"zek File", "zek File", "txt File",
                                 QFileIconProvider().type(QFileInfo(at(QStringLiteral("sub"))))}));
}

void TestTextViewer::failedSaveShowsTheErrorBoxAndStillEndsWithAll()
{
    TempWorkspace folder;
    folder.write("roravad_tmp.txt", "x\r\n");
    DialogParams params;
    params.ViewerFile = "roravad_tmp.txt";
    // The folder "gone" is never created, so the file cannot be opened for writing.
    const QString target = QDir::current().absoluteFilePath(QStringLiteral("gone/out.txt"));
    QString message;
    int result = -1;
    ModalDriver person;
    person.then(clickSaveAs)
        .then(step::saveAs(target))
        .then(step::answer(QMessageBox::AcceptRole, &message));

    TextViewer viewer(params);
    result = viewer.exec();

    QCOMPARE(person.seen(), (QStringList{"TextViewer", "QFileDialog", "QMessageBox"}));
    // The same result as after a successful save, so the result alone does not tell a caller
    // whether a file was written.
    QCOMPARE(result, int(ModalAll));
    QCOMPARE(message, QString::fromStdString(ioErrorMessage(iocode::InvalidFilename)));
}

void TestTextViewer::quittingEndsTheHelpLoop()
{
    TempWorkspace folder;
    DialogParams params;
    bool returned = false;
    ModalDriver person;
    // This step presses no button and closes nothing, so only the quit can end the showing and the
    // loop that would show the help again.
    person.then([](QWidget*) { QCoreApplication::quit(); });
    // Delayed until the main loop below is running, because quit() has no effect on a loop that
    // has not started.
    QTimer::singleShot(0, [&] {
        showHelpViewer(params, "enhelp.txt", nullptr);
        returned = true;
        QCoreApplication::quit(); // the main loop too, should the viewer have outlived it
    });
    QTimer guard;
    // If the help kept coming back, the test would never finish. After ten seconds this ends the
    // main loop with code 1, which fails the comparison with 0 below.
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);

    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(returned);
    QCOMPARE(person.unexpected(), 0);
}

void TestTextViewer::keyboardAloneMovesAlongTheTabOrderAndEndsTheHelp()
{
    TempWorkspace folder;
    folder.write("enhelp.txt", HelpText);
    DialogParams params;
    QStringList visited;
    ModalDriver person;
    person.then([&](QWidget* window) {
        // Key presses move the focus only within an active window.
        window->activateWindow();
        control<MemoBox>(viewerOf(window), "Memo1")->setFocus();
        QTest::keyClick(window->focusWidget(), Qt::Key_End, Qt::ControlModifier);
        // Each call notes where the focus is after the key. Ctrl+Tab leaves it in Memo1, Tab goes
        // on to BBSaveAs, BBOk and round to Memo1, and Shift+Tab steps back from there to BBOk, so
        // the Space that follows presses OK.
        visited << step::pressKey(window, Qt::Key_Tab, Qt::ControlModifier);
        visited << step::pressKey(window, Qt::Key_Tab, Qt::NoModifier);
        visited << step::pressKey(window, Qt::Key_Tab, Qt::NoModifier);
        visited << step::pressKey(window, Qt::Key_Tab, Qt::NoModifier);
        visited << step::pressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
        step::pressKey(window, Qt::Key_Space, Qt::NoModifier); // OK: the help ends
    });

    showHelpViewer(params, "enhelp.txt", nullptr);

    QCOMPARE(person.seen(), QStringList{"TextViewer"});
    QCOMPARE(person.unexpected(), 0);
    QCOMPARE(visited, (QStringList{"Memo1", "BBSaveAs", "BBOk", "Memo1", "BBOk"}));
}

void TestTextViewer::saveAsWritesLoneLfsBack()
{
    // Mixes lone line feeds with CR LF pairs: after the header, around "B=2", and after the final
    // "C", which has no CR LF behind it.
    const Bytes script = "[SKILLCLASS 1]\nA=1\r\n\nB=2\n\r\n\r\nC\n";
    TempWorkspace folder;
    folder.write("roravad_tmp.txt", script);
    DialogParams params;
    params.ViewerFile = "roravad_tmp.txt";
    QString shown;
    ModalDriver person;
    person
        .then([&shown](QWidget* window) {
            shown = control<MemoBox>(viewerOf(window), "Memo1")->toPlainText();
            clickSaveAs(window);
        })
        .then(step::saveAs(QStringLiteral("copy.txt")));

    showScriptViewer(params, nullptr);

    QCOMPARE(person.unexpected(), 0);
    // Only CR LF starts a new row; a lone line feed stays inside its row as the visible sign
    // U+240A. So the header and "A=1" share the first row, and "B=2" stands between two signs.
    QCOMPARE(shown, QString::fromUtf8("[SKILLCLASS 1]\u240AA=1\n\u240AB=2\u240A\n\nC\u240A\n"));
    // On saving, each sign becomes a line feed again. The last row, "C" with its line feed, had no
    // CR LF in the file and gains one, which is the only difference.
    QCOMPARE(folder.read("copy.txt"), script + "\r\n");
}

void TestTextViewer::aLargeFileShowsAtOnceAndTheRestFollows()
{
    // More than the first slice read before the viewer shows.
    TempWorkspace folder;
    Bytes content;
    const int lines = 200000;
    for (int i = 0; i < lines; ++i)
        content += "line " + std::to_string(i) + " of a long script, read in slices\r\n";
    // Each line takes 40 bytes plus the digits of its number, 9088890 bytes in all, against 6 <<
    // 20 = 6291456.
    QVERIFY(content.size() > std::size_t(6) << 20);
    folder.write("big.txt", content);
    DialogParams params;
    params.ViewerFile = "big.txt";

    // Shown with its first lines, the rest read while the viewer is up.
    TextViewer viewer(params);
    // No events have been handled since the constructor returned, so this is the state after the
    // first slice alone.
    QVERIFY(control<MemoBox>(viewer, "Memo1")->isLoading());
    QVERIFY(control<MemoBox>(viewer, "Memo1")->document().rowCount() > 1000);
    QVERIFY(control<MemoBox>(viewer, "Memo1")->document().rowCount() < lines);
    QCOMPARE(control<MemoBox>(viewer, "Memo1")->document().rowText(1),
             QStringLiteral("line 1 of a long script, read in slices"));
    // This viewer is never shown: the event loop that runs during the wait is enough to read the
    // rest.
    QTRY_VERIFY_WITH_TIMEOUT(!control<MemoBox>(viewer, "Memo1")->isLoading(), 60000);
    // The CR LF after the last line opens one more, empty row, hence 200001.
    QCOMPARE(control<MemoBox>(viewer, "Memo1")->document().rowCount(), lines + 1);

    // Shown, its first frame is drawn before more of the file is read; the rest follows.
    TextViewer shown(params);
    // Counted before show() and before any events, so it is the size of the first slice.
    const qsizetype firstSliceRows = control<MemoBox>(shown, "Memo1")->document().rowCount();
    qsizetype rowsAtFirstFrame = -1;
    PaintSpy spy(*control<MemoBox>(shown, "Memo1")->viewport(), [&] {
        // Later paints must not overwrite the count; -1 means that no paint has come yet.
        if (rowsAtFirstFrame < 0)
            rowsAtFirstFrame = control<MemoBox>(shown, "Memo1")->document().rowCount();
    });
    shown.show();
    QTRY_VERIFY_WITH_TIMEOUT(!control<MemoBox>(shown, "Memo1")->isLoading(), 60000);
    QCOMPARE(rowsAtFirstFrame, firstSliceRows);
    QCOMPARE(control<MemoBox>(shown, "Memo1")->document().rowCount(), lines + 1);
    shown.hide();

    // A first slice that ends inside the first line has nothing to show: the line is read first.
    const std::size_t longLine = (std::size_t(5) << 20) + 7;
    folder.write("line.txt", Bytes(longLine, 'x'));
    params.ViewerFile = "line.txt";
    TextViewer line(params);
    qsizetype lengthAtFirstFrame = -1;
    PaintSpy lineSpy(*control<MemoBox>(line, "Memo1")->viewport(), [&] {
        if (lengthAtFirstFrame < 0)
            lengthAtFirstFrame = control<MemoBox>(line, "Memo1")->document().rowLength(0);
    });
    line.show();
    QTRY_VERIFY_WITH_TIMEOUT(lengthAtFirstFrame >= 0, 60000);
    // The first paint already finds the full row: no part of the line is drawn while the rest is
    // still being read.
    QCOMPARE(lengthAtFirstFrame, qsizetype(longLine));
    line.hide();
    params.ViewerFile = "big.txt";

    // Saved or typed into while still loading: the whole file first.
    TextViewer saving(params);
    QVERIFY(control<MemoBox>(saving, "Memo1")->isLoading());
    // Called directly, with no file dialog and no events in between, so the save itself has to
    // read the remaining slices before it writes.
    saving.saveMemoAs(QStringLiteral("copy.txt"));
    // Equal byte for byte: this text already ends in CR LF, so nothing is added as it is for a
    // last line without one.
    QCOMPARE(folder.read("copy.txt"), content);
    TextViewer typing(params);
    QVERIFY(control<MemoBox>(typing, "Memo1")->isLoading());
    control<MemoBox>(typing, "Memo1")->setFocus();
    QTest::keyClick(control<MemoBox>(typing, "Memo1"), Qt::Key_X);
    // Checked right after the key press and without waiting, so the key itself must have finished
    // the loading.
    QVERIFY(!control<MemoBox>(typing, "Memo1")->isLoading());
    QCOMPARE(control<MemoBox>(typing, "Memo1")->document().rowCount(), lines + 1);
    QCOMPARE(control<MemoBox>(typing, "Memo1")->document().rowText(0),
             QStringLiteral("xline 0 of a long script, read in slices"));
}

// Creates the QApplication these widgets need and runs the slots. The test class is declared in
// this source file, so its generated moc code has to be included below.
QTEST_MAIN(TestTextViewer)
#include "tst_textviewer.moc"
