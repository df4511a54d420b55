// Two windows on one folder: the second is warned once at start-up, after the resolution warning
// and before the first class loads, and goes on. The lock lives as long as the window (or the
// process holding it), is taken on a file of its own name that it adds to the folder, and takes
// no notice of locks other programs hold.
#include "FaultRun.h"
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "core/FolderLock.h"
#include "model/DialogParams.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Warning = QStringLiteral("QMessageBox: This folder is already open in another "
                                       "Skillwright window. Saving here can undo changes made "
                                       "there.");
const QString ResolutionWarning =
    QStringLiteral("QMessageBox: Attenction: you resolution is 640x480. It is raccomended unless "
                   "800x600");

// Another process holding the folder's lock, as another window does.
class OtherHolder
{
public:
    explicit OtherHolder(const QString& folder, const QStringList& asUser = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SKILLWRIGHT_TEST_CHILD"), QStringLiteral("hold-lock"));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(folder);
        const QStringList command = asUser + QStringList{QCoreApplication::applicationFilePath()};
        process_.start(command.front(), command.mid(1));
        for (int i = 0; i < 500 && !FolderLock(folder.toStdString()).heldElsewhere(); ++i)
            QTest::qWait(10);
    }
    ~OtherHolder() { end(); }
    void end()
    {
        process_.kill(); // SIGKILL: no chance to unlock, the system drops the lock
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

void writeOneClass(const TempWorkspace& ws)
{
    ws.write("Classi.zek", fixture::crlf({"Monk"}));
    ws.write("MonkGeneral.zek",
             fixture::crlf({"12", "0", "0", "100", "100", "100", "", "", "", "0"}));
}

// Opens a window on the current folder and returns the boxes it showed before its first class
// loaded, with what the class number field held when each showed.
QStringList openWindow(int expectedBoxes, QStringList* fieldWhenShown)
{
    DialogParams params;
    MainWindow window(params);
    ModalDriver person;
    for (int i = 0; i < expectedBoxes; ++i)
        person.then([&](QWidget* box) {
            fieldWhenShown->append(
                window.findChild<QLineEdit*>(QStringLiteral("EClassNumber"))->text());
            step::ok(box);
        });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {"<not shown>"};
    if (!QTest::qWaitFor([&] { return window.model().classList().selectedIndex() == 0; }))
        return {"<no class loaded>"};
    if (person.unexpected() != 0)
        return {"<unexpected box>"};
    return person.seenWithText();
}

} // namespace

class TestSecondWindow : public QObject
{
    Q_OBJECT

private slots:
    void warningOnceBeforeTheFirstClass_data();
    void warningOnceBeforeTheFirstClass();
    void lockEndsWithItsHolder();
    void otherUsersAndOtherPrograms_data();
    void otherUsersAndOtherPrograms();
};

void TestSecondWindow::warningOnceBeforeTheFirstClass_data()
{
    QTest::addColumn<bool>("otherWindow");
    QTest::newRow("alone") << false;
    QTest::newRow("another window on the folder") << true;
}

void TestSecondWindow::warningOnceBeforeTheFirstClass()
{
    QFETCH(bool, otherWindow);
    TempWorkspace ws;
    writeOneClass(ws);
    std::unique_ptr<OtherHolder> other;
    if (otherWindow)
        other = std::make_unique<OtherHolder>(ws.path());
    const QStringList before = ws.entries();

    QStringList fieldWhenShown;
    const QStringList seen = openWindow(otherWindow ? 2 : 1, &fieldWhenShown);

    if (otherWindow) {
        QCOMPARE(seen, (QStringList{ResolutionWarning, Warning}));
        QCOMPARE(fieldWhenShown, (QStringList{"0", "0"})); // the class not loaded yet
    } else {
        QCOMPARE(seen, QStringList{ResolutionWarning});
    }
    QStringList withLock = before;
    if (!withLock.contains(FolderLockFileName))
        withLock.append(FolderLockFileName);
    withLock.sort();
    QCOMPARE(ws.entries(), withLock); // the lock adds its own file, nothing else
}

void TestSecondWindow::lockEndsWithItsHolder()
{
    TempWorkspace ws;
    writeOneClass(ws);
    const std::string folder = ws.path().toStdString();
    {
        DialogParams params;
        MainWindow window(params);
        QVERIFY(FolderLock(folder).heldElsewhere());
    }
    QVERIFY(!FolderLock(folder).heldElsewhere());

    OtherHolder other(ws.path());
    QVERIFY(FolderLock(folder).heldElsewhere());
    other.end();
    QVERIFY(!FolderLock(folder).heldElsewhere());
}

void TestSecondWindow::otherUsersAndOtherPrograms_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("warned");
    QTest::newRow("another program holds a lock on the folder") << "folder-flock" << false;
    QTest::newRow("another program holds a lock on some other file") << "file-flock" << false;
    QTest::newRow("a window of another user holds the lock") << "other-user" << true;
    QTest::newRow("our window holds; another user's window starts, our file theirs to read")
        << "other-user-checks" << true;
    QTest::newRow("our window, then another user's: the first one's file is theirs to read")
        << "other-user-second" << true;
    QTest::newRow("another user's lock file we may not read, locked") << "unreadable-held" << true;
    QTest::newRow("another user's lock file we may not read, free") << "unreadable-free" << false;
    QTest::newRow("another user's link under the lock file's name") << "link" << false;
    QTest::newRow("a FIFO under the lock file's name") << "fifo" << false;
    QTest::newRow("a hard link under the lock file's name") << "hard-link" << false;
}

// As root, in a world-writable sticky folder made here, with user 65534 for the other user.
void TestSecondWindow::otherUsersAndOtherPrograms()
{
    QFETCH(QString, condition);
    QFETCH(bool, warned);
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    QTemporaryDir root;
    QVERIFY(::chmod(root.path().toLocal8Bit().constData(), 0755) == 0);
    const QString folder = root.path() + "/shared";
    const QByteArray folderBytes = folder.toLocal8Bit();
    QVERIFY(::mkdir(folderBytes.constData(), 01777) == 0);
    QVERIFY(::chmod(folderBytes.constData(), 01777) == 0);
    const QByteArray lockPath = (folder + "/" + FolderLockFileName).toLocal8Bit();
    const QByteArray elsewhere = (root.path() + "/elsewhere").toLocal8Bit();
    const QStringList asNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};

    int otherFd = -1;
    std::unique_ptr<OtherHolder> other;
    std::unique_ptr<FolderLock> ours;
    if (condition == "folder-flock" || condition == "file-flock") {
        const QByteArray locked = condition == "folder-flock" ? folderBytes : elsewhere;
        if (condition == "file-flock")
            QVERIFY(::close(::open(locked.constData(), O_CREAT | O_WRONLY, 0644)) == 0);
        otherFd = ::open(locked.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(otherFd >= 0 && ::flock(otherFd, LOCK_EX | LOCK_NB) == 0);
    } else if (condition == "other-user") {
        other = std::make_unique<OtherHolder>(folder, asNobody);
    } else if (condition == "other-user-checks" || condition.startsWith("unreadable")) {
        if (condition == "other-user-checks" || condition == "unreadable-held")
            ours = std::make_unique<FolderLock>(folder.toStdString());
        else
            FolderLock(folder.toStdString()); // makes the file, then lets it go
        QVERIFY(QFileInfo(lockPath).ownerId() == 0);
        if (condition.startsWith("unreadable")) // as a program that keeps its files private
            QVERIFY(::chmod(lockPath.constData(), 0600) == 0);
        QProcess check;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SKILLWRIGHT_TEST_CHILD"), QStringLiteral("check-lock"));
        check.setProcessEnvironment(environment);
        check.setWorkingDirectory(folder);
        check.start(asNobody.front(),
                    asNobody.mid(1) + QStringList{QCoreApplication::applicationFilePath()});
        QVERIFY(check.waitForFinished(10000));
        QCOMPARE(check.exitCode(), warned ? 3 : 0);
        return;
    } else if (condition == "other-user-second") {
        ours = std::make_unique<FolderLock>(folder.toStdString()); // makes the file, as root
        ours.reset();
        QVERIFY(QFileInfo(lockPath).ownerId() == 0);
        QCOMPARE(QFileInfo(lockPath).permissions() & QFileDevice::ReadOther,
                 QFileDevice::ReadOther);
        other = std::make_unique<OtherHolder>(folder, asNobody);
    } else if (condition == "link") {
        QVERIFY(::symlink(elsewhere.constData(), lockPath.constData()) == 0);
        QVERIFY(::lchown(lockPath.constData(), 65534, 65534) == 0);
    } else if (condition == "fifo") {
        QVERIFY(::mkfifo(lockPath.constData(), 0666) == 0);
    } else if (condition == "hard-link") {
        QVERIFY(::close(::open(elsewhere.constData(), O_CREAT | O_WRONLY, 0644)) == 0);
        QVERIFY(::link(elsewhere.constData(), lockPath.constData()) == 0);
    }

    QCOMPARE(FolderLock(folder.toStdString()).heldElsewhere(), warned);
    if (condition == "link")
        QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(elsewhere))); // not made through it
    if (condition == "hard-link") {
        // The other file stays free for its own program while our lock object lives.
        const FolderLock held(folder.toStdString());
        const int fd = ::open(elsewhere.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QVERIFY(::flock(fd, LOCK_EX | LOCK_NB) == 0);
        ::close(fd);
    }
    if (otherFd >= 0)
        ::close(otherFd);
}

int main(int argc, char** argv)
{
    if (childOperation() != nullptr && std::string(childOperation()) == "check-lock") {
        // Another window starting: tells whether it would warn.
        return FolderLock(".").heldElsewhere() ? 3 : 0;
    }
    if (childOperation() != nullptr) {
        // Another window's process: holds the lock on its working folder until it is killed.
        const FolderLock lock(".");
        ::pause();
        return 0;
    }
    QApplication app(argc, argv);
    TestSecondWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_second_window.moc"
