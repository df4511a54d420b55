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
#include <fstream>
#include <sys/stat.h>

namespace {

Bytes generalFile(const Bytes& other1)
{
    return fixture::crlf({"1", "0", "0", "50", "80", "75", other1, "", "", "7"});
}

// A folder of its own (its path's bytes, made when missing) with one class whose Other1 names
// the folder.
void writeServer(const QByteArray& folder, const Bytes& className, const Bytes& other1)
{
    ::mkdir(folder.constData(), 0700);
    const auto put = [&folder](const std::string& name, const Bytes& bytes) {
        std::ofstream file(folder.toStdString() + '/' + name, std::ios::binary);
        file << bytes;
        QVERIFY(file.good());
    };
    put("Classi.zek", fixture::crlf({className}));
    put(className + "General.zek", generalFile(other1));
}

QByteArray bytesOf(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray currentFolder()
{
    return QByteArray::fromStdString(workspacefolder::currentPath());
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
    void captionNamesEnoughOfThePath_data();
    void captionNamesEnoughOfThePath();
    void openFolderStartsAfreshThere();
    void openFolderWithEditsAsksFirst_data();
    void openFolderWithEditsAsksFirst();
    void openRecentGoesBack();
    void folderNamedWithAnyByteReopensFromOpenRecent_data();
    void folderNamedWithAnyByteReopensFromOpenRecent();
    void deadRecentFolderIsOfferedForRemoval_data();
    void deadRecentFolderIsOfferedForRemoval();
    void folderThatCannotBeEnteredIsReported();
    void fileReplacedByRenameIsOfferedForReload();
    void touchWithoutChangeAsksNothing();
    void templateEditorAsksBeforeWritingOverAChange();
    void aChangeHeldBackByAnEditIsAskedOnceTheEditIsDropped();

private:
    void startWindow(bool folderInCaption = false);
    QLineEdit* field(const char* name) const
    {
        return window_->findChild<QLineEdit*>(QLatin1String(name));
    }
    QStringList classBoxEntries() const;
    QMenu* recentMenu() const;
    QStringList recentMenuItems() const;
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
    writeServer(bytesOf(ws_->path()), "Bard", "home");
    writeServer(bytesOf(other_->path()), "Mage", "second server");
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

QMenu* TestMainWindowFolders::recentMenu() const
{
    auto* recent = window_->findChild<QMenu*>(QStringLiteral("OpenRecent1"));
    emit recent->aboutToShow();
    return recent;
}

QStringList TestMainWindowFolders::recentMenuItems() const
{
    QStringList shown;
    for (QAction* item : recentMenu()->actions())
        shown << item->text();
    return shown;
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
    const QString title = window_->windowTitle();
    QVERIFY2(title.startsWith(QStringLiteral("Skillwright 1.1 \u2014 ")) &&
                 title.endsWith(QLatin1Char('/') + QDir(other_->path()).dirName()),
             qPrintable(title));
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Mage")});
    QCOMPARE(field("EOther1")->text(), QStringLiteral("second server"));
    QCOMPARE(ws_->entries(), before); // nothing written where the program was started
    QCOMPARE(recentfolders::load().value(0), bytesOf(QDir(other_->path()).canonicalPath()));
}

// Under a home folder of the test's own: `folder` is made there (its bytes), or outside it with
// `outside`, and the caption ends with `shown`; "<root>" stands for the temporary root's name.
void TestMainWindowFolders::captionNamesEnoughOfThePath_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first server") << QByteArray("srvA/classes") << false << "~/srvA/classes";
    QTest::newRow("second server") << QByteArray("srvB/classes") << false << "~/srvB/classes";
    QTest::newRow("home itself") << QByteArray() << false << "~";
    QTest::newRow("deep: the last three names")
        << QByteArray("games/eu/srvA/classes") << false << "\u2026/eu/srvA/classes";
    QTest::newRow("outside home") << QByteArray("srvA/classes") << true
                                  << "\u2026/<root>/srvA/classes";
    QTest::newRow("byte 0xE9, no UTF-8")
        << QByteArray("\xE9t\xE9 classes") << false << "~/\u00e9t\u00e9 classes";
    QTest::newRow("UTF-8") << QByteArray("zo\xC3\xAB") << false << "~/zo\u00eb";
    QTest::newRow("line break and escape") << QByteArray("a\nb\x1b") << false << "~/a\\nb\\x1b";
}

void TestMainWindowFolders::captionNamesEnoughOfThePath()
{
    QFETCH(QByteArray, folder);
    QFETCH(bool, outside);
    QFETCH(QString, shown);
    const QTemporaryDir root;
    const QByteArray rootPath = bytesOf(QDir(root.path()).canonicalPath());
    const QByteArray home = rootPath + "/home";
    QVERIFY(::mkdir(home.constData(), 0700) == 0);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home);
    QByteArray path = outside ? rootPath : home;
    for (const QByteArray& name : folder.split('/')) {
        if (!name.isEmpty()) {
            path += '/' + name;
            ::mkdir(path.constData(), 0700);
        }
    }
    writeServer(path, "Bard", "home");
    QCOMPARE(workspacefolder::enter(path.toStdString()), std::string());
    startWindow(true);
    const QString title = window_->windowTitle();
    window_.reset(); // the lock goes before the folder
    qputenv("HOME", oldHome);
    shown.replace(QStringLiteral("<root>"), QDir(root.path()).dirName());
    QCOMPARE(title, QStringLiteral("Skillwright 1.1 \u2014 ") + shown);
}

void TestMainWindowFolders::openFolderStartsAfreshThere()
{
    startWindow();
    QCOMPARE(window_->windowTitle(), QStringLiteral("Skillwright 1.1")); // no folder given
    QCOMPARE(field("EOther1")->text(), QStringLiteral("home"));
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
    QVERIFY(window_->windowTitle().endsWith(QLatin1Char('/') + QDir(target).dirName()));
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Mage")});
    QCOMPARE(field("EOther1")->text(), QStringLiteral("second server"));
    // The lock went with the window: the old folder is free, the new one held.
    QVERIFY(!FolderLock(ws_->path().toStdString()).heldElsewhere());
    QVERIFY(FolderLock(target.toStdString()).heldElsewhere());
}

// Unsaved edits on screen: Open Folder… and Open Recent ask before the fresh start drops them;
// Cancel (the default) keeps the window as it was, edits and all.
void TestMainWindowFolders::openFolderWithEditsAsksFirst_data()
{
    QTest::addColumn<bool>("recent");
    QTest::addColumn<bool>("open");
    QTest::newRow("Open Folder, Cancel") << false << false;
    QTest::newRow("Open Folder, Open") << false << true;
    QTest::newRow("Open Recent, Cancel") << true << false;
    QTest::newRow("Open Recent, Open") << true << true;
}

void TestMainWindowFolders::openFolderWithEditsAsksFirst()
{
    QFETCH(bool, recent);
    QFETCH(bool, open);
    recentfolders::add(bytesOf(QDir(other_->path()).canonicalPath()));
    startWindow();
    QTest::keyClick(field("EOther1"), Qt::Key_End);
    QTest::keyClicks(field("EOther1"), " unsaved");
    QString question;
    if (!recent) {
        const QString target = other_->path();
        person_->then([target](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            QVERIFY(dialog);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }
    person_->then(
        step::answer(open ? QMessageBox::AcceptRole : QMessageBox::RejectRole, &question));
    if (recent)
        recentMenu()->actions().at(1)->trigger();
    else
        action("OpenFolder1")->trigger();
    QTRY_COMPARE(person_->stepsLeft(), 0);

    QVERIFY2(question.startsWith(QStringLiteral("The edits on screen (class fields, skill sheet or "
                                                "skill names) are not saved. Open ")) &&
                 question.endsWith(QStringLiteral(" and drop them?")),
             qPrintable(question));
    QCOMPARE(classBoxEntries(),
             QStringList{open ? QStringLiteral("Mage") : QStringLiteral("Bard")});
    QCOMPARE(field("EOther1")->text(),
             open ? QStringLiteral("second server") : QStringLiteral("home unsaved"));
    QCOMPARE(QDir::currentPath(), QDir(open ? other_->path() : ws_->path()).canonicalPath());
    QCOMPARE(ws_->read("BardGeneral.zek"), generalFile("home")); // never saved, either way
}

void TestMainWindowFolders::openRecentGoesBack()
{
    startWindow();
    field("EOther1")->setFocus();
    window_->openFolder(bytesOf(other_->path()));
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Mage")});
    // Another folder starts in the class box, as the program does, heard as a class change.
    QTRY_VERIFY(window_->findChild<QComboBox*>(QStringLiteral("CBoxClassi"))->hasFocus());

    const QString home = QDir(ws_->path()).canonicalPath();
    QCOMPARE(recentMenuItems(), (QStringList{QDir(other_->path()).canonicalPath(), home}));
    recentMenu()->actions().at(1)->trigger();
    QCOMPARE(QDir::currentPath(), home);
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Bard")});
    QCOMPARE(field("EOther1")->text(), QStringLiteral("home"));
    QCOMPARE(recentfolders::load().value(0), bytesOf(home));
}

// A name that is no UTF-8 survives the settings file: the recent entry is the folder's bytes,
// and so is one with the characters the settings and the menu treat specially.
void TestMainWindowFolders::folderNamedWithAnyByteReopensFromOpenRecent_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown"); // in the caption and, '&' doubled, in the menu
    QTest::newRow("byte 0xE9") << QByteArray("\xE9t\xE9 classes") << "\u00e9t\u00e9 classes";
    QTest::newRow("percent, ampersand, comma")
        << QByteArray("50%25 & more, %zz") << "50%25 & more, %zz";
}

void TestMainWindowFolders::folderNamedWithAnyByteReopensFromOpenRecent()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    const QByteArray latin1 = bytesOf(QDir(other_->path()).canonicalPath()) + '/' + name;
    writeServer(latin1, "Cleric", "latin-1 server");
    QCOMPARE(workspacefolder::enter(latin1.toStdString()), std::string());
    startWindow(true);
    QVERIFY2(window_->windowTitle().endsWith(QLatin1Char('/') + shown),
             qPrintable(window_->windowTitle()));
    window_->openFolder(bytesOf(ws_->path()));
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Bard")});

    QCOMPARE(recentfolders::load().value(1), latin1);
    QVERIFY(recentMenuItems().value(1).endsWith(
        QLatin1Char('/') + QString(shown).replace(QLatin1Char('&'), QLatin1String("&&"))));
    recentMenu()->actions().at(1)->trigger();
    QCOMPARE(currentFolder(), latin1);
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Cleric")});
    QCOMPARE(field("EOther1")->text(), QStringLiteral("latin-1 server"));
    QCOMPARE(recentfolders::load().value(0), latin1);
}

// A recent folder deleted since: picking it says why it cannot be opened and offers to take it
// off the menu; Keep (the default) leaves it there. The window stays where it was.
void TestMainWindowFolders::deadRecentFolderIsOfferedForRemoval_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("Remove") << true;
    QTest::newRow("Keep") << false;
}

void TestMainWindowFolders::deadRecentFolderIsOfferedForRemoval()
{
    QFETCH(bool, remove);
    const QByteArray dead = bytesOf(QDir(other_->path()).canonicalPath()) + "/gone";
    writeServer(dead, "Mage", "deleted server");
    recentfolders::add(dead);
    QVERIFY(QDir(QFile::decodeName(dead)).removeRecursively());
    startWindow();
    QCOMPARE(recentfolders::load(),
             (QByteArrayList{bytesOf(QDir(ws_->path()).canonicalPath()), dead}));

    QString text;
    person_->then(step::answer(remove ? QMessageBox::AcceptRole : QMessageBox::RejectRole, &text));
    recentMenu()->actions().at(1)->trigger();
    QTRY_COMPARE(person_->stepsLeft(), 0);
    QCOMPARE(text, QStringLiteral("Cannot open the folder %1: No such file or directory\n\n"
                                  "Remove it from Open Recent?")
                       .arg(QFile::decodeName(dead)));
    QCOMPARE(recentfolders::load().contains(dead), !remove);
    QCOMPARE(recentMenuItems().size(), remove ? 1 : 2);
    QCOMPARE(QDir::currentPath(), QDir(ws_->path()).canonicalPath());
    QCOMPARE(classBoxEntries(), QStringList{QStringLiteral("Bard")});
}

void TestMainWindowFolders::folderThatCannotBeEnteredIsReported()
{
    startWindow();
    const QString missing = other_->filePath(QStringLiteral("no such folder"));
    QString text;
    person_->then(step::answer(QMessageBox::AcceptRole, &text));
    window_->openFolder(bytesOf(missing));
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

// The class list changes while the class shown has an edit: nothing is asked then; picking
// another class drops the edit, and the change is asked about without another file event.
void TestMainWindowFolders::aChangeHeldBackByAnEditIsAskedOnceTheEditIsDropped()
{
    ws_->write("Classi.zek", fixture::crlf({"Bard", "Mage"}));
    ws_->write("MageGeneral.zek", generalFile("mage"));
    startWindow();
    QTest::keyClicks(field("EOther1"), "x");
    QCOMPARE(field("EOther1")->text(), QStringLiteral("xhome"));
    replaceByRename(*ws_, "Classi.zek", fixture::crlf({"Bard", "Mage", "Zed"}));
    QTest::qWait(1500); // well past the time a change takes to be asked about
    QCOMPARE(person_->seen(), QStringList());

    QString text;
    person_->then(step::answer(QMessageBox::AcceptRole, &text));
    auto* box = window_->findChild<QComboBox*>(QStringLiteral("CBoxClassi"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QTRY_COMPARE(field("EOther1")->text(), QStringLiteral("mage"));
    QTRY_COMPARE_WITH_TIMEOUT(person_->stepsLeft(), 0, 5000);
    QCOMPARE(text, QStringLiteral("Classi.zek changed on disk. Reload it?"));
    QTRY_COMPARE(classBoxEntries(), (QStringList{"Bard", "Mage", "Zed"}));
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
