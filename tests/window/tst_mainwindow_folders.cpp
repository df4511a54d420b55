// The editor window on any folder (the folder of the command line, File › Open Folder…, Open
// Recent) and on files that other programs change while it is open, with real dialogs answered
// by a scripted person and real files in temporary folders.
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "core/FolderLock.h"
#include "model/DialogParams.h"
#include "model/RecentFolders.h"
#include "model/WorkspaceFolder.h"
#include "window/DiskWatch.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "textbox/MemoBox.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

Bytes generalFile(const Bytes& other1)
{
    return fixture::crlf({"1", "0", "0", "50", "80", "75", other1, "", "", "7"});
}

// A folder of its own with one class whose Other1 names the folder.
void writeServer(const QString& folder, const Bytes& className, const Bytes& other1)
{
    const auto put = [&folder](const std::string& name, const Bytes& bytes) {
        QFile file(QDir(folder).filePath(QString::fromStdString(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    };
    put("Classi.zek", fixture::crlf({className}));
    put(className + "General.zek", generalFile(other1));
}

// Another program's save: a new file renamed over the old one.
void replaceByRename(const TempWorkspace& ws, const std::string& name, const Bytes& bytes)
{
    ws.write(name + ".tmp~", bytes);
    QCOMPARE(::rename(ws.filePath(name + ".tmp~").c_str(), ws.filePath(name).c_str()), 0);
}

} // namespace

class TestMainWindowFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void folderOfTheCommandLineIsOpenedAndNamed();
    void openFolderStartsAfreshThere();
    void openRecentGoesBack();
    void folderThatCannotBeEnteredIsReported();
    void fileReplacedByRenameIsOfferedForReload();
    void touchWithoutChangeAsksNothing();
    void templateEditorAsksBeforeWritingOverAChange();

private:
    void startWindow(bool folderInCaption = false);
    QLineEdit* field(const char* name) const
    {
        return window_->findChild<QLineEdit*>(QLatin1String(name));
    }
    QStringList classBoxEntries() const;
    QAction* action(const char* name) const
    {
        return window_->findChild<QAction*>(QLatin1String(name));
    }

    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<QTemporaryDir> other_;
    std::unique_ptr<ModalDriver> person_;
    std::unique_ptr<DialogParams> params_;
    std::unique_ptr<MainWindow> window_;
};

void TestMainWindowFolders::initTestCase()
{
    // The recent folders go to this test's own settings, never the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMainWindowFolders::init()
{
    recentfolders::clear();
    ws_ = std::make_unique<TempWorkspace>();
    other_ = std::make_unique<QTemporaryDir>();
    QVERIFY(ws_->isValid() && other_->isValid());
    writeServer(ws_->path(), "Bard", "home");
    writeServer(other_->path(), "Mage", "second server");
    person_ = std::make_unique<ModalDriver>();
}

void TestMainWindowFolders::cleanup()
{
    if (person_) {
        QCOMPARE(person_->unexpected(), 0);
        QCOMPARE(person_->stepsLeft(), 0);
    }
    window_.reset();
    params_.reset();
    person_.reset();
    other_.reset();
    ws_.reset();
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestMainWindowFolders::startWindow(bool folderInCaption)
{
    params_ = std::make_unique<DialogParams>();
    window_ = std::make_unique<MainWindow>(*params_, folderInCaption);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_COMPARE(person_->stepsLeft(), 0);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

QStringList TestMainWindowFolders::classBoxEntries() const
{
    auto* box = window_->findChild<QComboBox*>(QStringLiteral("CBoxClassi"));
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// As `skillwright DIR` does: the folder is entered before the window starts, and named after the
// caption's own text.
void TestMainWindowFolders::folderOfTheCommandLineIsOpenedAndNamed()
{
    const QStringList before = ws_->entries();
    QCOMPARE(workspacefolder::enter(other_->path().toStdString()), std::string());
    startWindow(true);
    QCOMPARE(window_->windowTitle(),
             QStringLiteral("Skillwright 1.1 \u2014 ") + QDir(other_->path()).dirName());
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Mage")});
    QCOMPARE(field("EOther1")->text(), QStringLiteral("second server"));
    QCOMPARE(ws_->entries(), before); // nothing written where the program was started
    QCOMPARE(recentfolders::load().value(0), QDir(other_->path()).canonicalPath());
}

void TestMainWindowFolders::openFolderStartsAfreshThere()
{
    startWindow();
    QCOMPARE(window_->windowTitle(), QStringLiteral("Skillwright 1.1")); // no folder given
    QCOMPARE(field("EOther1")->text(), QStringLiteral("home"));
    QTest::keyClicks(field("EOther1"), "unsaved"); // dropped, as by any load
    QCOMPARE(action("OpenFolder1")->shortcut(), QKeySequence(QKeySequence::Open));

    const QString target = other_->path();
    person_->then([target](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        // As a person does: the folder's path typed into the name box, Open.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    action("OpenFolder1")->trigger();
    QTRY_COMPARE(person_->stepsLeft(), 0);

    QCOMPARE(QDir::currentPath(), QDir(target).canonicalPath());
    QCOMPARE(window_->windowTitle(),
             QStringLiteral("Skillwright 1.1 \u2014 ") + QDir(target).dirName());
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Mage")});
    QCOMPARE(field("EOther1")->text(), QStringLiteral("second server"));
    QCOMPARE(ws_->read("BardGeneral.zek"), generalFile("home")); // the edit was not saved
    // The lock went with the window: the old folder is free, the new one held.
    QVERIFY(!FolderLock(ws_->path().toStdString()).heldElsewhere());
    QVERIFY(FolderLock(target.toStdString()).heldElsewhere());
}

void TestMainWindowFolders::openRecentGoesBack()
{
    startWindow();
    window_->openFolder(other_->path());
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Mage")});

    auto* recent = window_->findChild<QMenu*>(QStringLiteral("OpenRecent1"));
    QVERIFY(recent);
    emit recent->aboutToShow();
    QStringList shown;
    for (QAction* item : recent->actions())
        shown << item->text();
    const QString home = QDir(ws_->path()).canonicalPath();
    QCOMPARE(shown, (QStringList{QDir(other_->path()).canonicalPath(), home}));
    recent->actions().at(1)->trigger();
    QCOMPARE(QDir::currentPath(), home);
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Bard")});
    QCOMPARE(field("EOther1")->text(), QStringLiteral("home"));
    QCOMPARE(recentfolders::load().value(0), home);
}

void TestMainWindowFolders::folderThatCannotBeEnteredIsReported()
{
    startWindow();
    const QString missing = other_->filePath(QStringLiteral("no such folder"));
    QString text;
    person_->then(step::answer(QMessageBox::AcceptRole, &text));
    window_->openFolder(missing);
    QTRY_COMPARE(person_->stepsLeft(), 0);
    QVERIFY2(text.contains(missing) && text.contains(QStringLiteral("No such file")),
             qPrintable(text));
    QCOMPARE(QDir::currentPath(), QDir(ws_->path()).canonicalPath());
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Bard")});
}

// Twice in a row: the second replace proves the watch outlived the first one's rename.
void TestMainWindowFolders::fileReplacedByRenameIsOfferedForReload()
{
    startWindow();
    for (const char* other1 : {"changed elsewhere", "and again"}) {
        QString text;
        person_->then(step::answer(QMessageBox::AcceptRole, &text));
        replaceByRename(*ws_, "BardGeneral.zek", generalFile(other1));
        QTRY_COMPARE_WITH_TIMEOUT(person_->stepsLeft(), 0, 3000);
        QCOMPARE(text, QStringLiteral("BardGeneral.zek changed on disk. Reload it?"));
        QTRY_COMPARE(field("EOther1")->text(), QString::fromLatin1(other1));
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // Ignore keeps the shown values, and "Save this class" then asks before writing; Cancel
    // writes nothing.
    QString overwrite;
    person_->then(step::answer(QMessageBox::RejectRole))
        .then(step::answer(QMessageBox::RejectRole, &overwrite));
    replaceByRename(*ws_, "BardGeneral.zek", generalFile("third"));
    QTRY_COMPARE_WITH_TIMEOUT(person_->stepsLeft(), 1, 3000);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(field("EOther1")->text(), QStringLiteral("and again"));
    window_->findChild<QPushButton*>(QStringLiteral("BBSaveThisClass"))->click();
    QTRY_COMPARE(person_->stepsLeft(), 0);
    QCOMPARE(overwrite, QStringLiteral("BardGeneral.zek was changed by another program since it "
                                       "was loaded. Overwrite it?"));
    QCOMPARE(ws_->read("BardGeneral.zek"), generalFile("third"));
}

void TestMainWindowFolders::touchWithoutChangeAsksNothing()
{
    startWindow();
    const Bytes same = ws_->read("BardGeneral.zek");
    replaceByRename(*ws_, "BardGeneral.zek", same);
    QVERIFY(::utimensat(AT_FDCWD, ws_->filePath("Classi.zek").c_str(), nullptr, 0) == 0);
    auto* watch = window_->findChild<DiskWatch*>();
    QVERIFY(watch);
    QSignalSpy looked(watch, &DiskWatch::looked);
    do {
        QVERIFY(looked.wait(10000));
    } while (watch->changePending());
    QCOMPARE(person_->seen(), QStringList());
}

// OK in the template editor over a file changed since it opened: Cancel keeps the editor open
// with its text and writes nothing; Overwrite then writes.
void TestMainWindowFolders::templateEditorAsksBeforeWritingOverAChange()
{
    ws_->write("EditTrig1.zek", "ours\r\n");
    startWindow();
    QString question;
    TempWorkspace* ws = ws_.get();
    person_
        ->then([ws](QWidget* editor) {
            editor->findChild<MemoBox*>(QStringLiteral("Memo1"))
                ->setPlainText(QStringLiteral("edited"));
            ws->write("EditTrig1.zek", "theirs\r\n");
            step::clickButton(editor, "BBOk");
        })
        .then(step::answer(QMessageBox::RejectRole, &question))
        .then([ws](QWidget* editor) {
            QCOMPARE(editor->findChild<MemoBox*>(QStringLiteral("Memo1"))->toPlainText(),
                     QStringLiteral("edited"));
            QCOMPARE(ws->read("EditTrig1.zek"), Bytes("theirs\r\n"));
            step::clickButton(editor, "BBOk");
        })
        .then(step::answer(QMessageBox::AcceptRole));
    window_->findChild<QPushButton*>(QStringLiteral("BBEditTrig"))->click();
    QTRY_COMPARE(person_->stepsLeft(), 0);
    QCOMPARE(question, QStringLiteral("EditTrig1.zek was changed by another program since it was "
                                      "loaded. Overwrite it?"));
    QCOMPARE(ws_->read("EditTrig1.zek"), Bytes("edited\r\n"));
}

QTEST_MAIN(TestMainWindowFolders)
#include "tst_mainwindow_folders.moc"
